#pragma once

#include "game/services/cServiceSlot.h"

class cGameObject;

// What a mini-game window needs of the screens above this library: the dialogs' busy flag (quest timers and the
// screens' clicks wait while it is set), the list of open story windows, and the game's main menu. The dialogs
// manager is the host and installs itself in `MiniGameHostSlot` for its lifetime; without one (tools, tests of the
// games alone) the windows run and these calls do nothing.
class cMiniGameHost
{
public:
    virtual ~cMiniGameHost() = default;

    virtual void SetBusy(bool busy) = 0;
    // The menu button: leave for the game's main menu.
    virtual void OnMainMenu() = 0;
    // A window was opened, or is being destroyed (it must not stay in the host's list).
    virtual void OnWindowOpened(cGameObject* window) = 0;
    virtual void OnWindowDestroyed(const cGameObject* window) = 0;
};

// Where the host installs itself (game/services/README.md). Main thread only.
cServiceSlot<cMiniGameHost>& MiniGameHostSlot();
// The installed host, or null.
cMiniGameHost* GetMiniGameHost();
