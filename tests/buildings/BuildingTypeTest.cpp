#include "engine/core/xml/cXmlDocument.h"
#include "game/buildings/cBuildingType.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Reads the `building` elements of a list in order through one record, as the library does.
std::vector<cBuildingType> ReadAll(const std::string& elements)
{
    cXmlDocument document;
    EXPECT_TRUE(document.ParseText("<building_config>" + elements + "</building_config>"));
    std::vector<cBuildingType> types;
    cBuildingType record;
    for (const cXmlNode* element = document.root.firstChild; element; element = element->next)
    {
        cBuildingType::Read(*element, record);
        types.push_back(record);
    }
    return types;
}

cBuildingType ReadOne(const std::string& attributes)
{
    return ReadAll("<building name=\"t\" size=\"1, 1\" income=\"0\" materials=\"0\" worker=\"0\" "
                   "periodicity_buy_time=\"0\" " +
                   attributes + "/>")
        .front();
}

TEST(BuildingType, ReadsEveryKnownAttributeAndKeepsTheRestAsText)
{
    const cBuildingType type =
        ReadAll(R"(<building name="hotel_button_0" pad_type="land" size="3, 2" income="40" materials="12"
                    worker="3" raiting_0="7" building_time="8.5" demolish_time="2" periodicity_buy_time="30"
                    demolish_worker="2" upgrade_cost_0="100" upgrade_cost_1="200" upgrade_cost_2="300"
                    upgrade_cost_3="400" people="6" repair_cost="50"/>)")
            .front();
    EXPECT_EQ(type.m_name, "hotel_button_0");
    EXPECT_EQ(type.m_padType, cBuildingType::PAD_LAND);
    EXPECT_EQ(type.m_sizeX, 3);
    EXPECT_EQ(type.m_sizeY, 2);
    EXPECT_EQ(type.m_income, 40);
    EXPECT_EQ(type.m_materials, 12);
    EXPECT_EQ(type.m_worker, 3);
    EXPECT_EQ(type.m_rating, 7);
    EXPECT_FLOAT_EQ(type.m_buildingTime, 8.5f);
    EXPECT_FLOAT_EQ(type.m_demolishTime, 2.0f);
    EXPECT_FLOAT_EQ(type.m_buyPeriodicity, 30.0f);
    EXPECT_EQ(type.m_demolishWorkers, 2);
    EXPECT_EQ(type.m_upgradeCost[0], 100);
    EXPECT_EQ(type.m_upgradeCost[3], 400);
    EXPECT_EQ(type.m_attributes.size(), 2u);
    EXPECT_EQ(type.GetAttribute("people"), "6");
    EXPECT_EQ(type.GetAttribute("repair_cost"), "50");
    EXPECT_EQ(type.GetAttribute("missing", "none"), "none");
}

TEST(BuildingType, FieldsWithDefaultsStartFromThemForEveryElement)
{
    const std::vector<cBuildingType> types =
        ReadAll(R"(<building name="a" pad_type="water" raiting_0="5" building_time="9" demolish_time="9"
                    demolish_worker="4" upgrade_cost_2="70" extra="x" size="1,1" income="1" materials="1"
                    worker="1" periodicity_buy_time="1"/>
                   <building name="b" size="1,1" income="1" materials="1" worker="1" periodicity_buy_time="1"/>)");
    const cBuildingType& b = types[1];
    EXPECT_EQ(b.m_padType, cBuildingType::PAD_NONE) << "no pad type fits nowhere";
    EXPECT_EQ(b.m_rating, 0);
    EXPECT_FLOAT_EQ(b.m_buildingTime, 5.0f);
    EXPECT_FLOAT_EQ(b.m_demolishTime, 5.0f);
    EXPECT_EQ(b.m_demolishWorkers, 1);
    EXPECT_EQ(b.m_upgradeCost[2], 0);
    EXPECT_TRUE(b.m_attributes.empty());
}

