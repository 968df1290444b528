#include "game/progress/ResearchKey.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "name#N" needs level N of name; a key whose marker has no number after it is refused with a line, where it used
// to need level 0 (which every building has), and names no research level.
TEST(ResearchKey, AKeyWithoutANumberAfterItsMarkerNamesNoLevel)
{
    const struct
    {
        const char* key;
        bool names;
        const char* name;
        int32_t level;
        const char* line;
    } cases[] = {
        {"hotel#2", true, "hotel", 2, nullptr},
        {"lift#0", true, "lift", 0, nullptr},
        {"hotel#", false, "", 0, R"(hotel#: level is "", which is no number; it names no research level)"},
        {"hotel#x2", false, "", 0, R"(hotel#x2: level is "x2", which is no number; it names no research level)"},
        {"hotel#nan", false, "", 0, R"(hotel#nan: level is "nan", which is no number; it names no research level)"},
        // A level is the whole rest of the key: "1x" would otherwise need level 1.
        {"hotel#1x", false, "", 0, R"(hotel#1x: level is "1x", which is no number; it names no research level)"},
        {"hotel#0x2", false, "", 0, R"(hotel#0x2: level is "0x2", which is no number; it names no research level)"},
        {"hotel", false, "", 0, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key);
        testing::internal::CaptureStderr();
        const std::optional<cResearchKey> key = ParseResearchKey(c.key);
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_EQ(key.has_value(), c.names);
        if (key)
        {
            EXPECT_EQ(key->name, c.name);
            EXPECT_EQ(key->level, c.level);
        }
        if (c.line)
            EXPECT_NE(log.find(c.line), std::string::npos) << log;
        else
            EXPECT_EQ(log, "");
    }
}

} // namespace
