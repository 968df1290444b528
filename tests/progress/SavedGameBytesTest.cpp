/*
 * Pins the saved-game block to exact bytes. A state is saved into a memory stream and compared
 * with bytes that cSavedBytes builds from the format; then it is loaded into another state and
 * saved again, which must give the same block. The offset constants describe a new state's block,
 * where every count, length and number is zero except the gender byte, so the field positions
 * follow from the field order alone. Other tests check the map readers and writers on their own
 * (key order, repeated keys, bool bytes), that any cut or oversized count fails without leaving
 * half-read data, and that goal counters keep their unsigned range.
 */
#include "game/progress/SaveGameIO.h"
#include "game/progress/cGameState.h"
#include "tests/progress/SavedBytes.h"

#include "engine/core/SingletoneBase.h"
#include "engine/core/io/cMemoryStream.h"
#include "tests/support/TestStreams.h"

#include <gtest/gtest.h>

namespace
{
// The block has 22 four-byte fields and 2 one-byte flags, all zero in a new state: level time,
// income timer, reserved, wealth, the map and list counts, the research name length, research
// time, logo, research points, research tier and saved tourists, plus the researching and gender
// bytes. 22 × 4 + 2 = 90.
constexpr size_t kFreshBlockSize = 90;
// The 16-byte head, two map counts (ending at 24), the researching byte (24), the empty research
// name's length (25 to 29) and the research time (29 to 33) come before the gender byte.
constexpr size_t kGenderOffset = 33;
constexpr size_t kResearchingOffset = 24;

// Returns exactly what Save wrote into a new stream, so the result can be compared byte for byte.
std::string SavedBytesOf(cGameState& state)
{
    cMemoryStream stream;
    state.Save(stream);
    return BytesOf(stream);
}

bool LoadBytes(cGameState& state, const std::string& bytes)
{
    cMemoryStream stream = StreamOf(bytes);
    return state.Load(stream, 0);
}

// A state with every saved field set, keys chosen so that bytewise order matters: "location10" sorts before
// "location2" and "location9", and the UTF-8 "école" (first byte 0xC3) after the ASCII "lift".
void Populate(cGameState& state)
{
    state.m_fLevelTime = 12.5f;
    state.m_fIncomeTimer = 0.25f;
    state.m_nReserved = 7;
    state.GetPurse().Set(cPurse::eItem::Wealth, 123456);
    state.m_locations = {{"location9", {2, 90}}, {"location2", {1, 30}}, {"location10", {4, 250}}};
    state.m_blueprints = {{"lift", true}, {"cafe", false}, {"\xC3\xA9" "cole", true}};
    state.m_bResearching = true;
    state.m_researchName = "snowcat";
    state.m_fResearchTime = 3.75f;
    state.m_bMale = false;
    state.m_nLogo = 5;
    state.m_bonuses = {"double_income", "cheap_lifts"};
    // 0xFFFFFFF0 is above INT32_MAX, so it only comes back unchanged if the goal counter is
    // written and read as unsigned.
    state.m_goals = {{"money", {"coin", false, 0xFFFFFFF0u, 0, 1, ""}},
                     {"build_hotels", {"hotel_icon", true, 3, 3, 2, "goals/hotels"}}};
    state.m_questProgress = {{"intro", "step2"}};
    state.m_activeQuests = {"intro", "rescue"};
    // The cook's empty list saves as a lone count of 0. The ranger's list keeps its stored order,
    // rescue before intro.
    state.m_characterQuests = {{"ranger", {"rescue", "intro"}}, {"cook", {}}};
    state.m_characters = {"ranger", "cook"};
    state.GetPurse().Set(cPurse::eItem::ResearchPoints, -40);
    state.m_questStartup = {{"rescue", "start_rescue"}};
    state.m_researchLevels = {{"lift", 2}, {"hotel", -1}};
    state.m_nResearchTier = 1;
    state.m_buildCounts = {{"cottage", 19}};
    state.m_nSavedTourists = 59;
    state.m_awards = {3, 1};
}

// The populated state's block, written out by hand from the format.
std::string PopulatedBlock()
{
    cSavedBytes b;
    b.F32(12.5f).F32(0.25f).I32(7).I32(123456);
    // Map entries follow key order, not the order Populate gave them: "location10" comes before
    // "location2" because '1' < '2' at the ninth byte.
    b.U32(3).Str("location10").I32(4).I32(250).Str("location2").I32(1).I32(30).Str("location9").I32(2).I32(90);
    // "cafe" < "lift" < "école": the lead byte 0xC3 compares as unsigned, so it sorts above every
    // ASCII byte.
    b.U32(3).Str("cafe").U8(0).Str("lift").U8(1).Str("\xC3\xA9" "cole").U8(1);
    // Researching flag, research name, research time, then gender byte 0 for m_bMale false, and
    // logo 5.
    b.U8(1).Str("snowcat").F32(3.75f).U8(0).I32(5);
    b.U32(2).Str("double_income").Str("cheap_lifts");
    // Goals: "build_hotels" sorts before "money". Each record is an icon, a bool byte, two u32
    // counters, an i32 and a text.
    b.U32(2);
    b.Str("build_hotels").Str("hotel_icon").U8(1).U32(3).U32(3).I32(2).Str("goals/hotels");
    b.Str("money").Str("coin").U8(0).U32(0xFFFFFFF0u).U32(0).I32(1).Str("");
    b.U32(1).Str("intro").Str("step2");
    // Lists such as active quests keep their stored order, unlike map keys.
    b.U32(2).Str("intro").Str("rescue");
    b.U32(2).Str("cook").U32(0).Str("ranger").U32(2).Str("rescue").Str("intro");
    b.U32(2).Str("ranger").Str("cook");
    // Research points follow the characters list, apart from wealth in the head.
    b.I32(-40);
    b.U32(1).Str("rescue").Str("start_rescue");
    b.U32(2).Str("hotel").I32(-1).Str("lift").I32(2);
    b.I32(1);
    b.U32(1).Str("cottage").I32(19);
    b.I32(59);
    b.U32(2).I32(3).I32(1);
    return b.bytes;
}

class SavedGameBytes : public ::testing::Test
{
protected:
    // Runs after every test in this fixture, so whatever DestroyAll tears down does not outlive a
    // single test.
    void TearDown() override { SingletoneBase::DestroyAll(); }
};
} // namespace

