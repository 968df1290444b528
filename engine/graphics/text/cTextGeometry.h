#pragma once

#include "engine/core/geometry/cBoundingBox.h"
#include "engine/graphics/text/TextLayout.h"
#include "engine/graphics/device/cDirectXVertexBuffer.h"

#include <cstdint>
#include <vector>

class cFontResource;
class cTextureResource;

// A layout rectangle in logical screen pixels.
struct cTextRect
{
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The layout rectangle of a text area at the origin, its size in whole pixels. The area comes from content (a model's
// box); an empty box, or a side that is no finite number within 32 bits, lays out as no area at all.
cTextRect TextRectOf(const cBoundingBox& area);

// One laid-out text: its font (one reference held while set), the glyph quads in a vertex buffer of position + one
// texture coordinate, one draw range per font page that holds glyphs, the bounding box, the line height and the
// layout flags it was built and is drawn with. Layout writes straight into the locked vertex buffer.
class cTextGeometry
{
public:
    struct cDrawRange
    {
        int32_t startIndex = 0;     // into the shared quad index buffer
        int32_t primitiveCount = 0; // two per glyph
        int32_t page = 0;
        cTextureResource* texture = nullptr; // the page's texture, kept alive by the font
    };

    cTextGeometry();
    ~cTextGeometry();
    cTextGeometry(const cTextGeometry&) = delete;
    cTextGeometry& operator=(const cTextGeometry&) = delete;

    // Takes a reference to the new font before giving the old one back.
    void SetFont(cFontResource* font);
    cFontResource* GetFont() const { return m_pFont; }

    // Lays a zero-terminated text out with the geometry's font and flags, the options (TEXT_TRUNCATE,
    // TEXT_SINGLE_LINE) and the renderer's settings. Without a font nothing is built; an empty text empties the
    // vertices and keeps the box; a text whose quads (pages x (units + 3)) would pass kMaxTextQuads is refused with a
    // log line and draws nothing.
    void Build(const cTextRect& rect, const char16_t* text, uint32_t options, const cTextLayoutSettings& settings);

    const std::vector<cDrawRange>& GetRanges() const { return m_ranges; }
    const cBoundingBox& GetBoundingBox() const { return m_box; }
    // Drawing places aligned text by this box; a caller may widen it for a while (the next Build replaces it).
    void SetBoundingBox(const cBoundingBox& box) { m_box = box; }
    float GetLineHeight() const { return m_lineHeight; }
    cDirectXVertexBuffer& GetVertices() { return m_vertices; }
    const cDirectXVertexBuffer& GetVertices() const { return m_vertices; }

    int32_t m_flags = 0;

private:
    void Clear();

    cFontResource* m_pFont = nullptr;
    cDirectXVertexBuffer m_vertices;
    std::vector<cDrawRange> m_ranges;
    cBoundingBox m_box;
    float m_lineHeight = 0.0f;
    cTextLayoutResult m_layout;
    std::vector<cTextPageSize> m_pageSizes;
};
