/*
 * Lays UTF-16 text out as textured quads, one per drawn glyph. The text is split into line-break,
 * blank and word tokens and measured with the font's advances. The tokens are placed on lines by
 * the request's width, wrap, character-break and truncation settings, and each glyph is then
 * written into its page's region of the caller's vertex array. Every page region has room for the
 * whole text plus three dots, so the caller must size the array with TextVertexCount. The result
 * gives one draw range per page that got quads, plus the text's box and line height.
 */
#include "engine/graphics/text/TextLayout.h"

#include <algorithm>

namespace {

constexpr char16_t kLineFeed = 0x0A;
constexpr char16_t kCarriageReturn = 0x0D;
constexpr char16_t kSpace = 0x20;
constexpr char16_t kTab = 0x09;
constexpr char16_t kDot = 0x2E;
// Dots of the ellipsis; TextQuadsPerPage reserves room for them.
constexpr uint32_t kDotCount = 3;

// Base letters of U+00C0 .. U+017F, sixteen a row.
constexpr char16_t kReplacementFirst = 0x00C0;
constexpr char16_t kReplacementLast = 0x017F;
constexpr char16_t kReplacements[] = u"AAAAAAACEEEEIIII"
                                     u"DNOOOOOXOUUUUYPB"
                                     u"aaaaaaaceeeeiiii"
                                     u"onooooo-ouuuuypy"
                                     u"AaAaAaCcCcCcCcDd"
                                     u"DdEeEeEeEeEeGgGg"
                                     u"GgGgHhHhIiIiIiIi"
                                     u"IiIiJjKkkLlLlLlL"
                                     u"lLlNnNnNnnNnOoOo"
                                     u"OoOoRrRrRrSsSsSs"
                                     u"SsTtTtTtUuUuUuUu"
                                     u"UuUuWwYyYZzZzZzs";
// The literal's terminating zero adds one element, so the table holds exactly one base letter per
// code in the range.
static_assert(sizeof(kReplacements) / sizeof(char16_t) == kReplacementLast - kReplacementFirst + 2);

bool IsBlank(char16_t c)
{
    return c == kSpace || c == kTab;
}

bool IsLineBreak(char16_t c)
{
    return c == kLineFeed || c == kCarriageReturn;
}

bool IsLatinLike(char16_t c)
{
    // Printable ASCII and the fullwidth ASCII forms; a break inside a run of these is moved back
    // by FitCharacters.
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xFF01 && c <= 0xFF5D);
}

// How many of the characters fit into the room, from the first; their width.
uint32_t CountFitting(const cFontData& font, const char16_t* characters, uint32_t count, float room, float& width)
{
    // Greedy from the first character: it stops at the first one that does not fit, even if later,
    // narrower ones would.
    uint32_t k = 0;
    width = 0.0f;
    while (k < count && width + GlyphAdvance(font, characters[k]) <= room)
        width += GlyphAdvance(font, characters[k++]);
    return k;
}

// Lays one text out: the pen, the page regions and their quad counts.
class cLayoutWriter
{
public:
    cLayoutWriter(const cTextLayoutRequest& request, cTextVertex* vertices)
        : m_request(request), m_font(*request.font), m_vertices(vertices),
          m_quadsPerPage(TextQuadsPerPage(request.length)), m_quads(request.pages.size(), 0)
    {
    }

