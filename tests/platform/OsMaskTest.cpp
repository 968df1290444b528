/*
 * Checks OsMaskMatches with Windows-style wildcard masks and OsTimeString's fixed text form of a
 * time.
 */
#include "platform/os/OsFileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

struct MaskCase
{
    const char* mask;
    const char* name;
    bool matches;
};

TEST(OsMask, WindowsWildcardRules)
{
    // The cases hold these rules: "*.*" also matches names with no dot, "*." matches only those,
    // matching ignores case, "?" takes one whole UTF-8 character, an empty mask matches nothing,
    // and stars match an empty name.
    const MaskCase cases[] = {
        {"*.*", "readme", true},
        {"*.*", "a.b", true},
        {"*", ".hidden", true},
        {"*.", "readme", true},
        {"*.", "a.txt", false},
        {"*.txt", "readme", false},
        {"*.TXT", "notes.txt", true},
        {"?", "\xC3\xA9", true},   // one character of two bytes
        {"???", "\xC3\xA9", false},
        {"\xC3\xA9*", "\xC3\xA9t\xC3\xA9", true},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"*data*", "DATA", true},
        {"resources.dat", "Resources.DAT", true},
        {"resources.dat", "resources.data", false},
        {"", "x", false},
        {"***", "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OsMaskMatches(c.mask, c.name), c.matches) << c.mask << " vs " << c.name;
}

TEST(OsTime, FixedFormIndependentOfLocaleNames)
{
    const char* zone = std::getenv("TZ");
    const std::string savedZone = zone ? zone : "";
    // The zone is forced to UTC so the expected strings do not depend on the machine's local zone;
    // the old TZ is put back afterwards.
    setenv("TZ", "UTC", 1);
    tzset();
    // The form pads a one-digit day with a space to width two and ends with a newline.
    EXPECT_EQ(OsTimeString(1796798495), "Wed Dec  9 06:41:35 2026\n");
    EXPECT_EQ(OsTimeString(1797229304), "Mon Dec 14 06:21:44 2026\n");
    EXPECT_EQ(OsTimeString(0), "Thu Jan  1 00:00:00 1970\n");
    if (zone)
        setenv("TZ", savedZone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

} // namespace
