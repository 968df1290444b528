/*
 * Turns a bitmap font's stored forms into cFontData and back: the XML declaration is read child by
 * child, and each "symbol" element becomes one glyph after its rectangle and code pass range
 * checks. The binary form is read and written field by field in one fixed order, so
 * WriteFontBinary's output is what ReadFontBinary expects. Both readers replace the font's names
 * and glyphs, and the binary reader resets the whole font when any field is missing or out of
 * range.
 */
#include "engine/graphics/text/FontData.h"

#include "engine/core/CheckedNumbers.h"
#include "engine/core/properties/PropertyText.h"
#include "engine/core/io/StreamHelpers.h"
#include "engine/core/cLogger.h"
#include "engine/core/io/cStream.h"
#include "engine/core/xml/cXmlNode.h"

#include <algorithm>
#include <string_view>

namespace {

// Bytes of one stored glyph record: a u32 code, five i32 fields and two floats.
constexpr uint32_t kGlyphEntryBytes = 32;
constexpr uint32_t kLastCode = 0xFFFF;

// No page is wider or taller than this; a rectangle beyond it is damage, and its sides would overflow the
// differences the layout takes.
constexpr int32_t kMaxGlyphCoordinate = 1 << 16;
constexpr cIntRange kGlyphCoordinates{-kMaxGlyphCoordinate, kMaxGlyphCoordinate};

// Each of the four sides must lie in kGlyphCoordinates; the page index and bearings are not
// checked here.
bool GlyphRectFits(const cFontGlyph& glyph)
{
    for (const int32_t v : {glyph.left, glyph.top, glyph.right, glyph.bottom})
        if (!kGlyphCoordinates.Contains(v))
            return false;
    return true;
}

enum class eRectRead
{
    Read,
    Short,
    Refused,
};

// Four decimal integers separated by blanks, each a coordinate on a page; a number that is none or lies off every
// page is refused with its log line.
eRectRead ReadRect(std::string_view text, int32_t out[4], const std::string& where)
{
    // A number ends at the next blank or at the end of the text; any text after the fourth number
    // is ignored.
    constexpr std::string_view kBlanks = " \t\r\n";
    size_t at = 0;
    for (int i = 0; i < 4; ++i)
    {
        at = text.find_first_not_of(kBlanks, at);
        if (at == std::string_view::npos)
            return eRectRead::Short;
        // find_first_of gives npos for the last number, so it is clamped to the text's end.
        const size_t end = std::min(text.find_first_of(kBlanks, at), text.size());
        if (!AcceptIntText({where, "symbol/rect"}, text.substr(at, end - at), kGlyphCoordinates,
                           "the symbol is skipped", out[i]))
            return eRectRead::Refused;
        at = end;
    }
    return eRectRead::Read;
}

// A present attribute is parsed even when its text is no number; only an absent one falls back.
float AttributeFloat(const cXmlNode& element, const char* name, float fallback)
{
    const cXmlNode* attribute = element.FindAttribute(name);
    return attribute ? TextToFloat(attribute->value) : fallback;
}

int32_t AttributeInt(const cXmlNode& element, const char* name, int32_t fallback, const std::string& where)
{
    const cXmlNode* attribute = element.FindAttribute(name);
    if (!attribute)
        return fallback;
    return CheckedIntText({where, FieldName(element.name, name)}, attribute->value, kAnyInt, fallback);
}

void ReadSymbol(const cXmlNode& symbol, cFontData& font, const std::string& where)
{
    const cXmlNode* code = symbol.FindAttribute("char");
    const cXmlNode* rectText = symbol.FindAttribute("rect");
    int32_t rect[4];
    // The rectangle is checked before the code, so a refused rectangle returns quietly:
    // AcceptIntText has already logged it.
    const eRectRead rectRead = rectText ? ReadRect(rectText->value, rect, where) : eRectRead::Short;
    if (rectRead == eRectRead::Refused)
        return;
    if (!code || rectRead == eRectRead::Short)
    {
        LOG_WARNING("Font %s: a symbol without \"char\" or a four-number \"rect\" is skipped", where.c_str());
        return;
    }
    int32_t value = 0;
    if (!AcceptIntText({where, "symbol/char"}, code->value, {0, kLastCode}, "the symbol is skipped", value))
        return;
    // A repeated code overwrites the same glyph, and what the later symbol omits goes back to 0.
    cFontGlyph& glyph = font.glyphs[static_cast<uint32_t>(value)];
    glyph = cFontGlyph{rect[0], rect[1], rect[2], rect[3], AttributeInt(symbol, "tex_id", 0, where),
                       AttributeFloat(symbol, "left", 0.0f), AttributeFloat(symbol, "right", 0.0f)};
    // The font's height grows to the tallest glyph read so far; ReadFontDeclaration uses it only
    // when "height" is absent.
    if (glyph.bottom - glyph.top > font.height)
        font.height = glyph.bottom - glyph.top;
}

bool ReadGlyphTable(cStream& stream, tFontGlyphTable& glyphs)
{
    glyphs.clear();
    uint32_t count = 0;
    // A count above the whole records the stream still holds is refused before any entry is read;
    // with 100 bytes left, at most 3 entries pass.
    if (!StreamReadU32(stream, count) || count > stream.BytesLeft() / kGlyphEntryBytes)
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t code = 0;
        StreamReadU32(stream, code);
        // operator[] makes a repeated code overwrite its earlier entry instead of adding a second
        // one.
        cFontGlyph& glyph = glyphs[code];
        StreamReadI32(stream, glyph.left);
        StreamReadI32(stream, glyph.top);
        StreamReadI32(stream, glyph.right);
        StreamReadI32(stream, glyph.bottom);
        StreamReadI32(stream, glyph.page);
        StreamReadFloat(stream, glyph.leftBearing);
        StreamReadFloat(stream, glyph.rightBearing);
        if (!GlyphRectFits(glyph))
            return false;
    }
    return true;
}

