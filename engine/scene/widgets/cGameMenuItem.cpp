/*
 * Tracks hover and left-button presses over the item; a release while hovered checks it and fires
 * "on_click". Checking clears the siblings' "menu_select" through ClearSiblings and shows the
 * marker, which is looked up again at each use. "checked" and "menu_select" share one getter and
 * setter.
 */
#include "engine/scene/widgets/cGameMenuItem.h"

#include "engine/core/properties/PropertyBinders.h"
#include "engine/scene/input/InputEdges.h"
#include "engine/scene/input/PointerOver.h"
#include "engine/scene/widgets/cGameButtonBase.h"
#include "engine/scene/widgets/ClearSiblings.h"

cGameMenuItem::cGameMenuItem(std::string name, cGameObject* parent)
    : cGameObject(std::move(name), parent)
    , m_pOnClick(&GetEventEntry("on_click"))
{
    SetDrawable(&m_drawable);
    cPropertyMap& properties = GetProperties();
    m_drawable.BindTextProperties(properties, true);
    properties.AddBinder<cBoolText>("checked", this, &cGameMenuItem::IsChecked, &cGameMenuItem::SetChecked);
    properties.AddBinder<cBoolText>("menu_select", this, &cGameMenuItem::IsChecked, &cGameMenuItem::SetChecked);
}

cGameMenuItem::~cGameMenuItem()
{
    // The drawable goes before the object: nothing the object's destruction runs may reach it.
    if (GetDrawable() == &m_drawable)
        SetDrawable(nullptr);
}

cGameObject* cGameMenuItem::GetSelection() const
{
    if (cGameObject* own = FindChild("selection"))
        return own;
    // Example: an item "play" under parent P with no child "selection" uses P's child
    // "play_selection".
    return GetParent() ? GetParent()->FindChild(GetName() + "_selection") : nullptr;
}

void cGameMenuItem::ShowSelection()
{
    if (cGameObject* selection = GetSelection())
        selection->SetVisible(m_bChecked);
}

void cGameMenuItem::OnLoaded()
{
    ShowSelection();
}

void cGameMenuItem::SetChecked(const bool& checked)
{
    // Setting the state it already has does nothing, so ClearSiblings setting false on an
    // unchecked sibling stops there.
    if (checked == m_bChecked)
        return;
    m_bChecked = checked;
    if (checked)
        ClearSiblings(*this, "menu_select");
    ShowSelection();
}

bool cGameMenuItem::OnInput()
{
    cGameObject::OnInput();
    m_press.TrackHover(IsPointerOver(*this));
    // A press starts only while the item is hovered; any release clears the pressed flag.
    if (m_press.IsHovered() && InputEdges::WasMousePressed(InputEdges::kLeftButton))
    {
        m_press.SetPressed(true);
        return false;
    }
    if (!InputEdges::WasMouseReleased(InputEdges::kLeftButton))
        return false;
    m_press.SetPressed(false);
    if (!m_press.IsHovered())
        return false;
    // An item that is already checked still fires "on_click" again.
    SetChecked(true);
    FireEntry(*m_pOnClick);
    return false;
}

void cGameMenuItem::Update(float dt)
{
    cGameObject::Update(dt);
    cGameButtonBase::FollowDebugBounds(*this);
}
