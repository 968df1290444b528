#pragma once

struct cStartParams;

// Exit codes besides 0 (a normal end, or another instance was brought to the front). A fatal log line ends the
// process with cLogger::kFatalExitCode (3).
constexpr int kExitWindowFailed = 1; // no window could be made (no display)
constexpr int kExitDisplayLost = 2;  // the display went away under the running game
constexpr int kExitToolFailed = 4;   // a command-line tool could not finish its work (its log line says why)

// The game's main function: starts the services in their order, runs a command-line tool or the frame loop
// with the game object, saves the player and the configuration at the end and returns the process exit code.
int GameMain(const cStartParams& params);