void WriteGlyphRecord(cStream& stream, uint32_t code, const cFontGlyph& glyph)
{
    StreamWriteU32(stream, code);
    StreamWriteI32(stream, glyph.left);
    StreamWriteI32(stream, glyph.top);
    StreamWriteI32(stream, glyph.right);
    StreamWriteI32(stream, glyph.bottom);
    StreamWriteI32(stream, glyph.page);
    StreamWriteFloat(stream, glyph.leftBearing);
    StreamWriteFloat(stream, glyph.rightBearing);
}

} // namespace

int32_t cFontData::GetLineHeight() const
{
    if (glyphs.empty())
        return height;
    // std::map iterates in key order, so begin() is the glyph with the smallest code.
    const cFontGlyph& first = glyphs.begin()->second;
    return first.bottom - first.top;
}

void ReadFontDeclaration(const cXmlNode& element, cFontData& font, const std::string& where)
{
    font.space = AttributeInt(element, "space", 3, where);
    font.scale = AttributeFloat(element, "scale", 1.0f);
    font.upper = StringToBool(cXmlNode::GetAttributeString(&element, "upper", "false"));
    // Height starts at 0 so that the symbols below can raise it to the tallest glyph.
    font.height = 0;
    font.textureNames.clear();
    font.glyphs.clear();
    for (const cXmlNode* child = element.firstChild; child; child = child->next)
    {
        if (child->name == "texture")
            font.textureNames.push_back(cXmlNode::GetAttributeString(child, "name", ""));
        else if (child->name == "symbol")
            ReadSymbol(*child, font, where);
    }
    // An explicit "height" wins; the measured maximum is only its fallback.
    font.height = AttributeInt(element, "height", font.height, where);
}

bool ReadFontBinary(cStream& stream, cFontData& font, const std::string& where)
{
    uint8_t upper = 0;
    // The chain of && stops at the first field that fails, so later fields are not read from a
    // broken stream.
    const bool complete = SaveReadStringVector(stream, font.textureNames) && StreamReadI32(stream, font.height) &&
                          ReadGlyphTable(stream, font.glyphs) && StreamReadI32(stream, font.space) &&
                          StreamReadFloat(stream, font.scale) && StreamReadU8(stream, upper);
    if (!complete)
    {
        LOG_ERROR("Font %s: the stored font is damaged or cut short; the font stays without pages and glyphs",
                  where.c_str());
        // The whole font returns to its defaults (space 3, scale 1), not only the fields read so
        // far.
        font = cFontData();
        return false;
    }
    // Any nonzero byte counts as true.
    font.upper = upper != 0;
    return true;
}

void WriteFontBinary(cStream& stream, const cFontData& font)
{
    SaveWriteStringVector(stream, font.textureNames);
    StreamWriteI32(stream, font.height);
    // The glyph count precedes the records, and the map writes them in code order, matching what
    // ReadGlyphTable expects.
    StreamWriteU32(stream, static_cast<uint32_t>(font.glyphs.size()));
    for (const auto& [code, glyph] : font.glyphs)
        WriteGlyphRecord(stream, code, glyph);
    StreamWriteI32(stream, font.space);
    SaveWriteFloat(stream, font.scale);
    StreamWriteU8(stream, font.upper ? 1 : 0);
}
