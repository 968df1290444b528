#pragma once

#include "tests/support/TempDir.h"

#include <SDL2/SDL_scancode.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class cGameSound;
class cRecordingSoundBackend;
class cTestGraphicsPlatform;

// Game logic without a window: a content folder the test writes (scene sources, XML configurations, Lua scripts),
// the services the game logic runs on (the resource manager over that folder, the scene manager, the graphics
// device on the recording backend, the input manager, and the game's sound service over the sound manager on a
// silent recording sound backend), frames stepped with an injected clock and a seeded random generator, and clicks
// and key edges fed as the window would.
//
// Usage: write the content, Start, then step frames. Every singleton is destroyed when the kit goes, and before it
// starts, so each test begins from nothing. Main thread only.
class cGameLogicKit
{
public:
    static constexpr uint32_t kDefaultSeed = 12345;
    static constexpr float kFrameTime = 1.0f / 60.0f;

    explicit cGameLogicKit(uint32_t seed = kDefaultSeed);
    ~cGameLogicKit();
    cGameLogicKit(const cGameLogicKit&) = delete;
    cGameLogicKit& operator=(const cGameLogicKit&) = delete;

    // --- content, before Start
    // A file below the content folder "data".
    void WriteData(const std::string& relative, const std::string& text);
    // The scene source "data/scenes/<name>.rscene".
    void WriteScene(const std::string& name, const std::string& xml);
    // The script "data/scripts/<name>.lua".
    void WriteScript(const std::string& name, const std::string& lua);
    const TempDir& GetFolder() const { return m_folder; }

    // --- services
    // Seeds the generator, makes the folder current, creates the graphics device (1024 x 768 on the recording
    // backend), the sound system (recording back end, no service thread, the kit's clock) with the game's sound
    // service installed in the scene, the script server, the scene manager and the input manager, and opens "data"
    // as the resource source.
    void Start();
    // The same over another folder holding "data" (the game's own content/, for content tests).
    void StartIn(const std::string& folder);
    bool IsStarted() const { return m_bStarted; }
    cTestGraphicsPlatform& GetGraphicsPlatform() const { return *m_pGraphics; }
    // What the sound manager played: the channels of the silent back end.
    cRecordingSoundBackend& GetSoundBackend() const { return *m_pSoundBackend; }

    // --- frames
    // One frame of dt seconds: the clock moves on, the input manager takes the frame's input, the scene updates,
    // the sound system takes its service step and finished sounds are collected.
    void Step(float dt = kFrameTime);
    // One frame in the order of the game's own: the input, then `beforeInputWalk` (what the game runs there, such as
    // the quests' update; may be empty), then the scene's input walk under the pointer (its pick ray through the
    // scene's screen camera, which start-up sets with MakeDefaultGameCamera; every object's OnInput, buttons firing
    // their events), then the rest of Step.
    void StepAsGame(float dt, const std::function<void()>& beforeInputWalk);
    void StepFrames(int frames, float dt = kFrameTime);
    // Seconds since Start on the injected clock.
    double GetTime() const { return m_now; }
    int64_t GetFrameCount() const { return m_frames; }

    // --- input: each call ends with the frame that sees it
    // A quick left click at the screen point: the mouse moves there, both edges arrive in one batch, then two
    // frames run: the first sees the press, the second the release (the input layer latches a click that starts
    // and ends between frames).
    void Click(int x, int y);
    void MoveMouse(int x, int y);
    // A key going down or up, then a frame.
    void KeyEdge(SDL_Scancode key, bool down);

private:
    void RunFrame(float dt, const std::function<void()>& beforeInputWalk, bool inputWalk);

    TempDir m_folder;
    uint32_t m_seed;
    cTestGraphicsPlatform* m_pGraphics = nullptr;
    cRecordingSoundBackend* m_pSoundBackend = nullptr;
    std::unique_ptr<cGameSound> m_pSound;
    double m_now = 0.0;
    int64_t m_frames = 0;
    bool m_bStarted = false;
};
