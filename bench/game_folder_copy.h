#pragma once

// Benchmarks that run the game itself play from a copy of the build's game
// folder, so that the logos the game writes do not touch the generated data
// set. The program's end is thrown as GameOver, sound goes to no device, and
// a box is printed and answered OK.

#include "platform/os/executable.h"
#include "platform/os/program_end.h"
#include "platform/ui/message_box.h"

#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

struct GameOver {};

inline const QTemporaryDir& GameFolderCopy() {
    static QTemporaryDir copy;
    static const bool made = [] {
        namespace fs = std::filesystem;
        const fs::path source = fs::path(os::ExecutableFolder()) / ".." / "game";
        for (const char* folder : {"media", "models", "weapons", "map"})
            fs::copy(source / folder, fs::path(copy.path().toStdString()) / folder, fs::copy_options::recursive);
        return true;
    }();
    (void)made;
    return copy;
}

inline void PlayFromTheGameFolderCopy() {
    os::SetExecutableFolder(GameFolderCopy().path().toStdString());
    os::SetEndHandler([](std::string_view) { throw GameOver{}; });
    setenv("ALSOFT_DRIVERS", "null", 0);
    ui::SetMessageBoxHandler([](const ui::MessageBoxSeen& box) {
        std::fprintf(stderr, "message: %s\n", box.prompt.c_str());
        return ui::vbOK;
    });
}
