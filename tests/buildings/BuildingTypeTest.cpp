/*
 * Checks how cBuildingType::Read turns `building` elements into typed fields and leftover text
 * attributes. A helper parses a list and feeds each element in order into one reused record,
 * copying it after each read. That lets the tests see which fields reset to a default for every
 * element and which keep the previous element's value. Other tests capture standard error to match
 * the exact lines logged for missing fields, text that is no number and numbers outside the
 * accepted ranges, and check that a refused value leaves the field as if the attribute were
 * absent.
 */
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
    // The root is `building_config`, so the logged paths read
    // `building_config/building[name]/...`, and the file name passed to Read prefixes each logged
    // line.
    cXmlDocument document;
    EXPECT_TRUE(document.ParseText("<building_config>" + elements + "</building_config>"));
    std::vector<cBuildingType> types;
    // One record outlives the loop: a field the element does not give keeps what the previous
    // element left there, which is the carry-over checked below; a fresh record per element would
    // hide it.
    cBuildingType record;
    for (const cXmlNode* element = document.root.firstChild; element; element = element->next)
    {
        cBuildingType::Read(*element, "building_config.xml", record);
        types.push_back(record);
    }
    return types;
}

// The base element gives size, income, materials, worker and periodicity_buy_time, the fields
// whose absence is warned about, so a test sees only what it adds; added attributes come last and
// so override the base values when repeated.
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
    // Only people and repair_cost remain as text, so every other attribute here, pad_type and the
    // four upgrade costs included, is consumed into a field and not kept in m_attributes.
    EXPECT_EQ(type.m_attributes.size(), 2u);
    EXPECT_EQ(type.GetAttribute("people"), "6");
    EXPECT_EQ(type.GetAttribute("repair_cost"), "50");
    // GetAttribute returns the given fallback for a name the element did not carry.
    EXPECT_EQ(type.GetAttribute("missing", "none"), "none");
}

TEST(BuildingType, FieldsWithDefaultsStartFromThemForEveryElement)
{
    // The first element sets every defaulted field away from its default and adds a text
    // attribute; the second omits them all, so any non-default value it shows would have leaked
    // through the shared record.
    const std::vector<cBuildingType> types =
        ReadAll(R"(<building name="a" pad_type="water" raiting_0="5" building_time="9" demolish_time="9"
                    demolish_worker="4" upgrade_cost_2="70" extra="x" size="1,1" income="1" materials="1"
                    worker="1" periodicity_buy_time="1"/>
                   <building name="b" size="1,1" income="1" materials="1" worker="1" periodicity_buy_time="1"/>)");
    const cBuildingType& b = types[1];
    // An absent pad_type gives PAD_NONE, while a given one that is neither land nor water gives
    // PAD_SHORE, as the next test shows.
    EXPECT_EQ(b.m_padType, cBuildingType::PAD_NONE) << "no pad type fits nowhere";
    EXPECT_EQ(b.m_rating, 0);
    // Both times default to 5 seconds and demolish_worker to 1, not to zero.
    EXPECT_FLOAT_EQ(b.m_buildingTime, 5.0f);
    EXPECT_FLOAT_EQ(b.m_demolishTime, 5.0f);
    EXPECT_EQ(b.m_demolishWorkers, 1);
    EXPECT_EQ(b.m_upgradeCost[2], 0);
    EXPECT_TRUE(b.m_attributes.empty());
}

TEST(BuildingType, PadTypesCompareExactly)
{
    // Only the exact texts "land" and "water" pick their pads; any other given text, a different
    // case included, falls to PAD_SHORE.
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
        {"3, 3", 3, 3},   // blanks after the comma are skipped
        {" 4,5", 4, 5},   // leading blanks too
        {"4 ,5", 4, 5},   // and blanks before it
        {"3", 3, 9},      // one number sets only x
        {"big", 9, 9},    // no number leaves both
        // Each part is a whole number or the size is refused whole: no hexadecimal ("0x10" was 16), no exponent
        // ("1e99" was 1), nothing after the number.
        {"0x10, 2", 9, 9},
        {"1e99", 9, 9},
        {"3, 0x10", 9, 9},
        {"3,", 9, 9},
        {"3, 4, 5", 9, 9},
        {"2x2", 9, 9},
    };
    for (const auto& c : cases)
    {
        // Element "a" sets 9 by 9 first, so a refused size shows as 9, 9 carried over, and a size
        // with one number shows its x with y still 9: "3" gives 3 and 9.
        const std::vector<cBuildingType> types =
            ReadAll(std::string("<building name=\"a\" size=\"9, 9\"/><building name=\"b\" size=\"") + c.text + "\"/>");
        EXPECT_EQ(types[1].m_sizeX, c.x) << c.text;
        EXPECT_EQ(types[1].m_sizeY, c.y) << c.text;
    }
}

