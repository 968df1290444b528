/*
 * Tests the award name table and cAwardManager, which holds award entries read from
 * awards_balance.xml. Each ProgressTest case passes the entries of that file to UseBalance and
 * then asks the manager's instance for what it read. Entries are keyed by their type attribute, so
 * a repeated type replaces the earlier entry. A damaged entry is logged to stderr with the file,
 * the element and its type in brackets, and is left out. Lookups go by exact type, by the type cut
 * before its last underscore, or by award name.
 */
#include "game/progress/AwardTable.h"
#include "game/progress/cAwardManager.h"
#include "tests/progress/ProgressTestSupport.h"
#include "tests/support/TestText.h"

#include "engine/core/resources/cResourceManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

TEST(AwardTable, IdsAndNamesMatchBothWays)
{
    // The order matters: the name at index i has id i + 1, since id 0 means no award.
    const char* names[] = {"20hut", "10gold", "20cottage", "60saved", "4school", "15cafe",
                           "100income_build", "5vill", "all_complete", "all_gold", "all_cups"};
    for (int index = 0; index < kAwardCount; ++index)
    {
        EXPECT_EQ(AwardId(names[index]), index + 1);
        EXPECT_EQ(AwardName(index), names[index]);
    }
    // Names match exactly: an empty name or a name in different case gets id 0.
    EXPECT_EQ(AwardId(""), 0);
    EXPECT_EQ(AwardId("20Hut"), 0);
    // Indexes outside 0 to kAwardCount - 1 give an empty name.
    EXPECT_EQ(AwardName(-1), "");
    EXPECT_EQ(AwardName(kAwardCount), "");
}

TEST_F(ProgressTest, BalanceEntriesTakeEveryChildWithTheirDefaults)
{
    testing::internal::CaptureStderr();
    // Any element directly under the root is an entry, whatever its tag; bubble_arrow_up reads
    // true for "true" and "1" but false for "yes".
    UseBalance(R"(<award type="cottage" name="20cottage" count="20" bubble_arrow_up="true"/>)"
               R"(<anything type="cafe" name="15cafe" count="15" bubble_arrow_up="yes"/>)"
               R"(<award type="vill" name="5vill"/>)"
               R"(<award type="cottage" name="20hut" count="3" bubble_arrow_up="1"/>)");
    // The stderr output is captured only to keep the repeated-type warning out of the test output.
    testing::internal::GetCapturedStderr();
    const cAwardManager* awards = cAwardManager::GetInstance();
    // Four elements give three entries, because the second cottage entry takes the first one's
    // place.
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
    // Without a count the threshold is 0.
    const cAwardEntry* village = awards->FindByType("vill");
    ASSERT_NE(village, nullptr);
    EXPECT_EQ(village->name, "5vill");
    EXPECT_EQ(village->count, 0);
}

// Damaged entries, each named with the file and what was refused; the good entries beside them stay.
TEST_F(ProgressTest, BalanceEntriesWithoutATypeRepeatedOrNestedAreNamedWithTheFile)
{
    // Wraps one entry in 998 group elements to test how deeply nested elements are handled.
    std::string deep = R"(<award type="hut" name="20hut" count="20"/>)";
    for (int level = 0; level < 998; ++level)
        deep = "<group>" + deep + "</group>";
    struct sCase
    {
        const char* what;
        std::string entries;
        std::vector<std::string> lines;
        // Keyed by type, so the check compares the whole table after the read, not single lookups.
        std::map<std::string, int32_t> counts; // type -> count of the table after the read
        // How many times each expected line must appear in the log; the no-type case logs twice,
        // once for each entry without a type.
        size_t linesEach = 1;
    };
    const sCase cases[] = {
        {"no type",
         R"(<award name="5vill" count="5"/><award type="" name="20hut" count="20"/><award type="cafe" count="15"/>)",
         {"awards_balance.xml: award[] has no type; the entry is left out"},
         {{"cafe", 15}},
         2}, // both entries without a type
        {"the same type twice",
         R"(<award type="cafe" name="15cafe" count="15"/><award type="cafe" name="15cafe" count="9"/>)",
         {"awards_balance.xml: award[cafe] repeats an earlier entry of its type; the later one counts"},
         {{"cafe", 9}}},
        {"an entry nested 999 deep", deep + R"(<award type="cafe" count="15"/>)",
         {"awards_balance.xml: group[] holds nested elements; only elements directly under the root are entries",
          "awards_balance.xml: group[] has no type; the entry is left out"},
         {{"cafe", 15}}},
        {"elements inside an entry",
         R"(<award type="cafe" count="15"><award type="hut" count="20"/></award>)",
         {"awards_balance.xml: award[cafe] holds nested elements"},
         {{"cafe", 15}}},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Destroying the singletons makes each case read its own balance into a fresh manager.
        SingletoneBase::DestroyAll();
        testing::internal::CaptureStderr();
        UseBalance(c.entries);
        const std::string log = testing::internal::GetCapturedStderr();
        for (const std::string& line : c.lines)
            EXPECT_EQ(CountOf(log, line), c.linesEach) << line << "\n" << log;
        std::map<std::string, int32_t> counts;
        for (const auto& [type, entry] : cAwardManager::GetInstance()->GetEntries())
            counts[type] = entry.count;
        EXPECT_EQ(counts, c.counts);
    }
}

