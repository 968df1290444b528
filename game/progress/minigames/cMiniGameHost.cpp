/*
 * Holds the mini-game host's service slot, a static built on first use.
 */
#include "game/progress/minigames/cMiniGameHost.h"

cServiceSlot<cMiniGameHost>& MiniGameHostSlot()
{
    static cServiceSlot<cMiniGameHost> slot("mini-game host");
    return slot;
}

cMiniGameHost* GetMiniGameHost()
{
    return MiniGameHostSlot().Find();
}
