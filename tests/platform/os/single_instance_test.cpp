// The single-instance claim, taken by separate processes as copies of the
// program take it: one settings folder, one holder, whichever path names it.

#include "platform/os/single_instance.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kProbeMilliseconds = 20000;

// A process that has asked for the claim of `folder` and keeps what it got
// until it is released or killed.
class Claimant {
public:
    explicit Claimant(const fs::path& folder) {
        process_.start(CLAIM_PROBE, {QString::fromStdString(folder.string())});
        if (process_.waitForStarted(kProbeMilliseconds) && process_.waitForReadyRead(kProbeMilliseconds))
            answer_ = process_.readLine().trimmed().toStdString();
    }
    ~Claimant() { Release(); }
    Claimant(const Claimant&) = delete;
    Claimant& operator=(const Claimant&) = delete;

    // "held" or "refused"; empty when the probe said nothing.
    const std::string& Answer() const { return answer_; }
    void Release() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(kProbeMilliseconds)) process_.kill();
    }
    void Kill() {
        process_.kill();
        process_.waitForFinished(kProbeMilliseconds);
    }

private:
    QProcess process_;
    std::string answer_;
};

class SingleInstance : public testing::Test {
protected:
    fs::path Folder(const std::string& name) const { return fs::path(root_.path().toStdString()) / name; }
    QTemporaryDir root_;
};

TEST_F(SingleInstance, TheFoldersHolderKeepsItFromEveryPathToItUntilItEnds) {
    fs::create_directories(Folder("settings"));
    fs::create_directory_symlink(Folder("settings"), Folder("link"));
    auto holder = std::make_unique<Claimant>(Folder("settings"));
    ASSERT_EQ(holder->Answer(), "held");

    const struct {
        const char* what;
        fs::path folder;
        std::string answer;
    } cases[] = {
        {"the same folder", Folder("settings"), "refused"},
        {"the folder by a link", Folder("link"), "refused"},
        {"the folder by a longer path", Folder("settings") / ".." / "settings", "refused"},
        {"another folder", Folder("other"), "held"},
    };
    for (const auto& c : cases) EXPECT_EQ(Claimant(c.folder).Answer(), c.answer) << c.what;

    holder->Release();
    EXPECT_EQ(Claimant(Folder("settings")).Answer(), "held") << "after the holder ended";
    holder = std::make_unique<Claimant>(Folder("settings"));
    ASSERT_EQ(holder->Answer(), "held");
    holder->Kill();
    EXPECT_EQ(Claimant(Folder("settings")).Answer(), "held") << "after the holder was killed";
}

// A new user's settings folder does not exist yet: the claim makes it, as
// private as the settings it will hold.
TEST_F(SingleInstance, AMissingFolderIsMadeForTheUserOnlyAndClaimed) {
    const fs::path folder = Folder("config") / "quellmar";
    Claimant holder(folder);
    ASSERT_EQ(holder.Answer(), "held");
    EXPECT_TRUE(fs::is_regular_file(os::SingleInstanceLockPath(folder.string())));
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(Claimant(folder).Answer(), "refused");
}

// Where no claim can be written no settings can be either: the program
// runs, and is not told that another copy holds them.
TEST_F(SingleInstance, AFolderThatCannotHoldAClaimLetsEveryCopyRun) {
    std::ofstream(Folder("file")) << "not a folder";
    const fs::path folder = Folder("file") / "quellmar";
    Claimant first(folder);
    EXPECT_EQ(first.Answer(), "held");
    EXPECT_EQ(Claimant(folder).Answer(), "held");
}

}  // namespace
