/*
 * Checks the font declaration reader and the binary font form, using in-memory XML and byte
 * streams. FontFromXml parses an XML text into a font that already holds a texture name and a
 * glyph at code 999, so the tests can show that a read replaces what was there instead of merging
 * with it. It also captures what the reader writes to stderr. The declaration tests cover
 * defaults, attribute values, the derived height, and repeated or unusable symbols. The binary
 * tests write a font and read it back, check that glyphs are stored by code, and check that every
 * cut short or damaged form is refused whole and leaves the target empty.
 */
#include "engine/core/io/StreamHelpers.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/xml/cXmlDocument.h"
#include "engine/graphics/text/FontData.h"
#include "tests/support/TestStreams.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Reads the root element of an XML text as a font declaration; the log lines it wrote go to `log`.
cFontData FontFromXml(const std::string& xml, std::string* log = nullptr)
{
    cMemoryStream stream = StreamOf(xml);
    const cXmlDocument document(stream);
    cFontData font;
    // Stale contents that a read must drop, as AttributesTakeTheirDefaults checks.
    font.textureNames = {"left over"};
    font.glyphs[999] = cFontGlyph{1, 1, 1, 1, 1, 1.0f, 1.0f};
    // The capture is always ended, even when the caller wants no log, so it never leaks into the
    // next read.
    testing::internal::CaptureStderr();
    ReadFontDeclaration(document.root, font, "test");
    const std::string captured = testing::internal::GetCapturedStderr();
    if (log)
        *log = captured;
    return font;
}

TEST(FontDeclaration, AttributesTakeTheirDefaults)
{
    const cFontData font = FontFromXml(R"(<resource name="f" type="font"/>)");
    // No attributes and no symbols: space 3, scale 1, upper false, and height 0 because no glyph
    // gives one.
    EXPECT_EQ(font.space, 3);
    EXPECT_FLOAT_EQ(font.scale, 1.0f);
    EXPECT_FALSE(font.upper);
    EXPECT_EQ(font.height, 0);
    EXPECT_TRUE(font.textureNames.empty()) << "a second read replaces the names";
    EXPECT_TRUE(font.glyphs.empty()) << "and the glyphs";
}

TEST(FontDeclaration, ReadsTexturesSymbolsAndMetrics)
{
    // The empty <texture/> still takes a page slot with an empty name, and <ignored> adds nothing.
    // Symbol 66 gives no left, right or tex_id, so they read as 0.
    const cFontData font = FontFromXml(R"(<resource name="f" type="font" space="5" scale="0.5" upper="true">
        <texture name="page0"/><texture/><ignored name="x"/>
        <symbol char="65" rect="0 0 12 20" left="1.5" right="-0.5" tex_id="1"/>
        <symbol char="66" rect="12 4 20 30"/>
    </resource>)");
    EXPECT_EQ(font.space, 5);
    EXPECT_FLOAT_EQ(font.scale, 0.5f);
    EXPECT_TRUE(font.upper);
    EXPECT_EQ(font.textureNames, (std::vector<std::string>{"page0", ""}));
    ASSERT_EQ(font.glyphs.size(), 2u);
    EXPECT_EQ(font.glyphs.at(65), (cFontGlyph{0, 0, 12, 20, 1, 1.5f, -0.5f})) << "12 wide, 20 high";
    EXPECT_EQ(font.glyphs.at(66), (cFontGlyph{12, 4, 20, 30, 0, 0.0f, 0.0f}));
    // Glyph 65 is 20 high (20 - 0) and glyph 66 is 26 high (30 - 4), so the tallest gives 26. The
    // line height, 20, comes from code 65, the lowest code.
    EXPECT_EQ(font.height, 26) << "without \"height\" the tallest glyph gives it";
    EXPECT_EQ(font.GetLineHeight(), 20) << "the line height is the first glyph's by code";
}

