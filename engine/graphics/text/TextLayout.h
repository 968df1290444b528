#pragma once

#include "engine/core/geometry/cBoundingBox.h"
#include "engine/graphics/text/FontData.h"

#include <cstdint>
#include <set>
#include <span>
#include <vector>

// Text layout: a UTF-16 text becomes one textured quad per glyph, grouped by font page. x grows to the right and y
// upwards; the last line lies at y = 0 and the block extends upwards. Layout flags (one byte):
//   bits 0-1  line alignment: 0 left, 1 right, 2 centred, 3 right for the lines and left for the block; the mirror
//             setting swaps left and right;
//   bits 2-3  the block in the rectangle: 4 top, 12 centred, 0 or 8 bottom (placement happens when drawing);
//   0x10      (option) truncate: the text ends at the first line break or the first word that does not fit,
//             followed by "...";
//   0x40      (option) single line: no tokens, no wrapping, no alignment;
//   0x40/0x80 (stored) missing characters of wrapped text are replaced (ReplaceMissingCharacter).

constexpr uint32_t TEXT_ALIGN_MASK = 3;
constexpr uint32_t TEXT_ALIGN_RIGHT = 1;
constexpr uint32_t TEXT_ALIGN_CENTER = 2;
constexpr uint32_t TEXT_PLACE_MASK = 12;
constexpr uint32_t TEXT_PLACE_TOP = 4;
constexpr uint32_t TEXT_PLACE_CENTER = 12;
constexpr uint32_t TEXT_TRUNCATE = 0x10;
constexpr uint32_t TEXT_SINGLE_LINE = 0x40;
constexpr uint32_t TEXT_REPLACE_MISSING = 0x80;

// The unit of line breaking: a line break (one CR or one LF), a run of blanks (space, tab) or a word.
struct cTextToken
{
    bool lineBreak = false;
    bool blank = false;
    bool ellipsis = false; // the "..." that ends a truncated text; start and count are 0
    uint32_t start = 0;
    uint32_t count = 0;
    float width = 0.0f;
};

struct cTextLine
{
    std::vector<cTextToken> tokens;
    float width = 0.0f;
};

// Code units that must not begin a line when a word is broken between characters.
using tLineStartSet = std::set<char16_t>;
const tLineStartSet& DefaultLineStartSet();

// What the text renderer contributes to every layout.
struct cTextLayoutSettings
{
    bool mirror = false;         // "invert_horizontal"
    bool noWrap = false;         // "skip_wrap": every token fits
    bool characterBreak = false; // words that do not fit are broken between characters
    bool japanese = false;       // the language is "ja" (only with characterBreak)
    const tLineStartSet* lineStart = &DefaultLineStartSet();
};

// A glyph quad's corner: position and texture coordinate (the position + one 2D coordinate vertex format).
struct cTextVertex
{
    float x, y, z, u, v;
};

// The size of a font page's image; a page whose texture is missing has size 0 and gets texture coordinates 0.
struct cTextPageSize
{
    float width = 0.0f;
    float height = 0.0f;
};

// One indexed draw of the quads on one page: indices into the shared quad index buffer (6 per quad).
struct cTextDrawRange
{
    int32_t page = 0;
    int32_t startIndex = 0;
    int32_t primitiveCount = 0;
};

struct cTextLayoutResult
{
    std::vector<cTextDrawRange> ranges; // only pages that hold glyphs, in page order
    cBoundingBox box;                   // kept as it was for an empty text
    float lineHeight = 0.0f;
    uint32_t vertexCount = 0;           // the whole vertex area, TextVertexCount of the layout
};

struct cTextLayoutRequest
{
    const cFontData* font = nullptr;
    std::span<const cTextPageSize> pages;
    const char16_t* text = nullptr;
    uint32_t length = 0;
    float width = 0.0f;      // of the layout rectangle
    uint32_t options = 0;    // TEXT_TRUNCATE, TEXT_SINGLE_LINE
    uint32_t flags = 0;      // the geometry's stored flags: alignment, replacement
    cTextLayoutSettings settings;
};

// Each page owns a region of length + 3 quads (every code unit gives at most one quad, and a truncated text three
// dots more), so the vertex area is pages x (length + 3) x 4 vertices.
uint32_t TextQuadsPerPage(uint32_t length);
uint32_t TextVertexCount(size_t pages, uint32_t length);
// Longest layout the renderer accepts: pages x (length + 3) quads at most this many (about 20 MB of vertices).
constexpr uint32_t kMaxTextQuads = 1u << 18;

// Lays the request out into `vertices` (TextVertexCount of them) and fills the result; the box is left as it is
// for an empty text. Glyphs on a page the font does not have advance the pen but draw nothing.
void LayoutText(const cTextLayoutRequest& request, cTextVertex* vertices, cTextLayoutResult& result);

// The token at `position`; false at the terminating 0 or the end.
bool NextTextToken(const char16_t* text, uint32_t length, uint32_t position, cTextToken& token);
void TokenizeText(const char16_t* text, uint32_t length, std::vector<cTextToken>& tokens);
// (right - left) x scale + both bearings; 0 for a code without a glyph.
float GlyphAdvance(const cFontData& font, uint32_t code);
// The sum of the advances, without replacement: a character replaced when drawn measures 0.
float MeasureRun(const cFontData& font, const char16_t* characters, uint32_t count);
// How many of the n characters fit into `available`, moved back so that no line starts with a line-start character
// and no run of Latin-like characters is split; `width` gets the width of those that fit.
uint32_t FitCharacters(const cFontData& font, const tLineStartSet& lineStart, const char16_t* characters, uint32_t n,
                       float available, float& width);
bool ContainsCjk(const char16_t* characters, uint32_t count);
// The code itself when the font has it (and 0, tab, space); for Latin-1 and Latin Extended-A letters their base
// letter when the font has that; "?" otherwise.
char16_t ReplaceMissingCharacter(char16_t code, const cFontData& font);