// A number is all its text: one that only starts with a number is refused (logged) and the field carries the type
// before it's value or keeps its default, where reading the leading digits would have taken 12 for " 12abc", 7 for
// "7.9", 25 for "2.5e1s" and 0 for "z".
TEST(BuildingType, WholeNumbersAndFloatsAreTheWholeText)
{
    // Element m gives income 3, materials 4 and worker 5 for n to carry when its own texts are
    // refused; the two times have no such source and fall to their 5-second default.
    CaptureStderr();
    const cBuildingType type = ReadAll(R"(<building name="m" size="1,1" income="3" materials="4" worker="5"/>
                                          <building name="n" size="1,1" income=" 12abc" materials="x5" worker="7.9"
                                                 periodicity_buy_time="1" building_time="2.5e1s" demolish_time="z"/>)")
                                   .back();
    const std::string log = GetCapturedStderr();
    EXPECT_EQ(type.m_income, 3);
    EXPECT_EQ(type.m_materials, 4);
    EXPECT_EQ(type.m_worker, 5);
    EXPECT_FLOAT_EQ(type.m_buildingTime, 5.0f) << "the default";
    EXPECT_FLOAT_EQ(type.m_demolishTime, 5.0f) << "the default";
    // The logged text is quoted verbatim, leading blank included, and the element is named by its
    // name attribute in brackets.
    EXPECT_NE(log.find("building[n]/income is \" 12abc\", which is no number"), std::string::npos) << log;
    EXPECT_NE(log.find("building[n]/worker is \"7.9\", which is no number"), std::string::npos) << log;
    EXPECT_NE(log.find("building[n]/building_time is \"2.5e1s\", which is no number"), std::string::npos) << log;
    EXPECT_NE(log.find("building[n]/demolish_time is \"z\", which is no number"), std::string::npos) << log;
}

TEST(BuildingType, OmittedFieldsWithoutDefaultsStartAtZeroOrOneCellThenCarryOverWithAWarning)
{
    CaptureStderr();
    // "first" omits every field without a default except materials, so it shows the starting
    // values, a 1 by 1 size and zeros; "third" omits the same fields after "second" gave them, so
    // it carries 2 by 3, 10, 2 and 6 while still setting its own materials of 1.
    const std::vector<cBuildingType> types =
        ReadAll(R"(<building name="first" materials="4"/>
                   <building name="second" size="2, 3" income="10" materials="5" worker="2" periodicity_buy_time="6"/>
                   <building name="third" materials="1"/>)");
    const std::string log = GetCapturedStderr();
    EXPECT_EQ(types[0].m_sizeX, 1) << "a footprint of no cells would place a building on nothing";
    EXPECT_EQ(types[0].m_sizeY, 1);
    EXPECT_EQ(types[0].m_income, 0);
    EXPECT_EQ(types[0].m_worker, 0);
    EXPECT_EQ(types[2].m_sizeX, 2);
    EXPECT_EQ(types[2].m_sizeY, 3);
    EXPECT_EQ(types[2].m_income, 10);
    EXPECT_EQ(types[2].m_worker, 2);
    EXPECT_FLOAT_EQ(types[2].m_buyPeriodicity, 6.0f);
    EXPECT_EQ(types[2].m_materials, 1);
    // The warning lists the absent fields in the order size, income, worker, periodicity_buy_time;
    // materials is not in it because "first" gave it.
    EXPECT_NE(log.find("\"first\" has no size, income, worker, periodicity_buy_time"), std::string::npos) << log;
    // The warning is still logged when carried values fill the gaps, as for "third".
    EXPECT_NE(log.find("\"third\""), std::string::npos);
    EXPECT_EQ(log.find("\"second\""), std::string::npos) << "a complete element is not warned about";
}

