/*
 * Exercises the text layout routine and its helpers against a synthetic font whose glyphs all
 * share one size, so every expected coordinate can be worked out by hand. Lay fills a request with
 * one or more 256 x 256 pages, sizes the vertex array with TextVertexCount and runs LayoutText.
 * Layout::Quads then walks the result's draw ranges to read each quad back from the vertices.
 * Lines stack upward: with two lines the first sits at y = 16 and the last at y = 0, which is why
 * LineXs is queried with multiples of the glyph height. The last tests call
 * ReplaceMissingCharacter, FitCharacters and TokenizeText directly.
 */
#include "engine/graphics/text/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr float kPage = 256.0f;
constexpr float kGlyphWidth = 10.0f;
constexpr float kGlyphHeight = 16.0f;

// Letters a-z, A-Z, ".", "?", "e" and six CJK ideographs, all 10 wide and 16 high on page 0 of a 256 x 256 page;
// a space of 3.
cFontData TestFont()
{
    cFontData font;
    font.height = 16;
    int32_t x = 0;
    // Each glyph is placed directly after the previous one, so a glyph's u is 10 times its
    // insertion index over 256; the expected u values further down depend on this order.
    const auto add = [&](uint32_t code) {
        font.glyphs[code] = cFontGlyph{x, 0, x + 10, 16, 0, 0.0f, 0.0f};
        x += 10;
    };
    for (char16_t c = u'a'; c <= u'z'; ++c)
        add(c);
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        add(c);
    // These come after a-z and A-Z, so "." has index 52 and "?" index 53.
    for (char16_t c : std::u16string(u".?、一二三四五六"))
        add(c);
    return font;
}

// One layout of a text into a fresh vertex area.
struct Layout
{
    std::vector<cTextVertex> vertices;
    cTextLayoutResult result;

    // The quads of a page in drawing order: each as its lower-left corner and its width.
    struct Quad
    {
        float x, y, width;
    };
    // A range counts six indices and two triangles per quad, while each quad owns four vertices.
    // The first vertex of quad q is therefore startIndex / 6 * 4 + q * 4; a range starting at
    // index 12 begins at vertex 8.
    std::vector<Quad> Quads(int32_t page = 0) const
    {
        std::vector<Quad> quads;
        for (const cTextDrawRange& range : result.ranges)
        {
            if (range.page != page)
                continue;
            for (int32_t q = 0; q < range.primitiveCount / 2; ++q)
            {
                const cTextVertex* v = &vertices[static_cast<size_t>(range.startIndex / 6 * 4 + q * 4)];
                // Vertex 0 is the lower-left corner and vertex 2 lies at the right edge, so their
                // x difference is the drawn width.
                quads.push_back(Quad{v[0].x, v[0].y, v[2].x - v[0].x});
            }
        }
        return quads;
    }
    // The x of each quad on one line (y).
    std::vector<float> LineXs(float y) const
    {
        std::vector<float> xs;
        for (const Quad& q : Quads())
            if (q.y == y)
                xs.push_back(q.x);
        return xs;
    }
    size_t QuadCount() const { return Quads().size(); }
};

// The page sizes and the text live on this frame, and the request only points at them; both stay
// valid because LayoutText returns before this function does.
Layout Lay(const cFontData& font, const std::u16string& text, float width, uint32_t options = 0, uint32_t flags = 0,
           cTextLayoutSettings settings = {}, size_t pages = 1)
{
    cTextLayoutRequest request;
    request.font = &font;
    const std::vector<cTextPageSize> sizes(pages, cTextPageSize{kPage, kPage});
    request.pages = sizes;
    request.text = text.c_str();
    request.length = static_cast<uint32_t>(text.size());
    request.width = width;
    request.options = options;
    request.flags = flags;
    request.settings = settings;
    Layout layout;
    layout.vertices.resize(TextVertexCount(pages, request.length));
    LayoutText(request, layout.vertices.data(), layout.result);
    return layout;
}

