#pragma once

#include <cstdint>

class cGameObject;

// The question asked before the game ends once its screens are built: the window's close button (installed as the
// application's close handler) comes here. "yes" ends the game; "no" does nothing. A question the player could
// not see (the box missing, or built without its scene) ends the game at once, so the window always closes.
void CloseRequestExit(uintptr_t = 0);
// "yes": the distribution's exit links open (cExternalLinks), then the game ends.
void OnExitConfirmed(cGameObject* = nullptr);