TEST(BuildingType, ARepeatedAttributeKeepsItsLastValue)
{
    // With ReadOne's own worker="0" in front, worker appears three times and the last, 8, wins;
    // the same holds for an attribute kept as text.
    const cBuildingType type = ReadOne(R"(worker="1" worker="8" flavour="a" flavour="b")");
    EXPECT_EQ(type.m_worker, 8);
    EXPECT_EQ(type.GetAttribute("flavour"), "b");
}

// Compares every read field except m_name and m_padType, floats exactly rather than within a
// tolerance, since both sides come from the same parser; the label names the failing case.
void ExpectSameType(const cBuildingType& read, const cBuildingType& expected, const std::string& label)
{
    EXPECT_EQ(read.m_sizeX, expected.m_sizeX) << label;
    EXPECT_EQ(read.m_sizeY, expected.m_sizeY) << label;
    EXPECT_EQ(read.m_income, expected.m_income) << label;
    EXPECT_EQ(read.m_materials, expected.m_materials) << label;
    EXPECT_EQ(read.m_worker, expected.m_worker) << label;
    EXPECT_EQ(read.m_rating, expected.m_rating) << label;
    EXPECT_EQ(read.m_buildingTime, expected.m_buildingTime) << label;
    EXPECT_EQ(read.m_demolishTime, expected.m_demolishTime) << label;
    EXPECT_EQ(read.m_buyPeriodicity, expected.m_buyPeriodicity) << label;
    EXPECT_EQ(read.m_demolishWorkers, expected.m_demolishWorkers) << label;
    for (size_t i = 0; i < std::size(read.m_upgradeCost); ++i)
        EXPECT_EQ(read.m_upgradeCost[i], expected.m_upgradeCost[i]) << label << " upgrade_cost_" << i;
    EXPECT_EQ(read.m_attributes, expected.m_attributes) << label;
}

