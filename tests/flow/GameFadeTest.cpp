/*
 * Checks the fade that the game builds under the scene root, named "effect" and made from the
 * shadow scene. Screen changes wait on this fade. The main menu leaves only once the screen is
 * dark, and then main runs and the quests reset. A menu returning from a level stays transparent
 * until the screen is dark. The quests do not update while the fade shows. The house buttons call
 * the main script. StartWith writes the content, starts the kit, registers the flow kinds,
 * attaches the recording quests and then builds the game, whose fade exists as soon as it is
 * constructed.
 */
#include "engine/core/script/cScriptInterface.h"
#include "engine/core/script/cScriptResource.h"
#include "engine/scene/cSceneManager.h"
#include "game/flow/cGame.h"
#include "game/flow/cMainMenu.h"
#include "game/flow/kinds/FlowKinds.h"
#include "game/flow/panels/cGlobalPanel.h"
#include "game/progress/cGameState.h"
#include "tests/flow/FormSteps.h"
#include "tests/gamekit/cGameLogicKit.h"
#include "tests/scene/NeighbourFakes.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The main script counts its calls; "took" tells how many times a global ran and starts counting again.
constexpr const char* kMainScript = "calls = {}\n"
                                    "local function count(name) calls[name] = (calls[name] or 0) + 1 end\n"
                                    "function main() count('main') end\n"
                                    "function OnBuyHouse() count('buy') end\n"
                                    "function OnTryHouse() count('try') end\n"
                                    "function took_once(name) local once = calls[name] == 1; calls[name] = 0; "
                                    "return once end\n";

// The game object over the game's own fade (its scene and the model whose colour motion darkens it), a main
// script that counts its calls, and the quests recorded.
class GameFadeTest : public ::testing::Test
{
protected:
    void StartWith(bool withShadow)
    {
        if (withShadow)
        {
            // The real shadow scene and logo model are copied from the source tree. Without them
            // the fade is built empty, and the game logs the missing scene.
            kit.WriteScene("shadow", ReadWholeFile(FM_SOURCE_DIR "/content/data/scenes/shadow.rscene"));
            kit.WriteData("models/logo_quad.gscene",
                          ReadWholeFile(FM_SOURCE_DIR "/content/data/models/logo_quad.gscene"));
        }
        kit.WriteScript("main", kMainScript);
        kit.Start();
        RegisterFlowKinds(GetSceneManager()->GetKinds());
        GetSceneManager()->SetQuests(&quests);
        // The game comes last, after the kinds and quests are in place, because the first test
        // finds its fade with no step in between.
        game.emplace();
    }
    void TearDown() override
    {
        // The game goes first. Quests are detached only if the kit started, since only then did
        // StartWith attach them.
        game.reset();
        if (kit.IsStarted())
            GetSceneManager()->SetQuests(nullptr);
    }
    cGameForm* Effect() const { return game->GetEffectForm(); }
    bool TookOnce(const char* name) const
    {
        // With no main script, this answers false instead of calling anything.
        cScriptInterface* script = game->GetMainScript() ? game->GetMainScript()->GetInterface() : nullptr;
        if (!script)
            return false;
        script->AddStringArg(name);
        // took_once compares the count with 1 and then zeroes it. Each check therefore covers only
        // the calls since the last check, and two calls read as false.
        script->CallFunction("took_once");
        bool once = false;
        script->GetBoolResult(once);
        return once;
    }
    // The menu, handed to the game as the start screen hands it.
    cMainMenu* HiddenMenu()
    {
        auto* menu = new cMainMenu(&*game);
        cGameScreens screens;
        screens.mainMenu = menu;
        // The menu is handed over the way the start screen hands it. One kit step then attaches
        // it, still hidden.
        game->SetScreens(screens);
        kit.Step();
        return menu;
    }
    // The menu, shown and working.
    cMainMenu* WorkingMenu()
    {
        cMainMenu* menu = HiddenMenu();
        menu->Show();
        EXPECT_TRUE(StepUntilState(kit, *menu, cGameForm::STATE_WORKING));
        // Quest calls made while the menu appeared are dropped, so later checks see only what
        // leaving the menu causes.
        quests.calls.clear();
        return menu;
    }
    static float Alpha(const cGameObject& object) { return object.GetNode().GetLocalColor().a; }

    cGameLogicKit kit;
    cRecordingQuests quests;
    std::optional<cGame> game;
};

TEST_F(GameFadeTest, TheGameBuildsItsFadeHiddenUnderTheSceneRoot)
{
    StartWith(true);
    ASSERT_NE(Effect(), nullptr);
    EXPECT_EQ(GetSceneManager()->GetRoot().FindChild("effect"), Effect());
    EXPECT_FALSE(Effect()->IsVisible());
    EXPECT_NE(Effect()->FindByPath("fader/black"), nullptr);
}

