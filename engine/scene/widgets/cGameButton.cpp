#include "engine/scene/widgets/cGameButton.h"

cGameButton::cGameButton(std::string name, cGameObject* parent)
    : cGameButtonBase(std::move(name), parent)
    , m_drawable(false)
{
    SetDrawable(&m_drawable);
    SetProperty("select_snd", "button_select");
}

cGameButton::~cGameButton()
{
    // The drawable goes before the object: nothing the object's destruction runs may reach it.
    if (GetDrawable() == &m_drawable)
        SetDrawable(nullptr);
}

void cGameButton::RefreshVisuals()
{
    const bool single = GetVariants() == 1;
    if (!IsEnabled() || IsPressed())
    {
        // The texture of a button with variants has no disabled or pressed cells.
        if (!single)
            return;
        m_u = IsEnabled() ? 0.0f : 0.5f;
        m_v = 0.5f;
    }
    else
    {
        m_u = IsHovered() ? 0.5f : 0.0f;
        m_v = float(m_variantNumber) / float(GetVariants());
    }
    m_drawable.SetUvOffset(m_u, m_v);
}
