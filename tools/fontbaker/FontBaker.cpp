// Fonts are read by FreeType, which checks what it reads, after the table directory and the tables' checksums have
// been checked (FontFileCheck.h); stb_truetype only rasterises the outlines FreeType hands over, so a hostile font
// cannot lead it outside the file. Limits: TrueType (quadratic) outlines only, coordinates within 16 bits as the
// format stores them, glyphs no wider than a page.
#include "tools/fontbaker/FontBaker.h"

#include "tools/common/ToolFiles.h"
#include "tools/fontbaker/FontFileCheck.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace {

// The blank never gets a cell; only its advance reaches the resource list, as the space attribute.
constexpr uint32_t kSpace = 0x20;
// The highest code ParseCodeRanges accepts, which keeps every code within 16 bits.
constexpr uint32_t kLastCode = 0xFFFF;
constexpr int kPadding = 1; // empty texels around each cell, so filtering never reaches a neighbour
constexpr float kFlatness = 0.35f; // curve error in pixels, as stb_truetype's own glyph bitmaps use

// A glyph as the baker draws it: its outline in font units as stb_truetype's vertices, its ink box and advance.
struct cGlyphShape
{
    std::vector<stbtt_vertex> vertices;
    // Control box in font units with y up; it stays all zero for a glyph without points.
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    // horiAdvance in font units, which OutlineFault limits to 0..UINT16_MAX.
    int advance = 0;
};

// One placed glyph: its page, the top-left texel of its cell inside the padding, its width in
// pixels, and the pixel bearings that Measure derives.
struct cCell
{
    uint32_t code;
    int page, x, y, width;
    float leftBearing, rightBearing;
    cGlyphShape shape;
};

