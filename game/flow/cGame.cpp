#include "game/flow/cGame.h"

#include "engine/app/cInputManager.h"
#include "engine/app/cPlayTimeReporter.h"
#include "engine/app/cReportingAPI.h"
#include "engine/graphics/cGraphics.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cursor/cCursorManager.h"
#include "engine/scene/input/InputEdges.h"
#include "engine/sound/cSoundManager.h"

namespace {

// Last in the frame: voices that ended (the service thread stops them) go back to the sound system.
void CollectFinishedSounds()
{
    if (cSoundManager::IsCreated())
        cSoundManager::GetInstance()->CollectFinished();
}

constexpr float kScreenWidth = 1024.0f;
constexpr float kScreenHeight = 768.0f;
constexpr float kNear = 1.0f;
constexpr float kFar = 2000.0f;

} // namespace

cGame::cGame() : m_frameStats(kScreenWidth, kScreenHeight, kNear, kFar, cVector3{0.0f, 0.0f, 0.0f}) {}

bool cGame::CanRender()
{
    return cGraphics::IsCreated() && cGraphics::GetInstance()->IsDeviceReady();
}

bool cGame::Update(float dt)
{
    // The statistics run whether or not the overlay is drawn.
    m_frameStats.Update(dt);
    // Input first: every later step of the frame must see the same keyboard and mouse state.
    if (cInputManager::IsCreated())
        cInputManager::GetInstance()->Update(dt);
    // The play-time reporter has no scene to run in yet, so the frame drives it.
    if (cReportingAPI::IsCreated())
    {
        if (cPlayTimeReporter* reporter = cReportingAPI::GetInstance()->GetPlayTimeReporter())
            reporter->Update(dt);
    }
    if (cSceneManager::IsCreated())
    {
        cSceneManager* scene = cSceneManager::GetInstance();
        // Buttons fire their events into game handlers before the scene moves on.
        const cVector3 mouse = InputEdges::GetMousePosition();
        scene->PublishScreenPickRay(mouse.x, mouse.y);
        scene->ProcessInput();
        // Queued re-parenting, deletions, the update walk and the hierarchy refresh.
        scene->Update(dt);
    }
    if (cCursorManager::IsCreated())
        cCursorManager::GetInstance()->Update(dt);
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
    if (cSceneManager::IsCreated())
        cSceneManager::GetInstance()->Render();
    // The software cursor over the finished scene.
    if (cCursorManager::IsCreated())
        cCursorManager::GetInstance()->Render();
    // Last before the frame is presented, so it counts everything else the frame drew.
    if (m_showStatistics)
        m_frameStats.Draw();
    graphics->EndFrame();
}