// Every number a type gives, damaged: the type reads as if it had not given that number (the field's default, the
// type before it's value, or for an attribute a building kind reads its kind's default), and one line names the
// file, the type, the field and the value.
TEST(BuildingType, NumbersOutsideWhatTheGameServesAreLeftOutAndNamed)
{
    // A number outside its range is logged unquoted, as parsed (1e30 as 1e+30); text that is no
    // number is logged quoted. Integer fields refuse "nan" and "inf" as text, while float fields
    // parse them and then refuse them as out of range. Attributes kept as text are range-checked
    // too: income_2 with the income range, repair_mat with the materials range, repair_wor and
    // worker_1 with the worker range.
    const struct
    {
        const char* attribute;
        const char* text;
        const char* logged;
    } cases[] = {
        {"size", "2147483647, 2", "size is 2147483647, outside 1 to 128"},
        {"size", "2, 129", "size is 129, outside 1 to 128"},
        {"size", "0, 2", "size is 0, outside 1 to 128"},
        {"size", "-3", "size is -3, outside 1 to 128"},
        {"size", "nan", "size is \"nan\", which is no number"},
        {"size", "99999999999999999999, 1", "size is 99999999999999999999, outside 1 to 128"},
        {"size", "0x10", "size is \"0x10\", which is no number"},
        {"size", "1e99, 2", "size is \"1e99\", which is no number"},
        {"income", "-1", "income is -1, outside 0 to 1000000000"},
        {"income", "1000000001", "income is 1000000001, outside 0 to 1000000000"},
        {"materials", "1000001", "materials is 1000001, outside 0 to 1000000"},
        {"materials", "-5", "materials is -5, outside 0 to 1000000"},
        {"worker", "201", "worker is 201, outside 0 to 200"},
        {"worker", "99999999999", "worker is 99999999999, outside 0 to 200"}, // past 32 bits, as written
        {"raiting_0", "100001", "raiting_0 is 100001, outside 0 to 100000"},
        {"demolish_worker", "-1", "demolish_worker is -1, outside 0 to 200"},
        {"upgrade_cost_0", "-2147483648", "upgrade_cost_0 is -2147483648, outside 0 to 1000000000"},
        {"upgrade_cost_3", "2000000000", "upgrade_cost_3 is 2000000000, outside 0 to 1000000000"},
        {"building_time", "nan", "building_time is nan, outside 0 to 1e+06"},
        {"building_time", "1e30", "building_time is 1e+30, outside 0 to 1e+06"},
        {"demolish_time", "inf", "demolish_time is inf, outside 0 to 1e+06"},
        {"periodicity_buy_time", "-1", "periodicity_buy_time is -1, outside 0 to 1e+06"},
        {"repair_time", "-inf", "repair_time is -inf, outside 0 to 1e+06"},
        {"max_people", "100001", "max_people is 100001, outside 0 to 100000"},
        {"people", "-4", "people is -4, outside 0 to 100000"},
        {"income_2", "1000000001", "income_2 is 1000000001, outside 0 to 1000000000"},
        {"materials_3", "-1", "materials_3 is -1, outside 0 to 1000000"},
        {"repair_mat", "2147483647", "repair_mat is 2147483647, outside 0 to 1000000"},
        {"worker_1", "500", "worker_1 is 500, outside 0 to 200"},
        {"repair_wor", "-7", "repair_wor is -7, outside 0 to 200"},
        // A text that is no number would read as 0: a building for nothing.
        {"income", "inf", "income is \"inf\", which is no number"},
        {"upgrade_cost_0", "free", "upgrade_cost_0 is \"free\", which is no number"},
        {"max_people", "nan", "max_people is \"nan\", which is no number"},
        {"worker_1", "", "worker_1 is \"\", which is no number"},
        // A text that only starts with a number would read as that start: 1 for "1e99", 0 for "0x10".
        {"income", "1e99", "income is \"1e99\", which is no number"},
        {"materials", "1e99", "materials is \"1e99\", which is no number"},
        {"worker", "1e99", "worker is \"1e99\", which is no number"},
        {"income_2", "0x10", "income_2 is \"0x10\", which is no number"},
        {"upgrade_cost_0", "12abc", "upgrade_cost_0 is \"12abc\", which is no number"},
        // Seconds too: 8 for "8e3abc" (not 8000), 0 for "0x10", 60 for "60 90".
        {"building_time", "8e3abc", "building_time is \"8e3abc\", which is no number"},
        {"demolish_time", "0x10", "demolish_time is \"0x10\", which is no number"},
        {"periodicity_buy_time", "60 90", "periodicity_buy_time is \"60 90\", which is no number"},
        {"repair_time", "2.5s", "repair_time is \"2.5s\", which is no number"},
        {"building_time", "", "building_time is \"\", which is no number"},
    };
    // The type before gives every carried field, so a refused one has something to keep.
    const std::string before = R"(<building name="before" size="3, 2" income="7" materials="8" worker="4"
                                    periodicity_buy_time="20"/>)";
    // Every checked attribute is given a valid 1 and is preceded by a blank, so it can be cut out
    // and appended again in damaged form.
    const std::string good = R"(name="bad" size="1, 1" income="1" materials="1" worker="1" periodicity_buy_time="1"
                                raiting_0="1" building_time="1" demolish_time="1" demolish_worker="1"
                                upgrade_cost_0="1" upgrade_cost_3="1" repair_time="1" max_people="1" people="1"
                                income_2="1" materials_3="1" repair_mat="1" worker_1="1" repair_wor="1")";
    for (const auto& c : cases)
    {
        // The leading blank and the `="` ending make the key match only the whole name: "
        // worker=\"" misses demolish_worker="1", and " income=\"" misses income_2="1".
        std::string kept = " ";
        kept.append(c.attribute).append("=\"");
        const size_t at = good.find(kept);
        ASSERT_NE(at, std::string::npos) << c.attribute;
        // end is the value's closing quote, so substr(end + 1) drops the whole attribute and keeps
        // the blank before the next one.
        const size_t end = good.find('"', at + kept.size());
        const std::string without = good.substr(0, at) + good.substr(end + 1);
        const std::string damaged = without + kept + c.text + "\"";
        CaptureStderr();
        // Index 1 is the damaged element, read after "before" so carried fields have a value to
        // keep.
        const cBuildingType read = ReadAll(before + "<building " + damaged + "/>")[1];
        // The log is taken before the reference read below, so a missing-field warning from
        // reading `without` is not part of it.
        const std::string log = GetCapturedStderr();
        // The reference is the same element with the attribute left out, so a refused value must
        // match absence exactly: a default, a carried value or a dropped text attribute.
        ExpectSameType(read, ReadAll(before + "<building " + without + "/>")[1], c.logged);
        // Each line starts with the file name passed to Read, then the element path with the name
        // in brackets.
        EXPECT_NE(log.find(std::string("building_config.xml: building_config/building[bad]/") + c.logged),
                  std::string::npos)
            << log;
    }
}

