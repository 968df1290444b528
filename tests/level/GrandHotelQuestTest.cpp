#include "game/level/cTaskScript.h"
#include "tests/progress/QuestTestSupport.h"

#include <gtest/gtest.h>

namespace {

using ::testing::Contains;
using ::testing::IsEmpty;

// The game's second quest, content/data/scripts/grand_hotel.lua, with the task functions it reads the player's
// purse and pays its reward through, begun as location5's script begins it after the map's first reveal.
class GrandHotelQuest : public QuestTest
{
protected:
    void SetUp() override
    {
        QuestTest::SetUp();
        cTaskScript::GetInstance();
        WriteContentQuest("grand_hotel");
        WriteContentQuest("location5");
        // The round the locations share, which location5's script runs as it loads.
        WriteContentQuest("location_round");
        Open();
    }
    // One second of quest time: the quests' timer fires once.
    void Second() { Frame(1.05f); }
};

TEST_F(GrandHotelQuest, LocationFivesCompletionBeginsTheQuestWhichOffersTheHotel)
{
    CallInQuest("location5", "OnLevelComplete");
    EXPECT_EQ(state->m_activeQuests, std::vector<std::string>{"grand_hotel"});
    Frame();
    EXPECT_TRUE(ShowsDialog("quest_bubble"));
    EXPECT_THAT(hostCalls, Contains("text quest_bubble quests/grand_hotel/offer on_accept on_later"));
    EXPECT_EQ(state->m_questProgress["grand_hotel"], "offer");
    EXPECT_EQ(state->m_characterQuests["grandpa"], std::vector<std::string>{"grand_hotel"});
}

TEST_F(GrandHotelQuest, AFullPurseAfterALoadPaysTheRewardOnceAndEndsTheQuest)
{
    Activate({"grand_hotel"});
    Frame();
    CallInQuest("grand_hotel", "on_accept");
    EXPECT_EQ(state->m_questProgress["grand_hotel"], "saving");

    SaveAndLoad();
    quests->HideAll();
    quests->Reset();
    state->GetLedger().Set(cLedger::eItem::Money, 4999);
    state->GetLedger().Set(cLedger::eItem::Materials, 10);
    state->GetLedger().Set(cLedger::eItem::Workers, 3);
    Second();
    Second();
    EXPECT_EQ(state->m_questProgress["grand_hotel"], "saving") << "one coin short";
    EXPECT_EQ(state->GetLedger().GetMaterials(), 10);

    state->GetLedger().Set(cLedger::eItem::Money, 5000);
    Second();
    EXPECT_EQ(state->m_questProgress["grand_hotel"], "done");
    EXPECT_EQ(state->GetLedger().GetMaterials(), 50);
    EXPECT_EQ(state->GetLedger().GetWorkers(), 5);
    EXPECT_EQ(state->GetPurse().GetWealth(), 1);
    EXPECT_THAT(state->m_activeQuests, IsEmpty());
    Second();
    Second();
    EXPECT_FALSE(quests->IsRunning("grand_hotel"));
    EXPECT_EQ(state->GetLedger().GetMaterials(), 50) << "paid once";
}

} // namespace
