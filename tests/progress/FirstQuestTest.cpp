#include "tests/progress/QuestTestSupport.h"

#include "engine/core/geometry/cRay.h"

#include <gtest/gtest.h>

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// The game's first quest, content/data/scripts/first_steps.lua, run as the game runs it.
class FirstQuest : public QuestTest
{
protected:
    void SetUp() override
    {
        QuestTest::SetUp();
        WriteContentQuest("first_steps");
        Open();
        hotels = new cMarkedProbe("button_0", &manager->GetRoot());
        hotels->SetProperty("marker", "hotels_page");
    }
    void Answer(const std::string& function) { CallInQuest("first_steps", function); }
    bool Shows(const std::string& form) const { return ShowsDialog(form); }

    cMarkedProbe* hotels = nullptr;
};

TEST_F(FirstQuest, GreetsPointsAtTheHotelsPageResumesThereAfterALoadAndEndsOnTheClick)
{
    Activate({"first_steps"});
    Frame();
    EXPECT_TRUE(Shows("quest_bubble"));
    EXPECT_THAT(hostCalls, Contains("text quest_bubble quests/first_steps/welcome on_yes on_no"));
    EXPECT_THAT(state->m_characters, ElementsAre("grandpa"));
    EXPECT_THAT(state->m_characterQuests["grandpa"], ElementsAre("first_steps"));
    EXPECT_EQ(state->m_questProgress["first_steps"], "greeting");

    Answer("on_yes");
    EXPECT_EQ(state->m_questProgress["first_steps"], "build");
    EXPECT_TRUE(Shows("quest_note"));
    EXPECT_TRUE(quests->GetSceneForm("super_arrow")->IsVisible());
    EXPECT_EQ(quests->GetClickTarget(), hotels);

    SaveAndLoad();
    quests->HideAll();
    quests->Reset();
    hostCalls.clear();
    Frame();
    EXPECT_THAT(hostCalls, Contains("text quest_note quests/first_steps/build"));
    EXPECT_EQ(quests->GetClickTarget(), hotels);

    manager->SetPickRay(cRay(cVector3(0.0f, 0.0f, -10.0f), cVector3(0.0f, 0.0f, 20.0f)));
    Frame(0.1f, true);
    EXPECT_EQ(state->m_questProgress["first_steps"], "done");
    EXPECT_THAT(state->m_activeQuests, IsEmpty());
    Frame();
    EXPECT_FALSE(quests->IsRunning("first_steps"));
}

// The level's start hides the arrow and forgets the click: the quest points again in the level's first second and
// still ends on the click.
TEST_F(FirstQuest, TheArrowPointsAgainOnceALevelHasStarted)
{
    Activate({"first_steps"});
    Frame();
    Answer("on_yes");
    EXPECT_FALSE(quests->OnLevelStart("location1")) << "the quest lets the level start";
    quests->HideAll();
    EXPECT_EQ(quests->GetClickTarget(), nullptr);
    Frame(1.05f);
    EXPECT_TRUE(quests->GetSceneForm("super_arrow")->IsVisible());
    EXPECT_EQ(quests->GetClickTarget(), hotels);
    manager->SetPickRay(cRay(cVector3(0.0f, 0.0f, -10.0f), cVector3(0.0f, 0.0f, 20.0f)));
    Frame(0.1f, true);
    EXPECT_EQ(state->m_questProgress["first_steps"], "done");
}

// A click beside the note does not close it while the arrow points: the instruction stays until it is done, and the
// closing note that follows goes at a click again.
TEST_F(FirstQuest, TheInstructionStaysUntilTheHotelsPageIsClicked)
{
    Activate({"first_steps"});
    Frame();
    EXPECT_FALSE(quests->IsManualStop()) << "the greeting goes at a click";
    Answer("on_yes");
    EXPECT_TRUE(quests->IsManualStop());
    Frame();
    manager->SetPickRay(cRay(cVector3(500.0f, 500.0f, -10.0f), cVector3(0.0f, 0.0f, 20.0f)));
    Frame(0.1f, true);
    Frame();
    EXPECT_TRUE(Shows("quest_note")) << "a click beside the hotels page left the instruction up";
    EXPECT_EQ(state->m_questProgress["first_steps"], "build");

    manager->SetPickRay(cRay(cVector3(0.0f, 0.0f, -10.0f), cVector3(0.0f, 0.0f, 20.0f)));
    Frame(0.1f, true);
    EXPECT_EQ(state->m_questProgress["first_steps"], "done");
    EXPECT_FALSE(quests->IsManualStop()) << "the closing note goes at a click";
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
