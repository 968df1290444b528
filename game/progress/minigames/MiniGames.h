#pragma once

#include "engine/core/cFunctor.h"

#include <string>

class cCardGame;
class cIspyGame;

// The two ways into the mini-games, for the dialogs' script functions "show_ispy" and "show_game" and for any other
// caller: the window of the scene of that name is made under the scene root, handed to the host's list of open
// windows and shown at once. `onClosed` is invoked with the window as argument when the game is over and the window
// has closed (once per game; empty calls nothing). Main thread only.
cIspyGame* OpenIspyGame(const std::string& scene, const cFunctorRef& onClosed);
cCardGame* OpenCardGame(const std::string& scene, const cFunctorRef& onClosed);
