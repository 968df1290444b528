#include "tests/progress/QuestTestSupport.h"

#include "engine/core/geometry/cRay.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// The game's first quest, content/data/scripts/first_steps.lua, run as the game runs it: the map's first location
// and the level's hotels page are marked objects the test puts in the scene, each where a click at the origin hits.
class FirstQuest : public QuestTest
{
protected:
    void SetUp() override
    {
        QuestTest::SetUp();
        WriteContentQuest("first_steps");
        Open();
        location = new cMarkedProbe("location1", &manager->GetRoot());
        location->SetProperty("marker", "location1");
        hotels = new cMarkedProbe("button_0", &manager->GetRoot());
        hotels->SetProperty("marker", "hotels_page");
        // The game panel is hidden on the map.
        hotels->SetVisible(false);
    }
    void Answer(const std::string& function) { CallInQuest("first_steps", function); }
    bool Shows(const std::string& form) const { return ShowsDialog(form); }
    bool ArrowShows() const { return quests->GetSceneForm("super_arrow")->IsVisible(); }
    // The map's location is clicked: the quests hear of the start, the screen changes (every quest form goes), the
    // level shows with its panel, and once its goals window has been read the location tells the quest (its script's
    // quest_check).
    void StartTheLevel()
    {
        EXPECT_FALSE(quests->OnLevelStart("location1")) << "the quest lets the level start";
        quests->HideAll();
        location->SetVisible(false);
        hotels->SetVisible(true);
        Frame(1.05f);
        EXPECT_FALSE(ArrowShows()) << "not over the goals window";
        RunAsGame("quest_check('first_steps')");
        Frame();
    }
    // The level is left for the map; the next update tells the quests.
    void BackToTheMap()
    {
        quests->HideAll();
        hotels->SetVisible(false);
        location->SetVisible(true);
        state->m_lastLocation = "location1";
        hostCalls.clear();
        Frame();
    }
    void ClickAtTheOrigin()
    {
        manager->SetPickRay(cRay(cVector3(0.0f, 0.0f, -10.0f), cVector3(0.0f, 0.0f, 20.0f)));
        Frame(0.1f, true);
    }

    cMarkedProbe* location = nullptr;
    cMarkedProbe* hotels = nullptr;
};

TEST_F(FirstQuest, OnTheMapTheYesPointsAtTheFirstLocationAndLeavesTheMapFree)
{
    Activate({"first_steps"});
    Frame();
    EXPECT_TRUE(Shows("quest_bubble"));
    EXPECT_THAT(hostCalls, Contains("text quest_bubble quests/first_steps/welcome on_yes on_no"));
    EXPECT_THAT(state->m_characters, ElementsAre("grandpa"));
    EXPECT_THAT(state->m_characterQuests["grandpa"], ElementsAre("first_steps"));
    EXPECT_EQ(state->m_questProgress["first_steps"], "greeting");
    EXPECT_TRUE(quests->HasCurrentForm()) << "the question holds the map until it is answered";

    Answer("on_yes");
    EXPECT_EQ(state->m_questProgress["first_steps"], "build");
    EXPECT_THAT(hostCalls, Contains("text quest_note quests/first_steps/open"));
    EXPECT_TRUE(Shows("quest_note"));
    EXPECT_TRUE(ArrowShows());
    EXPECT_EQ(quests->GetClickTarget(), nullptr) << "the map has no hotels page to wait for";
    EXPECT_FALSE(quests->HasCurrentForm()) << "the note leaves the map's locations and buttons free";
    Frame(1.05f);
    EXPECT_FALSE(quests->GetClickTarget()) << "the map's timer points nowhere else";
}

// A saved player at the step "build" starts on the map with the note at the location, not at a hidden page.
TEST_F(FirstQuest, ASavedPlayerAtTheBuildStepResumesOnAMapThatAnswers)
{
    Activate({"first_steps"});
    Frame();
    Answer("on_yes");
    SaveAndLoad();
    quests->HideAll();
    quests->Reset();
    hostCalls.clear();
    Frame();
    EXPECT_THAT(hostCalls, Contains("text quest_note quests/first_steps/open"));
    EXPECT_TRUE(ArrowShows());
    EXPECT_EQ(quests->GetClickTarget(), nullptr);
    EXPECT_FALSE(quests->HasCurrentForm());
}

// In the level the note and the arrow move to the hotels page, the level waits for that click, and the click ends
// the quest.
TEST_F(FirstQuest, TheLevelPointsAtItsHotelsPageAndTheClickEndsTheQuest)
{
    Activate({"first_steps"});
    Frame();
    Answer("on_yes");
    hostCalls.clear();
    StartTheLevel();
    EXPECT_THAT(hostCalls, Contains("text quest_note quests/first_steps/build"));
    EXPECT_TRUE(ArrowShows());
    EXPECT_EQ(quests->GetClickTarget(), hotels);
    Frame(1.05f);
    EXPECT_EQ(std::count(hostCalls.begin(), hostCalls.end(), "text quest_note quests/first_steps/build"), 1)
        << "pointed once, not at every second";

    ClickAtTheOrigin();
    EXPECT_EQ(state->m_questProgress["first_steps"], "done");
    EXPECT_THAT(state->m_activeQuests, IsEmpty());
    Frame();
    EXPECT_FALSE(quests->IsRunning("first_steps"));
}

