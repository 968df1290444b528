/*
 * Keeps the renderer's fonts by numeric id, with their tints and filtering, turns the renderer's
 * flags into layout settings, and formats and draws text through its own geometry. A lookup of an
 * unknown id falls back to the font of the smallest id, so text still draws. Printf stores the
 * flags on the own geometry before building it, because the layout and the later placement both
 * read them from there.
 */
#include "engine/graphics/text/cGraphicsTextBase.h"

#include "engine/app/shell/ProgramEntry.h"
#include "engine/core/cLogger.h"
#include "engine/core/resources/cResourceRegistry.h"
#include "engine/graphics/text/cFontResource.h"

#include <cstdarg>

cGraphicsTextBase::cGraphicsTextBase() : m_pLineStart(&DefaultLineStartSet())
{
    // The own geometry is rebuilt on every Printf, so its vertex buffer is marked dynamic.
    m_ownGeometry.GetVertices().SetDynamic(true);
}

cGraphicsTextBase::~cGraphicsTextBase() = default;

int32_t cGraphicsTextBase::AddFont(int32_t id, const std::string& fontName)
{
    cFontResource* font = GetFontRegistry().Find(fontName);
    if (!font)
    {
        LOG_WARNING("Font \"%s\" is not among the resources; font id %i keeps what it had", fontName.c_str(), id);
        return 0;
    }
    m_fonts[id] = font;
    // A font entered again starts untinted, as a font entered first does.
    m_tints.erase(id);
    return id;
}

void cGraphicsTextBase::SetFontFiltering(int32_t id, bool noFilter)
{
    const auto it = m_fonts.find(id);
    if (it != m_fonts.end())
        it->second->m_filter = !noFilter;
}

cFontResource* cGraphicsTextBase::GetFont(int32_t id) const
{
    const auto it = m_fonts.find(id);
    if (it != m_fonts.end())
        return it->second;
    // Text asks for its font every frame: one line per missing id keeps the log readable.
    if (m_missingReported.insert(id).second)
        LOG_INFO("Font : %i , wasn't found", id);
    // std::map keeps ids in ascending order, so begin() is the smallest id: with ids {-1, 3} an
    // unknown id gets the font of -1.
    return m_fonts.empty() ? nullptr : m_fonts.begin()->second;
}

const cColor* cGraphicsTextBase::GetFontTint(int32_t id) const
{
    const auto it = m_tints.find(id);
    return it == m_tints.end() ? nullptr : &it->second;
}

void cGraphicsTextBase::SetFont(int32_t id)
{
    // An unknown id becomes -1, so the font entered as -1 is used; without one, GetFont logs -1
    // once and falls back to the smallest id.
    m_ownGeometry.SetFont(GetFont(m_fonts.count(id) ? id : -1));
}

bool cGraphicsTextBase::HasGlyph(int32_t id, char16_t code) const
{
    const auto it = m_fonts.find(id);
    return it != m_fonts.end() && it->second->HasGlyph(code);
}

void cGraphicsTextBase::Build(const cTextRect& rect, cTextGeometry& geometry, const char16_t* text,
                              uint32_t options) const
{
    cTextLayoutSettings settings;
    settings.mirror = m_mirror;
    settings.noWrap = m_noWrap;
    settings.characterBreak = m_characterBreak;
    // The Japanese rules are switched on only together with character breaking.
    settings.japanese = m_characterBreak && GetLanguage() == "ja";
    settings.lineStart = m_pLineStart;
    geometry.Build(rect, text, options, settings);
}

void cGraphicsTextBase::Printf(uint32_t flags, const cColor& color, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatWideV(m_printBuffer, format, args);
    va_end(args);
    // Set before Build, because the layout reads alignment and replacement from the geometry's
    // stored flags, and Render places the text by them.
    m_ownGeometry.m_flags = static_cast<int32_t>(flags);
    Build(m_rect, m_ownGeometry, m_printBuffer, flags);
    Render(m_ownGeometry, color);
}