TEST(TextLayout, SingleLineBlankMovesThePenByTheSpaceValue)
{
    const Layout layout = Lay(TestFont(), u"a b", 1000.0f, TEXT_SINGLE_LINE);
    ASSERT_EQ(layout.QuadCount(), 2u);
    EXPECT_EQ(layout.Quads()[0].x, 0.0f);
    // Glyph "a" ends at 10, and the blank adds 3, so "b" starts at 13 and the box ends at 23.
    EXPECT_EQ(layout.Quads()[1].x, kGlyphWidth + 3.0f);
    EXPECT_EQ(layout.result.box.m_max.x, 23.0f);
    EXPECT_EQ(layout.result.box.m_max.y, kGlyphHeight);
}

TEST(TextLayout, GlyphQuadCarriesItsPageCoordinates)
{
    // "b" lies at 10..20 x 0..16 on the page; wrapped text reaches one texel row lower than single-line text.
    const cFontData font = TestFont();
    for (const bool singleLine : {true, false})
    {
        const Layout layout = Lay(font, u"b", 1000.0f, singleLine ? TEXT_SINGLE_LINE : 0);
        const cTextVertex* v = layout.vertices.data();
        // Vertices 0 and 3 take the bottom texel row and vertex 1 the top, so v runs from 0 at the
        // top of the page.
        const float bottom = (singleLine ? 16.0f : 17.0f) / kPage;
        EXPECT_FLOAT_EQ(v[0].u, 10.0f / kPage);
        EXPECT_FLOAT_EQ(v[0].v, bottom);
        EXPECT_FLOAT_EQ(v[1].y, kGlyphHeight);
        EXPECT_FLOAT_EQ(v[1].v, 0.0f);
        EXPECT_FLOAT_EQ(v[2].u, 20.0f / kPage);
        EXPECT_FLOAT_EQ(v[2].x, kGlyphWidth);
        EXPECT_FLOAT_EQ(v[3].v, bottom);
        EXPECT_EQ(layout.result.vertexCount, TextVertexCount(1, 1));
    }
}

TEST(TextLayout, WordsWrapWhenTheyWouldReachTheWidth)
{
    // "ab " is 23 wide; "c" would end the line at exactly 33.
    struct Case
    {
        float width;
        size_t lines;
    };
    // A line breaks once a word would reach the width, not only exceed it: 23 + 10 = 33 wraps at
    // 33 but fits at 33.5.
    for (const Case c : {Case{33.0f, 2}, Case{33.5f, 1}})
    {
        const Layout layout = Lay(TestFont(), u"ab c", c.width);
        EXPECT_EQ(layout.QuadCount(), 3u);
        const float lineHeight = kGlyphHeight;
        EXPECT_EQ(layout.result.box.m_max.y, lineHeight * static_cast<float>(c.lines)) << c.width;
        if (c.lines == 2)
        {
            EXPECT_EQ(layout.LineXs(lineHeight), (std::vector<float>{0.0f, 10.0f}));
            EXPECT_EQ(layout.LineXs(0.0f), (std::vector<float>{0.0f})) << "the blank at the break is dropped";
        }
    }
}

TEST(TextLayout, OverlongWordStaysAloneAndCountsZeroForAlignment)
{
    // "abcd" is 40 wide, more than 25, so it cannot share a line and is placed as if its width
    // were 0.
    const Layout layout = Lay(TestFont(), u"abcd e", 25.0f, 0, TEXT_ALIGN_RIGHT);
    EXPECT_EQ(layout.LineXs(kGlyphHeight), (std::vector<float>{25.0f, 35.0f, 45.0f, 55.0f}))
        << "the line counts as empty: right alignment puts it at the full width";
    // The blank after the word opens the next line (13 wide with "e"), so "e" lies at 25 - 13 + 3.
    EXPECT_EQ(layout.LineXs(0.0f), (std::vector<float>{15.0f})) << "the next word starts the next line";
    // The box spans from the start of the second line's blank (25 - 13 = 12) to the end of "abcd"
    // (25 + 40 = 65).
    EXPECT_EQ(layout.result.box.m_min.x, 12.0f);
    EXPECT_EQ(layout.result.box.m_max.x, 65.0f);
}

TEST(TextLayout, TruncationEndsAtTheFirstLineBreakWithThreeDots)
{
    const Layout layout = Lay(TestFont(), u"ab\ncd", 1000.0f, TEXT_TRUNCATE);
    // In this font each dot is a full 10-wide glyph, so the dots follow "ab" at 20, 30 and 40.
    EXPECT_EQ(layout.LineXs(0.0f), (std::vector<float>{0.0f, 10.0f, 20.0f, 30.0f, 40.0f}));
    EXPECT_EQ(layout.QuadCount(), 5u) << "ab...";
    EXPECT_EQ(layout.result.box.m_max.y, kGlyphHeight) << "one line";
}