    void Run(cTextLayoutResult& result)
    {
        // Lines are spaced by the font's height, while the box's first line uses the first glyph's
        // height: with height 20, first glyph 16, scale 1 and 3 lines, the box is 16 + 2 * 20 = 56
        // tall.
        result.lineHeight = static_cast<float>(m_font.height) * m_font.scale;
        float minX = 0.0f;
        float width = 0.0f;
        uint32_t lines = 1;
        if (m_request.options & TEXT_SINGLE_LINE)
            width = std::max(0.0f, LayOutSingleLine());
        else
            LayOutWrapped(result.lineHeight, minX, width, lines);
        FillRanges(result.ranges);
        result.box.m_min = cVector3{minX, 0.0f, 0.0f};
        result.box.m_max = cVector3{width,
                                    static_cast<float>(m_font.GetLineHeight()) * m_font.scale +
                                        result.lineHeight * static_cast<float>(lines - 1),
                                    0.0f};
    }

private:
    float LayOutSingleLine()
    {
        // A space advances by the font's space value, not by a glyph. There is no wrapping, and
        // quads use the unwrapped texture bottom.
        float x = 0.0f;
        for (uint32_t i = 0; i < m_request.length; ++i)
        {
            const char16_t c = m_request.text[i];
            x = c == kSpace ? x + static_cast<float>(m_font.space) : Emit(c, x, 0.0f, false);
        }
        return x;
    }

    void LayOutWrapped(float lineHeight, float& minX, float& width, uint32_t& lineCount)
    {
        std::vector<cTextLine> lines;
        BreakLines(lines);
        const float w = m_request.width;
        lineCount = static_cast<uint32_t>(lines.size());
        // The first line sits highest and y drops one line height per line, so the last line is at
        // y = 0.
        float y = lineHeight * static_cast<float>(lineCount - 1);
        // Starts at the largest float so that the first line's start sets it.
        minX = 3.4028235e38f;
        const bool replace = (m_request.flags & (TEXT_SINGLE_LINE | TEXT_REPLACE_MISSING)) != 0;
        for (const cTextLine& line : lines)
        {
            float x = LineStart(line.width, w);
            minX = std::min(minX, x);
            for (const cTextToken& token : line.tokens)
                x = EmitToken(token, x, y, replace);
            width = std::max(width, x);
            y -= lineHeight;
        }
    }

    float LineStart(float lineWidth, float w) const
    {
        // Mirroring swaps left and right alignment but leaves centering alone; with w 100 and a 60
        // wide line, center starts at 20, right at 40 (0 when mirrored).
        const uint32_t align = m_request.flags & TEXT_ALIGN_MASK;
        const bool mirror = m_request.settings.mirror;
        if (align == TEXT_ALIGN_CENTER)
            return (w - lineWidth) * 0.5f;
        if (align & TEXT_ALIGN_RIGHT)
            return mirror ? 0.0f : w - lineWidth;
        return mirror ? w - lineWidth : 0.0f;
    }

    float EmitToken(const cTextToken& token, float x, float y, bool replace)
    {
        // A blank token's width was set in BreakLines as its count times the font's space.
        if (token.blank)
            return x + token.width;
        if (token.ellipsis)
        {
            for (uint32_t i = 0; i < kDotCount; ++i)
                x = Emit(kDot, x, y, true);
            return x;
        }
        for (uint32_t i = 0; i < token.count; ++i)
        {
            const char16_t c = m_request.text[token.start + i];
            x = Emit(replace ? ReplaceMissingCharacter(c, m_font) : c, x, y, true);
        }
        return x;
    }

