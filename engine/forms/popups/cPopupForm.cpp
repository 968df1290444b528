/*
 * Places a pop-up form next to a target object. AnchorOffset turns the anchor kind into an offset
 * built from the pop-up and anchor boxes. ComputePosition adds that offset to the target, applies
 * fixed coordinates and the side flip, and then clamps the result into the screen box.
 * FollowTarget runs this on the target's world position and writes the result into the pop-up's
 * world matrix, keeping the pop-up's own z. Until OnLoaded or SetPopupBox runs, the pop-up box is
 * the point at the origin.
 */
#include "engine/forms/popups/cPopupForm.h"

#include "engine/core/geometry/MatrixMath.h"
#include "engine/graphics/device/LogicalScreen.h"

namespace {

// These are the only bits an anchor kind may hold; AnchorOffset gives a zero offset for any kind
// with another bit set.
constexpr int32_t kSideMask = cPopupForm::ANCHOR_MIN_X | cPopupForm::ANCHOR_MAX_X | cPopupForm::ANCHOR_MAX_Y |
                              cPopupForm::ANCHOR_MIN_Y;

cBoundingBox PointBox()
{
    cBoundingBox box;
    box.AddPoint({0.0f, 0.0f, 0.0f});
    return box;
}

// Placement arithmetic on an empty box would run off to the largest float: it counts as the point.
cBoundingBox PointIfEmpty(const cBoundingBox& box)
{
    return box.IsEmpty() ? PointBox() : box;
}

// One axis of the anchor offset: the near side beyond the anchor box's minimum, the far side beyond its maximum.
float SideOffset(int32_t side, int32_t minSide, float anchorMin, float popupMin, float anchorMax, float popupMax)
{
    // With a point anchor box at 0 and a pop-up box of -50..50, kind 16 gives 0 + -50 = -50, so
    // the pop-up's right edge meets the target. Kind 32 gives +50, so its left edge meets the
    // target.
    if (side == 0)
        return 0.0f;
    return side == minSide ? anchorMin + popupMin : anchorMax + popupMax;
}

// The edge the pop-up crosses first decides: below the minimum it is pushed up, otherwise above the maximum down.
float ClampAxis(float position, float screenMin, float screenMax, float popupMin, float popupMax)
{
    // With a screen of 0..1024 and a pop-up box of -50..50, position 20 becomes 50 and position
    // 1000 becomes 974. A pop-up wider than the screen fails the first test, so its minimum edge
    // is the one lined up with the screen.
    if (screenMin > position + popupMin)
        return screenMin - popupMin;
    if (screenMax < position + popupMax)
        return screenMax - popupMax;
    return position;
}

} // namespace

// The screen box is read once, here, and only SetOffsets changes it afterwards.
cPopupForm::cPopupForm(std::string name, cGameObject* parent)
    : cGameForm(std::move(name), parent)
    , m_popupBox(PointBox())
    , m_anchorBox(PointBox())
    , m_screenBox(LogicalScreenBox())
{
}

void cPopupForm::OnLoaded()
{
    PrepareTree();
    // A "bbox" child only measures the pop-up, so it is hidden; without one, the form's own box is
    // used.
    cGameObject* source = FindChild("bbox");
    if (source)
        source->SetVisible(false);
    else
        source = this;
    // The world box and world position read below are taken after this hierarchy update.
    UpdateHierarchy(true, true);
    cBoundingBox box = source->GetNode().GetWorldBox();
    // The extent counts from the pop-up's own origin, wherever the scene put the pop-up when it was loaded.
    if (!box.IsEmpty())
    {
        const cVector3 origin = GetNode().GetWorldPosition();
        box.m_min = box.m_min - origin;
        box.m_max = box.m_max - origin;
    }
    // An empty box, one with nothing to measure, becomes the point at the origin inside
    // SetPopupBox.
    SetPopupBox(box);
}

void cPopupForm::Close()
{
    Hide();
}

void cPopupForm::UpdatePosition(cGameObject* target)
{
    FollowTarget(target);
    Show();
}

