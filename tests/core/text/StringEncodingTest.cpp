/*
 * Tests the byte and UTF-16 text helpers: the Adler32 checksum, single-character UTF-8 decoding,
 * whole-string conversion both ways, ASCII and locale lowering, and command-line splitting. The
 * decoder accepts sequences of at most three bytes, so longer ones become one 0xFFFD per byte.
 * Wide-to-UTF-8 encodes each unit on its own, so every 16-bit unit, surrogates included,
 * round-trips.
 */
#include "engine/core/text/StringEncoding.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(Adler32, KnownValues)
{
    EXPECT_EQ(Adler32(nullptr, 0), 1u);
    EXPECT_EQ(Adler32("a", 1), 0x00620062u);
    EXPECT_EQ(Adler32("Wikipedia", 9), 0x11E60398u);
    // Long enough for both sums to wrap the modulus many times.
    const std::string high(100000, '\xFF');
    uint32_t a = 1;
    uint32_t b = 0;
    for (unsigned char c : high)
    {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    // The reference loop is the plain Adler-32 definition: a starts at 1, b adds each running a,
    // both are reduced mod 65521, and b fills the high half.
    EXPECT_EQ(Adler32(high.data(), high.size()), (b << 16) | a);
}

struct DecodeCase
{
    std::string bytes;
    char16_t unit;
    int consumed;
};

TEST(DecodeUtf8Char, TableOfSequences)
{
    const DecodeCase cases[] = {
        {"A", u'A', 1},
        {"\xC3\xA9", 0x00E9, 2},
        {"\xE2\x82\xAC", 0x20AC, 3},
        {"\xA9", 0xFFFD, 1},            // lone continuation byte
        {"\xF0\x9F\x98\x80", 0xFFFD, 1}, // four-byte lead
        {"\xFF", 0xFFFD, 1},
        {"\xC3" "A", 0x00C1, 2},         // continuation not checked, low six bits used
        {"\xC3", 0xFFFD, 1},             // cut short by the terminator
        {"\xE2\x82", 0xFFFD, 1},
    };
    for (const auto& c : cases)
    {
        char16_t unit = 0;
        // The return value is the number of bytes used. A rejected lead, or a sequence cut short
        // by the terminator, consumes only one byte, so the caller resumes at the very next byte.
        EXPECT_EQ(DecodeUtf8Char(c.bytes.c_str(), unit), c.consumed) << c.bytes;
        EXPECT_EQ(unit, c.unit) << c.bytes;
    }
}

TEST(Utf8ToWide, FourByteSequenceGivesFourReplacements)
{
    // The four-byte lead and each of its three continuation bytes are rejected one at a time,
    // giving four replacements.
    EXPECT_EQ(ToWide("\xF0\x9F\x98\x80"), std::u16string(4, char16_t(0xFFFD)));
}

TEST(Utf8ToWide, StopsAtEmbeddedZeroAndReplacesContent)
{
    std::u16string wide = u"old";
    // The embedded zero ends the text, and the old output content is replaced rather than appended
    // to.
    Utf8ToWide(std::string("ab\0cd", 5), wide);
    EXPECT_EQ(wide, u"ab");
    Utf8ToWide("", wide);
    EXPECT_TRUE(wide.empty());
}

TEST(Utf8ToWide, CutSequenceAtEndNeverReadsPastTerminator)
{
    EXPECT_EQ(ToWide("x\xE2\x82"), (std::u16string{u'x', 0xFFFD, 0xFFFD}));
}

TEST(Utf8ToWide, AViewEndsWhereItsBytesDoAsAtATerminator)
{
    const std::string text = "x\xE2\x82\xAC\xC3\xA9";
    // substr(0, 3) keeps two bytes of a three-byte sequence, so it decodes as a terminator cut
    // would, with one replacement per leftover byte. substr(0, 5) leaves a two-byte lead alone.
    EXPECT_EQ(ToWide(std::string_view(text).substr(0, 3)), (std::u16string{u'x', 0xFFFD, 0xFFFD}));
    EXPECT_EQ(ToWide(std::string_view(text).substr(0, 4)), (std::u16string{u'x', 0x20AC}));
    EXPECT_EQ(ToWide(std::string_view(text).substr(0, 5)), (std::u16string{u'x', 0x20AC, 0xFFFD}));
}

TEST(WideToUtf8, EncodesEachUnit)
{
    EXPECT_EQ(ToUtf8(u"\u00E9"), "\xC3\xA9");
    EXPECT_EQ(ToUtf8(u"\u20AC"), "\xE2\x82\xAC");
    EXPECT_EQ(ToUtf8(u"\U0001F600"), "\xED\xA0\xBD\xED\xB8\x80"); // each surrogate on its own
    EXPECT_EQ(WideToUtf8(std::u16string(u"a\0b", 3)), std::string("a\0b", 3));
    std::string narrow = "old";
    WideToUtf8Assign(u"x", narrow);
    EXPECT_EQ(narrow, "x");
}

TEST(WideToUtf8, RoundTripsEveryUnit)
{
    std::u16string all;
    // Unit 0 is left out because the UTF-8 to wide step stops at a zero byte.
    for (uint32_t unit = 1; unit <= 0xFFFF; ++unit)
        all.push_back(static_cast<char16_t>(unit));
    EXPECT_EQ(ToWide(ToUtf8(all)), all);
}

TEST(ToLower, LowersAsciiOnlyInByteStrings)
{
    EXPECT_EQ(ToLower("Data\\UI\\Button.PNG"), "data\\ui\\button.png");
    // "É" is C3 89; lowering its bytes one by one would corrupt the sequence.
    EXPECT_EQ(ToLower("\xC3\x89T\xC3\xA9"), "\xC3\x89t\xC3\xA9");
}

TEST(ToLowerWide, LowersThroughLocaleKeepingLength)
{
    EXPECT_EQ(ToLowerWide(u"ABC xyz"), u"abc xyz");
    const std::u16string mixed = u"\u00C9\u0416\U0001F600";
    const std::u16string lower = ToLowerWide(mixed);
    ASSERT_EQ(lower.size(), mixed.size());
    EXPECT_EQ(lower.substr(2), mixed.substr(2)); // surrogates untouched
    EXPECT_EQ(lower[0], char16_t(0x00E9));
    EXPECT_EQ(lower[1], char16_t(0x0436));
}

struct SplitCase
{
    std::string text;
    std::vector<std::string> tokens;
};

TEST(SplitCommandLine, TableOfTexts)
{
    const SplitCase cases[] = {
        {"-loc  de", {"-loc", "de"}},
        {"\"a b\"", {"a b"}},
        {"\"abc\"def", {"abc", "def"}},
        {"ab\"cd\"", {"ab\"cd\""}},
        {"\"\" x", {" x"}},
        {" \t\r\n ", {}},
        {"", {}},
        {"C:\\dir\\ -pack", {"C:\\dir\\", "-pack"}},
        {"\"unterminated text", {"unterminated text"}},
        {"a\tb\nc", {"a", "b", "c"}},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> tokens;
        // Tokens are appended. A quote at a token's start groups text up to the closing quote,
        // which ends the token. A quote inside a token is kept as it stands, and a backslash is
        // ordinary text.
        SplitCommandLine(tokens, c.text);
        EXPECT_EQ(tokens, c.tokens) << c.text;
    }
}

TEST(SplitCommandLine, AppendsToExistingTokens)
{
    std::vector<std::string> tokens = {"program"};
    SplitCommandLine(tokens, "-loc en");
    EXPECT_EQ(tokens, (std::vector<std::string>{"program", "-loc", "en"}));
}

} // namespace
