#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class cStream;
class cXmlNode;

// One character's picture on a font page: its rectangle (right and bottom exclusive), the page it lies on and the
// spacing added before and after it.
struct cFontGlyph
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t page = 0;
    float leftBearing = 0.0f;
    float rightBearing = 0.0f;

    bool operator==(const cFontGlyph&) const = default;
};

// The glyph table is ordered by character code, so the first glyph (which gives the line height) and the order of
// the stored table are the same on every run.
using tFontGlyphTable = std::map<uint32_t, cFontGlyph>;

// What a bitmap font holds besides its page textures: the page names, the glyphs and the metrics. Both stored
// forms read into it: the XML declaration of a resource list and the binary form of archives.
struct cFontData
{
    std::vector<std::string> textureNames;
    tFontGlyphTable glyphs;
    int32_t height = 0;
    int32_t space = 3;
    float scale = 1.0f;
    bool upper = false;

    const cFontGlyph* FindGlyph(uint32_t code) const
    {
        const auto it = glyphs.find(code);
        return it == glyphs.end() ? nullptr : &it->second;
    }
    bool HasGlyph(uint32_t code) const { return glyphs.count(code) != 0; }
    // The height of the first glyph (the smallest code), or the font's height without glyphs.
    int32_t GetLineHeight() const;
};

// Reads the declaration element of a font ("space", "scale", "upper", "height"; "texture" and "symbol" children).
// The names and glyphs of an earlier read are replaced, so reading one declaration again gives the same font. A
// symbol without "char" or a usable "rect", or with a code outside UTF-16 units, is skipped with a log line; `where`
// names the font in it.
void ReadFontDeclaration(const cXmlNode& element, cFontData& font, const std::string& where);

// The binary form (little-endian): u32 name count, names (u32 length + bytes), i32 height, u32 glyph count, glyphs
// (u32 code, i32 left, top, right, bottom, page, f32 left and right bearing: 32 bytes each) in code order, i32
// space, f32 scale, u8 upper.
// Limits: every count and length is bounded by the bytes left in the stream; a form that ends early or claims more
// than it holds is refused whole with a log line, leaving the font without names and glyphs (false).
bool ReadFontBinary(cStream& stream, cFontData& font, const std::string& where);
void WriteFontBinary(cStream& stream, const cFontData& font);
