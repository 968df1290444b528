#include "game/flow/GameMain.h"

#include "engine/app/cStartParams.h"
#include "engine/app/cWin32Application.h"
#include "engine/core/FileSystem.h"
#include "game/flow/cGame.h"

namespace {

constexpr int kExitWindowFailed = 1;

} // namespace

int GameMain(const cStartParams& params)
{
    cWin32Application* application = cWin32Application::GetInstance();
    // The single-instance rule is kept per player-data folder, so runs with their own data folder never meet.
    application->SetInstanceScope(GetAppDataFolder());
    if (!application->CreateMainWindow(params, "fmb", "Loading..."))
    {
        // Another instance was brought to the front: a normal end. No window at all is a failure the shell
        // and scripts must see.
        return application->IsOtherInstanceRunning() ? 0 : kExitWindowFailed;
    }
    cGame game;
    application->RunGame(&game);
    return 0;
}
