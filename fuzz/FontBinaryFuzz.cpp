#include "engine/core/io/cMemoryStream.h"
#include "engine/graphics/text/FontData.h"
#include "engine/graphics/text/TextLayout.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Lays a short text out with the font, wrapped and on one line: glyphs on pages the font lacks, odd rectangles
// and scales must stay inside the vertex area.
void LayOut(const cFontData& font)
{
    static const char16_t text[] = u"Ab c\r\nd\u00e9\u20ac. xy";
    cTextLayoutRequest request;
    request.font = &font;
    const std::vector<cTextPageSize> pages(font.textureNames.size() % 4, cTextPageSize{64.0f, 64.0f});
    request.pages = pages;
    request.text = text;
    request.length = sizeof(text) / sizeof(text[0]) - 1;
    request.width = 30.0f;
    std::vector<cTextVertex> vertices(TextVertexCount(request.pages.size(), request.length));
    cTextLayoutResult result;
    for (uint32_t options : {0u, TEXT_TRUNCATE, TEXT_SINGLE_LINE})
    {
        request.options = options;
        request.flags = TEXT_REPLACE_MISSING | TEXT_ALIGN_CENTER;
        LayoutText(request, vertices.data(), result);
    }
}

} // namespace

// Reads arbitrary bytes as a stored font. A font that reads whole is written, read and written again, which gives
// the same bytes, and is laid out.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cMemoryStream in;
    in.Write(data, static_cast<uint32_t>(size));
    in.Seek(0, cStream::ORIGIN_BEGIN);
    cFontData font;
    if (!ReadFontBinary(in, font, "fuzz"))
        return 0;
    cMemoryStream first;
    WriteFontBinary(first, font);
    first.Seek(0, cStream::ORIGIN_BEGIN);
    cFontData again;
    if (!ReadFontBinary(first, again, "fuzz"))
        __builtin_trap();
    cMemoryStream second;
    WriteFontBinary(second, again);
    if (first.GetSize() != second.GetSize() || first.ReadAll() != second.ReadAll())
        __builtin_trap();
    LayOut(font);
    return 0;
}