TEST_F(GameFadeTest, WithoutItsSceneTheFadeIsLoggedAndScreensStillChange)
{
    // Stderr is captured before StartWith, because the missing scene is reported while the game is
    // built.
    testing::internal::CaptureStderr();
    StartWith(false);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("\"shadow\" is missing"), std::string::npos);
    ASSERT_NE(Effect(), nullptr);
    cMainMenu* menu = WorkingMenu();
    menu->Hide();
    EXPECT_TRUE(StepUntilGone(kit, *menu));
    // Even an empty fade lets the menu go, and never stays in its working state.
    EXPECT_NE(Effect()->GetState(), cGameForm::STATE_WORKING) << "an empty fade never holds the screen dark";
}

TEST_F(GameFadeTest, TheMenuLeavesOnlyOnceDarkThenRunsMainAndRestartsTheQuests)
{
    StartWith(true);
    cMainMenu* menu = WorkingMenu();
    menu->Hide();
    // Hiding the menu first darkens the screen; five frames later the menu is still leaving and no
    // quest call has happened.
    EXPECT_EQ(Effect()->GetState(), cGameForm::STATE_APPEAR);
    kit.StepFrames(5);
    EXPECT_EQ(menu->GetState(), cGameForm::STATE_DISAPPEAR) << "the screen is still darkening";
    EXPECT_TRUE(quests.calls.empty());

    ASSERT_TRUE(StepUntilGone(kit, *menu));
    EXPECT_TRUE(TookOnce("main"));
    // Once the menu is gone, main has run exactly once and the quests got a single "reset".
    EXPECT_EQ(quests.calls, std::vector<std::string>{"reset"});
    EXPECT_EQ(Effect()->GetState(), cGameForm::STATE_DISAPPEAR) << "the fade clears over the next screen";
    EXPECT_TRUE(StepUntilGone(kit, *Effect()));
}

TEST_F(GameFadeTest, BackFromALevelTheMenuStaysUnseenUntilTheScreenIsDark)
{
    StartWith(true);
    cMainMenu* menu = WorkingMenu();
    menu->Hide();
    ASSERT_TRUE(StepUntilGone(kit, *menu));
    ASSERT_TRUE(StepUntilGone(kit, *Effect()));

    // The in-game menu's way back: the leaving level darkens the screen as the menu shows.
    game->OnMainMenu(nullptr);
    ASSERT_TRUE(game->HasReturnedFromGame());
    Effect()->Show();
    kit.StepFrames(5);
    EXPECT_EQ(menu->GetState(), cGameForm::STATE_APPEAR);
    // While the fade darkens, the appearing menu is held at alpha 0. It reaches 1 only once it
    // works.
    EXPECT_EQ(Alpha(*menu), 0.0f);

    ASSERT_TRUE(StepUntilState(kit, *menu, cGameForm::STATE_WORKING));
    EXPECT_EQ(Alpha(*menu), 1.0f);
    EXPECT_EQ(Effect()->GetState(), cGameForm::STATE_DISAPPEAR) << "the menu clears the fade once dark";
    EXPECT_TRUE(StepUntilGone(kit, *Effect()));
}

TEST_F(GameFadeTest, TheQuestsWaitWhileTheScreenIsDark)
{
    StartWith(true);
    cGameState state;
    state.MakeCurrent();
    // The quests run beside the map, whose global panel must be there, once the main menu has gone.
    HiddenMenu();
    // The quests need the map's global panel and the main menu out of the way before they run at
    // all.
    new cGlobalPanel(&GetSceneManager()->GetRoot());
    kit.Step();
    Effect()->Show();
    // The frame is run directly while the fade is shown, and must make no quest call.
    game->Update(cGameLogicKit::kFrameTime);
    EXPECT_TRUE(quests.calls.empty());
    Effect()->Hide();
    ASSERT_TRUE(StepUntilGone(kit, *Effect()));
    // Frames stepped while the fade cleared may already have run the quests, so only the next
    // frame is judged.
    quests.calls.clear();
    game->Update(cGameLogicKit::kFrameTime);
    EXPECT_FALSE(quests.calls.empty());
}

TEST_F(GameFadeTest, TheHouseButtonsCallTheMainScript)
{
    StartWith(false);
    game->OnBuyHouse(nullptr);
    EXPECT_TRUE(TookOnce("buy"));
    // OnBuyHouse raised only the "buy" count, so "try" is still 0 and reads false.
    EXPECT_FALSE(TookOnce("try"));
    game->OnTryHouse(nullptr);
    EXPECT_TRUE(TookOnce("try"));
}

} // namespace
