#pragma once

#include <string>

// What the program entry hands to the game's main function and the window creation. There is no instance handle,
// parent window or show command here: the window is always a top-level one, shown as the desktop decides.
struct cStartParams
{
    // The command line without the program name, tokens separated by blanks (quoted when they hold one).
    std::string commandLine;
    bool singleInstance = true;
};
