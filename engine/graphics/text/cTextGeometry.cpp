/*
 * Builds a text's glyph quads into the geometry's own vertex buffer, then turns the layout's page
 * ranges into draw ranges that carry each page's texture. Build measures the zero-terminated text
 * and sizes the buffer from the font's page count. It then locks the buffer, lets LayoutText write
 * into it, and copies the resulting box, line height and ranges back. The geometry holds one
 * reference on its font through SetFont, which the destructor gives back.
 */
#include "engine/graphics/text/cTextGeometry.h"

#include "engine/core/NumberCast.h"
#include "engine/core/cLogger.h"
#include "engine/graphics/text/cFontResource.h"

cTextRect TextRectOf(const cBoundingBox& area)
{
    if (area.IsEmpty())
        return cTextRect{};
    const std::optional<int32_t> width = TruncateToInt32(area.m_max.x - area.m_min.x);
    const std::optional<int32_t> height = TruncateToInt32(area.m_max.y - area.m_min.y);
    if (!width || !height)
        return cTextRect{};
    return cTextRect{0, 0, *width, *height};
}

cTextGeometry::cTextGeometry() : m_vertices(D3DFVF_XYZ | D3DFVF_TEX1, nullptr, 0) {}

cTextGeometry::~cTextGeometry()
{
    SetFont(nullptr);
}

void cTextGeometry::SetFont(cFontResource* font)
{
    // Acquiring before releasing keeps the font alive when the same font is set again.
    if (font)
        font->Acquire();
    cFontResource* old = m_pFont;
    m_pFont = font;
    if (old)
        ReleaseResource(old);
}

void cTextGeometry::Clear()
{
    m_ranges.clear();
    m_vertices.Resize(0);
}

void cTextGeometry::Build(const cTextRect& rect, const char16_t* text, uint32_t options,
                          const cTextLayoutSettings& settings)
{
    // Cleared first, so every early return below leaves no ranges and Render draws nothing.
    m_ranges.clear();
    if (!m_pFont)
        return;
    uint32_t length = 0;
    while (text && text[length] != 0)
        ++length;
    if (length == 0)
        return Clear();
    m_pFont->GetPageSizes(m_pageSizes);
    // Counted in 64 bits so the product cannot wrap before the check: 4 pages and 65,533 units
    // give 4 x 65,536 = 262,144 quads, exactly kMaxTextQuads, which still passes.
    const uint64_t quads = static_cast<uint64_t>(m_pageSizes.size()) * TextQuadsPerPage(length);
    if (quads > kMaxTextQuads)
    {
        LOG_WARNING("Text of %u units on %zu font pages is longer than the %u glyphs a text may hold; it is not drawn",
                    length, m_pageSizes.size(), kMaxTextQuads);
        return Clear();
    }
    cTextLayoutRequest request;
    request.font = &m_pFont->GetData();
    request.pages = m_pageSizes;
    request.text = text;
    request.length = length;
    request.width = static_cast<float>(rect.right - rect.left);
    request.options = options;
    request.flags = static_cast<uint32_t>(m_flags);
    request.settings = settings;
    const uint32_t count = TextVertexCount(m_pageSizes.size(), length);
    m_vertices.Resize(count);
    // A font with no pages gives a count of 0, and the build then ends as an empty one.
    auto* vertices = count ? static_cast<cTextVertex*>(m_vertices.Lock(0, count, 0)) : nullptr;
    if (!vertices)
        return Clear();
    // LayoutText leaves the box as it is given when there is nothing to lay out, so the current
    // box is passed in.
    m_layout.box = m_box;
    LayoutText(request, vertices, m_layout);
    m_vertices.Unlock();
    m_box = m_layout.box;
    m_lineHeight = m_layout.lineHeight;
    for (const cTextDrawRange& range : m_layout.ranges)
        m_ranges.push_back(cDrawRange{range.startIndex, range.primitiveCount, range.page,
                                      m_pFont->GetPage(static_cast<size_t>(range.page))});
}
