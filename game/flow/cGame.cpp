#include "game/flow/cGame.h"

#include "engine/app/cInputManager.h"
#include "engine/app/cPlayTimeReporter.h"
#include "engine/app/cReportingAPI.h"
#include "engine/graphics/cGraphics.h"
#include "engine/sound/cSoundManager.h"

namespace {

// Last in the frame: voices that ended (the service thread stops them) go back to the sound system.
void CollectFinishedSounds()
{
    if (cSoundManager::IsCreated())
        cSoundManager::GetInstance()->CollectFinished();
}

} // namespace

bool cGame::CanRender()
{
    return cGraphics::IsCreated() && cGraphics::GetInstance()->IsDeviceReady();
}

bool cGame::Update(float dt)
{
    // Input first: every later step of the frame must see the same keyboard and mouse state.
    if (cInputManager::IsCreated())
        cInputManager::GetInstance()->Update(dt);
    // The play-time reporter has no scene to run in yet, so the frame drives it.
    if (cReportingAPI::IsCreated())
    {
        if (cPlayTimeReporter* reporter = cReportingAPI::GetInstance()->GetPlayTimeReporter())
            reporter->Update(dt);
    }
    CollectFinishedSounds();
    return true;
}

void cGame::PausedTick()
{
    CollectFinishedSounds();
}

void cGame::Render()
{
    // A lost device draws nothing until the reset that reactivation brings.
    if (!CanRender())
        return;
    cGraphics* graphics = cGraphics::GetInstance();
    graphics->BeginFrame();
    graphics->EndFrame();
}