TEST_F(SavedGameBytes, ANewStateIsNinetyBytesWithOnlyTheGenderByteSet)
{
    cGameState state;
    std::string expected(kFreshBlockSize, '\0');
    // A new state's m_bMale is true, which makes this the only byte that is not 0.
    expected[kGenderOffset] = 1;
    EXPECT_EQ(SavedBytesOf(state), expected);

    cGameState other;
    Populate(other);
    // Loading into a populated state must replace every field rather than merge into it: maps and
    // lists come back empty, and the save matches the new block.
    ASSERT_TRUE(LoadBytes(other, expected));
    EXPECT_EQ(SavedBytesOf(other), expected);
    EXPECT_TRUE(other.m_bMale);
    EXPECT_TRUE(other.m_locations.empty());
    EXPECT_TRUE(other.m_bonuses.empty());
    EXPECT_TRUE(other.m_awards.empty());
}

TEST_F(SavedGameBytes, OneLocationIsTwentyFiveBytes)
{
    cMemoryStream stream;
    SaveWriteLocationMap(stream, {{"location1", {4, 25}}});
    // Count 1, name length 9, "location1", result 4, tourists 25 (0x19): 4 + 4 + 9 + 4 + 4 = 25.
    // The explicit length is needed because the literal contains zero bytes that would otherwise
    // end it.
    const std::string expected("\x01\x00\x00\x00" "\x09\x00\x00\x00" "location1" "\x04\x00\x00\x00" "\x19\x00\x00\x00",
                               25);
    EXPECT_EQ(BytesOf(stream), expected);
}

TEST_F(SavedGameBytes, MapKeysFollowInBytewiseOrder)
{
    cMemoryStream stream;
    SaveWriteLocationMap(stream, {{"location9", {1, 0}}, {"location10", {1, 0}}});
    const std::string bytes = BytesOf(stream);
    // Offset 8 is just past the 4-byte count and the 4-byte name length, so "location10" is the
    // first key written.
    EXPECT_EQ(bytes.find("location10"), 8u);
    EXPECT_LT(bytes.find("location10"), bytes.find("location9"));
}

TEST_F(SavedGameBytes, APopulatedStateWritesItsFieldsInOrderAndReadsBackEqual)
{
    cGameState state;
    Populate(state);
    const std::string block = PopulatedBlock();
    ASSERT_EQ(SavedBytesOf(state), block);

    cGameState copy;
    // copy starts new, so this checks reading alone; saving it again must give the same block.
    ASSERT_TRUE(LoadBytes(copy, block));
    EXPECT_TRUE(copy.IsGameDataLoaded());
    EXPECT_EQ(SavedBytesOf(copy), block);
    EXPECT_EQ(copy.m_locations, state.m_locations);
    EXPECT_EQ(copy.m_blueprints, state.m_blueprints);
    EXPECT_EQ(copy.m_goals, state.m_goals);
    EXPECT_EQ(copy.m_characterQuests, state.m_characterQuests);
    EXPECT_EQ(copy.m_bonuses, state.m_bonuses);
    EXPECT_EQ(copy.m_awards, state.m_awards);
    EXPECT_EQ(copy.m_fLevelTime, 12.5f);
    EXPECT_EQ(copy.GetPurse().GetResearchPoints(), -40);
    EXPECT_FALSE(copy.m_bMale);
}