    // Breaking into lines: every token is placed on the last line, which starts empty.
    void BreakLines(std::vector<cTextLine>& lines) const
    {
        std::vector<cTextToken> tokens;
        TokenizeText(m_request.text, m_request.length, tokens);
        lines.emplace_back();
        const bool truncate = (m_request.options & TEXT_TRUNCATE) != 0;
        const cTextLayoutSettings& settings = m_request.settings;
        for (size_t i = 0; i < tokens.size(); ++i)
        {
            cTextToken token = tokens[i];
            if (token.lineBreak)
            {
                if (truncate)
                    return EndWithEllipsis(lines.back());
                lines.emplace_back();
                continue;
            }
            const char16_t* chars = m_request.text + token.start;
            // Widths are measured here, once per token; EmitToken and EndWithEllipsis rely on
            // them.
            token.width = token.blank ? static_cast<float>(token.count) * static_cast<float>(m_font.space)
                                      : MeasureRun(m_font, chars, token.count);
            cTextLine& line = lines.back();
            // The test is strict, so a token exactly filling the remaining width goes to the next
            // line.
            if (settings.noWrap || line.width + token.width < m_request.width)
            {
                line.tokens.push_back(token);
                line.width += token.width;
                continue;
            }
            // A word that overflows moves whole to a new line unless it may be split: character
            // breaking must be on, the text not truncated and the token not blank. With the
            // japanese setting, a word without CJK on a line that already holds tokens also moves
            // whole.
            if (!settings.characterBreak || truncate || token.blank ||
                (settings.japanese && !line.tokens.empty() && !ContainsCjk(chars, token.count)))
            {
                if (truncate)
                    return EndWithEllipsis(line, line.tokens.empty() ? &token : nullptr);
                if (line.tokens.empty())
                    line.tokens.push_back(token); // alone on its line; its width does not count for alignment
                else if (!token.blank)
                    --i; // taken up again on the next line
                lines.emplace_back();
                continue;
            }
            // Words that may be split are broken across as many lines as needed.
            BreakWord(token, lines);
        }
    }

    void BreakWord(const cTextToken& word, std::vector<cTextLine>& lines) const
    {
        const tLineStartSet& lineStart = *m_request.settings.lineStart;
        uint32_t start = word.start;
        uint32_t left = word.count;
        while (left > 0)
        {
            cTextLine& line = lines.back();
            float width = 0.0f;
            // FitCharacters may return fewer than fit, so that a line-start character or a Latin
            // run is not split.
            const uint32_t k = FitCharacters(m_font, lineStart, m_request.text + start, left,
                                             m_request.width - line.width, width);
            if (k == 0)
            {
                if (line.tokens.empty())
                {
                    // Nothing fits even on an empty line: the rest goes whole with width 0, and
                    // the loop ends instead of making empty lines forever.
                    line.tokens.push_back(cTextToken{false, false, false, start, left, 0.0f});
                    break;
                }
                lines.emplace_back();
                continue;
            }
            line.tokens.push_back(cTextToken{false, false, false, start, k, width});
            line.width += width;
            start += k;
            left -= k;
            if (left > 0)
                lines.emplace_back();
        }
        // A split word always ends its line, so the next token starts on a fresh one.
        lines.emplace_back();
    }

    // Three dots from the font's "." (none when it has no dot) end the line; the line's width stays. The kept text
    // and the dots together stay within the width: the text is cut back, the last word by characters, until the
    // dots fit. A first word wider than the whole line (a long name without blanks) is cut the same way, where
    // keeping it whole would run the text past both sides of its box and put dots after nothing left out.
    void EndWithEllipsis(cTextLine& line, const cTextToken* tooWide = nullptr) const
    {
        cTextToken dots;
        dots.ellipsis = true;
        dots.width = GlyphAdvance(m_font, kDot) * kDotCount;
        if (tooWide)
        {
            line.tokens.push_back(*tooWide);
            line.width += tooWide->width;
        }
        // Room for text before the dots: with width 100 and a dot advance of 4, the dots take 12
        // and the text keeps 88.
        const float room = m_request.width - dots.width;
        while (!line.tokens.empty() && line.width > room)
        {
            cTextToken last = line.tokens.back();
            line.tokens.pop_back();
            line.width -= last.width;
            // Trailing blanks are dropped whole, never shortened.
            if (last.blank)
                continue;
            // The last word keeps the characters that fit into what is left; if none fit, it is
            // dropped and the loop goes on to the token before it.
            last.count = CountFitting(m_font, m_request.text + last.start, last.count, room - line.width, last.width);
            if (last.count == 0)
                continue;
            line.tokens.push_back(last);
            line.width += last.width;
        }
        line.tokens.push_back(dots);
    }

