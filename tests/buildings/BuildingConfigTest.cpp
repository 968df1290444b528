/*
 * Checks how cBuildingConfig reads upgrade_buttons.xml, building_config.xml and spec_buildings.xml
 * through cGameLogicKit: groups and special buildings in document order, which buttons open at a
 * location, research prices per level, special values, and what gets logged to stderr for bad or
 * missing values. Tests write the files into the kit's data and start the kit, then read the
 * configuration singleton. A research key names a button with "#" plus a level or a special
 * building with "_" plus a level, and index 0 asks for level 1. A price, time or fast price that
 * cannot be read takes the whole button out instead of leaving a level free.
 */
#include "game/buildings/cBuildingConfig.h"
#include "game/buildings/BuildingConfigResearch.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;
using tNames = std::vector<std::string>;

// Element names inside a group do not matter; lift is in both groups, and the elements outside
// groups become the special buildings.
constexpr const char* kButtons = R"(<upgrade_buttons>
    <group>
        <button name="hotel" opens_after="0"/>
        <anything name="lift" opens_after="3"/>
    </group>
    <cafe name="cafe"/>
    <group>
        <button name="lift" opens_after="-2"/>
        <button name="shop" opens_after="7"/>
    </group>
    <special name="snow_park"/>
</upgrade_buttons>)";

// hotel#4 and hotel#0 fall outside levels 1 to 3, "cafe" and "shop" carry no level, and unknown#1
// names no button.
constexpr const char* kResearches = R"(<config><building_config/><researches>
    <research building="lift#2" money_time="300"/>
    <research building="hotel#1" money_time="100"/>
    <research building="hotel#3" money_time="333"/>
    <research building="hotel#4" money_time="444"/>
    <research building="hotel#0" money_time="1"/>
    <research building="cafe_3" money_time="70"/>
    <research building="cafe" money_time="5"/>
    <research building="snow_park_1" money_time="90"/>
    <research building="shop" money_time="8"/>
    <research building="unknown#1" money_time="9"/>
</researches></config>)";

// snow_park appears twice under different element names; the later value is the one kept.
constexpr const char* kSpecial = R"(<spec_buildings>
    <b name="cafe" value="serves tea"/>
    <b name="snow_park" value="first"/>
    <other name="snow_park" value="second"/>
</spec_buildings>)";

class BuildingConfigTest : public ::testing::Test
{
protected:
    // The kit starts here, after the files are written, because starting it is what loads them.
    cBuildingConfig& Config()
    {
        kit.Start();
        return *cBuildingConfig::GetInstance();
    }
    void WriteAll()
    {
        kit.WriteData("upgrade_buttons.xml", kButtons);
        kit.WriteData("building_config.xml", kResearches);
        kit.WriteData("spec_buildings.xml", kSpecial);
    }

    cGameLogicKit kit;
    // names starts as "stale" so every getter is seen to clear its output before filling it.
    tNames names{"stale"};
};

TEST_F(BuildingConfigTest, GroupsAndSpecialBuildingsKeepDocumentOrder)
{
    WriteAll();
    cBuildingConfig& config = Config();
    // Two groups; the special elements between them do not count as groups.
    EXPECT_EQ(config.GetGroupCount(), 2u);
    config.GetGroupButtons(0, names);
    EXPECT_EQ(names, (tNames{"hotel", "lift"})) << "a button's element name does not matter";
    config.GetGroupButtons(1, names);
    EXPECT_EQ(names, (tNames{"lift", "shop"}));
    config.GetSpecialBuildings(names);
    EXPECT_EQ(names, (tNames{"cafe", "snow_park"}));
    config.GetAllButtons(names);
    // Group buttons in document order with the duplicate kept, then the special buildings.
    EXPECT_EQ(names, (tNames{"hotel", "lift", "lift", "shop", "cafe", "snow_park"}));
    // -1 and 2 lie outside the two groups and give an empty list.
    for (const int32_t outside : {-1, 2})
    {
        config.GetGroupButtons(outside, names);
        EXPECT_TRUE(names.empty()) << outside;
    }
}

TEST_F(BuildingConfigTest, OnlyTheListedSpecialBuildingsAreSpecialForTheConfigAndTheGameState)
{
    WriteAll();
    // The configuration itself, and the forwarder the game's start-up installs for the game state.
    const cResearchButtons& config = Config();
    const cResearchButtons& forwarder = BuildingConfigResearch();
    for (const cResearchButtons* asked : {&config, &forwarder})
    {
        for (const char* special : {"cafe", "snow_park"})
            EXPECT_TRUE(asked->IsSpecialBuilding(special)) << special;
        // The match is exact and case-sensitive on the whole name, so "snow", "snow_park_1",
        // "Cafe" and "" are not special.
        for (const char* other : {"hotel", "lift", "shop", "snow", "snow_park_1", "Cafe", ""})
            EXPECT_FALSE(asked->IsSpecialBuilding(other)) << other;
    }
}

