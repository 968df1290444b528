#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/core/geometry/cBoundingBox.h"
#include "engine/forms/cGameForm.h"

#include <cstdint>

// A form that places itself next to a target object: beside, above or below the target's position as its anchor
// kind says, moved to the side when it would cross the top or bottom of the screen box, and finally clamped into
// that box. The base of the info pop-ups and hints.
//
// The anchor kind is the sum of a y side (1: beyond the anchor box's maximum y, 2: beyond its minimum y) and an
// x side (16: beyond its minimum x, 32: beyond its maximum x); 0 switches positioning off, and any sum outside
// those places the pop-up on the target's position. With a pop-up box centred on the pop-up's origin, kind 16
// puts the pop-up's right edge on the anchor box's left edge.
//
// Boxes: the pop-up box is the pop-up's extent around its own origin, taken when it is loaded from its child
// "bbox" (hidden then) or from itself; the anchor box lies around the target's position (a point by default);
// the screen box is the logical screen of the graphics device. An empty pop-up or anchor box counts as the point
// at the origin.
class cPopupForm : public cGameForm
{
public:
    enum eAnchor : int32_t
    {
        ANCHOR_NONE = 0,
        ANCHOR_MAX_Y = 1,
        ANCHOR_MIN_Y = 2,
        ANCHOR_MIN_X = 16,
        ANCHOR_MAX_X = 32,
        ANCHOR_DEFAULT = ANCHOR_MAX_X | ANCHOR_MAX_Y,
    };

    explicit cPopupForm(std::string name, cGameObject* parent = nullptr);

    // Prepares the subtree and takes the pop-up box.
    void OnLoaded() override;
    // Hides the pop-up at once (its disappear state).
    virtual void Close();
    // Places the pop-up next to the target and shows it (also with anchor kind 0, which leaves it where it is).
    // Derived pop-ups fill their content from the target first, then call this.
    virtual void UpdatePosition(cGameObject* target);
    // Only the placement of UpdatePosition: pop-ups that follow a moving target call it every frame.
    void FollowTarget(const cGameObject* target);

    // Where the pop-up goes for a target at that world position: x and y of the placement before the pop-up's own
    // z and the extra offset are added.
    cVector3 ComputePosition(const cVector3& target) const;

    // The screen edges the pop-up is clamped to; a negative value keeps that edge.
    void SetOffsets(float minX, float minY, float maxX, float maxY);
    void SetAnchorKind(int32_t kind) { m_anchorKind = kind; }
    int32_t GetAnchorKind() const { return m_anchorKind; }
    void SetAnchorBox(const cBoundingBox& box);
    // The same box by its minimum and maximum corner.
    void SetAnchorBox(float minX, float minY, float minZ, float maxX, float maxY, float maxZ);
    void SetPopupBox(const cBoundingBox& box);
    const cBoundingBox& GetPopupBox() const { return m_popupBox; }
    const cBoundingBox& GetScreenBox() const { return m_screenBox; }
    // A value of 0 or more replaces the computed x or y (before the screen clamp).
    void SetFixedPosition(float x, float y)
    {
        m_fixedX = x;
        m_fixedY = y;
    }
    void SetExtraOffset(const cVector3& offset) { m_extraOffset = offset; }
    // When set (the default), a pop-up that would cross the screen box's minimum or maximum y goes to the side.
    void SetFlip(bool flip) { m_bFlip = flip; }

private:
    // The target-relative position of an anchor kind (kinds outside the table give the origin).
    cVector3 AnchorOffset(int32_t kind) const;
    // The position moved into the screen box, axis by axis.
    cVector3 ClampToScreen(cVector3 position) const;
    bool CrossesScreenY(const cVector3& position) const;

    int32_t m_anchorKind = ANCHOR_DEFAULT;
    cBoundingBox m_popupBox;
    cBoundingBox m_anchorBox;
    cBoundingBox m_screenBox;
    float m_fixedX = -1.0f;
    float m_fixedY = -1.0f;
    cVector3 m_extraOffset{0.0f, 0.0f, 0.0f};
    bool m_bFlip = true;
};
