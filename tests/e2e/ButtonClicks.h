#pragma once

#include "tests/e2e/PlayerEyes.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TitledWindow.h"
#include "tests/support/WaitUntil.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

// Clicks where the game's log says things are, each repeated until the state it leads to holds.
namespace ButtonClicks {

// What one click (or key) shows within: the frame that reads it, and a screen's fade of a few more; counted in the
// game's frames, which a loaded machine draws far apart. A click the game did not take (it came in a frame before
// the button could take it) is made again after them, never while the game has not had the frames to answer it.
constexpr unsigned long kClickAnswerFrames = 30;

// Clicks the point once and waits for `done` until the game has drawn `answerFrames` frames after the click; whether
// it held.
inline bool ClickAndWait(TitledWindow& window, const PlayerEyes::sPoint& point, const std::function<bool()>& done,
                         unsigned long answerFrames = kClickAnswerFrames)
{
    return window.ClickAt(point.x, point.y) && window.WaitForAnswer(done, answerFrames);
}

// The game's frames a second of its own time takes: the tests' frame cap draws ten a second, and the game's time
// advances at most a tenth of a second a frame however long the frame took. A game that draws no frames at all is
// given kStalledFactor times the seconds on the clock.
constexpr double kFramesPerGameSecond = 10.0;
constexpr double kStalledFactor = 5.0;

// Waits until `done` holds for at most `seconds` of the game's time (as many seconds on an idle machine, as many
// frames on a loaded one); whether it held. For what takes the game's time: workers driving, a flight, a fade.
inline bool WaitForGameTime(TitledWindow& window, double seconds, const std::function<bool()>& done)
{
    return window.WaitForAnswer(done, static_cast<unsigned long>(seconds * kFramesPerGameSecond),
                                seconds * kStalledFactor);
}

// Waits until the log has the text, for at most `seconds` of the game's time (WaitForGameTime): what the game's own
// clock brings, a construction, a repair, an event of the level's script.
inline bool WaitForPlay(TitledWindow& window, const std::string& logPath, const std::string& text, double seconds)
{
    return WaitForGameTime(window, seconds, [&] { return ReadWholeFile(logPath).find(text) != std::string::npos; });
}

// Clicks the point until `done` holds, each click given kClickAnswerFrames to show; false once `seconds` of the
// game's time (WaitForGameTime) have passed without.
inline bool ClickUntil(TitledWindow& window, const PlayerEyes::sPoint& point, const std::function<bool()>& done,
                       double seconds)
{
    return WaitForGameTime(window, seconds, [&] { return ClickAndWait(window, point, done); });
}

// Waits until the screen has logged its button more than `shownBefore` times (it works: a form logs its buttons each
// time it starts working); where the button stands, or nothing once `seconds` have passed.
inline std::optional<PlayerEyes::sPoint> WaitForButton(const std::string& logPath, const std::string& screen,
                                                        const std::string& path, double seconds,
                                                        size_t shownBefore = 0)
{
    const std::string line = PlayerEyes::ButtonLine(screen, path);
    if (!WaitUntil(seconds, [&] { return PlayerEyes::Count(ReadWholeFile(logPath), line) > shownBefore; }))
        return std::nullopt;
    return PlayerEyes::ButtonOf(ReadWholeFile(logPath), screen, path);
}

// How often the screen has logged its button so far.
inline size_t ButtonShown(const std::string& logPath, const std::string& screen, const std::string& path)
{
    return PlayerEyes::Count(ReadWholeFile(logPath), PlayerEyes::ButtonLine(screen, path));
}

// Waits for the button (as WaitForButton), then clicks it until `done` holds. Empty once it does; else what was
// waited for in vain.
inline std::string ClickButton(TitledWindow& window, const std::string& logPath, const std::string& screen,
                               const std::string& path, const std::function<bool()>& done, double seconds,
                               size_t shownBefore = 0)
{
    const std::optional<PlayerEyes::sPoint> button = WaitForButton(logPath, screen, path, seconds, shownBefore);
    if (!button)
        return "waited for the screen \"" + screen + "\" to show its button \"" + path + "\"";
    if (!ClickUntil(window, *button, done, seconds))
        return "clicked \"" + path + "\" of the screen \"" + screen + "\"; waited for what it leads to";
    return "";
}

// Whether the log has more lines with the text than `before`.
inline bool HasMore(const std::string& logPath, const std::string& text, size_t before)
{
    return PlayerEyes::Count(ReadWholeFile(logPath), text) > before;
}

} // namespace ButtonClicks
