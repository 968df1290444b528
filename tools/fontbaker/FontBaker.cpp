#include "tools/fontbaker/FontBaker.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

constexpr uint32_t kSpace = 0x20;
constexpr uint32_t kLastCode = 0xFFFF;
constexpr size_t kSmallestFontBytes = 12; // the table directory's header, which stb_truetype reads unchecked
constexpr int kPadding = 1; // empty texels around each cell, so filtering never reaches a neighbour

struct cCell
{
    uint32_t code;
    int glyph;
    int page, x, y, width;
    float leftBearing, rightBearing;
};

bool ValidName(const std::string& name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return bytes.size() >= kSmallestFontBytes;
}

std::string PageName(const std::string& name, size_t page)
{
    return name + "_" + std::to_string(page);
}

std::string FormatFloat(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

// Places the cells in rows of one height, page after page, and draws each glyph into its cell so that every
// cell's top is the ascent line: glyphs then share one baseline whatever their own ink box is.
class cBaker
{
public:
    cBaker(const stbtt_fontinfo& font, const cFontBakeOptions& options) : m_font(font), m_options(options)
    {
        m_scale = stbtt_ScaleForPixelHeight(&m_font, options.pixelHeight);
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&m_font, &ascent, &descent, &gap);
        m_ascent = static_cast<int>(std::lround(static_cast<float>(ascent) * m_scale));
        m_cellHeight = m_ascent - static_cast<int>(std::lround(static_cast<float>(descent) * m_scale));
    }

    bool Bake(cBakedFont& baked, std::string& error)
    {
        const int size = static_cast<int>(m_options.pageSize);
        if (m_cellHeight + 2 * kPadding > size)
        {
            error = "a line of " + std::to_string(m_cellHeight) + " pixels does not fit a page";
            return false;
        }
        int x = 0, y = 0, page = 0;
        for (const auto& [first, last] : m_options.ranges)
        {
            for (uint32_t code = first; code <= last; ++code)
            {
                const int glyph = stbtt_FindGlyphIndex(&m_font, static_cast<int>(code));
                if (code == kSpace || glyph == 0)
                    continue;
                cCell cell = Measure(code, glyph);
                if (cell.width + 2 * kPadding > size)
                {
                    error = "the glyph of " + std::to_string(code) + " is wider than a page";
                    return false;
                }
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
                cell.x = x + kPadding;
                cell.y = y + kPadding;
                x += cell.width + 2 * kPadding;
                m_cells.push_back(cell);
            }
        }
        if (m_cells.empty())
        {
            error = "the font has none of the requested characters";
            return false;
        }
        Draw(baked, page + 1);
        baked.resourceList = ResourceList(page + 1);
        return true;
    }

private:
    cCell Measure(uint32_t code, int glyph) const
    {
        int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphHMetrics(&m_font, glyph, &advance, &bearing);
        stbtt_GetGlyphBitmapBox(&m_font, glyph, m_scale, m_scale, &x0, &y0, &x1, &y1);
        const float advancePixels = static_cast<float>(advance) * m_scale;
        cCell cell{code, glyph, 0, 0, 0, std::max(0, x1 - x0), static_cast<float>(x0), 0.0f};
        cell.rightBearing = advancePixels - cell.leftBearing - static_cast<float>(cell.width);
        return cell;
    }

    void Draw(cBakedFont& baked, int pageCount) const
    {
        const int size = static_cast<int>(m_options.pageSize);
        std::vector<std::vector<uint8_t>> coverage(static_cast<size_t>(pageCount),
                                                   std::vector<uint8_t>(static_cast<size_t>(size * size), 0));
        for (const cCell& cell : m_cells)
        {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetGlyphBitmapBox(&m_font, cell.glyph, m_scale, m_scale, &x0, &y0, &x1, &y1);
            // The ink's top relative to the cell's top; ink above the ascent or below the descent is cut.
            const int top = std::max(0, m_ascent + y0);
            const int skip = std::max(0, -(m_ascent + y0));
            const int rows = std::min(y1 - y0 - skip, m_cellHeight - top);
            if (cell.width == 0 || rows <= 0)
                continue;
            std::vector<uint8_t> ink(static_cast<size_t>(cell.width * (y1 - y0)), 0);
            stbtt_MakeGlyphBitmap(&m_font, ink.data(), cell.width, y1 - y0, cell.width, m_scale, m_scale, cell.glyph);
            uint8_t* pixels = coverage[static_cast<size_t>(cell.page)].data();
            for (int row = 0; row < rows; ++row)
                std::copy_n(&ink[static_cast<size_t>((row + skip) * cell.width)], cell.width,
                            &pixels[static_cast<size_t>((cell.y + top + row) * size + cell.x)]);
        }
        baked.pages.clear();
        for (const auto& alpha : coverage)
        {
            std::vector<uint8_t> rgba(alpha.size() * 4, 255);
            for (size_t i = 0; i < alpha.size(); ++i)
                rgba[i * 4 + 3] = alpha[i];
            baked.pages.push_back(std::move(rgba));
        }
    }

    std::string ResourceList(int pageCount) const
    {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&m_font, static_cast<int>(kSpace), &advance, &bearing);
        std::ostringstream out;
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources>\n";
        out << "\t<resource name=\"" << m_options.name << "\" type=\"font\" height=\"" << m_cellHeight
            << "\" space=\"" << std::lround(static_cast<float>(advance) * m_scale) << "\">\n";
        for (int page = 0; page < pageCount; ++page)
            out << "\t\t<texture name=\"" << PageName(m_options.name, static_cast<size_t>(page)) << "\"/>\n";
        for (const cCell& cell : m_cells)
        {
            out << "\t\t<symbol char=\"" << cell.code << "\" rect=\"" << cell.x << " " << cell.y << " "
                << cell.x + cell.width << " " << cell.y + m_cellHeight << "\" left=\"" << FormatFloat(cell.leftBearing)
                << "\" right=\"" << FormatFloat(cell.rightBearing) << "\"";
            if (cell.page != 0)
                out << " tex_id=\"" << cell.page << "\"";
            out << "/>\n";
        }
        out << "\t</resource>\n</resources>\n";
        return out.str();
    }

    const stbtt_fontinfo& m_font;
    const cFontBakeOptions& m_options;
    float m_scale = 1.0f;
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
    if (options.ranges.empty() || !(options.pixelHeight >= 4.0f && options.pixelHeight <= 256.0f) ||
        options.pageSize < 16 || options.pageSize > 4096)
    {
        error = "no character ranges, a pixel height outside 4..256 or a page size outside 16..4096";
        return false;
    }
    // stb_truetype trusts the file it reads: the baker is meant for fonts from the system's font packages.
    std::vector<uint8_t> bytes;
    stbtt_fontinfo font;
    if (!ReadFile(options.fontPath, bytes) || stbtt_GetNumberOfFonts(bytes.data()) < 1 ||
        !stbtt_InitFont(&font, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0)))
    {
        error = "cannot read a TrueType font from " + options.fontPath;
        return false;
    }
    return cBaker(font, options).Bake(baked, error);
}

