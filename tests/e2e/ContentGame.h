#pragma once

#include "tests/e2e/GameProcess.h"
#include "tests/e2e/ScreenPixels.h"

#include <filesystem>
#include <fstream>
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

    XvfbServer display;
    TempDir root;
};

// The content at `game` (the folder a cContentGame started with) as the game reads it with one file of its data
// folder replaced by `text`: every other entry of the content and its data folder is a link to the shipped one.
inline void ReplaceContentFile(const std::filesystem::path& game, const std::string& dataFile, const std::string& text)
{
    namespace fs = std::filesystem;
    fs::remove(game);
    fs::create_directories(game / "data");
    for (const fs::directory_entry& entry : fs::directory_iterator(FM_SOURCE_DIR "/content"))
        if (entry.path().filename() != "data")
            fs::create_symlink(entry.path(), game / entry.path().filename());
    for (const fs::directory_entry& entry : fs::directory_iterator(FM_SOURCE_DIR "/content/data"))
        if (entry.path().filename() != dataFile)
            fs::create_symlink(entry.path(), game / "data" / entry.path().filename());
    std::ofstream(game / "data" / dataFile, std::ios::binary | std::ios::trunc) << text;
}