    // Writes the glyph's quad into its page's region and returns the pen after it. A code without a glyph draws
    // nothing and stays; a glyph on a page the font does not have moves the pen without drawing.
    float Emit(uint32_t code, float x, float y, bool wrapped)
    {
        const cFontGlyph* g = m_font.FindGlyph(code);
        if (!g)
            return x;
        const float x0 = x + g->leftBearing;
        const float w = static_cast<float>(g->right - g->left) * m_font.scale;
        const float h = static_cast<float>(g->bottom - g->top) * m_font.scale;
        // A negative page or one past the request's pages is skipped here, but the pen still
        // moves.
        if (g->page >= 0 && static_cast<size_t>(g->page) < m_quads.size())
        {
            const cTextPageSize& page = m_request.pages[static_cast<size_t>(g->page)];
            // A page size that is not positive gives coordinates of 0 instead of a division by
            // zero.
            const float fu = page.width > 0.0f ? 1.0f / page.width : 0.0f;
            const float fv = page.height > 0.0f ? 1.0f / page.height : 0.0f;
            const float u0 = static_cast<float>(g->left) * fu;
            const float u1 = static_cast<float>(g->right) * fu;
            const float t0 = static_cast<float>(g->top) * fv;
            // Wrapped text samples one more texel row at the bottom than single-line text.
            const float t1 = static_cast<float>(wrapped ? g->bottom + 1 : g->bottom) * fv;
            uint32_t& quads = m_quads[static_cast<size_t>(g->page)];
            // Quad slot: the page's region starts at page * quadsPerPage quads, and each quad
            // takes 4 vertices.
            cTextVertex* v = m_vertices + (static_cast<size_t>(g->page) * m_quadsPerPage + quads) * 4;
            // Order: bottom left, top left, top right, bottom right.
            v[0] = cTextVertex{x0, y, 0.0f, u0, t1};
            v[1] = cTextVertex{x0, y + h, 0.0f, u0, t0};
            v[2] = cTextVertex{x0 + w, y + h, 0.0f, u1, t0};
            v[3] = cTextVertex{x0 + w, y, 0.0f, u1, t1};
            ++quads;
        }
        // The bearings are added unscaled while the rectangle width is scaled, which matches
        // GlyphAdvance.
        return x0 + w + g->rightBearing;
    }

    void FillRanges(std::vector<cTextDrawRange>& ranges) const
    {
        ranges.clear();
        for (size_t p = 0; p < m_quads.size(); ++p)
        {
            if (m_quads[p] > 0)
                ranges.push_back(cTextDrawRange{static_cast<int32_t>(p),
                                                static_cast<int32_t>(p * m_quadsPerPage * 6),
                                                static_cast<int32_t>(m_quads[p] * 2)});
        }
    }

    const cTextLayoutRequest& m_request;
    const cFontData& m_font;
    cTextVertex* m_vertices;
    uint32_t m_quadsPerPage;
    std::vector<uint32_t> m_quads;
};

} // namespace

const tLineStartSet& DefaultLineStartSet()
{
    // Characters that FitCharacters keeps from starting a new line; built once on first use.
    static const tLineStartSet set{u'!', u')', u',', u'-', u':', u';', u'?', 0x2019, 0x201D, 0x3001, 0x3002,
                                   0x300D, 0xFF01, 0xFF02, 0xFF07, 0xFF09, 0xFF0C, 0xFF0D, 0xFF0E, 0xFF1A, 0xFF1B,
                                   0xFF1F};
    return set;
}

uint32_t TextQuadsPerPage(uint32_t length)
{
    // Any one page might receive every character plus the ellipsis, so each page region is sized
    // for all of them.
    return length + kDotCount;
}

uint32_t TextVertexCount(size_t pages, uint32_t length)
{
    return static_cast<uint32_t>(pages) * TextQuadsPerPage(length) * 4;
}

