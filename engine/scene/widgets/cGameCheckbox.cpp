/*
 * Tracks hover and press through cPointerPress, maps checked and state to one cell of the texture
 * atlas, and toggles on the release that follows a press. ChangeChecked is the single path for a
 * value change: it stores the value, clears the siblings, shows the new look and fires "on_click",
 * in that order.
 */
#include "engine/scene/widgets/cGameCheckbox.h"

#include "engine/core/properties/PropertyBinders.h"
#include "engine/scene/input/InputEdges.h"
#include "engine/scene/input/PointerOver.h"
#include "engine/scene/widgets/ClearSiblings.h"

cGameCheckbox::cGameCheckbox(std::string name, cGameObject* parent)
    : cGameObject(std::move(name), parent)
    , m_pOnClick(&GetEventEntry("on_click"))
    , m_drawable(false)
{
    SetDrawable(&m_drawable);
    // The property writes go through SetChecked, so a script setting "checked" fires "on_click"
    // just as a click does.
    GetProperties().AddBinder<cBoolText>("checked", this, &cGameCheckbox::GetCheckedValue,
                                         &cGameCheckbox::SetChecked);
}

cGameCheckbox::~cGameCheckbox()
{
    // The drawable goes before the object: nothing the object's destruction runs may reach it.
    if (GetDrawable() == &m_drawable)
        SetDrawable(nullptr);
}

void cGameCheckbox::ChangeChecked(bool checked, std::string_view siblingProperty)
{
    // An unchanged value returns before any refresh or event.
    if (checked == m_bChecked)
        return;
    m_bChecked = checked;
    // Siblings are cleared before this box fires "on_click", so their handlers run first.
    if (checked && !siblingProperty.empty())
        ClearSiblings(*this, siblingProperty);
    RefreshVisuals();
    FireEntry(*m_pOnClick);
}

void cGameCheckbox::SetChecked(const bool& checked)
{
    ChangeChecked(checked, {});
}

void cGameCheckbox::RefreshVisuals()
{
    struct Cell
    {
        float u, v;
    };
    // By checked, then disabled, pressed, hovered, normal.
    static constexpr Cell kCells[2][4] = {
        {{0.5f, 0.5f}, {0.5f, 0.0f}, {0.25f, 0.0f}, {0.0f, 0.0f}},
        {{0.75f, 0.5f}, {0.25f, 0.5f}, {0.0f, 0.5f}, {0.75f, 0.0f}},
    };
    // The state indexes 0 disabled, 1 pressed, 2 hovered, 3 normal. For example, a checked and
    // hovered box picks kCells[1][2] = (0, 0.5).
    const int state = !IsEnabled() ? 0 : m_press.IsPressed() ? 1 : m_press.IsHovered() ? 2 : 3;
    const Cell& cell = kCells[m_bChecked ? 1 : 0][state];
    m_u = cell.u;
    m_v = cell.v;
    m_drawable.SetUvOffset(cell.u, cell.v);
}

bool cGameCheckbox::OnInput()
{
    cGameObject::OnInput();
    // The look is redrawn on a hover change only while no press is held, so a press keeps its
    // pressed cell.
    if (m_press.TrackHover(IsPointerOver(*this)) && !m_press.IsPressed())
        RefreshVisuals();
    // A kind whose TakesClicks is false never enters the pressed state.
    if (m_press.IsHovered() && TakesClicks() && InputEdges::WasMousePressed(InputEdges::kLeftButton))
    {
        m_press.SetPressed(true);
        RefreshVisuals();
        return false;
    }
    if (!InputEdges::WasMouseReleased(InputEdges::kLeftButton))
        return false;
    const bool wasPressed = m_press.IsPressed();
    // The press ends before the change, so the new look is that of the released state.
    m_press.SetPressed(false);
    // A toggle always changes the value, so SetChecked redraws by itself. The other branch
    // restores the unpressed look.
    if (wasPressed && TakesClicks())
        SetChecked(!m_bChecked);
    else if (wasPressed)
        RefreshVisuals();
    // The checkbox never consumes input, so the walk always goes on.
    return false;
}
