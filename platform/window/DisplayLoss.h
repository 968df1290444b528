#pragma once

// Losing the X display (the server ends under the game, as when a desktop session closes) is reported by Xlib
// from inside whichever call noticed it, on whichever thread. Xlib's default answer is exit(), whose exit
// handlers would tear the services down on the dead connection (and hang there). The handler installed here
// runs the program's rescue instead (save what a quit saves, write the log line) and ends the process with
// _exit: no teardown runs and nothing touches the connection again. The kernel drops the single-instance lock
// with the process.

// Runs once, on the thread that noticed the loss; it must not use the display.
using DisplayLostRescue = void (*)();

// Installs the handler for every display connection of the process (the window's, the GL driver's, a message
// box's); a later call replaces the rescue and the exit code.
void SetDisplayLostRescue(DisplayLostRescue rescue, int exitCode);

// Seconds the rescue may take before the process ends regardless (it may wait on a lock that the thread which
// lost the display holds).
constexpr unsigned kDisplayLostRescueSeconds = 5;