void LayoutText(const cTextLayoutRequest& request, cTextVertex* vertices, cTextLayoutResult& result)
{
    result.ranges.clear();
    result.vertexCount = 0;
    // With no font or no text, the ranges stay empty, vertexCount is 0 and the vertices and box
    // are left untouched.
    if (!request.font || request.length == 0)
        return;
    result.vertexCount = TextVertexCount(request.pages.size(), request.length);
    cLayoutWriter(request, vertices).Run(result);
}

bool NextTextToken(const char16_t* text, uint32_t length, uint32_t position, cTextToken& token)
{
    // A zero character ends the text early, before length is reached.
    if (position >= length || text[position] == 0)
        return false;
    token = cTextToken();
    token.start = position;
    const char16_t first = text[position];
    // Each line-break character is its own token, so a CR followed by LF gives two line breaks.
    if (IsLineBreak(first))
    {
        token.lineBreak = true;
        token.count = 1;
        return true;
    }
    token.blank = IsBlank(first);
    uint32_t end = position + 1;
    // A run continues while its characters are all blank or all non-blank, stopping at a line
    // break or a zero character.
    while (end < length && text[end] != 0 && !IsLineBreak(text[end]) && IsBlank(text[end]) == token.blank)
        ++end;
    token.count = end - position;
    return true;
}

void TokenizeText(const char16_t* text, uint32_t length, std::vector<cTextToken>& tokens)
{
    tokens.clear();
    cTextToken token;
    // Each token starts where the previous one ended, so the tokens cover the text up to its end
    // or first zero character.
    for (uint32_t position = 0; NextTextToken(text, length, position, token); position += token.count)
        tokens.push_back(token);
}

float GlyphAdvance(const cFontData& font, uint32_t code)
{
    const cFontGlyph* g = font.FindGlyph(code);
    if (!g)
        return 0.0f;
    // A missing glyph advances nothing.
    return static_cast<float>(g->right - g->left) * font.scale + g->leftBearing + g->rightBearing;
}

float MeasureRun(const cFontData& font, const char16_t* characters, uint32_t count)
{
    float width = 0.0f;
    for (uint32_t i = 0; i < count; ++i)
        width += GlyphAdvance(font, characters[i]);
    return width;
}

uint32_t FitCharacters(const cFontData& font, const tLineStartSet& lineStart, const char16_t* characters, uint32_t n,
                       float available, float& width)
{
    uint32_t k = CountFitting(font, characters, n, available, width);
    const auto moveBack = [&] { width -= GlyphAdvance(font, characters[--k]); };
    // Backing off only happens when the text was cut; if all n characters fit, k stays n.
    if (k < n)
    {
        // Step back so that the character starting the next line is not one of the line-start set.
        while (k > 0 && lineStart.count(characters[k]))
            moveBack();
    }
    if (k < n)
    {
        // Step back to the start of a Latin-like run so that it is not split, unless the previous
        // character is in the set. In "ab-cd" cut before 'd', k moves back to 3 and stops after
        // '-', keeping "ab-". The result can be 0.
        while (k > 0 && IsLatinLike(characters[k - 1]) && IsLatinLike(characters[k]) &&
               !lineStart.count(characters[k - 1]))
            moveBack();
    }
    return k;
}

bool ContainsCjk(const char16_t* characters, uint32_t count)
{
    // CJK punctuation through the unified ideographs block.
    return std::any_of(characters, characters + count, [](char16_t c) { return c >= 0x3000 && c <= 0x9FFF; });
}

char16_t ReplaceMissingCharacter(char16_t code, const cFontData& font)
{
    // Zero, tab and space pass unchanged, since they are never drawn as missing glyphs.
    if (code == 0 || code == kTab || code == kSpace || font.HasGlyph(code))
        return code;
    if (code >= kReplacementFirst && code <= kReplacementLast)
    {
        // The table gives a base letter, which is used only if the font has it.
        const char16_t base = kReplacements[code - kReplacementFirst];
        if (font.HasGlyph(base))
            return base;
    }
    return u'?';
}
