#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/text/StringEncoding.h"
#include "engine/core/xml/cXmlDocument.h"
#include "engine/forms/boxes/MessageBoxes.h"
#include "engine/forms/popups/cHintController.h"
#include "engine/forms/popups/cPopupForm.h"
#include "engine/forms/cModalForm.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/widgets/cGameText.h"
#include "game/buildings/cBuilding.h"
#include "game/flow/cGame.h"
#include "game/flow/cInGameMenu.h"
#include "game/flow/cStartScreen.h"
#include "game/flow/dialogs/cQuestMessageForm.h"
#include "game/flow/map/cLevelMap.h"
#include "game/flow/map/cLevelResults.h"
#include "game/flow/panels/cGamePanel.h"
#include "game/level/cLevel.h"
#include "game/progress/cAwardManager.h"
#include "game/progress/AwardTable.h"
#include "game/progress/awards/cAwardRoom.h"
#include "game/progress/awards/cAwardWindow.h"
#include "game/progress/goals/cGoalsWindow.h"
#include "tests/flow/FormSteps.h"
#include "tests/flow/GameScreensFixture.h"
#include "tests/gamekit/cLevelDigest.h"

#include <string>
#include <vector>

namespace {

// The game's screens over its own content with location1 playing, as the start screen and the game wire them: what
// reaches the level's windows from the level, the map and the panel.
class LevelWiringTest : public GameScreensFixture
{
protected:
    void SetUp() override
    {
        GameScreensFixture::SetUp();
        panel = dynamic_cast<cGamePanel*>(start->GetGamePanelService());
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(GetAwardWindow(), nullptr);
    }
    cLevel* PlayLocation1()
    {
        game->LoadLevel("location1");
        cLevel* level = cLevel::GetCurrent();
        EXPECT_NE(level, nullptr);
        return level;
    }
    // Location1 with its goals read and the opening fall over, released from the panel's "start".
    cLevel* PlayLocation1Running()
    {
        cLevel* level = PlayLocation1();
        if (!level)
            return nullptr;
        for (int frame = 0; frame < 600 && !GetGoalsWindow()->IsFormVisible(); ++frame)
            kit.Step();
        GetGoalsWindow()->OnOkClick();
        for (int frame = 0; frame < 600 && !level->GetFall().IsGameStarted(); ++frame)
            kit.Step();
        panel->SetFrozen(false);
        kit.Step();
        EXPECT_TRUE(level->GetFall().IsGameStarted());
        EXPECT_FALSE(panel->IsBlocking());
        return level;
    }
    // Frames of a tenth of a second until the award in flight has landed in the room (at most two seconds).
    void LandAward()
    {
        cAwardRoom* room = GetAwardWindow()->GetRoom();
        for (int frame = 0; frame < 20 && room->IsFlying(); ++frame)
            kit.Step(0.1f);
        EXPECT_FALSE(room->IsFlying());
    }
    std::string GoalsText(const std::string& path) const
    {
        auto* text = dynamic_cast<cGameText*>(GetGoalsWindow()->GetWindow()->FindByPath("window_goal/" + path));
        return text ? ToUtf8(text->GetTextDrawable().GetText()) : "(missing)";
    }

