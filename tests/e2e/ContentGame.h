#pragma once

#include "tests/e2e/GameProcess.h"
#include "tests/e2e/ScreenPixels.h"
#include "tests/support/ContentLinks.h"

#include <filesystem>
#include <map>
#include <string>

// The game over the whole content in its own display, as `make run` starts it: the display, the folders (the
// content as "<root>/game", an empty "<root>/appdata") and the log. Start before anything else; false with the
// display's error when it does not start. The display's screen is 1024 by 768 unless the test asks for another (here or through the display).
struct cContentGame
{
    bool Start(int width, int height)
    {
        display.SetScreenSize(width, height);
        return Start();
    }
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
    // The game's start straight on a location, as the test hook opens it, skipping the menus and the map.
    ChildProcess::Options OptionsOpening(const std::string& location) const
    {
        ChildProcess::Options options = GameProcessOptions(display, root, "stderr.txt");
        options.environment.emplace_back("FROSTMARROWBAY_OPEN_LEVEL=" + location);
        return options;
    }

    XvfbServer display;
    TempDir root;
};

// The content at `game` (the folder a cContentGame started with) as the game reads it with the files of `replaced`
// (paths below the content folder) written with their texts: every other entry is a link to the shipped one.
inline void ReplaceContentFiles(const std::filesystem::path& game, const std::map<std::string, std::string>& replaced)
{
    std::filesystem::remove(game);
    LinkFolderWith(FM_SOURCE_DIR "/content", game, replaced);
}

// The same with one file of the data folder replaced by `text`.
inline void ReplaceContentFile(const std::filesystem::path& game, const std::string& dataFile, const std::string& text)
{
    ReplaceContentFiles(game, {{"data/" + dataFile, text}});
}