TEST(BuildingType, ARefusedNumberKeepsTheDefaultTheTypeBeforeOrTheKindsDefault)
{
    CaptureStderr();
    const std::vector<cBuildingType> types =
        ReadAll(R"(<building name="a" size="3, 2" income="7" materials="8" worker="4" periodicity_buy_time="20"/>
                   <building name="b" size="500, 1" income="-7" materials="nan" worker="1000"
                             periodicity_buy_time="inf" building_time="-1" demolish_worker="300"
                             upgrade_cost_1="-10" max_people="2147483647" repair_time="nan" people="3"/>)");
    GetCapturedStderr();
    const cBuildingType& b = types[1];
    EXPECT_EQ(b.m_sizeX, 3);
    // The y part, 1, is in range but is not applied either: the size is taken or refused as a
    // pair.
    EXPECT_EQ(b.m_sizeY, 2) << "a refused size leaves both numbers";
    EXPECT_EQ(b.m_income, 7);
    EXPECT_EQ(b.m_materials, 8) << "\"nan\" is no number: refused, not read as 0";
    EXPECT_EQ(b.m_worker, 4);
    EXPECT_FLOAT_EQ(b.m_buyPeriodicity, 20.0f);
    // building_time, demolish_worker and upgrade_cost_1 fall back to 5, 1 and 0, their per-element
    // defaults, not to a carried value.
    EXPECT_FLOAT_EQ(b.m_buildingTime, 5.0f);
    EXPECT_EQ(b.m_demolishWorkers, 1);
    EXPECT_EQ(b.m_upgradeCost[1], 0);
    // Refused text attributes are dropped from m_attributes, while the valid people="3" beside
    // them is kept.
    EXPECT_EQ(b.GetAttribute("max_people", "none"), "none");
    EXPECT_EQ(b.GetAttribute("repair_time", "none"), "none");
    EXPECT_EQ(b.GetAttribute("people"), "3");
}

TEST(BuildingType, TheEndsOfEveryRangeAreServed)
{
    CaptureStderr();
    // Every value sits exactly on an end of its range, 128 and 1 for size and 0 or the top for the
    // rest, so both ends are inclusive.
    const cBuildingType type = ReadAll(R"(<building name="edge" size="128, 1" income="1000000000" materials="1000000"
        worker="200" periodicity_buy_time="1000000" building_time="0" demolish_time="1000000" demolish_worker="0"
        raiting_0="100000" upgrade_cost_3="1000000000" max_people="100000" people="0" repair_time="0"/>)")
                                   .front();
    // An empty log shows that no end value was refused and that no field was found missing.
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_EQ(type.m_sizeX, 128);
    EXPECT_EQ(type.m_sizeY, 1);
    EXPECT_EQ(type.m_income, 1000000000);
    EXPECT_EQ(type.m_materials, 1000000);
    EXPECT_EQ(type.m_worker, 200);
    EXPECT_FLOAT_EQ(type.m_buyPeriodicity, 1000000.0f);
    EXPECT_FLOAT_EQ(type.m_buildingTime, 0.0f);
    EXPECT_FLOAT_EQ(type.m_demolishTime, 1000000.0f);
    EXPECT_EQ(type.m_demolishWorkers, 0);
    EXPECT_EQ(type.m_rating, 100000);
    EXPECT_EQ(type.m_upgradeCost[3], 1000000000);
    EXPECT_EQ(type.GetAttribute("max_people"), "100000");
    EXPECT_EQ(type.GetAttribute("people"), "0");
    EXPECT_EQ(type.GetAttribute("repair_time"), "0");
}

} // namespace