// A count past what a player can build, below zero, or given but no number (which read as 0, granting the award for
// nothing) is refused with the file, the entry and the value: the entry is left out (its buildings count for
// nothing) and the others stay.
TEST_F(ProgressTest, BalanceCountsOutsideWhatTheGameCountsAreLeftOutWithTheFileAndEntry)
{
    testing::internal::CaptureStderr();
    // The accepted range is 0 to 1000000 with both ends included, so 1000000 stays while
    // 2147483647, -1 and text that is no number are refused; names may repeat across types.
    UseBalance(R"(<award type="hut" name="20hut" count="2147483647"/><award type="cafe" name="15cafe" count="-1"/>)"
               R"(<award type="lift" name="4lift" count="1000000"/><award type="shop" name="15cafe" count="nan"/>)"
               R"(<award type="bar" name="15cafe" count="many"/><award type="inn" name="20hut" count=""/>)");
    const std::string log = testing::internal::GetCapturedStderr();
    const cAwardManager* awards = cAwardManager::GetInstance();
    ASSERT_NE(awards->FindByType("lift"), nullptr);
    EXPECT_EQ(awards->FindByType("lift")->count, 1000000);
    for (const char* type : {"hut", "cafe", "shop", "bar", "inn"})
        EXPECT_EQ(awards->FindByType(type), nullptr) << type;
    for (const char* line : {"awards_balance.xml: award[hut]/count is 2147483647, outside 0 to 1000000",
                             "awards_balance.xml: award[cafe]/count is -1",
                             R"(awards_balance.xml: award[shop]/count is "nan", which is no number; the entry is left)",
                             R"(awards_balance.xml: award[bar]/count is "many", which is no number)",
                             R"(awards_balance.xml: award[inn]/count is "", which is no number)"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

TEST_F(ProgressTest, ThePrefixLookupCutsBeforeTheLastUnderscore)
{
    UseBalance(R"(<a type="hotel_button" name="20hut" count="2"/><a type="cafe" name="15cafe" count="1"/>)");
    const cAwardManager* awards = cAwardManager::GetInstance();
    // The exact lookup fails, but the prefix lookup cuts "hotel_button_3" at its last underscore
    // to "hotel_button", which is an entry.
    EXPECT_EQ(awards->FindByType("hotel_button_3"), nullptr);
    ASSERT_NE(awards->FindByTypePrefix("hotel_button_3"), nullptr);
    EXPECT_EQ(awards->FindByTypePrefix("hotel_button_3")->name, "20hut");
    // "hotel" has no underscore and is no type, so nothing is found; "cafe" is found whole.
    EXPECT_EQ(awards->FindByTypePrefix("hotel"), nullptr);
    ASSERT_NE(awards->FindByTypePrefix("cafe"), nullptr);
    // Only one cut is made: "cafe_big" is no type, and the lookup does not go on to "cafe".
    EXPECT_EQ(awards->FindByTypePrefix("cafe_big_2"), nullptr);
}

TEST_F(ProgressTest, TheBubbleArrowComesFromTheFirstEntryInKeyOrder)
{
    UseBalance(R"(<a type="zeta" name="20hut" count="1" bubble_arrow_up="1"/>)"
               R"(<a type="alpha" name="20hut" count="1" bubble_arrow_up="0"/>)"
               R"(<a type="cafe" name="15cafe" count="1" bubble_arrow_up="1"/>)");
    const cAwardManager* awards = cAwardManager::GetInstance();
    // Both alpha and zeta carry the name 20hut; alpha comes first in key order and says 0, so the
    // arrow is down.
    EXPECT_FALSE(awards->IsArrowUp("20hut"));
    EXPECT_TRUE(awards->IsArrowUp("15cafe"));
    // A name that no entry carries reads as arrow down.
    EXPECT_FALSE(awards->IsArrowUp("5vill"));
}

TEST_F(ProgressTest, TheGameContentBalanceNamesKnownAwards)
{
    // Loads the game's real data directory, so these checks cover the shipped balance file and not
    // a made-up one.
    cResourceManager::GetInstance()->AddResourceFile(std::string(FM_SOURCE_DIR "/content/data"));
    const cAwardManager* awards = cAwardManager::GetInstance();
    ASSERT_FALSE(awards->GetEntries().empty());
    for (const auto& [type, entry] : awards->GetEntries())
    {
        EXPECT_FALSE(type.empty());
        EXPECT_GT(entry.count, 0) << type;
        if (type != cAwardManager::kSavedTouristsType)
        {
            // Every entry except the saved-tourists one must name an award from the table; the
            // saved-tourists entry must still exist, as the last check requires.
            EXPECT_NE(AwardId(entry.name), 0) << type;
        }
    }
    ASSERT_NE(awards->FindByType(cAwardManager::kSavedTouristsType), nullptr);
}
