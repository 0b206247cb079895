// Copies of the built program from game folders of their own, as one user
// may keep them: started on the settings of a copy that runs, a copy says
// that another one is in memory and ends, and the running one goes on; on
// settings of its own, a copy runs beside it.

#include "e2e/launcher_steps.h"
#include "e2e/program_copy.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const QString kSecondInstance =
    QString::fromUtf8("il reste une instance du programme en mémoire !!,detruisez la avant de relancer");

TEST(SecondInstance, ACopyOnTheSettingsOfARunningCopyIsRefusedWhicheverGameFolderItRunsFrom) {
    ProgramCopy first;
    ProgramCopy second;
    ASSERT_TRUE(launcher_steps::StartToTheLauncher(first).Found());

    ASSERT_TRUE(second.Start({{"XDG_CONFIG_HOME", QString::fromStdString((first.Root() / "config").string())}}));
    const ShownWindow box = second.WaitForWindow([](const ShownWindow&) { return true; });
    ASSERT_TRUE(box.Found()) << "the second copy showed nothing";
    KeepGrab(second.Grab(box), "second-instance");
    EXPECT_EQ(second.Title(box), "Quellmar");
    EXPECT_EQ(box.size, MessageBoxSize(kSecondInstance)) << "not the second instance's box";
    second.Key(box, "Return");
    ASSERT_TRUE(second.WaitForEnd()) << "the refused copy still runs";
    EXPECT_EQ(second.Program().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.Program().exitCode(), 0);
    EXPECT_FALSE(std::filesystem::exists(second.Game() / "map")) << "the refused copy went on to the splash";
    EXPECT_EQ(first.Program().state(), QProcess::Running) << "the first copy was disturbed";

    EXPECT_TRUE(launcher_steps::StartToTheLauncher(second).Found()) << "a copy on settings of its own";
    EXPECT_EQ(first.Program().state(), QProcess::Running);
}

}  // namespace
