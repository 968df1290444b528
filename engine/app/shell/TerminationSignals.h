#pragma once

// A termination signal (SIGTERM, SIGINT) is turned into a window-system quit message by SDL, which the loop reads
// only between frames. A script stuck in an endless loop would keep the loop from ever reading it, so the signal
// also ends the running script call (cScriptBudget::RequestStop) and then reaches the handler that was there
// before. Install after the window system has set up its own handlers.
void ForwardTerminationToScripts();
