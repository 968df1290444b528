#pragma once

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/XvfbServer.h"

#include <filesystem>
#include <string>
#include <vector>

// How long a test waits for the game to start (its window, its first log lines): a sanitizer build takes most of a
// minute on a machine loaded ten times over. Only a game that never shows reaches it.
inline constexpr double kGameStartSeconds = 240.0;

// The engine does not start without "game_config.xml": every game folder gets the committed one (its texts,
// cursor models and images may be missing there; that only shows in the log).
inline void CopyGameConfig(const TempDir& root)
{
    const std::filesystem::path data = root.Path() / "game" / "data";
    std::filesystem::create_directories(data);
    std::filesystem::copy_file(FM_SOURCE_DIR "/content/data/game_config.xml", data / "game_config.xml",
                               std::filesystem::copy_options::overwrite_existing);
}

// How every whole-program test starts the game: in its own display, with "<root>/appdata" as the data folder,
// "<root>/game" as the working folder and its standard error in "<root>/<stderrName>". The environment lists
// DISPLAY, XDG_DATA_HOME and HOME in that order, so a test can point one of them elsewhere.
inline ChildProcess::Options GameProcessOptions(const XvfbServer& display, const TempDir& root,
                                                const std::string& stderrName,
                                                const std::vector<std::string>& switches = {})
{
    ChildProcess::Options options;
    options.args = {FM_GAME_BINARY};
    options.args.insert(options.args.end(), switches.begin(), switches.end());
    options.environment = {"DISPLAY=" + display.Display(), "XDG_DATA_HOME=" + (root.Path() / "appdata").string(),
                           "HOME=" + root.Str()};
    options.workingFolder = (root.Path() / "game").string();
    options.stderrFile = (root.Path() / stderrName).string();
    return options;
}