// A font number that is no number keeps the default, with a line naming the font, the element and attribute, and
// the text; the symbol still counts.
TEST(FontDeclaration, IntAttributesThatAreNoNumberKeepTheirDefault)
{
    struct Case
    {
        const char* xml;
        const char* line;
    };
    // Each expected line has the form "<source>: <element>/<attribute> is "<text>", which is no
    // number". Here "nan" and "inf" count as no number.
    const Case cases[] = {
        {R"(<f space="abc"><symbol char="65" rect="0 0 12 20"/></f>)", R"(test: f/space is "abc", which is no number)"},
        {R"(<f height="nan"><symbol char="65" rect="0 0 12 20"/></f>)", R"(test: f/height is "nan", which is no number)"},
        {R"(<f><symbol char="65" rect="0 0 12 20" tex_id="inf"/></f>)",
         R"(test: symbol/tex_id is "inf", which is no number)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.xml);
        std::string log;
        const cFontData font = FontFromXml(c.xml, &log);
        EXPECT_EQ(font.space, 3);
        // The glyph rect 0 0 12 20 gives 20 - 0 = 20, whether the height attribute was bad or
        // absent.
        EXPECT_EQ(font.height, 20) << "the glyph gives the height";
        ASSERT_TRUE(font.HasGlyph(65));
        EXPECT_EQ(font.glyphs.at(65).page, 0);
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
    }
    std::string log;
    // A bad char differs from the bad attributes above: the symbol has no code to be stored under,
    // so it is dropped and the map stays empty.
    EXPECT_TRUE(FontFromXml(R"(<f><symbol char="x" rect="0 0 1 1"/></f>)", &log).glyphs.empty());
    EXPECT_NE(log.find(R"(test: symbol/char is "x", which is no number; the symbol is skipped)"), std::string::npos)
        << log;
}

TEST(FontDeclaration, HeightAttributeWinsOverTheGlyphs)
{
    // The attribute gives 7 even though the one glyph is 20 high.
    EXPECT_EQ(FontFromXml(R"(<f height="7"><symbol char="65" rect="0 0 12 20"/></f>)").height, 7);
}

TEST(FontDeclaration, RepeatedCodeKeepsTheLaterSymbolAndResetsWhatItOmits)
{
    const cFontData font = FontFromXml(R"(<f>
        <symbol char="65" rect="0 0 12 20" left="2" right="3" tex_id="1"/>
        <symbol char="65" rect="1 2 3 4"/></f>)");
    ASSERT_EQ(font.glyphs.size(), 1u);
    // The later symbol replaces the earlier one whole, so its omitted left, right and tex_id fall
    // back to 0 rather than keeping 2, 3 and 1.
    EXPECT_EQ(font.glyphs.at(65), (cFontGlyph{1, 2, 3, 4, 0, 0.0f, 0.0f}));
}

TEST(FontDeclaration, UnusableSymbolsAreSkippedWithALogLine)
{
    struct Case
    {
        const char* symbol;
        const char* why;
    };
    // Codes must fit a UTF-16 unit, so 70000 (above 65535) and -1 are refused. Rect sides must be
    // four numbers that lie on a page.
    const Case cases[] = {
        {R"(<symbol rect="0 0 1 1"/>)", "no char"},
        {R"(<symbol char="65"/>)", "no rect"},
        {R"(<symbol char="65" rect="0 0 1"/>)", "three numbers"},
        {R"(<symbol char="65" rect="a b c d"/>)", "no numbers"},
        {R"(<symbol char="70000" rect="0 0 1 1"/>)", "beyond UTF-16 units"},
        {R"(<symbol char="-1" rect="0 0 1 1"/>)", "negative code"},
        {R"(<symbol char="65" rect="-2147483648 0 12 20"/>)", "a side far off any page"},
        {R"(<symbol char="65" rect="0 0 12 70000"/>)", "a side beyond the largest page"},
        {R"(<symbol char="nan" rect="0 0 1 1"/>)", "a code that is no number"},
        {R"(<symbol char="" rect="0 0 1 1"/>)", "an empty code"},
        {R"(<symbol char="65" rect="0 0 inf 20"/>)", "a side that is no number"},
    };
    for (const Case& c : cases)
    {
        std::string log;
        // Each bad symbol comes before a good one for code 66, which shows that one skip does not
        // end the read.
        const cFontData font = FontFromXml(std::string("<f>") + c.symbol + R"(<symbol char="66" rect="0 0 2 2"/></f>)",
                                           &log);
        EXPECT_EQ(font.glyphs.size(), 1u) << c.why;
        EXPECT_TRUE(font.HasGlyph(66)) << c.why << ": the symbols after it still count";
        EXPECT_NE(log.find("is skipped"), std::string::npos) << c.why;
    }
}

TEST(FontBinary, WrittenFormReadsBackEqual)
{
    const cFontData font = FontFromXml(R"(<f space="4" scale="1.25" upper="1" height="30">
        <texture name="a"/><texture name="b"/>
        <symbol char="90" rect="0 0 12 20" left="1" right="2" tex_id="1"/>
        <symbol char="33" rect="5 6 7 8"/></f>)");
    cMemoryStream stream;
    WriteFontBinary(stream, font);
    // 4 for the texture count, 4 + 1 for each one-letter name, two 4-byte fields, 32 bytes per
    // glyph, then 9 more bytes: 4 + 10 + 8 + 64 + 9 = 95.
    EXPECT_EQ(stream.GetSize(), 4u + (4 + 1) * 2 + 4 + 4 + 32 * 2 + 4 + 4 + 1);
    stream.Seek(0, cStream::ORIGIN_BEGIN);
    cFontData back;
    ASSERT_TRUE(ReadFontBinary(stream, back, "test"));
    EXPECT_EQ(back.textureNames, font.textureNames);
    EXPECT_EQ(back.glyphs, font.glyphs);
    EXPECT_EQ(back.height, 30);
    EXPECT_EQ(back.space, 4);
    EXPECT_FLOAT_EQ(back.scale, 1.25f);
    EXPECT_TRUE(back.upper);
}

TEST(FontBinary, GlyphsAreStoredInCodeOrder)
{
    cFontData font;
    font.glyphs[300] = cFontGlyph{};
    font.glyphs[7] = cFontGlyph{};
    font.glyphs[65] = cFontGlyph{};
    cMemoryStream stream;
    WriteFontBinary(stream, font);
    // Skips the zero texture count and the two 4-byte fields after it. Each glyph record is a
    // 4-byte code followed by 28 more bytes.
    stream.Seek(4 + 4 + 4, cStream::ORIGIN_BEGIN);
    uint32_t codes[3] = {};
    for (uint32_t& code : codes)
    {
        StreamReadU32(stream, code);
        stream.Seek(28, cStream::ORIGIN_CURRENT);
    }
    EXPECT_EQ(codes[0], 7u);
    EXPECT_EQ(codes[1], 65u);
    EXPECT_EQ(codes[2], 300u);
}

TEST(FontBinary, DamagedFormIsRefusedWholeAndLogged)
{
    cFontData font;
    font.textureNames = {"page"};
    font.glyphs[65] = cFontGlyph{0, 0, 10, 10, 0, 0.0f, 0.0f};
    cMemoryStream whole;
    WriteFontBinary(whole, font);
    const std::string bytes = BytesOf(whole);
    // Every cut short form, and a glyph count far beyond the data.
    std::vector<std::string> damaged;
    // Every prefix, from 0 bytes up to one byte short of the whole form.
    for (size_t n = 0; n < bytes.size(); ++n)
        damaged.push_back(bytes.substr(0, n));
    // The glyph count's high byte. Written through replace: GCC's optimiser cannot see that the copy is long enough
    // for an indexed write and warns about an overflow.
    constexpr size_t kGlyphCountHighByte = 4 + 4 + 4 + 4 + 3;
    ASSERT_GT(bytes.size(), kGlyphCountHighByte);
    std::string lying = bytes;
    // This makes the count at least 0x7f000000, far more records than the bytes could hold.
    lying.replace(kGlyphCountHighByte, 1, 1, '\x7f');
    damaged.push_back(lying);
    // A glyph rectangle far off any page (its width would overflow the layout's arithmetic).
    cFontData offPage = font;
    offPage.glyphs[65].left = INT32_MIN;
    cMemoryStream offPageBytes;
    WriteFontBinary(offPageBytes, offPage);
    damaged.push_back(BytesOf(offPageBytes));
    for (const std::string& form : damaged)
    {
        cMemoryStream stream = StreamOf(form);
        cFontData read;
        // A stale glyph that a refused read must still clear.
        read.glyphs[1] = cFontGlyph{};
        testing::internal::CaptureStderr();
        // The size in the message shows which prefix failed.
        EXPECT_FALSE(ReadFontBinary(stream, read, "test")) << form.size() << " bytes";
        EXPECT_NE(testing::internal::GetCapturedStderr().find("damaged or cut short"), std::string::npos);
        EXPECT_TRUE(read.textureNames.empty());
        EXPECT_TRUE(read.glyphs.empty());
    }
}

} // namespace
