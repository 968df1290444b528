/*
 * Picks a font and colour pair by the button's state and applies it to the text drawable and to
 * the node's local colour. The binders write straight into the fields, so a new property value
 * shows at the next RefreshVisuals.
 */
#include "engine/scene/widgets/cGameButtonText.h"

#include "engine/core/properties/PropertyBinders.h"

cGameButtonText::cGameButtonText(std::string name, cGameObject* parent)
    : cGameButtonBase(std::move(name), parent)
{
    SetDrawable(&m_drawable);
    cPropertyMap& properties = GetProperties();
    cPropertyTable& table = properties.GetTable();
    table.BindInt("fontid_s", &m_fontSelected);
    table.BindInt("fontid_n", &m_fontNormal);
    table.BindInt("fontid_d", &m_fontDisabled);
    table.Bind("color_s", new cHexBinder(&m_colorSelected));
    table.Bind("color_n", new cHexBinder(&m_colorNormal));
    table.Bind("color_d", new cHexBinder(&m_colorDisabled));
    m_drawable.BindTextProperties(properties, false);
}

cGameButtonText::~cGameButtonText()
{
    // The drawable goes before the object: nothing the object's destruction runs may reach it.
    if (GetDrawable() == &m_drawable)
        SetDrawable(nullptr);
}

void cGameButtonText::RefreshVisuals()
{
    struct Look
    {
        int32_t font;
        uint32_t color;
    };
    // Disabled comes before hovered, and a pressed button shows its normal or hovered look.
    const Look look = !IsEnabled() ? Look{m_fontDisabled, m_colorDisabled}
                      : IsHovered() ? Look{m_fontSelected, m_colorSelected}
                                    : Look{m_fontNormal, m_colorNormal};
    if (look.font != -1)
        m_drawable.SetFont(look.font);
    const uint32_t color = look.color;
    // The disabled colour defaults to 0, so by default disabling leaves the last colour shown.
    if (color == 0)
        return;
    // Channels are unpacked from 0xAARRGGBB. For the hovered default 0x2000FF00 this gives red 0,
    // green 1, blue 0 and alpha 32/255, about 0.125.
    const auto channel = [color](int shift) { return float((color >> shift) & 0xFFu) / 255.0f; };
    GetNode().SetLocalColor(cColor(channel(16), channel(8), channel(0), channel(24)));
}
