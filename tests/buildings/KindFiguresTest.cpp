#include "game/buildings/cBuildingType.h"
#include "game/buildings/kinds/KindFigures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// A type attribute the kinds read as a number: a text that is no number gives the kind's default, with a line
// naming the type, the attribute and the text, where it used to read 0.
TEST(KindFigures, AttributesThatAreNoNumberGiveTheDefault)
{
    const struct
    {
        const char* text;
        int32_t expected;
        const char* line;
    } cases[] = {
        {"12", 12, nullptr},
        {" -3 ", -3, nullptr},
        // Only a whole text is a number: this one used to read as -3.
        {" -3 tourists", 7, R"(hotel_a: range is " -3 tourists", which is no number; the game uses 7)"},
        {"nan", 7, R"(hotel_a: range is "nan", which is no number; the game uses 7)"},
        {"inf", 7, R"(hotel_a: range is "inf", which is no number; the game uses 7)"},
        {"", 7, R"(hotel_a: range is "", which is no number; the game uses 7)"},
        {"many", 7, R"(hotel_a: range is "many", which is no number; the game uses 7)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        cBuildingType type;
        type.m_name = "hotel_a";
        type.m_attributes["range"] = c.text;
        testing::internal::CaptureStderr();
        EXPECT_EQ(AttributeInt(&type, "range", 7), c.expected);
        const std::string log = testing::internal::GetCapturedStderr();
        if (c.line)
            EXPECT_NE(log.find(c.line), std::string::npos) << log;
        else
            EXPECT_EQ(log, "");
    }
}

// The number in a building's name ranks it among its kind: a name without one, or with one too large to add the
// kind's base to, ranks as the base alone.
TEST(KindFigures, KindNumbersThatAreNoNumberOrTooLargeGiveTheBase)
{
    const struct
    {
        const char* name;
        int32_t expected;
        const char* line;
    } cases[] = {
        {"hotel_button_3", 13, nullptr},
        {"hotel_button_x", 10, R"(hotel_button_x: kind number is "x", which is no number; the game uses 0)"},
        {"hotel_button_", 10, R"(hotel_button_: kind number is "", which is no number; the game uses 0)"},
        {"hotel_button_2147483640", 10,
         "hotel_button_2147483640: kind number is 2147483640, outside 0 to 2147483637; the game uses 0"},
        {"hotel_button_2147483637", 2147483647, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        EXPECT_EQ(KindNumber(c.name, "hotel_button_", 10), c.expected);
        const std::string log = testing::internal::GetCapturedStderr();
        if (c.line)
            EXPECT_NE(log.find(c.line), std::string::npos) << log;
        else
            EXPECT_EQ(log, "");
    }
}

} // namespace
