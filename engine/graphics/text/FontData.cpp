#include "engine/graphics/text/FontData.h"

#include "engine/core/properties/PropertyText.h"
#include "engine/core/io/StreamHelpers.h"
#include "engine/core/cLogger.h"
#include "engine/core/io/cStream.h"
#include "engine/core/xml/cXmlNode.h"

#include <cstdlib>

namespace {

constexpr uint32_t kGlyphEntryBytes = 32;
constexpr uint32_t kLastCode = 0xFFFF;

// Four integers in "%i" form (decimal, "0x" hexadecimal or "0" octal) separated by blanks; values beyond 32 bits
// are clamped. False when the text holds fewer than four.
bool ReadRect(const std::string& text, int32_t out[4])
{
    const char* p = text.c_str();
    for (int i = 0; i < 4; ++i)
    {
        char* end = nullptr;
        long long value = std::strtoll(p, &end, 0);
        if (end == p)
            return false;
        if (value > INT32_MAX)
            value = INT32_MAX;
        if (value < INT32_MIN)
            value = INT32_MIN;
        out[i] = static_cast<int32_t>(value);
        p = end;
    }
    return true;
}

float AttributeFloat(const cXmlNode& element, const char* name, float fallback)
{
    const cXmlNode* attribute = element.FindAttribute(name);
    return attribute ? TextToFloat(attribute->value) : fallback;
}

int32_t AttributeInt(const cXmlNode& element, const char* name, int32_t fallback)
{
    const cXmlNode* attribute = element.FindAttribute(name);
    return attribute ? TextToInt(attribute->value) : fallback;
}

// No page is wider or taller than this; a rectangle beyond it is damage, and its sides would overflow the
// differences the layout takes.
constexpr int32_t kMaxGlyphCoordinate = 1 << 16;

bool GlyphRectFits(const cFontGlyph& glyph)
{
    for (const int32_t v : {glyph.left, glyph.top, glyph.right, glyph.bottom})
        if (v < -kMaxGlyphCoordinate || v > kMaxGlyphCoordinate)
            return false;
    return true;
}

void ReadSymbol(const cXmlNode& symbol, cFontData& font, const std::string& where)
{
    const cXmlNode* code = symbol.FindAttribute("char");
    const cXmlNode* rectText = symbol.FindAttribute("rect");
    int32_t rect[4];
    if (!code || !rectText || !ReadRect(rectText->value, rect))
    {
        LOG_WARNING("Font %s: a symbol without \"char\" or a four-number \"rect\" is skipped", where.c_str());
        return;
    }
    const int32_t value = TextToInt(code->value);
    if (value < 0 || value > static_cast<int32_t>(kLastCode))
    {
        LOG_WARNING("Font %s: symbol code %i is not a UTF-16 unit; it is skipped", where.c_str(), value);
        return;
    }
    const cFontGlyph read{rect[0], rect[1], rect[2], rect[3], AttributeInt(symbol, "tex_id", 0),
                          AttributeFloat(symbol, "left", 0.0f), AttributeFloat(symbol, "right", 0.0f)};
    if (!GlyphRectFits(read))
    {
        LOG_WARNING("Font %s: symbol %i lies outside +-%i; it is skipped", where.c_str(), value, kMaxGlyphCoordinate);
        return;
    }
    // A repeated code overwrites the same glyph, and what the later symbol omits goes back to 0.
    cFontGlyph& glyph = font.glyphs[static_cast<uint32_t>(value)];
    glyph = read;
    if (glyph.bottom - glyph.top > font.height)
        font.height = glyph.bottom - glyph.top;
}

bool ReadGlyphTable(cStream& stream, tFontGlyphTable& glyphs)
{
    glyphs.clear();
    uint32_t count = 0;
    if (!StreamReadU32(stream, count) || count > stream.BytesLeft() / kGlyphEntryBytes)
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t code = 0;
        StreamReadU32(stream, code);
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
    const cFontGlyph& first = glyphs.begin()->second;
    return first.bottom - first.top;
}

void ReadFontDeclaration(const cXmlNode& element, cFontData& font, const std::string& where)
{
    font.space = AttributeInt(element, "space", 3);
    font.scale = AttributeFloat(element, "scale", 1.0f);
    font.upper = StringToBool(cXmlNode::GetAttributeString(&element, "upper", "false"));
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
    font.height = AttributeInt(element, "height", font.height);
}

bool ReadFontBinary(cStream& stream, cFontData& font, const std::string& where)
{
    uint8_t upper = 0;
    const bool complete = SaveReadStringVector(stream, font.textureNames) && StreamReadI32(stream, font.height) &&
                          ReadGlyphTable(stream, font.glyphs) && StreamReadI32(stream, font.space) &&
                          StreamReadFloat(stream, font.scale) && StreamReadU8(stream, upper);
    if (!complete)
    {
        LOG_ERROR("Font %s: the stored font is damaged or cut short; the font stays without pages and glyphs",
                  where.c_str());
        font = cFontData();
        return false;
    }
    font.upper = upper != 0;
    return true;
}

void WriteFontBinary(cStream& stream, const cFontData& font)
{
    SaveWriteStringVector(stream, font.textureNames);
    StreamWriteI32(stream, font.height);
    StreamWriteU32(stream, static_cast<uint32_t>(font.glyphs.size()));
    for (const auto& [code, glyph] : font.glyphs)
        WriteGlyphRecord(stream, code, glyph);
    StreamWriteI32(stream, font.space);
    SaveWriteFloat(stream, font.scale);
    StreamWriteU8(stream, font.upper ? 1 : 0);
}