TEST(BuildingType, PadTypesCompareExactly)
{
    const struct
    {
        const char* text;
        int32_t pad;
    } cases[] = {
        {"land", cBuildingType::PAD_LAND},
        {"water", cBuildingType::PAD_WATER},
        {"Land", cBuildingType::PAD_SHORE}, // case-sensitive: any other text is the shore rule
        {"shore", cBuildingType::PAD_SHORE},
        {"", cBuildingType::PAD_SHORE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadOne(std::string("pad_type=\"") + c.text + "\"").m_padType, c.pad) << c.text;
}

TEST(BuildingType, SizeFormsSetWhatTheyGive)
{
    const struct
    {
        const char* text;
        int32_t x, y;
    } cases[] = {
        {"3,3", 3, 3},
        {"3, 3", 3, 3},  // blanks after the comma are skipped
        {" 4,5", 4, 5},  // leading blanks too
        {"4 ,5", 4, 9},  // a blank before the comma ends the reading after x
        {"3", 3, 9},     // one number sets only x
        {"big", 9, 9},   // no leading number leaves both
        {"0x10, 2", 16, 2},
    };
    for (const auto& c : cases)
    {
        const std::vector<cBuildingType> types =
            ReadAll(std::string("<building name=\"a\" size=\"9, 9\"/><building name=\"b\" size=\"") + c.text + "\"/>");
        EXPECT_EQ(types[1].m_sizeX, c.x) << c.text;
        EXPECT_EQ(types[1].m_sizeY, c.y) << c.text;
    }
}

TEST(BuildingType, NumbersReadTheLeadingDecimalOfTheText)
{
    const cBuildingType type = ReadAll(R"(<building name="n" size="1,1" income=" -12abc" materials="x5" worker="7.9"
                                                 periodicity_buy_time="1" building_time="2.5e1s" demolish_time="z"/>)")
                                   .front();
    EXPECT_EQ(type.m_income, -12);
    EXPECT_EQ(type.m_materials, 0);
    EXPECT_EQ(type.m_worker, 7);
    EXPECT_FLOAT_EQ(type.m_buildingTime, 25.0f);
    EXPECT_FLOAT_EQ(type.m_demolishTime, 0.0f);
}

TEST(BuildingType, OmittedFieldsWithoutDefaultsStartAtZeroThenCarryOverWithAWarning)
{
    CaptureStderr();
    const std::vector<cBuildingType> types =
        ReadAll(R"(<building name="first" materials="4"/>
                   <building name="second" size="2, 3" income="10" materials="5" worker="2" periodicity_buy_time="6"/>
                   <building name="third" materials="1"/>)");
    const std::string log = GetCapturedStderr();
    EXPECT_EQ(types[0].m_sizeX, 0);
    EXPECT_EQ(types[0].m_income, 0);
    EXPECT_EQ(types[0].m_worker, 0);
    EXPECT_EQ(types[2].m_sizeX, 2);
    EXPECT_EQ(types[2].m_sizeY, 3);
    EXPECT_EQ(types[2].m_income, 10);
    EXPECT_EQ(types[2].m_worker, 2);
    EXPECT_FLOAT_EQ(types[2].m_buyPeriodicity, 6.0f);
    EXPECT_EQ(types[2].m_materials, 1);
    EXPECT_NE(log.find("\"first\" has no size, income, worker, periodicity_buy_time"), std::string::npos) << log;
    EXPECT_NE(log.find("\"third\""), std::string::npos);
    EXPECT_EQ(log.find("\"second\""), std::string::npos) << "a complete element is not warned about";
}

TEST(BuildingType, ARepeatedAttributeKeepsItsLastValue)
{
    const cBuildingType type = ReadOne(R"(worker="1" worker="8" flavour="a" flavour="b")");
    EXPECT_EQ(type.m_worker, 8);
    EXPECT_EQ(type.GetAttribute("flavour"), "b");
}

} // namespace