// Two overloads let a single deleter type serve both owners; unique_ptr calls it only for non-null
// handles.
struct cFreeTypeDeleter
{
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using tLibrary = std::unique_ptr<FT_LibraryRec_, cFreeTypeDeleter>;
using tFace = std::unique_ptr<FT_FaceRec_, cFreeTypeDeleter>;

// Narrows to stbtt_vertex_type. OutlineFault has limited the points to 16 bits, and a midpoint of
// two such points stays within that range.
stbtt_vertex Vertex(unsigned char type, int32_t x, int32_t y, int32_t cx, int32_t cy)
{
    stbtt_vertex v{};
    v.type = type;
    v.x = stbtt_vertex_type(x);
    v.y = stbtt_vertex_type(y);
    v.cx = stbtt_vertex_type(cx);
    v.cy = stbtt_vertex_type(cy);
    return v;
}

// One closed contour of TrueType points as stb_truetype turns its own glyph data into vertices: a move to the first
// on-curve point (or the midpoint of two leading off-curve points), lines and quadratic curves with the implied
// on-curve midpoints, and the way back to the start. The same vertices make the same coverage.
void AppendContour(const FT_Outline& outline, int first, int last, std::vector<stbtt_vertex>& out)
{
    const auto on = [&](int i) { return (outline.tags[i] & FT_CURVE_TAG_ON) != 0; };
    const auto x = [&](int i) { return int32_t(outline.points[i].x); };
    const auto y = [&](int i) { return int32_t(outline.points[i].y); };
    int i = first;
    // sx, sy is the contour's start. scx, scy keep the first point when it is off-curve, because
    // it then controls the closing curve. cx, cy hold the latest off-curve point.
    int32_t sx = x(first), sy = y(first), scx = 0, scy = 0, cx = 0, cy = 0;
    const bool startOff = !on(first);
    if (startOff)
    {
        scx = x(first);
        scy = y(first);
        // The start is the next point when it is on the curve (and is then skipped), else the midpoint.
        const int next = first < last ? first + 1 : first;
        // The shift takes the midpoint: off-curve points (0,0) and (10,20) start at (5,10). It
        // rounds toward minus infinity, so (-3 + 0) >> 1 is -2.
        sx = on(next) ? x(next) : (x(first) + x(next)) >> 1;
        sy = on(next) ? y(next) : (y(first) + y(next)) >> 1;
        // i is left on the point already used for the start, so the loop's ++i begins right after
        // it.
        i = on(next) ? next : first;
    }
    out.push_back(Vertex(STBTT_vmove, sx, sy, 0, 0));
    bool wasOff = false;
    for (++i; i <= last; ++i)
    {
        if (!on(i))
        {
            // Two off-curve points in a row imply an on-curve point at their midpoint, which ends
            // a curve controlled by the earlier one.
            if (wasOff)
                out.push_back(Vertex(STBTT_vcurve, (cx + x(i)) >> 1, (cy + y(i)) >> 1, cx, cy));
            cx = x(i);
            cy = y(i);
            wasOff = true;
            continue;
        }
        // An on-curve point ends a curve through the pending control point, or else a straight
        // line.
        out.push_back(wasOff ? Vertex(STBTT_vcurve, x(i), y(i), cx, cy) : Vertex(STBTT_vline, x(i), y(i), 0, 0));
        wasOff = false;
    }
    // An off-curve start closes with a curve controlled by that first point. Any pending control
    // point is ended first at its midpoint with the first point.
    if (startOff)
    {
        if (wasOff)
            out.push_back(Vertex(STBTT_vcurve, (cx + scx) >> 1, (cy + scy) >> 1, cx, cy));
        out.push_back(Vertex(STBTT_vcurve, sx, sy, scx, scy));
    }
    else
        out.push_back(wasOff ? Vertex(STBTT_vcurve, sx, sy, cx, cy) : Vertex(STBTT_vline, sx, sy, 0, 0));
}

bool InShortRange(FT_Pos value)
{
    return value >= INT16_MIN && value <= INT16_MAX;
}

// The glyph's outline in font units (no hinting, no scaling). False for a glyph FreeType cannot read, cubic
// outlines and coordinates outside the 16 bits the format stores.
// The reason a glyph's outline cannot be baked, or empty.
std::string OutlineFault(const FT_GlyphSlot slot)
{
    const FT_Outline& outline = slot->outline;
    // The advance is later kept as an int and must fit 16 unsigned bits.
    if (slot->metrics.horiAdvance < 0 || slot->metrics.horiAdvance > UINT16_MAX)
        return "advances further than the format allows";
    for (int p = 0; p < outline.n_points; ++p)
    {
        if (!InShortRange(outline.points[p].x) || !InShortRange(outline.points[p].y))
            return "has points outside the font's coordinate range";
        // FT_CURVE_TAG masks the tag down to its curve bits, so only the cubic tag is refused;
        // on-curve and conic (quadratic) points pass.
        if (FT_CURVE_TAG(outline.tags[p]) == FT_CURVE_TAG_CUBIC)
            return "has cubic curves: only TrueType outlines are baked";
    }
    // Each contour starts one past the previous end, so ends 4 and 9 give contours 0..4 and 5..9.
    // Ends that rise and stay below n_points keep AppendContour's indices inside the point array.
    for (int c = 0, first = 0; c < outline.n_contours; first = outline.contours[c++] + 1)
        if (outline.contours[c] < first || outline.contours[c] >= outline.n_points)
            return "has contours out of order";
    return {};
}

// The glyph's outline in font units (no hinting, no scaling). False for a glyph FreeType cannot read, cubic
// outlines and coordinates outside the 16 bits the format stores.
bool LoadShape(FT_Face face, FT_UInt glyph, cGlyphShape& shape, std::string& error)
{
    // FT_LOAD_NO_SCALE gives unhinted points in font units. A glyph in any other format, such as a
    // bitmap, counts as unreadable.
    const bool loaded =
        FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) == 0 && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE;
    const std::string fault = loaded ? OutlineFault(face->glyph) : "cannot be read: the font is damaged";
    if (!fault.empty())
    {
        error = "glyph " + std::to_string(glyph) + " " + fault;
        return false;
    }
    const FT_Outline& outline = face->glyph->outline;
    // Set before the empty-outline return, so a glyph without ink, like the blank, still carries
    // its advance.
    shape.advance = static_cast<int>(face->glyph->metrics.horiAdvance);
    if (outline.n_points == 0)
        return true;
    FT_BBox box;
    // The control box also covers off-curve points, so it can be wider than the ink; the cell then
    // grows rather than clipping the glyph sideways.
    FT_Outline_Get_CBox(&outline, &box);
    shape.xMin = static_cast<int>(box.xMin);
    shape.yMin = static_cast<int>(box.yMin);
    shape.xMax = static_cast<int>(box.xMax);
    shape.yMax = static_cast<int>(box.yMax);
    for (int c = 0, first = 0; c < outline.n_contours; first = outline.contours[c++] + 1)
        AppendContour(outline, first, outline.contours[c], shape.vertices);
    return true;
}