void cPopupForm::FollowTarget(const cGameObject* target)
{
    // Anchor kind 0 or a null target leaves the pop-up where it is.
    if (m_anchorKind == ANCHOR_NONE || !target)
        return;
    cVector3 position = ComputePosition(target->GetNode().GetWorldPosition());
    // The extra offset is added after the screen clamp, so it can move the pop-up past the screen
    // box.
    position.z = GetNode().GetWorldPosition().z;
    GetNode().SetWorldMatrix(MakeTranslationMatrix(position + m_extraOffset));
}

cVector3 cPopupForm::ComputePosition(const cVector3& target) const
{
    cVector3 position = target + AnchorOffset(m_anchorKind);
    // A negative value means no fixed coordinate. A fixed coordinate is applied before the flip
    // test and the clamp.
    if (m_fixedX >= 0.0f)
        position.x = m_fixedX;
    if (m_fixedY >= 0.0f)
        position.y = m_fixedY;
    // The flip starts again from the target, so fixed x and y no longer apply, and the y offset
    // drops to 0. Example: with a screen of 0..1024, a target at x 30 and a pop-up box of -50..50,
    // the left placement puts the pop-up at x -20. Its edge at -70 is off the screen, so the right
    // placement at 80 is used instead.
    if (m_bFlip && CrossesScreenY(position) && m_anchorKind != ANCHOR_MIN_X)
    {
        position = target + AnchorOffset(ANCHOR_MIN_X);
        if (m_screenBox.m_min.x > position.x + m_popupBox.m_min.x)
            position = target + AnchorOffset(ANCHOR_MAX_X);
    }
    return ClampToScreen(position);
}

cVector3 cPopupForm::AnchorOffset(int32_t kind) const
{
    const int32_t xSide = kind & (ANCHOR_MIN_X | ANCHOR_MAX_X);
    const int32_t ySide = kind & (ANCHOR_MAX_Y | ANCHOR_MIN_Y);
    // Kinds that set both sides of one axis, such as 48, count as unknown.
    const bool known = (kind & ~kSideMask) == 0 && xSide != (ANCHOR_MIN_X | ANCHOR_MAX_X) &&
                       ySide != (ANCHOR_MAX_Y | ANCHOR_MIN_Y);
    if (!known)
        return {0.0f, 0.0f, 0.0f};
    const cBoundingBox& a = m_anchorBox;
    const cBoundingBox& p = m_popupBox;
    return {SideOffset(xSide, ANCHOR_MIN_X, a.m_min.x, p.m_min.x, a.m_max.x, p.m_max.x),
            SideOffset(ySide, ANCHOR_MIN_Y, a.m_min.y, p.m_min.y, a.m_max.y, p.m_max.y), 0.0f};
}

bool cPopupForm::CrossesScreenY(const cVector3& position) const
{
    // Unlike ClampAxis, a top edge that lands exactly on the screen maximum counts as crossing
    // here.
    return m_screenBox.m_min.y > position.y + m_popupBox.m_min.y ||
           m_screenBox.m_max.y <= position.y + m_popupBox.m_max.y;
}

cVector3 cPopupForm::ClampToScreen(cVector3 position) const
{
    const cBoundingBox& s = m_screenBox;
    const cBoundingBox& p = m_popupBox;
    position.x = ClampAxis(position.x, s.m_min.x, s.m_max.x, p.m_min.x, p.m_max.x);
    position.y = ClampAxis(position.y, s.m_min.y, s.m_max.y, p.m_min.y, p.m_max.y);
    return position;
}

void cPopupForm::SetOffsets(float minX, float minY, float maxX, float maxY)
{
    if (minX >= 0.0f)
        m_screenBox.m_min.x = minX;
    if (minY >= 0.0f)
        m_screenBox.m_min.y = minY;
    if (maxX >= 0.0f)
        m_screenBox.m_max.x = maxX;
    if (maxY >= 0.0f)
        m_screenBox.m_max.y = maxY;
}

void cPopupForm::SetAnchorBox(const cBoundingBox& box)
{
    m_anchorBox = PointIfEmpty(box);
}

void cPopupForm::SetAnchorBox(float minX, float minY, float minZ, float maxX, float maxY, float maxZ)
{
    cBoundingBox box;
    box.SetFromPoints({minX, minY, minZ}, {maxX, maxY, maxZ});
    SetAnchorBox(box);
}

void cPopupForm::SetPopupBox(const cBoundingBox& box)
{
    m_popupBox = PointIfEmpty(box);
}
