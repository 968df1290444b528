#pragma once

#include <string>

// What the program entry hands to the game's main function and the window creation.
struct cStartParams
{
    // 1 shows the window normally; the desktop decides everything else.
    int showCommand = 1;
    // The command line without the program name, tokens separated by blanks (quoted when they hold one).
    std::string commandLine;
    bool singleInstance = true;
};
