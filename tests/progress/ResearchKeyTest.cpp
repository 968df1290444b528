#include "game/progress/ResearchKey.h"
#include "game/progress/cResearchButtons.h"
#include "game/services/cScopedService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// A research configuration with the special buildings "str" and "sky_lift" (a name with a "_" of its own), and
// the line "dop" left out for damage.
class cSpecials : public cResearchButtons
{
public:
    void GetAllButtons(std::vector<std::string>& names) const override { GetSpecialBuildings(names); }
    void GetSpecialBuildings(std::vector<std::string>& names) const override { names = {"str", "sky_lift"}; }
    void GetAvailableButtons(std::vector<std::string>& names, int32_t) const override { GetSpecialBuildings(names); }
    bool IsLeftOut(const std::string& name) const override { return name == "dop"; }
};

// Every place that wants the building type or line of a key reads it here: a "#" key up to its first "#", a
// special building's key up to its last "_", and any other name (a building type, a line, a model's name that is
// no key) as it is, where a cut by hand at a "_" or a "#" took a part of it.
TEST(ResearchKey, TheLineOfAKeyIsTheNameItsReadingGives)
{
    cSpecials specials;
    const cScopedService<cResearchButtons> installed(ResearchButtonsSlot(), &specials);
    const struct
    {
        const char* name;
        const char* line;
        int32_t level; // -1 where the name is no key
    } cases[] = {
        {"hotel_button_0#2", "hotel_button_0", 2},
        {"big#2#1", "big#2#1", -1}, // "2#1" is no level
        {"str_1", "str", 1},
        {"str_0", "str", 0},
        {"sky_lift_3", "sky_lift", 3},
        {"sky_lift", "sky_lift", -1}, // the line itself, not "sky"
        {"dop_2", "dop", 2},          // a line left out for damage still names its keys
        {"hotel_button_0", "hotel_button_0", -1},
        {"lift_1", "lift_1", -1}, // "lift" is no special building
        {"cafe", "cafe", -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        EXPECT_EQ(ResearchLineOf(c.name), c.line);
        const std::optional<cResearchKey> key = ParseResearchKey(c.name);
        testing::internal::GetCapturedStderr();
        ASSERT_EQ(key.has_value(), c.level >= 0);
        if (key)
        {
            EXPECT_EQ(key->name, c.line);
            EXPECT_EQ(key->level, c.level);
        }
    }
}

} // namespace