// A click beside the hotels page does not close the instruction; the closing note that follows goes at a click.
TEST_F(FirstQuest, TheInstructionStaysUntilTheHotelsPageIsClicked)
{
    Activate({"first_steps"});
    Frame();
    EXPECT_FALSE(quests->IsManualStop()) << "the greeting goes at a click";
    Answer("on_yes");
    StartTheLevel();
    EXPECT_TRUE(quests->IsManualStop());
    manager->SetPickRay(cRay(cVector3(500.0f, 500.0f, -10.0f), cVector3(0.0f, 0.0f, 20.0f)));
    Frame(0.1f, true);
    Frame();
    EXPECT_TRUE(Shows("quest_note")) << "a click beside the hotels page left the instruction up";
    EXPECT_EQ(state->m_questProgress["first_steps"], "build");

    ClickAtTheOrigin();
    EXPECT_EQ(state->m_questProgress["first_steps"], "done");
    EXPECT_FALSE(quests->IsManualStop()) << "the closing note goes at a click";
}

// The research lab, or the main menu, and back to the map with the note up: the note and the arrow show again at
// the location, and the map still answers. Once each: the way back shows them a single time.
TEST_F(FirstQuest, TheNoteAndTheArrowComeBackWhenTheMapShowsAgain)
{
    host->mapVisible = host->mapWorking = true;
    Activate({"first_steps"});
    Frame();
    Answer("on_yes");
    for (const bool mainMenu : {false, true})
    {
        SCOPED_TRACE(mainMenu ? "the main menu" : "the research lab");
        hostCalls.clear();
        quests->HideAll();
        host->mapVisible = host->mapWorking = false;
        location->SetVisible(false);
        Frame(1.05f);
        EXPECT_FALSE(Shows("quest_note"));
        EXPECT_FALSE(ArrowShows());
        // The main menu restarts the quests from the saved game as it goes.
        if (mainMenu)
            quests->Reset();
        location->SetVisible(true);
        host->mapVisible = host->mapWorking = true;
        Frame();
        Frame(1.05f);
        EXPECT_TRUE(Shows("quest_note"));
        EXPECT_TRUE(ArrowShows());
        EXPECT_EQ(quests->GetClickTarget(), nullptr);
        EXPECT_FALSE(quests->HasCurrentForm()) << "the map answers";
        EXPECT_EQ(std::count(hostCalls.begin(), hostCalls.end(), "text quest_note quests/first_steps/open"),
                  mainMenu ? 1 : 0);
    }
}

// A player who leaves the level without the hotels page finds the note at the location again, and the next level
// points at the page again.
TEST_F(FirstQuest, LeavingTheLevelUndonePointsAtTheLocationAgain)
{
    Activate({"first_steps"});
    Frame();
    Answer("on_yes");
    StartTheLevel();
    BackToTheMap();
    EXPECT_THAT(hostCalls, Contains("text quest_note quests/first_steps/open"));
    EXPECT_EQ(quests->GetClickTarget(), nullptr);
    EXPECT_FALSE(quests->HasCurrentForm());

    hostCalls.clear();
    StartTheLevel();
    EXPECT_THAT(hostCalls, Contains("text quest_note quests/first_steps/build"));
    EXPECT_EQ(quests->GetClickTarget(), hotels);
}

TEST_F(FirstQuest, ARefusalIsAskedAgainWhenThePlayerClicksGrandpa)
{
    Activate({"first_steps"});
    Frame();
    Answer("on_no");
    quests->HideAll();
    EXPECT_FALSE(Shows("quest_bubble"));
    quests->OnCharacterClick("grandpa");
    EXPECT_TRUE(Shows("quest_bubble"));
    EXPECT_EQ(state->m_questProgress["first_steps"], "greeting");
}

TEST_F(FirstQuest, ARefusalIsNotGreetedAgainWhenTheGameStartsAgain)
{
    Activate({"first_steps"});
    Frame();
    Answer("on_no");
    EXPECT_EQ(state->m_questProgress["first_steps"], "declined");
    quests->HideAll();

    SaveAndLoad();
    quests->HideAll();
    quests->Reset();
    hostCalls.clear();
    Frame();
    EXPECT_TRUE(quests->IsRunning("first_steps"));
    EXPECT_FALSE(Shows("quest_bubble")) << "the map shows without the question the player put off";
    EXPECT_THAT(hostCalls, Not(Contains("text quest_bubble quests/first_steps/welcome on_yes on_no")));

    quests->OnCharacterClick("grandpa");
    EXPECT_TRUE(Shows("quest_bubble"));
    EXPECT_EQ(state->m_questProgress["first_steps"], "greeting");
    Answer("on_yes");
    EXPECT_EQ(state->m_questProgress["first_steps"], "build");
}

} // namespace
