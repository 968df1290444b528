#include "game/flow/GameMain.h"

#include "engine/app/profiles/cProfile.h"
#include "engine/app/profiles/cProfileManager.h"
#include "engine/core/cConfig.h"
#include "engine/core/cLogger.h"
#include "game/flow/cEngineStartup.h"
#include "platform/window/DisplayLoss.h"

namespace {

// The display went away under the game. Nothing is torn down (the connection is dead): only what a quit saves
// is saved (the current player with the saved game, then the configuration), and the log says why the game
// ended.
void RescueOnDisplayLost()
{
    LOG_ERROR("The connection to the display was lost; saving the player and the configuration and ending the game");
    if (cProfileManager::IsCreated())
    {
        if (cProfile* profile = cProfileManager::GetInstance()->GetCurrentProfile())
            profile->Save();
    }
    cConfig::GetInstance()->Save();
    cLogger::GetInstance()->Close();
}

} // namespace

int GameMain(const cStartParams& params)
{
    SetDisplayLostRescue(RescueOnDisplayLost, kExitDisplayLost);
    cEngineStartup startup;
    return startup.Run(params);
}