TEST(TextLayout, TruncationEndsAtTheFirstWordThatDoesNotFit)
{
    const Layout layout = Lay(TestFont(), u"ab cd ef", 60.0f, TEXT_TRUNCATE);
    EXPECT_EQ(layout.QuadCount(), 5u) << "ab ... (the blank is kept; \"cd\" would leave the dots no room)";
    // "ab " is 23 wide, so the dots sit at 23, 33 and 43 and end at 53; keeping "cd" would push
    // them to 73, past 60.
    EXPECT_EQ(layout.LineXs(0.0f).back(), 43.0f);
}

// Glyphs are 10 wide, a blank 3, the dots 30 together: the kept text and its dots end within the width.
TEST(TextLayout, TruncatedTextAndItsDotsStayWithinTheWidth)
{
    struct Case
    {
        const char16_t* text;
        float width;
        std::vector<float> xs;
        const char* why;
    };
    const Case cases[] = {
        {u"abcdefghij", 60.0f, {0, 10, 20, 30, 40, 50}, "a word wider than the line is cut by characters: abc..."},
        {u"abcdefghij", 35.0f, {0, 10, 20}, "no character fits beside the dots: only the dots"},
        {u"ab cd ef", 40.0f, {0, 10, 20, 30}, "the blank and the end of the last kept word make room: a..."},
        {u"abcd\nef", 50.0f, {0, 10, 20, 30, 40}, "at a line break too: ab..."},
        {u"ab\ncd", 1000.0f, {0, 10, 20, 30, 40}, "with room to spare nothing is cut: ab..."},
    };
    for (const Case& c : cases)
    {
        const Layout layout = Lay(TestFont(), c.text, c.width, TEXT_TRUNCATE);
        const std::vector<float> xs = layout.LineXs(0.0f);
        EXPECT_EQ(xs, c.xs) << c.why;
        // The right edge of the last quad must not pass the width; for "abcdefghij" at 35, one
        // letter plus 30 for the dots would need 40, so only the dots remain.
        EXPECT_LE(xs.empty() ? 0.0f : xs.back() + kGlyphWidth, c.width) << c.why;
    }
}

TEST(TextLayout, TruncatedTextOfOnlyDotsStaysInsideItsPageRegion)
{
    // Three dots more than the text has units: the page's region has room for them.
    const Layout layout = Lay(TestFont(), u".\n", 1000.0f, TEXT_TRUNCATE);
    EXPECT_EQ(layout.QuadCount(), 4u);
    // The vertex count covers the page's whole region of five quads, not only the four quads that
    // are drawn.
    EXPECT_EQ(layout.result.vertexCount, 5u * 4u);
}

TEST(TextLayout, FontWithoutADotTruncatesWithoutDots)
{
    cFontData font = TestFont();
    font.glyphs.erase(u'.');
    // Without a "." glyph no dots are appended, so only "a" and "b" are drawn.
    EXPECT_EQ(Lay(font, u"ab\ncd", 1000.0f, TEXT_TRUNCATE).QuadCount(), 2u);
}

TEST(TextLayout, CarriageReturnLineFeedGivesAnEmptyLineBetween)
{
    // CR and LF each count as a line break, giving three lines at y = 32, 16 and 0.
    const Layout layout = Lay(TestFont(), u"ab\r\ncd", 1000.0f);
    EXPECT_EQ(layout.LineXs(2 * kGlyphHeight).size(), 2u);
    EXPECT_EQ(layout.LineXs(kGlyphHeight).size(), 0u);
    EXPECT_EQ(layout.LineXs(0.0f).size(), 2u);
    EXPECT_EQ(layout.result.box.m_max.y, 3 * kGlyphHeight);
}

