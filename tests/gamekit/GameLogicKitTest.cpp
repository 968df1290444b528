/*
 * Tests the game logic kit, which mounts scenes, data files and scripts written by the test and
 * then starts the engine. The tests also cover fixed frame steps that drive both the application's
 * clock and the scene's updates, and mouse and key input fed into the input manager. They cover
 * sounds played on a recording back end, and a seeded random generator. cInputProbe sits under the
 * scene root and logs, each frame, the input edges the input manager reports and the dt it was
 * updated with.
 */
#include "engine/app/input/cInputManager.h"
#include "engine/app/shell/cWin32Application.h"
#include "engine/core/Random.h"
#include "engine/core/script/cScriptInterface.h"
#include "engine/core/script/cScriptResource.h"
#include "engine/core/xml/cXmlResource.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cGameObject.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneTreeResource.h"
#include "platform/window/KeyCodes.h"
#include "engine/scene/neighbours/cSoundService.h"
#include "engine/sound/cSoundManager.h"
#include "tests/gamekit/cGameLogicKit.h"
#include "tests/sound/RecordingSoundBackend.h"
#include "tests/sound/SoundFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes, at every update, what the frame's input shows: "<frame> press", "<frame> release", "<frame> key".
class cInputProbe : public cGameObject
{
public:
    cInputProbe(cGameLogicKit& kit, cGameObject* parent) : cGameObject("probe", parent), m_kit(kit) {}

    void Update(float dt) override
    {
        const cInputManager* input = cInputManager::GetInstance();
        const cKeyStateBuffer& mouse = input->m_KeyStates[cInputManager::DEVICE_MOUSE];
        const cKeyStateBuffer& keys = input->m_KeyStates[cInputManager::DEVICE_KEYBOARD];
        // The frame count is read during the update, so each entry names the frame that saw the
        // edge.
        const std::string frame = std::to_string(m_kit.GetFrameCount());
        if (mouse.WasPressed(cInputManager::MOUSE_LEFT))
            log.push_back(frame + " press");
        if (mouse.WasReleased(cInputManager::MOUSE_LEFT))
            log.push_back(frame + " release");
        if (keys.WasPressed(ScanCodeFromSdl(SDL_SCANCODE_SPACE)))
            log.push_back(frame + " key");
        dts.push_back(dt);
        // The base update keeps the update going to the probe's children.
        cGameObject::Update(dt);
    }

    cGameLogicKit& m_kit;
    std::vector<std::string> log;
    std::vector<float> dts;
};

TEST(GameLogicKit, MountsTheContentFolderWithScenesConfigurationsAndScripts)
{
    cGameLogicKit kit;
    kit.WriteScene("hut", "<hut><object name=\"door\"/></hut>");
    kit.WriteData("hut_config.xml", "<config><hut size=\"2\"/></config>");
    kit.WriteScript("hut_script", "function Answer(n) return n == 7 end");
    kit.Start();

    const cSceneTreeHandle scene("hut");
    ASSERT_TRUE(scene && scene->GetScene());
    EXPECT_NE(scene->GetScene()->FindNode("hut/door"), nullptr);
    const cXmlHandle config("hut_config");
    ASSERT_TRUE(config);
    EXPECT_EQ(cXmlNode::GetAttributeString(config->GetRoot().FindChild("hut"), "size", ""), "2");
    const cScriptHandle script("hut_script");
    ASSERT_TRUE(script && script->GetInterface());
    script->GetInterface()->AddIntArg(7);
    script->GetInterface()->CallFunction("Answer");
    bool answer = false;
    script->GetInterface()->GetBoolResult(answer);
    EXPECT_TRUE(answer);
}

