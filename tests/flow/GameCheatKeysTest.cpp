/*
 * Checks the cheat keys that the game's frame reads: F1 switches the statistics overlay, F9 adds
 * money and F7 adds research points. Each key acts only in cheat mode, and only once per press.
 * The counters stop at the int32 limit, and without a current game state only F1 acts. The fixture
 * rebuilds the singletons and raw input, then builds a game over a current state. Key queues one
 * SDL event and runs one 1/60 s frame, and Press does down then up. The last test records where a
 * scene object's input and update walks fall within the frame.
 */
#include "engine/app/input/cInputManager.h"
#include "engine/app/shell/cWin32Application.h"
#include "engine/core/SingletoneBase.h"
#include "engine/forms/cheats/cCheatManager.h"
#include "game/flow/cGame.h"
#include "engine/scene/cGameObject.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/input/InputEdges.h"
#include "game/progress/cGameState.h"
#include "platform/window/KeyCodes.h"
#include "platform/window/cInputSystem.h"
#include "tests/support/SdlEvents.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

// Writes down what the scene's input walk and update walk see of the frame.
class cFrameWitness : public cGameObject
{
public:
    explicit cFrameWitness(const cGame& game) : cGameObject("witness"), m_game(game) {}
    bool OnInput() override
    {
        steps.push_back(std::string("input F1 ") + (InputEdges::WasKeyPressed(KeyCode::F1) ? "pressed" : "-") +
                        (m_game.IsShowingStatistics() ? " overlay" : ""));
        return false;
    }
    void Update(float dt) override
    {
        steps.push_back("update");
        // Chains to the base after recording, so the object's own update still runs.
        cGameObject::Update(dt);
    }
    std::vector<std::string> steps;

private:
    const cGame& m_game;
};

// The game's frame with real input, a current game state and cheat mode switched by the test.
class GameCheatKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Destroying every singleton first means no earlier test's cheat mode, scene or input
        // carries into this one.
        SingletoneBase::DestroyAll();
        cInputSystem::Get().Reset();
        cWin32Application::GetInstance()->SetActive(true);
        ASSERT_TRUE(cInputManager::GetInstance()->Init(false));
        // The game lives in an optional so TearDown can destroy it before the singletons it was
        // built over.
        game.emplace();
        // The cheat keys change this state only while it is current (see
        // WithoutAGameStateOnlyTheOverlayKeyActs).
        state.MakeCurrent();
    }
    void TearDown() override
    {
        // The game goes first, while the singletons it uses still exist.
        game.reset();
        SingletoneBase::DestroyAll();
        cInputSystem::Get().Reset();
    }
    static void SetCheatMode(bool on) { GetCheatManager()->SetEnabled(on, false, false); }
    // A key going down or up, then the frame that reads it.
    void Key(SDL_Scancode key, bool down)
    {
        cInputSystem::Get().HandleEvent(SdlEvents::Key(key, down));
        // The queued event is read by this frame, so a press is a press only in the frame that
        // follows it.
        game->Update(1.0f / 60.0f);
    }
    void Press(SDL_Scancode key)
    {
        Key(key, true);
        Key(key, false);
    }

    std::optional<cGame> game;
    cGameState state;
};

TEST_F(GameCheatKeys, WithoutCheatModeTheKeysDoNothing)
{
    // Cheat mode is never switched on here, so all three presses must leave the overlay off and
    // both counters at 0.
    for (SDL_Scancode key : {SDL_SCANCODE_F1, SDL_SCANCODE_F9, SDL_SCANCODE_F7})
        Press(key);
    EXPECT_FALSE(game->IsShowingStatistics());
    EXPECT_EQ(state.GetLedger().GetMoney(), 0);
    EXPECT_EQ(state.GetPurse().GetResearchPoints(), 0);
}

