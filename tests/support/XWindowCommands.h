#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ChildProcess;

// Commands a test sends to a window of another program (or of its own) on an X display. A window that has gone
// away (its program ended, or re-created it for a change of screen mode) is an ordinary event here: each command
// reports it as a failure instead of leaving it to Xlib's default error handler, which would end the test program.

// What a window manager would send: the close command of a window's title bar (WM_DELETE_WINDOW).
bool SendCloseRequest(const std::string& display, unsigned long window);

// The first window whose title is exactly the given text, through xdotool (0 when none appears in time, or
// at once when the given owner has ended: its window will not come).
unsigned long FindWindowByTitle(const std::string& display, const std::string& title, double seconds,
                                ChildProcess* owner = nullptr);

// Binds a key code that the display's keyboard map leaves unused to the character (an X key name: "eacute"), as a
// keyboard layout with that letter would, so that xdotool types it with that key. Without such a key xdotool binds
// one only for the moment of the stroke: a program that looks its keyboard map up after xdotool has unbound it
// (a busy one does) reads no character from it.
bool BindSpareKey(const std::string& display, const std::string& keyName);

// The window's size as it is now; false when the window cannot be read.
bool WindowSize(const std::string& display, unsigned long window, int& width, int& height);

// The frames the game says the window has presented: its CARDINAL property "_FROSTMARROWBAY_FRAMES", which the game
// changes after each frame's swap under its test hook FROSTMARROWBAY_FRAME_COUNT. False while the window holds none
// (before its first frame, without the hook) or cannot be read.
bool PresentedFrames(const std::string& display, unsigned long window, unsigned long& frames);

// What a window shows, as 0xRRGGBB per pixel, row by row from the top.
struct cWindowImage
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
};

// Reads the window's pixels from the X server, as a screenshot tool would; false when the window cannot be read.
bool CaptureWindow(const std::string& display, unsigned long window, cWindowImage& image);