TEST(TextLayout, OnlyPagesThatHoldGlyphsGetARange)
{
    cFontData font = TestFont();
    for (auto& [code, glyph] : font.glyphs)
        glyph.page = 1;
    // Every glyph is on page 1 of two pages, so page 0 receives no range at all.
    const Layout layout = Lay(font, u"abc", 1000.0f, 0, 0, {}, 2);
    ASSERT_EQ(layout.result.ranges.size(), 1u);
    EXPECT_EQ(layout.result.ranges[0].page, 1);
    // Page 1's range starts after page 0's region, which holds TextQuadsPerPage(3) quads of six
    // indices each. The range draws three quads, or six triangles.
    EXPECT_EQ(layout.result.ranges[0].startIndex, static_cast<int32_t>(TextQuadsPerPage(3) * 6));
    EXPECT_EQ(layout.result.ranges[0].primitiveCount, 6);
    EXPECT_EQ(layout.result.vertexCount, TextVertexCount(2, 3));
}

TEST(TextLayout, GlyphOnAMissingPageMovesThePenButDrawsNothing)
{
    cFontData font = TestFont();
    font.glyphs[u'b'].page = 5;
    const Layout layout = Lay(font, u"abc", 1000.0f);
    // "b" refers to page 5 when only one page exists, so it advances the pen by 10 without a quad,
    // and "c" lands at 20.
    EXPECT_EQ(layout.LineXs(0.0f), (std::vector<float>{0.0f, 20.0f}));
}

TEST(TextLayout, AlignmentAndMirrorPlaceEachLine)
{
    // Lines "ab" (20) and "abcd" (40) in a width of 100.
    struct Case
    {
        uint32_t align;
        bool mirror;
        float first, second;
    };
    // Right places the lines at 100 - 20 = 80 and 100 - 40 = 60, and center at half that. The flag
    // value 3 places them as right alignment does, mirroring swaps left and right, and center is
    // unchanged by mirroring.
    const Case cases[] = {
        {0, false, 0.0f, 0.0f},   {TEXT_ALIGN_RIGHT, false, 80.0f, 60.0f}, {TEXT_ALIGN_CENTER, false, 40.0f, 30.0f},
        {3, false, 80.0f, 60.0f}, {0, true, 80.0f, 60.0f} /* mirror swaps left for right */,
        {TEXT_ALIGN_RIGHT, true, 0.0f, 0.0f},                              {TEXT_ALIGN_CENTER, true, 40.0f, 30.0f},
    };
    for (const Case& c : cases)
    {
        cTextLayoutSettings settings;
        settings.mirror = c.mirror;
        const Layout layout = Lay(TestFont(), u"ab\nabcd", 100.0f, 0, c.align, settings);
        EXPECT_EQ(layout.LineXs(kGlyphHeight).front(), c.first) << c.align << " " << c.mirror;
        EXPECT_EQ(layout.LineXs(0.0f).front(), c.second) << c.align << " " << c.mirror;
        // The box begins at the leftmost line start.
        EXPECT_EQ(layout.result.box.m_min.x, std::min(c.first, c.second));
    }
}

TEST(TextLayout, NoWrapKeepsEveryWordOnItsLine)
{
    cTextLayoutSettings settings;
    settings.noWrap = true;
    const Layout layout = Lay(TestFont(), u"abc def ghi", 20.0f, 0, 0, settings);
    // With noWrap, all nine letters stay on one line even though the width is only 20.
    EXPECT_EQ(layout.LineXs(0.0f).size(), 9u);
}

TEST(TextLayout, ReplacementDrawsTheBaseLetterOrAQuestionMark)
{
    struct Case
    {
        std::u16string text;
        uint32_t flags;
        float expectedU; // of the first quad; -1: nothing drawn
    };
    const float e = 40.0f / kPage;                                            // "e" is the fifth glyph
    // "?" has index 53, so its u is 530 / 256.
    const float question = (52.0f + 1.0f) * kGlyphWidth / kPage;             // after a-z, A-Z and "."
    const Case cases[] = {
        {u"\u00e9", TEXT_REPLACE_MISSING, e},     {u"\u00e9", TEXT_SINGLE_LINE, e} /* stored 0x40 also replaces */,
        {u"\u20ac", TEXT_REPLACE_MISSING, question}, {u"\u00e9", 0, -1.0f} /* no flag: missing draws nothing */,
        {u"\u0153", TEXT_REPLACE_MISSING, 140.0f / kPage} /* oe ligature to "o" */,
    };
    const cFontData font = TestFont();
    for (const Case& c : cases)
    {
        const Layout layout = Lay(font, c.text, 1000.0f, 0, c.flags);
        if (c.expectedU < 0.0f)
        {
            EXPECT_EQ(layout.QuadCount(), 0u);
            continue;
        }
        ASSERT_EQ(layout.QuadCount(), 1u);
        EXPECT_FLOAT_EQ(layout.vertices[0].u, c.expectedU) << static_cast<int>(c.text[0]);
    }
}