TEST(GameLogicKit, FramesAdvanceTheInjectedClockAndUpdateTheScene)
{
    cGameLogicKit kit;
    kit.Start();
    // Created after Start, under the scene root, so each later Step's scene update reaches the
    // probe.
    auto* probe = new cInputProbe(kit, &GetSceneManager()->GetRoot());
    kit.Step(0.25f);
    kit.StepFrames(3);
    EXPECT_EQ(kit.GetFrameCount(), 4);
    // A Step with no argument and StepFrames take kFrameTime, 1/60 s, per frame: 0.25 + 3 × 1/60 =
    // 0.30 s.
    EXPECT_NEAR(kit.GetTime(), 0.25 + 3.0 / 60.0, 1e-6);
    EXPECT_NEAR(cWin32Application::GetInstance()->GetTime(), kit.GetTime(), 1e-6) << "the application's clock";
    ASSERT_EQ(probe->dts.size(), 4u);
    EXPECT_FLOAT_EQ(probe->dts[0], 0.25f);
    // The last of the three default frames.
    EXPECT_FLOAT_EQ(probe->dts[3], cGameLogicKit::kFrameTime);
}

TEST(GameLogicKit, ClicksAndKeyEdgesArriveInTheFramesThatFollowThem)
{
    cGameLogicKit kit;
    kit.Start();
    auto* probe = new cInputProbe(kit, &GetSceneManager()->GetRoot());
    kit.Step();
    kit.Click(300, 200);
    kit.KeyEdge(SDL_SCANCODE_SPACE, true);
    kit.KeyEdge(SDL_SCANCODE_SPACE, false);
    kit.Step();
    // After the single Step of frame 1, the press, the release and the key press each show in its
    // own later frame, 2, 3 and 4, never all in one.
    EXPECT_EQ(probe->log, (std::vector<std::string>{"2 press", "3 release", "4 key"}));
    int32_t x = 0;
    int32_t y = 0;
    cWin32Application::GetInstance()->GetMousePoint(x, y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);
}

TEST(GameLogicKit, SoundsPlayThroughTheSoundManagerOnTheSilentBackEnd)
{
    cGameLogicKit kit;
    // A data file under sounds/, which the engine finds by the bare name "click".
    kit.WriteData("sounds/click.wav", Wav8(std::string(800, '\x40')));
    kit.Start();
    cSoundService& sound = GetSceneManager()->GetSound();
    EXPECT_TRUE(sound.IsDeviceOpen());
    sound.PlaySound("click", false, 0.0f, 1.0f);
    // A name with no file behind it: the count of one below shows it adds no sound.
    sound.PlaySound("no_such_sound", false, 0.0f, 1.0f);
    kit.Step();
    EXPECT_TRUE(sound.IsSoundPlaying("click"));
    EXPECT_EQ(cSoundManager::GetInstance()->GetSoundCount(), 1u);
    size_t playing = 0;
    // Counts the back end's channels that are still playing, to check that exactly one took the
    // sound.
    for (cRecordingChannel* channel : kit.GetSoundBackend().made)
        playing += channel->playing ? 1u : 0u;
    EXPECT_EQ(playing, 1u) << "one channel of the recording back end took the click";
}

TEST(GameLogicKit, TheGeneratorIsSeededSoRunsRepeat)
{
    std::vector<int> first;
    {
        // The first kit is destroyed before the second is made, so the repeat starts from a fresh
        // engine with the same seed.
        cGameLogicKit kit(77);
        kit.Start();
        for (int i = 0; i < 5; ++i)
            first.push_back(Random());
    }
    cGameLogicKit kit(77);
    kit.Start();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Random(), first[static_cast<size_t>(i)]) << i;
    // The seed gives the engine's own sequence: state * 214013 + 2531011, bits 16 to 30.
    SeedRandom(77);
    // 77 × 214013 + 2531011 = 19010012; shifted right by 16 gives 290, which the mask keeps as
    // 290.
    const uint32_t state = 77u * 214013u + 2531011u;
    EXPECT_EQ(Random(), static_cast<int>((state >> 16) & 0x7FFF));
}

} // namespace