// Empty names fail. Only a to z, 0 to 9 and "_" pass, and these form the page file names.
bool ValidName(const std::string& name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

std::string PageName(const std::string& name, size_t page)
{
    return name + "_" + std::to_string(page);
}

std::string FormatFloat(float value)
{
    char text[32];
    // %g keeps six significant digits and drops trailing zeros, so 1.5f prints "1.5" and -2.0f
    // prints "-2".
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

// Places the cells in rows of one height, page after page, and draws each glyph into its cell so that every
// cell's top is the ascent line: glyphs then share one baseline whatever their own ink box is.
class cBaker
{
public:
    cBaker(FT_Face face, const cFontBakeOptions& options) : m_face(face), m_options(options) {}

    bool Bake(cBakedFont& baked, std::string& error)
    {
        // The line's height is the horizontal header's ascent minus its descent, scaled to the pixel height.
        const auto* header = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_HHEA));
        if (!header || header->Ascender - header->Descender <= 0)
        {
            error = "the font has no line height (its horizontal header is missing or empty)";
            return false;
        }
        // Worked example: ascender 1900, descender -500 and pixel height 24 give scale 0.01,
        // ascent 19 and cellHeight 19 + 5 = 24. Ascent and descent are rounded separately, so
        // cellHeight can differ from the pixel height by one.
        m_scale = m_options.pixelHeight / static_cast<float>(header->Ascender - header->Descender);
        m_ascent = static_cast<int>(std::lround(static_cast<float>(header->Ascender) * m_scale));
        m_cellHeight = m_ascent - static_cast<int>(std::lround(static_cast<float>(header->Descender) * m_scale));
        const int size = static_cast<int>(m_options.pageSize);
        // A row needs the cell plus one padding texel above and below it.
        if (m_cellHeight + 2 * kPadding > size)
        {
            error = "a line of " + std::to_string(m_cellHeight) + " pixels does not fit a page";
            return false;
        }
        // x, y and page carry on across ranges, so later ranges continue the same rows.
        int x = 0, y = 0, page = 0;
        for (const auto& [first, last] : m_options.ranges)
        {
            for (uint32_t code = first; code <= last; ++code)
            {
                const FT_UInt glyph = FT_Get_Char_Index(m_face, code);
                // Glyph index 0 is FreeType's missing glyph, so codes the font lacks get no cell.
                if (code == kSpace || glyph == 0)
                    continue;
                cCell cell{code, 0, 0, 0, 0, 0.0f, 0.0f, {}};
                if (!LoadShape(m_face, glyph, cell.shape, error))
                    return false;
                Measure(cell);
                // Tested after Measure, once the pixel width is known; a glyph that cannot fit
                // even alone ends the bake.
                if (cell.width + 2 * kPadding > size)
                {
                    error = "the glyph of " + std::to_string(code) + " is wider than a page";
                    return false;
                }
                // Rows wrap first, then pages. With page 64 and cellHeight 18, rows sit at y 0, 20
                // and 40; the next would need 60 + 20 > 64, so it starts the next page at y 0.
                if (x + cell.width + 2 * kPadding > size)
                {
                    x = 0;
                    y += m_cellHeight + 2 * kPadding;
                }
                if (y + m_cellHeight + 2 * kPadding > size)
                {
                    y = 0;
                    ++page;
                }
                cell.page = page;
                // The stored position points past the padding: the cell's first texel is one
                // beyond its slot's edge.
                cell.x = x + kPadding;
                cell.y = y + kPadding;
                x += cell.width + 2 * kPadding;
                m_cells.push_back(std::move(cell));
            }
        }
        if (m_cells.empty())
        {
            error = "the font has none of the requested characters";
            return false;
        }
        // If the font has no blank, space keeps a zero advance and the list gets space="0".
        cGlyphShape space;
        const FT_UInt spaceGlyph = FT_Get_Char_Index(m_face, kSpace);
        if (spaceGlyph != 0 && !LoadShape(m_face, spaceGlyph, space, error))
            return false;
        // page is the last page index used, so there are page + 1 pages.
        Draw(baked, page + 1);
        baked.resourceList = ResourceList(page + 1, space.advance);
        return true;
    }

private:
    // The glyph's box in whole pixels, y down from the baseline, as stb_truetype rounds it.
    struct cPixelBox
    {
        int x0, y0, x1, y1;
    };

    // Scales the box and flips y. yMax 1400 at scale 0.01 gives y0 = floor(-14) = -14, that is 14
    // pixels above the baseline; floor and ceil only ever widen the box.
    cPixelBox PixelBox(const cGlyphShape& shape) const
    {
        if (shape.vertices.empty())
            return {0, 0, 0, 0};
        return {static_cast<int>(std::floor(static_cast<float>(shape.xMin) * m_scale)),
                static_cast<int>(std::floor(static_cast<float>(-shape.yMax) * m_scale)),
                static_cast<int>(std::ceil(static_cast<float>(shape.xMax) * m_scale)),
                static_cast<int>(std::ceil(static_cast<float>(-shape.yMin) * m_scale))};
    }

    // With advance 1100 at scale 0.01 and a box x of 1..10: width 9, left bearing 1, right bearing
    // 11 - 1 - 9 = 1. The right bearing turns negative when the ink overhangs the advance.
    void Measure(cCell& cell) const
    {
        const cPixelBox box = PixelBox(cell.shape);
        const float advancePixels = static_cast<float>(cell.shape.advance) * m_scale;
        cell.width = std::max(0, box.x1 - box.x0);
        cell.leftBearing = static_cast<float>(box.x0);
        cell.rightBearing = advancePixels - cell.leftBearing - static_cast<float>(cell.width);
    }

    void Draw(cBakedFont& baked, int pageCount) const
    {
        const int size = static_cast<int>(m_options.pageSize);
        std::vector<std::vector<uint8_t>> coverage(static_cast<size_t>(pageCount),
                                                   std::vector<uint8_t>(static_cast<size_t>(size * size), 0));
        for (const cCell& cell : m_cells)
        {
            const auto [x0, y0, x1, y1] = PixelBox(cell.shape);
            // The ink's top relative to the cell's top; ink above the ascent or below the descent is cut.
            const int top = std::max(0, m_ascent + y0);
            const int skip = std::max(0, -(m_ascent + y0));
            // The ink's height, less the rows cut above it, capped by the room below top. Ascent
            // 19, y0 -21 and y1 3 give skip 2 and top 0, so with cellHeight 24 rows is min(22, 24)
            // = 22.
            const int rows = std::min(y1 - y0 - skip, m_cellHeight - top);
            if (cell.width == 0 || rows <= 0)
                continue;
            // The whole ink box is rasterised and only its visible rows are copied, so cut rows
            // never reach a neighbouring cell.
            std::vector<uint8_t> ink(static_cast<size_t>(cell.width * (y1 - y0)), 0);
            stbtt__bitmap bitmap{cell.width, y1 - y0, cell.width, ink.data()};
            // stbtt_Rasterize takes a non-const vertex pointer, while the cell is const here.
            std::vector<stbtt_vertex> vertices = cell.shape.vertices;
            // The x0, y0 offsets put the box's corner at the bitmap origin. invert 1 makes y grow
            // downward, as it does on the page.
            stbtt_Rasterize(&bitmap, kFlatness, vertices.data(), static_cast<int>(vertices.size()), m_scale, m_scale,
                            0.0f, 0.0f, x0, y0, 1, nullptr);
            uint8_t* pixels = coverage[static_cast<size_t>(cell.page)].data();
            for (int row = 0; row < rows; ++row)
                std::copy_n(&ink[static_cast<size_t>((row + skip) * cell.width)], cell.width,
                            &pixels[static_cast<size_t>((cell.y + top + row) * size + cell.x)]);
        }
        baked.pages.clear();
        for (const auto& alpha : coverage)
        {
            // Every texel is white with the coverage in its alpha, four bytes per texel.
            std::vector<uint8_t> rgba(alpha.size() * 4, 255);
            for (size_t i = 0; i < alpha.size(); ++i)
                rgba[i * 4 + 3] = alpha[i];
            baked.pages.push_back(std::move(rgba));
        }
    }

    std::string ResourceList(int pageCount, int spaceAdvance) const
    {
        std::ostringstream out;
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources>\n";
        // height is the single cell height, and each rect spans the full cell height from y, so
        // every symbol of a row shares its top and bottom. The space advance is rounded to whole
        // pixels.
        out << "\t<resource name=\"" << m_options.name << "\" type=\"font\" height=\"" << m_cellHeight
            << "\" space=\"" << std::lround(static_cast<float>(spaceAdvance) * m_scale) << "\">\n";
        for (int page = 0; page < pageCount; ++page)
            out << "\t\t<texture name=\"" << PageName(m_options.name, static_cast<size_t>(page)) << "\"/>\n";
        for (const cCell& cell : m_cells)
        {
            out << "\t\t<symbol char=\"" << cell.code << "\" rect=\"" << cell.x << " " << cell.y << " "
                << cell.x + cell.width << " " << cell.y + m_cellHeight << "\" left=\"" << FormatFloat(cell.leftBearing)
                << "\" right=\"" << FormatFloat(cell.rightBearing) << "\"";
            // Symbols on the first page carry no tex_id.
            if (cell.page != 0)
                out << " tex_id=\"" << cell.page << "\"";
            out << "/>\n";
        }
        out << "\t</resource>\n</resources>\n";
        return out.str();
    }

    FT_Face m_face;
    const cFontBakeOptions& m_options;
    // Pixels per font unit, set by Bake before any Measure or Draw.
    float m_scale = 1.0f;
    // Distance in pixels from a cell's top to the baseline.
    int m_ascent = 0;
    int m_cellHeight = 0;
    std::vector<cCell> m_cells;
};

} // namespace