TEST(TextLayout, ReplacementTableRows)
{
    // The font holds only the listed glyphs, with empty rectangles, since ReplaceMissingCharacter
    // is checked here only for which code it picks.
    cFontData font;
    for (char16_t c : std::u16string(u"AaBCcDdHhIiKkLlNnOoPpTtsXyzZ-?"))
        font.glyphs[c] = cFontGlyph{};
    const std::u16string from = u"ÀçŽÆæÐð×÷ØøÞþßĐđĦħıĲĳĸĿŀŁłŉŊŋŒœŦŧſÿ€";
    const std::u16string to = u"AcZAaDoX-OoPpBDdHhiIikLlLlnNnOoTts??";
    // "ÿ" becomes "y" only when the font has "y": this font has it, so fix the expectation here.
    std::u16string expected = to;
    // "ÿ" is the second-to-last entry, just before the euro sign.
    expected[expected.size() - 2] = u'y';
    ASSERT_EQ(from.size(), expected.size());
    // The two strings pair up by position: from[i] must map to expected[i].
    for (size_t i = 0; i < from.size(); ++i)
        EXPECT_EQ(ReplaceMissingCharacter(from[i], font), expected[i]) << i;
    EXPECT_EQ(ReplaceMissingCharacter(u'é', font), u'?') << "no \"e\" in this font";
    // Zero, a tab, a blank and a code present in the font all come back unchanged.
    for (char16_t kept : {char16_t(0), char16_t(u'\t'), char16_t(u' '), char16_t(u'A')})
        EXPECT_EQ(ReplaceMissingCharacter(kept, font), kept);
}

TEST(TextLayout, CharacterBreakSplitsWordsBetweenCharacters)
{
    cTextLayoutSettings settings;
    settings.characterBreak = true;
    // Every broken word is followed by a new line, so the last line stays empty.
    const Layout ideographs = Lay(TestFont(), u"一二三四五六", 35.0f, 0, 0, settings);
    EXPECT_EQ(ideographs.LineXs(2 * kGlyphHeight), (std::vector<float>{0.0f, 10.0f, 20.0f}));
    EXPECT_EQ(ideographs.LineXs(kGlyphHeight), (std::vector<float>{0.0f, 10.0f, 20.0f}));
    EXPECT_EQ(ideographs.result.box.m_max.y, 3 * kGlyphHeight);

    // The break moves back so that "、" does not begin a line.
    const Layout lineStart = Lay(TestFont(), u"一二、三", 25.0f, 0, 0, settings);
    EXPECT_EQ(lineStart.LineXs(3 * kGlyphHeight), (std::vector<float>{0.0f}));
    EXPECT_EQ(lineStart.LineXs(2 * kGlyphHeight), (std::vector<float>{0.0f, 10.0f}));
    EXPECT_EQ(lineStart.LineXs(kGlyphHeight), (std::vector<float>{0.0f}));

    // Latin runs are not split: the overlong word stays whole on its line.
    const Layout latin = Lay(TestFont(), u"abcdef", 25.0f, 0, 0, settings);
    // The six letters stay together on the line at y = 16 despite being 60 wide.
    EXPECT_EQ(latin.LineXs(kGlyphHeight).size(), 6u);
}

TEST(TextLayout, JapaneseKeepsLatinWordsWholeAfterOtherWords)
{
    cTextLayoutSettings settings;
    settings.characterBreak = true;
    settings.japanese = true;
    // "ab cdef" is 20 + 3 + 40 = 63 wide, more than 45. "cdef" is not split but moves whole to the
    // line at y = 0.
    const Layout layout = Lay(TestFont(), u"ab cdef", 45.0f, 0, 0, settings);
    EXPECT_EQ(layout.LineXs(kGlyphHeight).size(), 2u);
    EXPECT_EQ(layout.LineXs(0.0f).size(), 4u) << "\"cdef\" moves to the next line whole";
}

