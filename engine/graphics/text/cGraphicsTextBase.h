#pragma once

#include "engine/core/text/FormatString.h"
#include "engine/core/geometry/GeometryTypes.h"
#include "engine/graphics/text/TextLayout.h"
#include "engine/graphics/text/cTextGeometry.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

class cFontResource;

// The text renderer's state: the fonts by numeric id (the table holds no references: each geometry acquires the
// font it uses), the line-breaking settings, the layout rectangle of Printf and of the placement when drawing, and
// the renderer's own geometry. Drawing a geometry is the text object's (cTextObject).
class cGraphicsTextBase
{
public:
    cGraphicsTextBase();
    virtual ~cGraphicsTextBase();
    cGraphicsTextBase(const cGraphicsTextBase&) = delete;
    cGraphicsTextBase& operator=(const cGraphicsTextBase&) = delete;

    // Enters the font registered under the name as the id's font and returns the id; 0 (the table unchanged, a log
    // line) when no font has that name.
    int32_t AddFont(int32_t id, const std::string& fontName);
    // The id's font draws filtered unless noFilter; ids not in the table are ignored.
    void SetFontFiltering(int32_t id, bool noFilter);
    // The id's font; an id not in the table logs "Font : <id> , wasn't found" (once per id) and gives the font of
    // the smallest id (null while the table is empty).
    cFontResource* GetFont(int32_t id) const;
    // Gives the renderer's own geometry the id's font; an id not in the table is looked up as -1.
    void SetFont(int32_t id);
    bool HasGlyph(int32_t id, char16_t code) const;
    size_t GetFontCount() const { return m_fonts.size(); }
    bool HasFont(int32_t id) const { return m_fonts.count(id) != 0; }
    // The colour an id's text is drawn in, whatever colour its object gives (the object's alpha still fades it):
    // one font file serves styles told apart by colour, such as the figure a player is short of.
    void SetFontTint(int32_t id, const cColor& tint) { m_tints[id] = tint; }
    // The id's tint, or null when its text takes its object's colour.
    const cColor* GetFontTint(int32_t id) const;

    // Lays the text out into the geometry with the renderer's settings.
    void Build(const cTextRect& rect, cTextGeometry& geometry, const char16_t* text, uint32_t options) const;
    // Formats (printf conversions, at most 999 units), lays the text out into the own geometry with the flags as
    // stored flags and options, and draws it with the colour.
    void Printf(uint32_t flags, const cColor& color, const char16_t* format, ...);
    // The text of the last Printf.
    const char16_t* GetPrintedText() const { return m_printBuffer; }

    virtual void Render(cTextGeometry& geometry, const cColor& color) = 0;

    cTextGeometry& GetOwnGeometry() { return m_ownGeometry; }
    const tLineStartSet& GetLineStartSet() const { return *m_pLineStart; }

    cTextRect m_rect;
    bool m_mirror = false;         // "invert_horizontal"
    bool m_noWrap = false;         // "skip_wrap"
    bool m_characterBreak = false; // nothing sets it in this game

protected:
    std::map<int32_t, cFontResource*> m_fonts;
    std::map<int32_t, cColor> m_tints;
    const tLineStartSet* m_pLineStart;
    cTextGeometry m_ownGeometry;
    char16_t m_printBuffer[kFormatWideUnits] = {};

private:
    // The ids already reported missing: the lookup is a read, the log line it leaves once is not.
    mutable std::set<int32_t> m_missingReported;
};