bool BakeFont(const cFontBakeOptions& options, cBakedFont& baked, std::string& error)
{
    if (!ValidName(options.name))
    {
        error = "the font name must be lower-case letters, digits and \"_\"";
        return false;
    }
    // The negated test also rejects a NaN pixel height, which fails both comparisons.
    if (options.ranges.empty() || !(options.pixelHeight >= 4.0f && options.pixelHeight <= 256.0f) ||
        options.pageSize < 16 || options.pageSize > 4096)
    {
        error = "no character ranges, a pixel height outside 4..256 or a page size outside 16..4096";
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(options.fontPath, bytes))
    {
        error = options.fontPath + ": cannot be read";
        return false;
    }
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0)
    {
        error = "FreeType cannot start";
        return false;
    }
    // Owned from here on, so every return below releases FreeType.
    const tLibrary ownedLibrary(library);
    std::string reason;
    // The face is opened only after CheckFontFile passes; either failure leaves a reason.
    if (CheckFontFile(bytes, reason) &&
        FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) != 0)
        reason = "is not a font FreeType can read";
    if (!reason.empty())
    {
        error = options.fontPath + ": " + reason;
        return false;
    }
    // Declared after ownedLibrary, so the face is released before its library. bytes, declared
    // earlier still, keeps the memory the face reads alive until both are gone.
    const tFace ownedFace(face);
    if (!FT_IS_SFNT(face) || FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0)
    {
        error = options.fontPath + ": is not a TrueType font with a Unicode character map";
        return false;
    }
    if (!cBaker(face, options).Bake(baked, error))
    {
        error = options.fontPath + ": " + error;
        return false;
    }
    return true;
}

