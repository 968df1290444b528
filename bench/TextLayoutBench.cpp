// Text layout of a long wrapped paragraph with the game's main font: the time of one layout and the glyphs laid out
// per second (items_per_second).

#include "engine/core/io/cFileStream.h"
#include "engine/core/xml/cXmlDocument.h"
#include "engine/graphics/text/TextLayout.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

cFontData MainFont()
{
    cFileStream file(FM_SOURCE_DIR "/content/data/fonts/main_font.resource", cFileStream::MODE_OPEN_EXISTING,
                     cFileStream::ACCESS_READ, cFileStream::SHARE_READ);
    const cXmlDocument list(file);
    cFontData font;
    // Only the first declaration in the list is read. If the list is empty, the font keeps its
    // default contents.
    if (list.root.firstChild)
        ReadFontDeclaration(*list.root.firstChild, font, "main_font");
    return font;
}

// Words of 2 to 9 letters with an occasional comma, 2,000 units in all.
std::u16string Paragraph()
{
    std::u16string text;
    uint32_t seed = 7;
    while (text.size() < 2000)
    {
        // This linear congruential step starts from the fixed seed 7, so every run lays out the
        // same text. `(seed >> 16) % 8 + 2` gives 2 to 9 letters.
        seed = seed * 214013 + 2531011;
        const int letters = 2 + static_cast<int>((seed >> 16) % 8);
        for (int i = 0; i < letters; ++i)
            text.push_back(static_cast<char16_t>(u'a' + (seed >> (i + 3)) % 26));
        // About one word in nine, where `(seed >> 20) % 9 == 0`, is followed by a comma.
        text += (seed >> 20) % 9 == 0 ? u", " : u" ";
    }
    // The last word is cut so the text is exactly 2,000 units long.
    text.resize(2000);
    return text;
}

void LayOutParagraph(benchmark::State& state, uint32_t options)
{
    // The font, text and request are set up before the loop, so only LayoutText is timed.
    const cFontData font = MainFont();
    const std::u16string text = Paragraph();
    const cTextPageSize page{512.0f, 512.0f};
    cTextLayoutRequest request;
    request.font = &font;
    request.pages = {&page, 1};
    request.text = text.c_str();
    request.length = static_cast<uint32_t>(text.size());
    request.width = 600.0f;
    request.options = options;
    request.flags = TEXT_ALIGN_CENTER | TEXT_REPLACE_MISSING;
    // The vertex buffer is sized once, for one page and the whole text, and reused by every
    // iteration.
    std::vector<cTextVertex> vertices(TextVertexCount(1, request.length));
    cTextLayoutResult result;
    int64_t glyphs = 0;
    for (auto _ : state)
    {
        LayoutText(request, vertices.data(), result);
        benchmark::DoNotOptimize(vertices.data());
        // Each glyph is counted as two primitives of the first range. An empty result adds
        // nothing.
        glyphs += result.ranges.empty() ? 0 : result.ranges[0].primitiveCount / 2;
    }
    state.SetItemsProcessed(glyphs);
    // This uses the last iteration's result. For example, a box bottom of 480 with a line height
    // of 24 gives 20 lines.
    state.counters["lines"] = result.box.m_max.y / result.lineHeight;
}

void BM_LayoutWrappedParagraph(benchmark::State& state)
{
    LayOutParagraph(state, 0);
}
BENCHMARK(BM_LayoutWrappedParagraph)->Unit(benchmark::kMicrosecond);

void BM_LayoutSingleLine(benchmark::State& state)
{
    LayOutParagraph(state, TEXT_SINGLE_LINE);
}
BENCHMARK(BM_LayoutSingleLine)->Unit(benchmark::kMicrosecond);

} // namespace
