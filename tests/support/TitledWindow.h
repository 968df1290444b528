#pragma once

#include "tests/support/XWindowCommands.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class ChildProcess;

// Another program's top-level window as a test sees it from outside, known by its title: a window the program
// re-creates (a change of screen mode does) is looked up again instead of being addressed by a stale id. Each
// command that finds the window gone looks it up again and tries once more.
class TitledWindow
{
public:
    // Two frames of a sanitizer build on a machine loaded many times over; only a game that stopped drawing takes
    // that long.
    static constexpr double kNewFrameSeconds = 60.0;

    TitledWindow(std::string display, std::string title, ChildProcess* owner);

    // Waits for the window to appear; false when it did not within the seconds or its owner ended first.
    bool Find(double seconds);
    unsigned long Id() const { return m_id; }

    // Its pixels as they are now: what a failure leaves to look at. A test judges frames with WaitForFrame.
    bool Capture(cWindowImage& image);
    // The frames the window says it has presented so far (PresentedFrames); none while it states none.
    std::optional<unsigned long> PresentedFrames();
    // Screenshots, into `image`, of frames presented after this call, each new frame once, until `holds` accepts
    // one; false once the seconds have passed. The first frame judged was begun after the call: the frame being
    // drawn at the call may have read its input before a pointer move, a click or a key sent just before it, and the
    // frame on screen may have been drawn before the log line the test has just read.
    bool WaitForFrame(cWindowImage& image, double seconds, const std::function<bool()>& holds,
                      std::chrono::milliseconds interval = std::chrono::milliseconds(100));
    // A screenshot of a frame begun after this call (WaitForFrame that takes the first such frame).
    bool CaptureNewFrame(cWindowImage& image, double seconds = kNewFrameSeconds);
    // Waits until `done` holds, or the window has presented `frames` frames more than at the call: the game's chances
    // to answer a command sent before, however slowly a loaded machine draws them. Whether `done` held; the seconds
    // bound a window whose frames cannot be read.
    bool WaitForAnswer(const std::function<bool()>& done, unsigned long frames, double seconds = kNewFrameSeconds);
    // Moves the pointer to the point given as fractions of the window's size, then clicks the left button. No pause
    // between them: the game reads a frame's pointer after all of that frame's events, so a move and a click that
    // reach one frame press where the pointer went.
    bool ClickAt(double x, double y);
    // Moves the pointer there (fractions of the window's size) and leaves it resting, no button pressed.
    bool MoveTo(double x, double y);
    // Keys and text reach the window under the pointer: the pointer first moves into the window's corner. Text
    // goes one character at a time, each key let go as soon as it is pressed: a key that a loaded machine keeps
    // xdotool from letting go for a quarter of a second would repeat.
    bool Key(const std::string& key);
    bool Type(const std::string& text);
    // What a window manager sends when its title bar's close button is pressed.
    bool RequestClose();

private:
    bool OnCurrentWindow(const std::function<bool(unsigned long)>& command);
    bool Xdo(std::vector<std::string> commands) const;

    std::string m_display;
    std::string m_title;
    ChildProcess* m_owner;
    unsigned long m_id = 0;
};
