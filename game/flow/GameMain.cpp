#include "game/flow/GameMain.h"

#include "engine/app/cStartParams.h"
#include "engine/app/cWin32Application.h"
#include "game/flow/cGame.h"

#include <cstdlib>
#include <string>

namespace {

constexpr int kExitWindowFailed = 1;

// The single-instance rule is kept per player-data folder, so runs with their own data folder never meet.
std::string InstanceScope()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return data;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.local/share";
}

} // namespace

int GameMain(const cStartParams& params)
{
    cWin32Application* application = cWin32Application::GetInstance();
    application->SetInstanceScope(InstanceScope());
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