    cGamePanel* panel = nullptr;
};

// levels_desc gives location1 33, 50, 66 and 100 research points for a pass, bronze, silver and gold.
TEST_F(LevelWiringTest, TheGoalsWindowShowsTheResearchPointsOfTheLocationThatStarts)
{
    cLevel* level = PlayLocation1();
    ASSERT_NE(level, nullptr);
    for (int frame = 0; frame < 600 && !GetGoalsWindow()->IsFormVisible(); ++frame)
        kit.Step();
    ASSERT_TRUE(GetGoalsWindow()->IsFormVisible()) << "the level opens with its goals";
    EXPECT_EQ(GoalsText("common_rp"), "33");
    EXPECT_EQ(GoalsText("bronze_rp"), "50");
    EXPECT_EQ(GoalsText("silver_rp"), "66");
    EXPECT_EQ(GoalsText("gold_rp"), "100");
}

// The level hook's start (a location opened without the map) takes the map's description all the same.
TEST_F(LevelWiringTest, ALocationOpenedWithoutTheMapShowsItsResearchPointsToo)
{
    game->StartLevel("location1", start->GetMainMenu());
    for (int frame = 0; frame < 600 && !GetGoalsWindow()->IsFormVisible(); ++frame)
        kit.Step();
    ASSERT_TRUE(GetGoalsWindow()->IsFormVisible());
    EXPECT_EQ(GoalsText("common_rp") + " " + GoalsText("gold_rp"), "33 100");
}

// The goals window's rows: a long count ("12500 / 80000", digits of the main font 13 units wide) ends before the
// goal's text begins at the left of its row box (300 units wide), in every row, never run together
// ("2500 / 8000Gather 8000 coins").
TEST_F(LevelWiringTest, ALongCountEndsBeforeTheGoalsText)
{
    cModalForm* window = GetGoalsWindow()->GetWindow();
    for (const char* task : {"task_1", "task_2", "task_3"})
    {
        SCOPED_TRACE(task);
        const std::string row = std::string("window_goal/") + task;
        cGameObject* need = window->FindByPath(row + "/goal_icon/long_need");
        cGameObject* text = window->FindByPath(row + "/goal");
        ASSERT_NE(need, nullptr);
        ASSERT_NE(text, nullptr);
        const float countEnd = need->GetNode().GetWorldPosition().x + 2.5f * 13.0f;
        // The row box's left edge, through the text's own scale (the goal draws at a smaller text step).
        cVector3 rowLeft;
        TransformCoord(rowLeft, cVector3(-150.0f, 0.0f, 0.0f), text->GetNode().GetWorldMatrix());
        const float textStart = rowLeft.x;
        EXPECT_LT(countEnd + 10.0f, textStart);
    }
}

// A building whose placing earned an award presents it once it stands, and the hint open over the panel closes.
TEST_F(LevelWiringTest, AnAwardEarnedByBuildingShowsWhenItsConstructionEndsAndClosesTheOpenHint)
{
    cXmlDocument balance;
    ASSERT_TRUE(balance.ParseText(R"(<b><award type="income_button_0" name="15cafe" count="1"/></b>)"));
    cAwardManager::GetInstance()->ReadBalance(balance.root, "awards_balance");
    cLevel* level = PlayLocation1();
    ASSERT_NE(level, nullptr);
    cBuilding* shop = level->GetGrid().PlaceBuilding(24 * 8 + 6, "income_button_0", false);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(state->HasAward(6)) << "granted as it is placed";
    EXPECT_EQ(GetAwardWindow()->GetShownAward(), 0) << "not before it stands";

    cHintController* hints = panel->GetHintManager();
    cGameObject* button = panel->GetBuildingButtons().front();
    hints->ShowHintFor(button, true);
    ASSERT_EQ(hints->GetCurrentTarget(), button);
    shop->OnProcessComplete();
    EXPECT_EQ(GetAwardWindow()->GetShownAward(), 6);
    EXPECT_EQ(hints->GetShownPopup(), nullptr) << "the award closes the panel's hint";
    shop->OnProcessComplete();
    EXPECT_TRUE(GetAwardWindow()->GetWaiting().empty()) << "presented once";
}

// The award room an award flew into stays over the running level until its own "OK", as the award window did: the
// level holds (its clocks, the goals, the buildings at work and the income stand still) and runs on once the room
// has closed.
TEST_F(LevelWiringTest, TheAwardRoomOverARunningLevelHoldsItUntilItCloses)
{
    cXmlDocument balance;
    ASSERT_TRUE(balance.ParseText(R"(<b><award type="income_button_0" name="15cafe" count="1"/></b>)"));
    cAwardManager::GetInstance()->ReadBalance(balance.root, "awards_balance");
    cLevel* level = PlayLocation1Running();
    ASSERT_NE(level, nullptr);
    cBuilding* shop = level->GetGrid().PlaceBuilding(24 * 8 + 6, "income_button_0", false);
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(level->GetGrid().PlaceBuilding(24 * 8 + 10, "income_button_0", false), nullptr);
    kit.StepFrames(20, 0.1f);
    shop->OnProcessComplete();
    cAwardWindow* window = GetAwardWindow();
    ASSERT_EQ(window->GetShownAward(), 6);
    EXPECT_TRUE(panel->IsBlocking()) << "under the award window";

    window->FindByPath("parent/ok")->FireEvent("on_click");
    cAwardRoom* room = window->GetRoom();
    ASSERT_TRUE(StepUntilGone(kit, *window));
    ASSERT_TRUE(room->IsVisible()) << "the award flies into the room over the level";
    const cLevelDigest before(*level, *state);
    const auto goals = state->m_goals;
    const float gameTime = level->GetGameTime();
    kit.StepFrames(50, 0.1f);
    EXPECT_FALSE(room->IsFlying()) << "the award has landed";
    EXPECT_TRUE(panel->IsBlocking()) << "under the room";
    EXPECT_EQ(cLevelDigest::Differences(before.GetSimulation(), cLevelDigest(*level, *state).GetSimulation()), "");
    EXPECT_EQ(level->GetGameTime(), gameTime);
    EXPECT_TRUE(state->m_goals == goals);

    room->FindChild("ok")->FireEvent("on_click");
    for (int frame = 0; frame < 50 && room->IsVisible(); ++frame)
        kit.Step(0.1f);
    ASSERT_FALSE(room->IsVisible());
    EXPECT_FALSE(panel->IsBlocking());
    kit.StepFrames(20, 0.1f);
    EXPECT_GT(level->GetGameTime(), gameTime + 1.0f) << "the level runs on once the room has closed";
}

// A win that earns awards shows its results first, then every award it earned, one after the other over the award
// room, each once the one before has landed; the room's "OK" after the last ends the level, not before. The player
// holds gold everywhere else and the seven cups of building and rescue, so the win earns the twenty golds' cup,
// every location's, every gold's and, as the tenth, the cup of all cups.
TEST_F(LevelWiringTest, AWinThatEarnsAwardsShowsItsResultsThenEachAwardInTurn)
{
    for (int location = 2; location <= 40; ++location)
        Pass(location, 4);
    for (const char* award : {"20hut", "20cottage", "60saved", "4school", "15cafe", "100income_build", "5vill"})
        state->AddAward(AwardId(award));
    cLevel* level = PlayLocation1Running();
    ASSERT_NE(level, nullptr);
    // The game hides a stopped level on its way back to the map, and deletes it later.
    const auto stopped = [level] {
        return cLevel::GetCurrent() != level || level->GetState() != cGameForm::STATE_WORKING;
    };
    level->GetCompletion().Complete();
    cLevelResults* results = cLevelResults::GetCurrent();
    cAwardWindow* window = GetAwardWindow();
    cAwardRoom* room = window->GetRoom();
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(results->IsVisible()) << "the win's results come first";
    EXPECT_FALSE(window->IsVisible());
    EXPECT_FALSE(room->IsVisible());
    for (int frame = 0; frame < 600 && results->GetStage() != cLevelResults::kAllShown; ++frame)
        kit.Step();
    ASSERT_EQ(results->GetStage(), cLevelResults::kAllShown) << "the results' lines all show";
    EXPECT_FALSE(window->IsVisible()) << "the awards wait for the results' \"OK\"";

    results->FindByPath("window_results/ok")->FireEvent("on_click");
    std::vector<int32_t> presented;
    while (window->IsVisible() && presented.size() < 10)
    {
        presented.push_back(window->GetShownAward());
        EXPECT_TRUE(room->IsVisible()) << "presented over the room";
        EXPECT_FALSE(stopped());
        window->FindByPath("parent/ok")->FireEvent("on_click");
        LandAward();
    }
    EXPECT_EQ(presented, (std::vector<int32_t>{2, 9, 10, 11}));
    ASSERT_TRUE(room->IsVisible()) << "the last award has landed in the room";
    EXPECT_FALSE(stopped()) << "the level ends with the room's \"OK\"";
    room->FindChild("ok")->FireEvent("on_click");
    EXPECT_TRUE(stopped());
}

// The award for every location passed is presented on the map, not only granted.
TEST_F(LevelWiringTest, TheMapPresentsTheAwardForEveryLocation)
{
    for (int location = 1; location <= 40; ++location)
        Pass(location, 1);
    start->GetLevelMap()->CheckAllGoldAward();
    EXPECT_TRUE(state->HasAward(10));
    EXPECT_EQ(GetAwardWindow()->GetShownAward(), 10);
}

// A click on the open in-game menu belongs to the menu: the quest bubbles hear of it.
TEST_F(LevelWiringTest, TheQuestBubblesKnowWhenTheInGameMenuIsOpen)
{
    const auto menuOpen = cQuestMessageForm::GetMenuOpenTest();
    ASSERT_NE(menuOpen, nullptr);
    EXPECT_FALSE(menuOpen());
    panel->GetInGameMenu()->Show();
    EXPECT_TRUE(menuOpen());
}

// A question over a level holds it: no hotel breaks down while the window-close question waits.
TEST_F(LevelWiringTest, AQuestionOverTheLevelHoldsIt)
{
    cLevel* level = PlayLocation1();
    ASSERT_NE(level, nullptr);
    panel->SetFrozen(false);
    ASSERT_FALSE(GetGoalsWindow()->IsFormVisible());
    ASSERT_FALSE(panel->IsBlocking());
    ShowQuestionBox(u"Quit", u"Really?", cFunctorRef(), cFunctorRef());
    ASSERT_TRUE(IsMessageBoxShown());
    EXPECT_TRUE(panel->IsBlocking());
    const float gameTime = level->GetGameTime();
    level->Update(0.1f);
    EXPECT_EQ(level->GetGameTime(), gameTime);
}

} // namespace
