#pragma once

#include "tests/support/XWindowCommands.h"

#include <functional>
#include <string>
#include <vector>

class ChildProcess;

// Another program's top-level window as a test sees it from outside, known by its title: a window the program
// re-creates (a change of screen mode does) is looked up again instead of being addressed by a stale id. Each
// command that finds the window gone looks it up again and tries once more.
class TitledWindow
{
public:
    TitledWindow(std::string display, std::string title, ChildProcess* owner);

    // Waits for the window to appear; false when it did not within the seconds or its owner ended first.
    bool Find(double seconds);
    unsigned long Id() const { return m_id; }

    // Its pixels as they are now.
    bool Capture(cWindowImage& image);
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
