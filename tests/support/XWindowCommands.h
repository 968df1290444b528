#pragma once

#include <string>

// What a window manager would send: the close command of a window's title bar (WM_DELETE_WINDOW).
bool SendCloseRequest(const std::string& display, unsigned long window);

// The first window whose title is exactly the given text, through xdotool (0 when none appears in time).
unsigned long FindWindowByTitle(const std::string& display, const std::string& title, double seconds);