bool WriteBakedFont(const cFontBakeOptions& options, const cBakedFont& baked, const std::string& folder,
                    std::string& error)
{
    const int size = static_cast<int>(options.pageSize);
    for (size_t page = 0; page < baked.pages.size(); ++page)
    {
        const std::string path = folder + "/" + PageName(options.name, page) + ".png";
        if (!stbi_write_png(path.c_str(), size, size, 4, baked.pages[page].data(), size * 4))
        {
            error = "cannot write " + path;
            return false;
        }
    }
    const std::string listPath = folder + "/" + options.name + ".resource";
    std::ofstream list(listPath, std::ios::binary | std::ios::trunc);
    list << baked.resourceList;
    if (!list.flush())
    {
        error = "cannot write " + listPath;
        return false;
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
        const unsigned long first = std::strtoul(part.c_str(), &end, 0);
        unsigned long last = first;
        if (end == part.c_str())
            return false;
        if (*end == '-')
        {
            const char* second = end + 1;
            last = std::strtoul(second, &end, 0);
            if (end == second)
                return false;
        }
        if (*end != 0 || first > last || last > kLastCode)
            return false;
        ranges.emplace_back(static_cast<uint32_t>(first), static_cast<uint32_t>(last));
    }
    return !ranges.empty();
}