TEST_F(SavedGameBytes, AnyNonZeroBoolByteReadsTrueAndIsWrittenAsOne)
{
    std::string block(kFreshBlockSize, '\0');
    // 2 and 0x80 are nonzero values other than 1, which shows the read tests for nonzero rather
    // than comparing with 1.
    block[kResearchingOffset] = 2;
    block[kGenderOffset] = char(0x80);
    cGameState state;
    ASSERT_TRUE(LoadBytes(state, block));
    EXPECT_TRUE(state.m_bResearching);
    EXPECT_TRUE(state.m_bMale);
    const std::string saved = SavedBytesOf(state);
    EXPECT_EQ(saved[kResearchingOffset], 1);
    EXPECT_EQ(saved[kGenderOffset], 1);

    // The same rule for a bool map entry read on its own: "lift" with byte 2 reads as true.
    cMemoryStream map = StreamOf(cSavedBytes().U32(1).Str("lift").U8(2).bytes);
    std::map<std::string, bool> blueprints;
    ASSERT_TRUE(SaveReadBoolMap(map, blueprints));
    EXPECT_EQ(blueprints, (std::map<std::string, bool>{{"lift", true}}));
}

TEST_F(SavedGameBytes, ARepeatedKeyKeepsTheLastValue)
{
    cMemoryStream stream =
        StreamOf(cSavedBytes().U32(2).Str("location1").I32(1).I32(5).Str("location1").I32(3).I32(9).bytes);
    // The map starts non-empty. Reading replaces it, so "location7" is gone, and the second
    // "location1" entry overwrites the first.
    std::map<std::string, cLocationRecord> locations = {{"location7", {4, 4}}};
    ASSERT_TRUE(SaveReadLocationMap(stream, locations));
    EXPECT_EQ(locations, (std::map<std::string, cLocationRecord>{{"location1", {3, 9}}}));
}

// Every block that stops short, wherever it stops, fails and leaves a new player's state: nothing half-read
// survives.
TEST_F(SavedGameBytes, ABlockCutAnywhereFailsAndLeavesANewPlayersState)
{
    const std::string block = PopulatedBlock();
    cGameState fresh;
    const std::string freshBytes = SavedBytesOf(fresh);
    // Tries every length from 0 to one byte short of the block, so each field is cut at every byte
    // it spans.
    for (size_t length = 0; length < block.size(); ++length)
    {
        cGameState state;
        // Populating first shows that a failed load resets the state, instead of keeping earlier
        // values or partly read ones.
        Populate(state);
        EXPECT_FALSE(LoadBytes(state, block.substr(0, length))) << "cut at " << length;
        EXPECT_FALSE(state.IsGameDataLoaded());
        EXPECT_EQ(SavedBytesOf(state), freshBytes) << "cut at " << length;
    }
}

// A count or length that claims more than the bytes left fails at once, before anything is allocated for it.
TEST_F(SavedGameBytes, ACountLargerThanTheDataFails)
{
    struct sCase
    {
        size_t offset;
        const char* field;
    };
    const sCase cases[] = {
        {16, "locations"},      {20, "blueprints"},    {25, "research name"}, {38, "bonuses"},
        {42, "goals"},          {46, "quest progress"}, {50, "active quests"}, {54, "character quests"},
        {58, "characters"},     {66, "quest start-up"}, {70, "research levels"}, {78, "build counts"},
        {86, "awards"},
    };
    for (const sCase& test : cases)
    {
        // 0xFFFFFFFF and 0x40000000 would ask for huge allocations. 100 already exceeds the
        // 90-byte block, so even a modest overclaim must fail.
        for (uint32_t count : {0xFFFFFFFFu, 0x40000000u, 100u})
        {
            std::string block(kFreshBlockSize, '\0');
            // Writes the count little-endian over the zero field at that offset.
            for (int i = 0; i < 4; ++i)
                block[test.offset + i] = char(count >> (8 * i));
            cGameState state;
            EXPECT_FALSE(LoadBytes(state, block)) << test.field << " count " << count;
        }
    }
}

TEST_F(SavedGameBytes, GoalCountersKeepTheirFullUnsignedRange)
{
    cGoalRecord goal{"icon", false, 0x80000000u, 0xFFFFFFFFu, 3, "text"};
    cMemoryStream stream;
    SaveWriteGoal(stream, goal);
    EXPECT_EQ(BytesOf(stream), cSavedBytes().Str("icon").U8(0).U32(0x80000000u).U32(0xFFFFFFFFu).I32(3).Str("text").bytes);
    // Writing leaves the stream at its end; rewinding lets the read start at the goal's first
    // byte.
    stream.Seek(0, cStream::ORIGIN_BEGIN);
    cGoalRecord read;
    ASSERT_TRUE(SaveReadGoal(stream, read));
    EXPECT_EQ(read, goal);
}
