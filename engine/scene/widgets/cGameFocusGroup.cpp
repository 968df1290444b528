/*
 * Keeps the focused child as a pointer plus its serial, so every lookup goes through GetFocused
 * and a vanished child reads as no focus. OnInput moves the focus by list order or by on-screen
 * place. On Enter it shows "pushed", fires the child's "on_click" and checks the focus again.
 * Update puts the child back to "focused" once its motion and animations end. SetFocus is the one
 * path that changes looks and fires "on_set_focus".
 */
#include "engine/scene/widgets/cGameFocusGroup.h"

#include "engine/app/input/cInputManager.h"
#include "engine/core/properties/PropertyBinders.h"
#include "engine/scene/input/InputEdges.h"
#include "platform/window/KeyCodes.h"

#include <cmath>

namespace {

const std::string kNormal = "normal";
const std::string kFocused = "focused";
const std::string kPushed = "pushed";

cVector3 Centre(const cBoundingBox& box)
{
    return (box.m_min + box.m_max) * 0.5f;
}

float Length(const cVector3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

} // namespace

// List mode with Left and Right is the default. "focus" is stored and applied at once, and applied
// again in OnLoaded when the children exist.
cGameFocusGroup::cGameFocusGroup(std::string name, cGameObject* parent)
    : cGameObject(std::move(name), parent)
    , m_pOnSetFocus(&GetEventEntry("on_set_focus"))
    , m_previousKey(KeyCode::Left)
    , m_nextKey(KeyCode::Right)
{
    cPropertyMap& properties = GetProperties();
    properties.AddBinder<cStringText>("focus", this, nullptr, &cGameFocusGroup::SetFocusByName);
    properties.BindBool("loop", &m_bLoop);
    properties.BindBool("free_control", &m_bFreeControl);
    properties.BindFloat("max_dist", &m_maxDistance);
    properties.AddBinder<cBoolText>("vertical", this, nullptr, &cGameFocusGroup::SetVertical);
}

// The binder has no getter, so the mode cannot be read back as a property.
void cGameFocusGroup::SetVertical(const bool& vertical)
{
    m_previousKey = vertical ? KeyCode::Up : KeyCode::Left;
    m_nextKey = vertical ? KeyCode::Down : KeyCode::Right;
}

bool cGameFocusGroup::CanTakeFocus(cGameObject& child)
{
    // Any "not_focused" value other than the exact string "true" leaves the child focusable.
    return child.IsVisible() && child.IsEnabled() && child.GetPropertyString("not_focused") != "true";
}

void cGameFocusGroup::ShowLook(cGameObject* child, const std::string& look)
{
    child->PlayAnimation(look);
    child->PlayMotion(look);
}

cGameObject* cGameFocusGroup::GetFocused() const
{
    if (!m_pFocused)
        return nullptr;
    // The pointer is only compared until a living child matches it.
    for (cGameObject* child : GetChildren())
        if (child == m_pFocused && child->GetSerial() == m_focusedSerial)
            return child;
    return nullptr;
}

int64_t cGameFocusGroup::IndexOfFocused() const
{
    const cGameObject* focused = GetFocused();
    const cObjectChildList& children = GetChildren();
    for (size_t index = 0; focused && index < children.Size(); ++index)
        if (children[index] == focused)
            return int64_t(index);
    return -1;
}

void cGameFocusGroup::SetFocused(cGameObject* child)
{
    m_pFocused = child;
    m_focusedSerial = child ? child->GetSerial() : 0;
}

bool cGameFocusGroup::SetFocus(cGameObject* child)
{
    cGameObject* focused = GetFocused();
    // A refused child that is not the focused one leaves the current focus as it was.
    if (!child || !CanTakeFocus(*child))
    {
        if (child && child == focused)
            ShowLook(focused, kNormal);
        if (!child || child == focused)
            SetFocused(nullptr);
        return false;
    }
    if (focused)
        ShowLook(focused, kNormal);
    SetFocused(child);
    // A disabled group keeps the focus without the "focused" look; OnEnabledChanged gives the look
    // back later.
    if (IsEnabled())
        ShowLook(child, kFocused);
    // The child's address is passed to the handler as an integer argument.
    InvokeFunctor(*m_pOnSetFocus, reinterpret_cast<uintptr_t>(child));
    return true;
}

void cGameFocusGroup::SetFocusByName(const std::string& name)
{
    m_focusName = name;
    SetFocus(FindChild(name));
}

bool cGameFocusGroup::TryFrom(int64_t first, int step)
{
    // The list is read afresh at every step: a handler may change it.
    for (int64_t index = first; index >= 0 && index < int64_t(GetChildren().Size()); index += step)
        if (SetFocus(GetChildren()[size_t(index)]))
            return true;
    return false;
}

void cGameFocusGroup::FocusNext()
{
    const int64_t focused = IndexOfFocused();
    // Example: children A, B, C with B focused and C refused. TryFrom(2) fails, so without loop
    // the focus stays on B; with loop the scan restarts at 0 and A takes the focus.
    if (focused >= 0 && TryFrom(focused + 1, 1))
        return;
    // With nothing focused, the scan starts from the first child whatever "loop" says.
    if (!m_bLoop && focused >= 0)
        return;
    TryFrom(0, 1);
}

void cGameFocusGroup::FocusPrevious()
{
    const int64_t focused = IndexOfFocused();
    if (focused >= 0 && TryFrom(focused - 1, -1))
        return;
    if (!m_bLoop && focused >= 0)
        return;
    // Mirrors FocusNext: the wrap, or the start with no focus, begins at the last child.
    TryFrom(int64_t(GetChildren().Size()) - 1, -1);
}

int cGameFocusGroup::ClassifyDirection(const cBoundingBox& from, const cBoundingBox& to, int requested,
                                       cVector3& weighted)
{
    const cVector3 a = Centre(from);
    const cVector3 b = Centre(to);
    // Example: from centre (0,0), to centre (10,3), requested right. The offset (-10,-3) becomes
    // (-10,-6), about 11.66 long; dx is -10 and |dy| 3 < 10, so the box counts as right.
    weighted = a - b;
    if (requested == DIRECTION_UP || requested == DIRECTION_DOWN)
        weighted.x *= 2.0f;
    else
        weighted.y *= 2.0f;
    weighted.z = 0.0f;
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    // A tie between |dx| and |dy| goes to up or down.
    if (std::fabs(dy) < std::fabs(dx))
        return dx > 0.0f ? DIRECTION_LEFT : DIRECTION_RIGHT;
    return dy > 0.0f ? DIRECTION_DOWN : DIRECTION_UP;
}

bool cGameFocusGroup::FocusInDirection(int direction)
{
    cGameObject* focused = GetFocused();
    if (!focused)
    {
        // With nothing focused, any arrow tries the first focusable child and reports success even
        // when none took the focus.
        FocusNext();
        return true;
    }
    const cBoundingBox from = focused->GetNode().GetWorldBox();
    // Only children closer than max_dist count, measured by the weighted length, not the plain
    // distance.
    float best = m_maxDistance;
    cGameObject* candidate = nullptr;
    for (cGameObject* child : GetChildren())
    {
        if (child == focused || !CanTakeFocus(*child))
            continue;
        cVector3 weighted;
        if (ClassifyDirection(from, child->GetNode().GetWorldBox(), direction, weighted) != direction)
            continue;
        const float distance = Length(weighted);
        if (distance < best)
        {
            best = distance;
            candidate = child;
        }
    }
    return candidate && SetFocus(candidate);
}

void cGameFocusGroup::MoveFreely()
{
    // Up and Down fall back to the left when nothing lies straight that way.
    if (InputEdges::WasKeyPressed(KeyCode::Up))
    {
        if (!FocusInDirection(DIRECTION_UP))
            FocusInDirection(DIRECTION_LEFT);
    }
    else if (InputEdges::WasKeyPressed(KeyCode::Down))
    {
        if (!FocusInDirection(DIRECTION_DOWN))
            FocusInDirection(DIRECTION_LEFT);
    }
    else if (InputEdges::WasKeyPressed(KeyCode::Left))
        FocusInDirection(DIRECTION_LEFT);
    else if (InputEdges::WasKeyPressed(KeyCode::Right))
        FocusInDirection(DIRECTION_RIGHT);
}

bool cGameFocusGroup::OnInput()
{
    // Children read the input first; their result is ignored, and the group never claims the
    // input.
    cGameObject::OnInput();
    if (m_bFreeControl)
        MoveFreely();
    else if (InputEdges::WasKeyPressed(m_previousKey))
        FocusPrevious();
    else if (InputEdges::WasKeyPressed(m_nextKey))
        FocusNext();

    cGameObject* focused = GetFocused();
    if (!InputEdges::WasModifierPressed(cInputManager::MODIFIER_ENTER) || !focused || !focused->IsEnabled())
        return false;
    // The flag lets Update restore "focused" once "pushed" has played out.
    m_bPushedPending = true;
    ShowLook(focused, kPushed);
    focused->FireEvent("on_click");
    // The handler may have disabled, moved or destroyed the child.
    focused = GetFocused();
    if (!focused || !focused->IsEnabled())
        SetFocus(nullptr);
    return false;
}

void cGameFocusGroup::Update(float dt)
{
    cGameObject::Update(dt);
    cGameObject* focused = GetFocused();
    // While anything still plays the flag stays set, so the check repeats every frame.
    if (!focused || !m_bPushedPending || focused->IsMotionPlaying() || focused->IsAnyAnimationPlaying())
        return;
    ShowLook(focused, kFocused);
    m_bPushedPending = false;
}

void cGameFocusGroup::OnLoaded()
{
    ShowLook(this, kNormal);
    // m_focusName holds the last "focus" value, which the scene may have set before loading.
    SetFocus(FindChild(m_focusName));
}

void cGameFocusGroup::OnEnabledChanged()
{
    // Compares with the last seen state, so a call without a real change does nothing.
    if (IsEnabled() == m_bLastEnabled)
        return;
    m_bLastEnabled = IsEnabled();
    if (cGameObject* focused = GetFocused())
        ShowLook(focused, m_bLastEnabled ? kFocused : kNormal);
}
