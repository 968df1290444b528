#include "engine/scene/cSceneManager.h"
#include "engine/forms/cGameForm.h"
#include "game/flow/cGame.h"
#include "game/flow/panels/cGamePanel.h"
#include "game/flow/panels/cGlobalPanel.h"
#include "game/level/cLevel.h"
#include "game/progress/cGameState.h"
#include "tests/core/script/ScriptTestSupport.h"
#include "tests/gamekit/cGameLogicKit.h"
#include "tests/scene/NeighbourFakes.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A location of these tests: its scene, with nothing on it.
void WriteLocationScene(cGameLogicKit& kit, const std::string& location)
{
    kit.WriteScene(location, "<" + location + "/>");
}

// The game's frame runs the quests once the main menu is built and away, beside a level only while the level
// works: not while it fades in or out, nor while it is hidden. (A closed level asks for its own deletion, which this unattached one must not.)
TEST(GameLevelWiringTest, QuestsRunBesideALevelOnlyInItsWorkingState)
{
    cGameLogicKit kit;
    kit.Start();
    cRecordingQuests quests;
    GetSceneManager()->SetQuests(&quests);
    cGameState state;
    state.MakeCurrent();
    testing::internal::CaptureStderr(); // the panel and the level have no content here
    new cGlobalPanel(&GetSceneManager()->GetRoot());
    kit.Step();
    cGame game;
    const auto runsQuests = [&] {
        quests.calls.clear();
        game.Update(0.5f);
        return quests.calls == std::vector<std::string>{"update 0.500000"};
    };
    EXPECT_FALSE(runsQuests()) << "the main menu is not built yet";
    auto* menu = new cGameForm("Main Menu", &GetSceneManager()->GetRoot());
    cGameScreens screens;
    screens.mainMenu = menu;
    game.SetScreens(screens);
    menu->Show();
    EXPECT_FALSE(runsQuests()) << "the main menu shows";
    menu->SelectState(cGameForm::STATE_HIDDEN);
    EXPECT_TRUE(runsQuests()) << "no level: the quests run";

    // Not attached, so only the test moves its state.
    auto* level = new cLevel("location9", cLocationDesc::ForLocation("location9"));
    testing::internal::GetCapturedStderr();
    struct Row
    {
        uint32_t state;
        bool runs;
    };
    for (const Row row : {Row{cGameForm::STATE_HIDDEN, false}, Row{cGameForm::STATE_APPEAR, false},
                          Row{cGameForm::STATE_WORKING, true}, Row{cGameForm::STATE_DISAPPEAR, false}})
    {
        SCOPED_TRACE(row.state);
        level->SelectState(row.state);
        EXPECT_EQ(runsQuests(), row.runs);
    }
    delete level;
    EXPECT_TRUE(runsQuests()) << "the level has gone";
    GetSceneManager()->SetQuests(nullptr);
}

// "load_level" from a script: the current level hides and the named location's level is made as the game makes
// one from the map, shown once the scene has attached it.
TEST(GameLevelWiringTest, LoadLevelHidesTheCurrentLevelAndStartsTheNamedOne)
{
    cGameLogicKit kit;
    WriteLocationScene(kit, "location8");
    WriteLocationScene(kit, "location9");
    kit.Start();
    cGameState state;
    state.MakeCurrent();
    cGame game;
    ScopedScript script;
    testing::internal::CaptureStderr(); // the locations have no content here
    script.Run("load_level('location8')");
    cLevel* first = cLevel::GetCurrent();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "location8");
    kit.Step();
    EXPECT_NE(first->GetState(), cGameForm::STATE_HIDDEN) << "shown once attached";

    script.Run("load_level('location9')");
    testing::internal::GetCapturedStderr();
    ASSERT_NE(cLevel::GetCurrent(), nullptr);
    EXPECT_EQ(cLevel::GetCurrent()->GetName(), "location9");
    EXPECT_EQ(first->GetState(), cGameForm::STATE_DISAPPEAR) << "the level that was current hides";
}

// Leaving a level for the map (its "on_level_stop") takes the level's panel with it: its goals and its page's
// strip would stay over the map.
TEST(GameLevelWiringTest, TheMapAfterALevelHidesTheLevelsPanel)
{
    cGameLogicKit kit;
    WriteLocationScene(kit, "location8");
    kit.Start();
    cGameState state;
    state.MakeCurrent();
    testing::internal::CaptureStderr(); // the panel and the location have no content here
    auto* panel = new cGamePanel();
    kit.Step();
    cGame game;
    game.StartLevel("location8", cLocationDesc::ForLocation("location8"));
    kit.Step();
    cLevel* level = cLevel::GetCurrent();
    ASSERT_NE(level, nullptr);
    EXPECT_NE(panel->GetState(), cGameForm::STATE_HIDDEN) << "the level shows its panel";
    level->OnMap(nullptr);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(level->GetState(), cGameForm::STATE_DISAPPEAR);
    EXPECT_EQ(panel->GetState(), cGameForm::STATE_DISAPPEAR) << "the panel goes with it";
    kit.StepFrames(120);
    EXPECT_FALSE(panel->IsVisible()) << "gone once its disappearance has played";
}

// A location whose scene the content lacks does not open: the level that plays stays as it is, whether the map
// or a script's "load_level" asked, and a choice on the map leads back to where the player can choose again (the
// main menu in this game without a map) instead of an empty field.
TEST(GameLevelWiringTest, ALocationWithoutItsSceneLeavesTheRunningLevelAlone)
{
    cGameLogicKit kit;
    WriteLocationScene(kit, "location8");
    kit.Start();
    cGameState state;
    state.MakeCurrent();
    cGame game;
    auto* menu = new cGameForm("Main Menu", &GetSceneManager()->GetRoot());
    cGameScreens screens;
    screens.mainMenu = menu;
    game.SetScreens(screens);
    testing::internal::CaptureStderr(); // the location has no content beyond its empty scene
    game.StartLevel("location8", cLocationDesc::ForLocation("location8"));
    kit.Step();
    cLevel* playing = cLevel::GetCurrent();
    ASSERT_NE(playing, nullptr);
    const uint32_t playingState = playing->GetState();
    ASSERT_NE(playingState, cGameForm::STATE_HIDDEN);
    testing::internal::GetCapturedStderr();

    testing::internal::CaptureStderr();
    ScopedScript script;
    script.Run("load_level('location7')");
    game.StartLevel("location7", cLocationDesc::ForLocation("location7"));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(cLevel::GetCurrent(), playing);
    EXPECT_EQ(playing->GetState(), playingState) << "the level that plays is not hidden";
    EXPECT_EQ(CountOf(log, "The location \"location7\" has no scene: it does not open"), 2u) << log;
    EXPECT_TRUE(menu->IsVisible()) << "the map's choice leads back to a screen";
}

} // namespace
