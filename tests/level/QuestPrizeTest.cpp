#include "game/level/cTaskScript.h"
#include "tests/progress/QuestTestSupport.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct sPrizeRow
{
    const char* quest;
    const char* prize;   // the script's prize constant as the row writes it
    const char* closing; // the function the mini-game's end calls
    int32_t wealth;      // from 1000
    const char* logged;  // null: nothing refused
};

void PrintTo(const sPrizeRow& row, std::ostream* out)
{
    *out << row.quest << " pays " << row.prize;
}

const sPrizeRow kPrizeRows[] = {
    // The least int: taken as a loss, it would leave a debt of the whole 32-bit range.
    {"lost_things", "-2147483648", "on_search_closed", 1000,
     "script lost_things.lua, function add_param: argument 2 is -2.14748e+09, outside 0 to 2.14748e+09; no prize is "
     "paid"},
    {"lodge_cards", "-2147483648", "on_cards_closed", 1000,
     "script lodge_cards.lua, function add_param: argument 2 is -2.14748e+09, outside 0 to 2.14748e+09; no prize is "
     "paid"},
    {"lodge_cards", "-500", "on_cards_closed", 1000,
     "script lodge_cards.lua, function add_param: argument 2 is -500, outside 0 to 2.14748e+09; no prize is paid"},
    {"lost_things", "0/0", "on_search_closed", 1000, "script lost_things.lua, function add_param: argument 2 is "},
    {"lost_things", "1/0", "on_search_closed", 1000,
     "script lost_things.lua, function add_param: argument 2 is inf, outside 0 to 2.14748e+09; no prize is paid"},
    {"lodge_cards", "-1/0", "on_cards_closed", 1000,
     "script lodge_cards.lua, function add_param: argument 2 is -inf, outside 0 to 2.14748e+09; no prize is paid"},
    {"lodge_cards", "1e30", "on_cards_closed", 1000,
     "script lodge_cards.lua, function add_param: argument 2 is 1e+30, outside 0 to 2.14748e+09; no prize is paid"},
    {"lost_things", "2147483648", "on_search_closed", 1000,
     "script lost_things.lua, function add_param: argument 2 is 2.14748e+09, outside 0 to 2.14748e+09; no prize is "
     "paid"},
    // Rewards: paid; the most a purse holds stops there.
    {"lost_things", "300", "on_search_closed", 1300, nullptr},
    {"lodge_cards", "500", "on_cards_closed", 1500, nullptr},
    {"lodge_cards", "0", "on_cards_closed", 1000, nullptr},
    {"lost_things", "2147483647", "on_search_closed", 2147483647, nullptr},
};

// The two quests that pay a prize into the player's wealth (content/data/scripts), with their prize's number
// replaced, and the task functions they pay it through: a number that is no reward is refused with a line naming
// the quest's script and the function, and the quest ends all the same; a reward is paid.
class QuestPrizeTest : public QuestTest
{
protected:
    void SetUp() override
    {
        QuestTest::SetUp();
        cTaskScript::GetInstance();
    }
    // The game's quest with its prize constant written as `prize`.
    void WriteQuestPaying(const std::string& quest, const std::string& prize)
    {
        ASSERT_NO_FATAL_FAILURE(WriteContentQuest(quest));
        std::string script = ReadWholeFile((folder.Path() / "data/scripts" / (quest + ".lua")).string());
        const std::string constant = quest == "lost_things" ? "local REWARD = " : "local PRIZE = ";
        const size_t at = script.find(constant);
        ASSERT_NE(at, std::string::npos) << "the shipped script no longer has " << constant;
        const size_t end = script.find('\n', at);
        script.replace(at, end - at, constant + prize);
        WriteQuest(quest, script);
    }
};

class QuestPrizeRowTest : public QuestPrizeTest, public ::testing::WithParamInterface<sPrizeRow>
{
};

TEST_P(QuestPrizeRowTest, APrizeThatIsNoRewardIsRefusedNamingTheQuestAndARewardIsPaid)
{
    const sPrizeRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(WriteQuestPaying(row.quest, row.prize));
    Open();
    state->GetPurse().Set(cPurse::eItem::Wealth, 1000);
    Activate({row.quest});
    Frame();
    ASSERT_TRUE(quests->IsRunning(row.quest));
    testing::internal::CaptureStderr();
    CallInQuest(row.quest, row.closing);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(state->GetPurse().GetWealth(), row.wealth);
    EXPECT_EQ(state->m_questProgress[row.quest], "done") << "the quest ends all the same";
    if (row.logged)
        EXPECT_NE(log.find(row.logged), std::string::npos) << log;
    else
        EXPECT_EQ(log.find("no prize is paid"), std::string::npos) << log;
}

// "lost_things_pays_minus_2147483648", "lodge_cards_pays_1_div_0".
std::string RowName(const ::testing::TestParamInfo<sPrizeRow>& info)
{
    std::string name = std::string(info.param.quest) + "_pays_";
    for (const char c : std::string(info.param.prize))
        name += c == '-' ? std::string("minus_") : c == '/' ? std::string("_div_") : std::string(1, c);
    return name;
}

INSTANTIATE_TEST_SUITE_P(Prizes, QuestPrizeRowTest, ::testing::ValuesIn(kPrizeRows), RowName);

// The main script's purchase (the holiday house) is a charge, not a prize: it still lowers the wealth.
TEST_F(QuestPrizeTest, AScriptThatIsNoQuestStillChargesTheWealth)
{
    Open();
    state->GetPurse().Set(cPurse::eItem::Wealth, 1000);
    RunAsGame("add_param('wealth', -700)");
    EXPECT_EQ(state->GetPurse().GetWealth(), 300);
}

} // namespace
