#include "game/progress/minigames/cMiniGameHost.h"

namespace {

cMiniGameHost* g_pHost = nullptr;

} // namespace

void SetMiniGameHost(cMiniGameHost* host)
{
    g_pHost = host;
}

cMiniGameHost* GetMiniGameHost()
{
    return g_pHost;
}
