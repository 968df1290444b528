#pragma once

struct cStartParams;

// The game's main function: creates the services and the window, runs the frame loop with the game object and
// returns the process exit code (0 after a normal end or when another instance was brought to the front).
int GameMain(const cStartParams& params);
