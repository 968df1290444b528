/*
 * Sets up the engine's singletons on test backends (a fake window and clock, a recording graphics
 * platform and a recording sound backend) and steps frames on a clock the kit advances itself.
 * Construction and destruction both destroy every singleton and reset the input system; StartIn
 * seeds the random generators, makes the content folder current and creates the services, and the
 * destructor pops the folder only when a start pushed it. Every frame goes through RunFrame:
 * clock, input, optionally the scene's input walk, then the scene, the sound update and
 * finished-sound collection.
 */
#include "tests/gamekit/cGameLogicKit.h"

#include "engine/app/input/cInputManager.h"
#include "engine/app/shell/cWin32Application.h"
#include "engine/core/io/FileSystem.h"
#include "engine/core/Random.h"
#include "engine/core/SingletoneBase.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/core/script/cScriptServer.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/particles/cGameEmitter.h"
#include "engine/particles/cGamePSystem.h"
#include "engine/core/cConfig.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/input/InputEdges.h"
#include "engine/sound/cSoundSystem.h"
#include "game/flow/cGameSound.h"
#include "platform/window/cInputSystem.h"
#include "platform/window/cWindowBackend.h"
#include "tests/app/FakePlatform.h"
#include "tests/graphics/GraphicsTestPlatform.h"
#include "tests/sound/RecordingSoundBackend.h"
#include "tests/support/SdlEvents.h"

#include <memory>

// Destroying everything first means no singleton from an earlier kit or test reaches this one.
cGameLogicKit::cGameLogicKit(uint32_t seed) : m_seed(seed)
{
    SingletoneBase::DestroyAll();
    cInputSystem::Get().Reset();
}

cGameLogicKit::~cGameLogicKit()
{
    // The scene manager holds a pointer to the kit's m_pSound; it is cleared while the manager
    // still exists, before all singletons go and before the member itself is destroyed.
    if (m_pSound && cSceneManager::IsCreated())
        GetSceneManager()->SetSound(nullptr);
    SingletoneBase::DestroyAll();
    // An empty configuration replaces the factories that capture this kit and its clock.
    cSoundSystem::Configure({});
    cInputSystem::Get().Reset();
    // Only a started kit pushed a current directory, so only it pops one.
    if (m_bStarted)
        PopCurrentDirectory();
}

void cGameLogicKit::WriteData(const std::string& relative, const std::string& text)
{
    m_folder.Write("data/" + relative, text);
}

void cGameLogicKit::WriteScene(const std::string& name, const std::string& xml)
{
    WriteData("scenes/" + name + ".rscene", xml);
}

void cGameLogicKit::WriteScript(const std::string& name, const std::string& lua)
{
    WriteData("scripts/" + name + ".lua", lua);
}

void cGameLogicKit::Start()
{
    StartIn(m_folder.Str());
}

