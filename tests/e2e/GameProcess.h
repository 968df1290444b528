#pragma once

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/XvfbServer.h"

#include <filesystem>
#include <string>
#include <vector>

// How long a test waits for the game to start (its window, its first log lines): a sanitizer build takes most of a
// minute on a machine loaded ten times over, and its loading over the whole content has taken four and a half
// minutes beside a suite of such games and builds. Only a game that never shows reaches it.
inline constexpr double kGameStartSeconds = 420.0;

// The window's title: the game's own once the game object exists; the first one, kept when the game has no texts.
inline constexpr const char* kGameTitle = "Frostmarrowbay";
inline constexpr const char* kFirstTitle = "Loading...";

// The profile folder under a test's root, whose data folder is "<root>/appdata" (GameProcessOptions).
inline constexpr const char* kGameProfileFolder = "appdata/Tamberlyn labs/Frostmarrowbay/";

// The engine does not start without "game_config.xml": every game folder gets the committed one (its texts,
// cursor models and images may be missing there; that only shows in the log).
inline void CopyGameConfig(const TempDir& root)
{
    const std::filesystem::path data = root.Path() / "game" / "data";
    std::filesystem::create_directories(data);
    std::filesystem::copy_file(FM_SOURCE_DIR "/content/data/game_config.xml", data / "game_config.xml",
                               std::filesystem::copy_options::overwrite_existing);
}

// The most frames a second a test's game draws (the game's test hook): drawn in software, each frame of the
// sanitizer build costs a core tens of milliseconds, and a test mostly waits. Ten frames a second still answer a
// click within a tenth of a second; the game's time follows the clock whatever the rate.
inline constexpr const char* kGameFrameCap = "FROSTMARROWBAY_FRAME_CAP=10";

// The game's window states how many frames it has presented (the game's test hook): a test judges only frames begun
// after the event it waited for (TitledWindow::WaitForFrame), never the frame a loaded machine has not replaced yet.
inline constexpr const char* kGameFrameCount = "FROSTMARROWBAY_FRAME_COUNT=1";

// How every whole-program test starts the game: in its own display, with "<root>/appdata" as the data folder,
// "<root>/game" as the working folder and its standard error in "<root>/<stderrName>", drawing at most
// kGameFrameCap and counting its frames (kGameFrameCount). The environment lists DISPLAY, XDG_DATA_HOME and HOME
// first, in that order, so a test can point one of them elsewhere.
inline ChildProcess::Options GameProcessOptions(const XvfbServer& display, const TempDir& root,
                                                const std::string& stderrName,
                                                const std::vector<std::string>& switches = {})
{
    ChildProcess::Options options;
    options.args = {FM_GAME_BINARY};
    options.args.insert(options.args.end(), switches.begin(), switches.end());
    options.environment = {"DISPLAY=" + display.Display(), "XDG_DATA_HOME=" + (root.Path() / "appdata").string(),
                           "HOME=" + root.Str(), kGameFrameCap, kGameFrameCount};
    options.workingFolder = (root.Path() / "game").string();
    options.stderrFile = (root.Path() / stderrName).string();
    return options;
}