TEST(TextLayout, FitCharactersMovesTheBreakBack)
{
    const cFontData font = TestFont();
    float width = 0.0f;
    // Two ideographs fit in 25 (20 wide), a third would need 30; the width of the kept part is
    // written to the out parameter.
    EXPECT_EQ(FitCharacters(font, DefaultLineStartSet(), u"一二三", 3, 25.0f, width), 2u);
    EXPECT_EQ(width, 20.0f);
    // A Latin run returns 0 characters and a width of 0 rather than being split.
    EXPECT_EQ(FitCharacters(font, DefaultLineStartSet(), u"ab", 2, 15.0f, width), 0u) << "Latin run kept whole";
    EXPECT_EQ(width, 0.0f);
    EXPECT_EQ(FitCharacters(font, DefaultLineStartSet(), u"一二", 2, 100.0f, width), 2u);
    EXPECT_EQ(DefaultLineStartSet().size(), 22u);
}

TEST(TextLayout, TokensAreLineBreaksBlankRunsAndWords)
{
    std::vector<cTextToken> tokens;
    // The text yields six tokens: word "ab", a blank run of two spaces and a tab starting at 2,
    // word "c" at 5, the CR, the LF, and word "d" at 8.
    const std::u16string text = u"ab  \tc\r\nd";
    TokenizeText(text.c_str(), static_cast<uint32_t>(text.size()), tokens);
    ASSERT_EQ(tokens.size(), 6u);
    EXPECT_EQ(tokens[0].count, 2u);
    EXPECT_TRUE(tokens[1].blank);
    EXPECT_EQ(tokens[1].count, 3u);
    EXPECT_EQ(tokens[2].start, 5u);
    EXPECT_TRUE(tokens[3].lineBreak);
    EXPECT_TRUE(tokens[4].lineBreak);
    EXPECT_EQ(tokens[5].start, 8u);

    const std::u16string stopped = std::u16string(u"ab") + char16_t(0) + u"cd";
    TokenizeText(stopped.c_str(), static_cast<uint32_t>(stopped.size()), tokens);
    // The 0 at position 2 ends the text, so only the word "ab" is produced, and the token vector
    // is refilled rather than appended to.
    EXPECT_EQ(tokens.size(), 1u) << "a 0 ends the text";
}

TEST(TextLayout, EmptyTextKeepsTheBoxAndDrawsNothing)
{
    const cFontData font = TestFont();
    cTextLayoutRequest request;
    request.font = &font;
    const cTextPageSize page{kPage, kPage};
    request.pages = {&page, 1};
    request.text = u"";
    cTextLayoutResult result;
    result.box.m_max = cVector3{5.0f, 6.0f, 0.0f};
    result.ranges.push_back(cTextDrawRange{});
    result.vertexCount = 8;
    // No vertex memory is passed, and none is needed because nothing is drawn. The stale ranges
    // and vertex count are cleared, while the box keeps its previous extent.
    LayoutText(request, nullptr, result);
    EXPECT_TRUE(result.ranges.empty());
    EXPECT_EQ(result.vertexCount, 0u);
    EXPECT_EQ(result.box.m_max.x, 5.0f);
    EXPECT_EQ(result.box.m_max.y, 6.0f);
}

TEST(TextLayout, ScaleAndBearingsShapeTheAdvance)
{
    cFontData font = TestFont();
    font.scale = 2.0f;
    font.glyphs[u'a'].leftBearing = 1.0f;
    font.glyphs[u'a'].rightBearing = 2.0f;
    const Layout layout = Lay(font, u"ab", 1000.0f, TEXT_SINGLE_LINE);
    ASSERT_EQ(layout.QuadCount(), 2u);
    // The quad starts after "a"'s left bearing of 1, and its width is doubled to 20 by the scale.
    EXPECT_EQ(layout.Quads()[0].x, 1.0f);
    EXPECT_EQ(layout.Quads()[0].width, 20.0f);
    // "b" starts at 1 + 20 + 2 = 23: the left bearing, the scaled width and the right bearing are
    // added as they stand, not scaled. The line height doubles to 32.
    EXPECT_EQ(layout.Quads()[1].x, 23.0f);
    EXPECT_EQ(layout.result.lineHeight, 32.0f);
    EXPECT_EQ(layout.result.box.m_max.y, 32.0f);
}

} // namespace
