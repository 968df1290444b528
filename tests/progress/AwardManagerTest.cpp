#include "game/progress/AwardTable.h"
#include "game/progress/cAwardManager.h"
#include "tests/progress/ProgressTestSupport.h"

#include "engine/core/resources/cResourceManager.h"

#include <gtest/gtest.h>

TEST(AwardTable, IdsAndNamesMatchBothWays)
{
    const char* names[] = {"20hut", "10gold", "20cottage", "60saved", "4school", "15cafe",
                           "100income_build", "5vill", "all_complete", "all_gold", "all_cups"};
    for (int index = 0; index < kAwardCount; ++index)
    {
        EXPECT_EQ(AwardId(names[index]), index + 1);
        EXPECT_EQ(AwardName(index), names[index]);
    }
    EXPECT_EQ(AwardId(""), 0);
    EXPECT_EQ(AwardId("20Hut"), 0);
    EXPECT_EQ(AwardName(-1), "");
    EXPECT_EQ(AwardName(kAwardCount), "");
}

TEST_F(ProgressTest, BalanceEntriesTakeEveryChildWithTheirDefaults)
{
    UseBalance(R"(<award type="cottage" name="20cottage" count="20" bubble_arrow_up="true"/>)"
               R"(<anything type="cafe" name="15cafe" count="15" bubble_arrow_up="yes"/>)"
               R"(<award name="5vill"/>)"
               R"(<award type="cottage" name="20hut" count="3" bubble_arrow_up="1"/>)");
    const cAwardManager* awards = cAwardManager::GetInstance();
    ASSERT_EQ(awards->GetEntries().size(), 3u);
    // The later cottage entry replaced the earlier one whole.
    const cAwardEntry* cottage = awards->FindByType("cottage");
    ASSERT_NE(cottage, nullptr);
    EXPECT_EQ(cottage->name, "20hut");
    EXPECT_EQ(cottage->count, 3);
    EXPECT_TRUE(cottage->arrowUp);
    const cAwardEntry* cafe = awards->FindByType("cafe");
    ASSERT_NE(cafe, nullptr);
    EXPECT_EQ(cafe->count, 15);
    EXPECT_FALSE(cafe->arrowUp);
    // Without a type the key is empty, without a count the threshold 0.
    const cAwardEntry* untyped = awards->FindByType("");
    ASSERT_NE(untyped, nullptr);
    EXPECT_EQ(untyped->name, "5vill");
    EXPECT_EQ(untyped->count, 0);
}

// A count past what a player can build, or below zero, is refused with the file, the entry and the value: the entry
// is left out (its buildings count for nothing) and the others stay.
TEST_F(ProgressTest, BalanceCountsOutsideWhatTheGameCountsAreLeftOutWithTheFileAndEntry)
{
    testing::internal::CaptureStderr();
    UseBalance(R"(<award type="hut" name="20hut" count="2147483647"/><award type="cafe" name="15cafe" count="-1"/>)"
               R"(<award type="lift" name="4lift" count="1000000"/>)");
    const std::string log = testing::internal::GetCapturedStderr();
    const cAwardManager* awards = cAwardManager::GetInstance();
    EXPECT_EQ(awards->FindByType("hut"), nullptr);
    EXPECT_EQ(awards->FindByType("cafe"), nullptr);
    ASSERT_NE(awards->FindByType("lift"), nullptr);
    EXPECT_EQ(awards->FindByType("lift")->count, 1000000);
    EXPECT_NE(log.find("awards_balance.xml: award[hut]/count is 2147483647, outside 0 to 1000000"), std::string::npos)
        << log;
    EXPECT_NE(log.find("awards_balance.xml: award[cafe]/count is -1"), std::string::npos) << log;
}

TEST_F(ProgressTest, ThePrefixLookupCutsBeforeTheLastUnderscore)
{
    UseBalance(R"(<a type="hotel_button" name="20hut" count="2"/><a type="cafe" name="15cafe" count="1"/>)");
    const cAwardManager* awards = cAwardManager::GetInstance();
    EXPECT_EQ(awards->FindByType("hotel_button_3"), nullptr);
    ASSERT_NE(awards->FindByTypePrefix("hotel_button_3"), nullptr);
    EXPECT_EQ(awards->FindByTypePrefix("hotel_button_3")->name, "20hut");
    EXPECT_EQ(awards->FindByTypePrefix("hotel"), nullptr);
    ASSERT_NE(awards->FindByTypePrefix("cafe"), nullptr);
    EXPECT_EQ(awards->FindByTypePrefix("cafe_big_2"), nullptr);
}

TEST_F(ProgressTest, TheBubbleArrowComesFromTheFirstEntryInKeyOrder)
{
    UseBalance(R"(<a type="zeta" name="20hut" count="1" bubble_arrow_up="1"/>)"
               R"(<a type="alpha" name="20hut" count="1" bubble_arrow_up="0"/>)"
               R"(<a type="cafe" name="15cafe" count="1" bubble_arrow_up="1"/>)");
    const cAwardManager* awards = cAwardManager::GetInstance();
    EXPECT_FALSE(awards->IsArrowUp("20hut"));
    EXPECT_TRUE(awards->IsArrowUp("15cafe"));
    EXPECT_FALSE(awards->IsArrowUp("5vill"));
}

TEST_F(ProgressTest, TheGameContentBalanceNamesKnownAwards)
{
    cResourceManager::GetInstance()->AddResourceFile(std::string(FM_SOURCE_DIR "/content/data"));
    const cAwardManager* awards = cAwardManager::GetInstance();
    ASSERT_FALSE(awards->GetEntries().empty());
    for (const auto& [type, entry] : awards->GetEntries())
    {
        EXPECT_FALSE(type.empty());
        EXPECT_GT(entry.count, 0) << type;
        if (type != cAwardManager::kSavedTouristsType)
        {
            EXPECT_NE(AwardId(entry.name), 0) << type;
        }
    }
    ASSERT_NE(awards->FindByType(cAwardManager::kSavedTouristsType), nullptr);
}
