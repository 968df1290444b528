/*
 * Checks FormatWide, which writes a printf-style result into a char16_t buffer of kFormatWideUnits
 * units and returns its length. Wide format text passes through unchanged, %s arguments are read
 * as UTF-8, and results longer than 999 units are cut to 999.
 */
#include "engine/core/text/FormatString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FormatWide, FormatsNumbersAndKeepsWideText)
{
    char16_t buffer[kFormatWideUnits];
    // 8.5e37f is not exact in float, so %3.2f prints the float's exact decimal value, not 85
    // followed by zeros.
    const int n = FormatWide(buffer, u"FPS=%3.2f (%3.2f - %3.2f), tri: %i, dip: %i \u05d0\u00e9", 60.0f, 8.5e37f,
                             0.0f, 12, 3);
    const std::u16string expected = u"FPS=60.00 (84999998803609106226933103449841074176.00 - 0.00), tri: 12, "
                                    u"dip: 3 \u05d0\u00e9";
    EXPECT_EQ(std::u16string(buffer), expected);
    EXPECT_EQ(n, static_cast<int>(expected.size()));
}

TEST(FormatWide, StringArgumentsAreUtf8)
{
    char16_t buffer[kFormatWideUnits];
    FormatWide(buffer, u"[%s]", "\xd7\x90" "b");
    EXPECT_EQ(std::u16string(buffer), u"[\u05d0b]");
}

TEST(FormatWide, LongResultsAreCutTo999Units)
{
    char16_t buffer[kFormatWideUnits];
    const std::string longText(2500, 'x');
    EXPECT_EQ(FormatWide(buffer, u"%s%s", longText.c_str(), "tail"), 999);
    EXPECT_EQ(buffer[999], 0);
    // Wide units take three bytes each in between; the cut still ends on whole units.
    const std::u16string wide(1200, u'\u05d0');
    EXPECT_EQ(FormatWide(buffer, wide.c_str()), 999);
    EXPECT_EQ(std::u16string(buffer), std::u16string(999, u'\u05d0'));
    // A null format gives an empty result of length 0.
    EXPECT_EQ(FormatWide(buffer, nullptr), 0);
}

} // namespace
