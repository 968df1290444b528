/*
 * Checks that each call to cGame::Update reads the SDL key events queued since the last frame into
 * the input manager's keyboard buffer. Before any frame, a pressed key is not yet current. After
 * the frame it is current and was not previous, with one change recorded. After the release frame
 * the two swap.
 */
#include "engine/app/input/cInputManager.h"
#include "engine/app/shell/cWin32Application.h"
#include "engine/core/SingletoneBase.h"
#include "game/flow/cGame.h"
#include "platform/window/KeyCodes.h"
#include "platform/window/cInputSystem.h"
#include "tests/support/SdlEvents.h"

#include <gtest/gtest.h>

namespace {

class GameFrameInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SingletoneBase::DestroyAll();
        cInputSystem::Get().Reset();
        cWin32Application::GetInstance()->SetActive(true);
        input = cInputManager::GetInstance();
        ASSERT_TRUE(input->Init(false));
    }
    void TearDown() override
    {
        SingletoneBase::DestroyAll();
        cInputSystem::Get().Reset();
    }

    // Reads the manager's keyboard buffer directly, to see the current and previous key arrays
    // themselves.
    const cKeyStateBuffer& Keyboard() const { return input->m_KeyStates[cInputManager::DEVICE_KEYBOARD]; }

    cInputManager* input = nullptr;
    cGame game;
};

TEST_F(GameFrameInput, EachFrameTakesTheInputOfThatFrame)
{
    // The key arrays are indexed by the engine's scan code, not SDL's.
    const uint8_t f = ScanCodeFromSdl(SDL_SCANCODE_F);
    cInputSystem::Get().HandleEvent(SdlEvents::Key(SDL_SCANCODE_F, true));
    EXPECT_EQ(Keyboard().m_pCurrent[f], 0) << "nothing is read before the frame";
    EXPECT_TRUE(game.Update(1.0f / 60.0f));
    EXPECT_NE(Keyboard().m_pCurrent[f], 0);
    EXPECT_EQ(Keyboard().m_pPrevious[f], 0);
    // Only F changed in this frame, so exactly one change is counted.
    EXPECT_EQ(Keyboard().m_Changed, 1);

    cInputSystem::Get().HandleEvent(SdlEvents::Key(SDL_SCANCODE_F, false));
    EXPECT_TRUE(game.Update(1.0f / 60.0f));
    EXPECT_EQ(Keyboard().m_pCurrent[f], 0);
    EXPECT_NE(Keyboard().m_pPrevious[f], 0);
}

} // namespace