void cGameLogicKit::StartIn(const std::string& folder)
{
    // Both the game and the cosmetic generators take the same seed, so one seed repeats one run.
    SeedRandom(m_seed);
    SeedCosmeticRandom(m_seed);
    PushCurrentDirectory(folder);
    m_bStarted = true;

    cWin32Application* app = cWin32Application::GetInstance();
    // The window record is static and outlives every kit; the fake clock reads m_now, so time
    // moves only when RunFrame advances it.
    static FakeWindow::Record s_windowRecord;
    app->UsePlatform(std::make_unique<FakeWindow>(&s_windowRecord), std::make_unique<FakeClock>(&m_now));
    app->SetActive(true);

    auto platform = std::make_unique<cTestGraphicsPlatform>();
    m_pGraphics = platform.get();
    cGraphics* graphics = cGraphics::GetInstance();
    graphics->SetPlatform(std::move(platform));
    // The screen rectangle, the video mode and the size event below all use 1024 x 768.
    graphics->SetScreenRect(0, 0, 1024, 768);
    EXPECT_TRUE(graphics->CreateDevice(cVideoMode{0, 0, 1024, 768, 32, 0, true, false}));

    // The kinds the content folder holds must be known before the folder is read.
    cConfig::GetInstance();
    // The factory keeps the backend's address for GetSoundBackend, the second function gives the
    // kit's clock to the sound system, and false runs it without a service thread.
    cSoundSystem::Configure({[this] {
                                 auto backend = std::make_unique<cRecordingSoundBackend>();
                                 m_pSoundBackend = backend.get();
                                 return backend;
                             },
                             [this] { return m_now; }, false});
    cSoundSystem::GetInstance();
    cScriptServer::GetInstance();
    // The game's sound service is created after the sound system and the script server, then
    // installed in the scene manager.
    m_pSound = std::make_unique<cGameSound>();
    GetSceneManager()->SetSound(m_pSound.get());
    // The shipped scenes hold particle effects, whose kinds the game's start-up registers.
    RegisterEmitterKinds();
    RegisterParticleKinds();
    cInputManager* input = cInputManager::GetInstance();
    EXPECT_TRUE(input->Init(false));
    // A size change and a pointer-enter event tell the input layer the window's size and that the
    // pointer is inside.
    cInputSystem::Get().HandleEvent(SdlEvents::Window(SDL_WINDOWEVENT_SIZE_CHANGED, 1024, 768));
    cInputSystem::Get().HandleEvent(SdlEvents::Window(SDL_WINDOWEVENT_ENTER));
    // "data" is relative to the folder pushed above.
    cResourceManager::GetInstance()->AddResourceFile("data");
}

void cGameLogicKit::Step(float dt)
{
    RunFrame(dt, nullptr, false);
}

void cGameLogicKit::StepAsGame(float dt, const std::function<void()>& beforeInputWalk)
{
    RunFrame(dt, beforeInputWalk, true);
}

void cGameLogicKit::RunFrame(float dt, const std::function<void()>& beforeInputWalk, bool inputWalk)
{
    // The clock moves before the input update, so every part of the frame sees the new time.
    m_now += dt;
    ++m_frames;
    cInputManager::GetInstance()->Update(dt);
    if (beforeInputWalk)
        beforeInputWalk();
    cSceneManager* scene = GetSceneManager();
    // Only StepAsGame casts the pick ray and walks the scene's input; Step leaves the pointer
    // without effect on objects.
    if (inputWalk)
    {
        const cVector3 mouse = InputEdges::GetMousePosition();
        scene->PublishScreenPickRay(mouse.x, mouse.y);
        scene->ProcessInput();
    }
    scene->Update(dt);
    cSoundSystem::GetInstance()->Update();
    // Finished sounds are collected after the sound system's update of the same frame.
    scene->GetSound().CollectFinished();
}

void cGameLogicKit::StepFrames(int frames, float dt)
{
    for (int i = 0; i < frames; ++i)
        Step(dt);
}

void cGameLogicKit::MoveMouse(int x, int y)
{
    // The move reaches both the SDL input layer and the application's own window events.
    cInputSystem::Get().HandleEvent(SdlEvents::Motion(x, y, 0, 0));
    sWindowEvent move;
    move.kind = sWindowEvent::EVENT_MOUSE_MOVE;
    move.x = x;
    move.y = y;
    cWin32Application::GetInstance()->HandleEvent(move);
}

void cGameLogicKit::Click(int x, int y)
{
    MoveMouse(x, y);
    cInputSystem::Get().HandleEvent(SdlEvents::Button(SDL_BUTTON_LEFT, true, x, y));
    cInputSystem::Get().HandleEvent(SdlEvents::Button(SDL_BUTTON_LEFT, false, x, y));
    // Both edges are queued before any frame runs, so the first frame takes the press and the
    // second the release.
    Step();
    Step();
}

void cGameLogicKit::KeyEdge(SDL_Scancode key, bool down)
{
    cInputSystem::Get().HandleEvent(SdlEvents::Key(key, down));
    Step();
}
