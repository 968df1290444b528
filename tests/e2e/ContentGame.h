#pragma once

#include "tests/e2e/GameProcess.h"
#include "tests/e2e/ScreenPixels.h"

#include <filesystem>
#include <string>

// The game over the whole content in its own display, as `make run` starts it: the display, the folders (the
// content as "<root>/game", an empty "<root>/appdata") and the log. Start before anything else; false with the
// display's error when it does not start.
struct cContentGame
{
    bool Start()
    {
        if (!display.Start())
            return false;
        std::filesystem::create_directory_symlink(FM_SOURCE_DIR "/content", root.Path() / "game");
        std::filesystem::create_directories(root.Path() / "appdata");
        return true;
    }
    std::string LogPath() const { return (root.Path() / "stderr.txt").string(); }
    std::string Log() const { return ReadWholeFile(LogPath()); }

    XvfbServer display;
    TempDir root;
};