TEST_F(BuildingConfigTest, AvailableButtonsAreTheSpecialBuildingsThenTheOpenedButtons)
{
    WriteAll();
    cBuildingConfig& config = Config();
    // Special buildings come first at every location, then buttons whose opens_after is at most
    // the location: at 3 the first group's lift opens, at 7 shop.
    const struct
    {
        int32_t location;
        tNames expected;
    } cases[] = {
        {0, {"cafe", "snow_park", "hotel", "lift"}}, // opens_after 0 and negative values
        {3, {"cafe", "snow_park", "hotel", "lift", "lift"}},
        {7, {"cafe", "snow_park", "hotel", "lift", "lift", "shop"}},
    };
    for (const auto& c : cases)
    {
        config.GetAvailableButtons(names, c.location);
        EXPECT_EQ(names, c.expected) << c.location;
    }
}

TEST_F(BuildingConfigTest, ResearchPricesGoToEveryButtonOrSpecialBuildingOfTheirBase)
{
    WriteAll();
    CaptureStderr();
    cBuildingConfig& config = Config();
    const std::string log = GetCapturedStderr();
    const struct
    {
        const char* name;
        int32_t index;
        int32_t price;
    } cases[] = {
        {"lift", 1, 300}, {"lift", 0, 0},      {"hotel", 0, 100}, {"hotel", 2, 333},
        {"hotel", 1, 0},  {"cafe", 2, 70},     {"cafe", 0, 0},
        {"snow_park", 0, 90}, // the line keeps its own "_": a cut at the first one left this level free
        {"shop", 0, 0},   {"nothing", 0, 0},   {"hotel", 3, 0},   {"hotel", -1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(config.GetMoneyTime(c.name, c.index), c.price) << c.name << " " << c.index;
    // Each refusal names the file, the research and its value, and says no price was stored.
    for (const char* refused : {"research[hotel#4]/building is 4, outside 1 to 3",
                                "research[hotel#0]/building is 0, outside 1 to 3",
                                // a special building without a suffix, and a button without its "#"
                                "research[cafe]/building is \"cafe\", which names no research level",
                                "research[shop]/building is \"shop\", which names no research level"})
        EXPECT_NE(log.find(std::string("building_config.xml: researches/") + refused + "; no price of that level is "
                                                                                       "stored"),
                  std::string::npos)
            << refused << "\n" << log;
}

// A level without a price costs nothing; a price the content cannot give must not become that.
TEST_F(BuildingConfigTest, APriceThatIsNoServedNumberTakesItsButtonOutNamingTheFileAndTheValue)
{
    // Each bad value sits both on a button level and on a special level; both lines go out while
    // inn keeps its price of 50.
    const struct
    {
        const char* price;
        const char* logged;
    } cases[] = {
        {"inf", "money_time is \"inf\", which is no number"},
        {"nan", "money_time is \"nan\", which is no number"},
        {"cheap", "money_time is \"cheap\", which is no number"},
        {"", "money_time is \"\", which is no number"},
        {"-5", "money_time is -5, outside 0 to 1000000000"},
        {"1000000001", "money_time is 1000000001, outside 0 to 1000000000"},
        // A text that only starts with a number would be read as that start: 0 for "0x10", 1 for "1e99".
        {"0x10", "money_time is \"0x10\", which is no number"},
        {"1e99", "money_time is \"1e99\", which is no number"},
        {"12abc", "money_time is \"12abc\", which is no number"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.price);
        // A fresh world per case, so a line taken out by an earlier case cannot hide a later one.
        cGameLogicKit world;
        world.WriteData("upgrade_buttons.xml", R"(<upgrade_buttons><group><button name="hut" opens_after="0"/>
            <button name="inn" opens_after="0"/></group><special name="sauna"/></upgrade_buttons>)");
        world.WriteData("building_config.xml", std::string(R"(<config><researches>
            <research building="hut#1" money_time=")") + c.price + R"("/>
            <research building="hut#2" money_time="200"/>
            <research building="sauna_1" money_time=")" + c.price + R"("/>
            <research building="inn#1" money_time="50"/></researches></config>)");
        CaptureStderr();
        world.Start();
        cBuildingConfig& config = *cBuildingConfig::GetInstance();
        const std::string log = GetCapturedStderr();
        config.GetAllButtons(names);
        EXPECT_EQ(names, tNames{"inn"});
        EXPECT_EQ(config.GetMoneyTime("inn", 0), 50);
        EXPECT_TRUE(config.IsLeftOut("hut")) << "the game state reads the line as unavailable, not as complete";
        EXPECT_TRUE(config.IsLeftOut("sauna"));
        EXPECT_FALSE(config.IsLeftOut("inn"));
        for (const char* research : {"hut#1", "sauna_1"})
            EXPECT_NE(log.find(std::string("building_config.xml: researches/research[") + research + "]/" + c.logged +
                               "; the research screens leave the button out"),
                      std::string::npos)
                << log;
    }
}

// The lab reads the same research element for its time and its prices: damage the lab leaves out takes the
// button out of the research screens too, so that the two never disagree on a line.
TEST_F(BuildingConfigTest, AResearchsTimeOrFastPriceTheLabRefusesTakesItsButtonOutToo)
{
    // Bad time and bad money_fast values take the button out as a bad money_time would: infinity,
    // trailing text, hexadecimal, and a negative fast price.
    for (const char* damage : {R"(time="inf")", R"(time="60abc")", R"(time="0x10")", R"(money_fast="0x10")",
                               R"(money_fast="-1")"})
    {
        SCOPED_TRACE(damage);
        cGameLogicKit world;
        world.WriteData("upgrade_buttons.xml", R"(<upgrade_buttons><group><button name="hut" opens_after="0"/>
            <button name="inn" opens_after="0"/></group></upgrade_buttons>)");
        world.WriteData("building_config.xml", std::string(R"(<config><researches>
            <research building="hut#1" money_time="100" )") + damage + R"(/>
            <research building="inn#1" time="5" money_time="50" money_fast="70"/></researches></config>)");
        CaptureStderr();
        world.Start();
        cBuildingConfig& config = *cBuildingConfig::GetInstance();
        const std::string log = GetCapturedStderr();
        config.GetAllButtons(names);
        EXPECT_EQ(names, tNames{"inn"});
        EXPECT_TRUE(config.IsLeftOut("hut"));
        EXPECT_NE(log.find("building_config.xml: researches/research[hut#1]/"), std::string::npos) << log;
        EXPECT_NE(log.find("; the research screens leave the button out"), std::string::npos) << log;
    }
}

TEST_F(BuildingConfigTest, AnOpeningThatIsNoNumberReadsAsAMissingOneNamingTheFile)
{
    kit.WriteData("upgrade_buttons.xml", R"(<upgrade_buttons><group><button name="hut" opens_after="soon"/>
        <button name="inn" opens_after="4"/></group></upgrade_buttons>)");
    CaptureStderr();
    cBuildingConfig& config = Config();
    const std::string log = GetCapturedStderr();
    config.GetAvailableButtons(names, 0);
    // "soon" reads as 0, so hut is open at location 0 while inn waits for location 4.
    EXPECT_EQ(names, tNames{"hut"});
    EXPECT_NE(log.find("upgrade_buttons.xml: group/hut/opens_after is \"soon\", which is no number; the game uses 0"),
              std::string::npos)
        << log;
}

TEST_F(BuildingConfigTest, AButtonInTwoGroupsGetsThePriceInBothAndAnswersFromTheFirst)
{
    WriteAll();
    cBuildingConfig& config = Config();
    // Levels here are 1-based too: level 3 is answered at index 2, and level 1 at index 0 replaces
    // lift's missing first price.
    config.SetGroupMoneyTime("lift", 3, 55);
    EXPECT_EQ(config.GetMoneyTime("lift", 2), 55);
    config.SetGroupMoneyTime("lift", 1, 11);
    EXPECT_EQ(config.GetMoneyTime("lift", 0), 11);
}

TEST_F(BuildingConfigTest, SpecialValuesTakeTheLastOfANameAndAnUnknownNameIsAddedEmpty)
{
    WriteAll();
    cBuildingConfig& config = Config();
    EXPECT_EQ(config.GetSpecialValue("cafe"), "serves tea");
    EXPECT_EQ(config.GetSpecialValue("snow_park"), "second");
    // An unknown name gives an empty value.
    EXPECT_EQ(config.GetSpecialValue("lift"), "");
}

TEST_F(BuildingConfigTest, MissingFilesAreLoggedAndReadAsEmpty)
{
    // Only the special-building file exists, so the other two are logged as missing and read as
    // empty while special values still load.
    kit.WriteData("spec_buildings.xml", kSpecial);
    CaptureStderr();
    cBuildingConfig& config = Config();
    const std::string log = GetCapturedStderr();
    EXPECT_NE(log.find("\"upgrade_buttons\" is missing"), std::string::npos) << log;
    EXPECT_NE(log.find("\"building_config\" is missing"), std::string::npos);
    config.GetAllButtons(names);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(config.GetMoneyTime("cafe", 0), 0);
    EXPECT_EQ(config.GetSpecialValue("cafe"), "serves tea");
}

} // namespace