TEST_F(GameCheatKeys, EachKeyActsOnceOnItsPressNotWhileHeld)
{
    SetCheatMode(true);
    // Nonzero starting values make the sums visible: F9 turns 5 into 1000005 (+1000000), and F7
    // turns 7 into 107 (+100).
    state.GetLedger().Set(cLedger::eItem::Money, 5);
    state.GetPurse().Set(cPurse::eItem::ResearchPoints, 7);
    struct
    {
        SDL_Scancode key;
        bool statistics;
        int32_t money;
        int32_t research;
    } const cases[] = {
        {SDL_SCANCODE_F1, true, 5, 7},
        {SDL_SCANCODE_F9, true, 1000005, 7},
        {SDL_SCANCODE_F7, true, 1000005, 107},
        {SDL_SCANCODE_F1, false, 1000005, 107},
    };
    // The rows are cumulative: each expects what all the rows before it left. The last F1 turns
    // the overlay back off.
    for (const auto& step : cases)
    {
        Key(step.key, true);
        // Three held frames must not act again: if they did, F9 alone would give 5 + 4 × 1000000 =
        // 4000005.
        for (int held = 0; held < 3; ++held)
            game->Update(1.0f / 60.0f);
        Key(step.key, false);
        EXPECT_EQ(game->IsShowingStatistics(), step.statistics) << step.key;
        EXPECT_EQ(state.GetLedger().GetMoney(), step.money) << step.key;
        EXPECT_EQ(state.GetPurse().GetResearchPoints(), step.research) << step.key;
    }
}

// However often they are pressed, the keys never wrap the counters into a debt.
TEST_F(GameCheatKeys, TheMoneyAndPointsStopAtTheirLimits)
{
    SetCheatMode(true);
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // kMax - 10 + 1000000 would overflow int32, so the expected result is exactly kMax.
    state.GetLedger().Set(cLedger::eItem::Money, kMax - 10);
    state.GetPurse().Set(cPurse::eItem::ResearchPoints, kMax - 10);
    Press(SDL_SCANCODE_F9);
    Press(SDL_SCANCODE_F7);
    EXPECT_EQ(state.GetLedger().GetMoney(), kMax);
    EXPECT_EQ(state.GetPurse().GetResearchPoints(), kMax);
}

TEST_F(GameCheatKeys, WithoutAGameStateOnlyTheOverlayKeyActs)
{
    SetCheatMode(true);
    {
        // The block destroys the state it made current, and the ASSERT below checks that this
        // leaves no state current.
        cGameState other;
        other.MakeCurrent();
    }
    ASSERT_EQ(cGameState::GetCurrent(), nullptr);
    for (SDL_Scancode key : {SDL_SCANCODE_F9, SDL_SCANCODE_F7, SDL_SCANCODE_F1})
        Press(key);
    // F1 still works without a state, while the F9 and F7 before it left the fixture's state at 0.
    EXPECT_TRUE(game->IsShowingStatistics());
    EXPECT_EQ(state.GetLedger().GetMoney(), 0);
}

// The frame reads the input, then the cheat keys act, then the scene's input walk sees the same press (and the
// overlay it switched), then the scene updates.
TEST_F(GameCheatKeys, TheSceneSeesTheFramesInputAfterTheCheatKeysAndUpdatesAfterIt)
{
    SetCheatMode(true);
    cSceneManager* scene = GetSceneManager();
    auto* witness = new cFrameWitness(*game);
    // Under the scene root, the witness is reached by both of the scene's walks in every frame.
    witness->SetParent(&scene->GetRoot(), false);
    Key(SDL_SCANCODE_F1, true);
    Key(SDL_SCANCODE_F1, false);
    // First frame: the press and the overlay it switched are both seen in the input walk. Second
    // frame (key up): no press, but the overlay stays on.
    EXPECT_EQ(witness->steps,
              (std::vector<std::string>{"input F1 pressed overlay", "update", "input F1 - overlay", "update"}));
}

} // namespace
