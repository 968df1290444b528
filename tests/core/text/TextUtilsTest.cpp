#include "engine/core/text/TextUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

namespace {

TEST(TextUtils, ReplaceAllTable)
{
    struct Case
    {
        std::string text, from, to, expected;
    };
    const Case cases[] = {
        {"a&b&c", "&", "&amp;", "a&amp;b&amp;c"},  // the inserted text is not searched again
        {"aaaa", "aa", "a", "aa"},                 // resumes after the insertion, no overlap
        {"xyz", "q", "w", "xyz"},
        {"", "a", "b", ""},
        {"abab", "ab", "", ""},
        {"abc", "", "x", "abc"},                   // an empty pattern changes nothing
        {"\n\n", "\n", "&#xD;&#xA;", "&#xD;&#xA;&#xD;&#xA;"},
    };
    for (const auto& c : cases)
    {
        std::string text = c.text;
        ReplaceAll(text, c.from, c.to);
        EXPECT_EQ(text, c.expected) << c.text << " / " << c.from;
    }
}

TEST(TextUtils, TrimStringTable)
{
    struct Case
    {
        std::string text, expected;
        bool result;
    };
    const Case cases[] = {
        {"", "", false},
        {"   ", "", true},
        {" \t\r\n a b \x01", "a b", true},
        {std::string("\0x\0", 3), "x", true},
        {"\xC3\xA9 ", "\xC3\xA9", true},  // bytes above 0x7F are text
        {"\x80", "\x80", true},
        {"plain", "plain", true},
    };
    for (const auto& c : cases)
    {
        std::string text = c.text;
        EXPECT_EQ(TrimString(text), c.result) << c.text;
        EXPECT_EQ(text, c.expected) << c.text;
        // The view keeps the same bytes, inside the text it views.
        const std::string_view kept = TrimView(c.text);
        EXPECT_EQ(kept, c.expected) << c.text;
        const bool inside =
            kept.data() >= c.text.data() && kept.data() + kept.size() <= c.text.data() + c.text.size();
        EXPECT_TRUE(kept.empty() || inside) << c.text;
    }
}

TEST(TextUtils, SignedNumberTextMarksOnlyGains)
{
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"}, {7, "+7"}, {-7, "-7"}, {1234567890123, "+1234567890123"}, {INT64_MIN, "-9223372036854775808"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(SignedNumberText(value), expected) << value;
}

TEST(TextUtils, TrimBlanksTable)
{
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"", u""},
        {u"  \t ", u""},
        {u"  Anna  ", u"Anna"},
        {u"\x1f" u"Anna Lee\r\n", u"Anna Lee"},
        {std::u16string(u"\0x\0", 3), u"x"},
        {u"\u00a0x\u00a0", u"\u00a0x\u00a0"},  // only codes up to 32 are blanks
        {u"\u05d0\u05d1 ", u"\u05d0\u05d1"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_TRUE(TrimBlanks(text) == expected) << text.size();
}

TEST(TextUtils, SameBytesTellsEveryDifferenceWhateverTheLengthAndPlace)
{
    // Every length from empty to past two words, a byte changed at every place (the words are read whole and the
    // last one overlaps the one before it), and texts cut from a longer buffer, so a read past either end shows.
    const std::string buffer = "object.local.color.width.height";
    for (size_t size = 0; size <= 24; ++size)
    {
        const std::string_view a(buffer.data(), size);
        std::string copy(a);
        EXPECT_TRUE(SameBytes(a, copy)) << size;
        EXPECT_FALSE(SameBytes(a, std::string_view(buffer.data(), size + 1))) << "lengths differ " << size;
        for (size_t at = 0; at < size; ++at)
        {
            copy[at] = static_cast<char>(copy[at] ^ 0x20);
            EXPECT_FALSE(SameBytes(a, copy)) << size << " at " << at;
            copy[at] = a[at];
        }
    }
}

} // namespace