bool BakedFontFiles(const cFontBakeOptions& options, const cBakedFont& baked, std::vector<cBakedFontFile>& files,
                    std::string& error)
{
    files.clear();
    const int size = static_cast<int>(options.pageSize);
    for (size_t page = 0; page < baked.pages.size(); ++page)
    {
        cBakedFontFile png{PageName(options.name, page) + ".png", {}};
        // The lambda has no captures, so it converts to the plain function pointer that
        // stbi_write_png_to_func takes; its context is the file's byte string.
        const auto append = [](void* context, void* data, int length) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(length));
        };
        // A row stride of size * 4, since the RGBA rows are packed.
        if (!stbi_write_png_to_func(append, &png.bytes, size, size, 4, baked.pages[page].data(), size * 4))
        {
            error = "cannot encode " + png.name;
            return false;
        }
        files.push_back(std::move(png));
    }
    files.push_back({options.name + ".resource", baked.resourceList});
    return true;
}

bool WriteBakedFont(const cFontBakeOptions& options, const cBakedFont& baked, const std::string& folder,
                    std::string& error)
{
    std::vector<cBakedFontFile> files;
    if (!BakedFontFiles(options, baked, files, error))
        return false;
    // Stops at the first failed write; files already written stay in place.
    for (const cBakedFontFile& file : files)
    {
        const std::string path = folder + "/" + file.name;
        if (!ReplaceFileWith(path, file.bytes))
        {
            error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

bool ParseCodeRanges(const std::string& text, std::vector<std::pair<uint32_t, uint32_t>>& ranges)
{
    ranges.clear();
    std::istringstream in(text);
    std::string part;
    while (std::getline(in, part, ','))
    {
        char* end = nullptr;
        // Base 0 reads decimal, "0x" hexadecimal and also leading-zero octal, so "010" is 8.
        const unsigned long first = std::strtoul(part.c_str(), &end, 0);
        unsigned long last = first;
        if (end == part.c_str())
            return false;
        // "0x5d0-0x5ea" gives 1488..1514, while a bare number is a range of one code.
        if (*end == '-')
        {
            const char* second = end + 1;
            last = std::strtoul(second, &end, 0);
            if (end == second)
                return false;
        }
        // Trailing text, reversed bounds or a code above kLastCode reject the whole text, and
        // ranges keeps the parts parsed before it. An empty text yields no parts and fails at the
        // end.
        if (*end != 0 || first > last || last > kLastCode)
            return false;
        ranges.emplace_back(static_cast<uint32_t>(first), static_cast<uint32_t>(last));
    }
    return !ranges.empty();
}

bool ParseFontBakerArguments(const std::vector<std::string>& arguments, cFontBakeOptions& options,
                             std::string& folder, std::string& error)
{
    std::string chars = "32-126,160-255";
    // Arguments come as key and value pairs, so an odd count means the last key lacks its value.
    if (arguments.size() % 2 != 0)
    {
        error = arguments.back() + " has no value";
        return false;
    }
    for (size_t i = 0; i < arguments.size(); i += 2)
    {
        const std::string& key = arguments[i];
        const std::string& value = arguments[i + 1];
        if (key == "--font")
            options.fontPath = value;
        else if (key == "--name")
            options.name = value;
        else if (key == "--out")
            folder = value;
        else if (key == "--size")
            options.pixelHeight = std::strtof(value.c_str(), nullptr);
        else if (key == "--page")
            options.pageSize = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        else if (key == "--chars")
            chars = value;
        else
        {
            error = "unknown option " + key;
            return false;
        }
    }
    // Ranges are parsed after all options are read, so --chars may come anywhere. The result is
    // whether error stayed empty.
    if (options.fontPath.empty() || folder.empty())
        error = "the font and the output folder are both needed";
    else if (!ParseCodeRanges(chars, options.ranges))
        error = "\"" + chars + "\" are not code ranges";
    return error.empty();
}
