#pragma once

struct cStartParams;

// Exit codes besides 0 (a normal end, or another instance was brought to the front).
constexpr int kExitWindowFailed = 1; // no window could be made (no display)
constexpr int kExitDisplayLost = 2;  // the display went away under the running game

// The game's main function: creates the services and the window, runs the frame loop with the game object and
// returns the process exit code (0 after a normal end or when another instance was brought to the front).
int GameMain(const cStartParams& params);
