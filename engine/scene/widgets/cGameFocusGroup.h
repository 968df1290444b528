#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/core/geometry/cBoundingBox.h"
#include "engine/core/cFunctor.h"
#include "engine/scene/cGameObject.h"

#include <cstdint>
#include <string>

// The object kind "focus_group": the keyboard moves a focus over the group's children and Enter presses the
// focused one. In list mode Left and Right (Up and Down with "vertical") step to the previous and next child that
// can take the focus, wrapping with "loop"; with "free_control" the arrows move to the nearest child in that
// direction within "max_dist" (an offset across the direction of travel counts double). A child takes the focus
// when it is visible, enabled and its "not_focused" does not read "true". The focused child plays the animation
// and motion "focused", the others "normal", a pressed one "pushed" until it has finished; Enter fires the
// focused child's "on_click", and every focus change fires the group's "on_set_focus" with the child. "focus"
// names the child to focus. The group never follows a focused child that is gone: once the child is destroyed or
// moved away, the group has no focus.
class cGameFocusGroup : public cGameObject
{
public:
    enum eDirection
    {
        DIRECTION_LEFT = 0,
        DIRECTION_UP = 1,
        DIRECTION_DOWN = 2,
        DIRECTION_RIGHT = 3,
    };
    static constexpr float kDefaultMaxDistance = 60.0f;

    explicit cGameFocusGroup(std::string name, cGameObject* parent = nullptr);

    const char* GetTypeName() const override { return "focus_group"; }
    // Every part of the group looks "normal", then the child named by "focus" takes the focus.
    void OnLoaded() override;
    // The arrows and Enter; always false.
    bool OnInput() override;
    void OnEnabledChanged() override;
    void Update(float dt) override;

    // False (and no event) for null or a child that cannot take the focus; such a child loses the focus it had,
    // and null clears the focus leaving the old child's look.
    bool SetFocus(cGameObject* child);
    void SetFocusByName(const std::string& name);
    void FocusNext();
    void FocusPrevious();
    // False when no child lies in that direction within reach.
    bool FocusInDirection(int direction);
    // The focused child, or null.
    cGameObject* GetFocused() const;
    bool IsPushPending() const { return m_bPushedPending; }

    // The direction in which box `to` lies seen from box `from`, and the offset between their centres with the
    // part across `requested` doubled.
    static int ClassifyDirection(const cBoundingBox& from, const cBoundingBox& to, int requested, cVector3& weighted);
    static bool CanTakeFocus(cGameObject& child);

private:
    void SetVertical(const bool& vertical);
    void SetFocused(cGameObject* child);
    // Tries the children from `first` on, stepping by `step`, up to the first that takes the focus.
    bool TryFrom(int64_t first, int step);
    int64_t IndexOfFocused() const;
    // Free mode: the arrow keys move by the children's places.
    void MoveFreely();
    static void ShowLook(cGameObject* child, const std::string& look);

    cFunctorRef* m_pOnSetFocus;
    std::string m_focusName;
    cGameObject* m_pFocused = nullptr;
    // Tells the focused child from another object made later at the same address.
    uint32_t m_focusedSerial = 0;
    bool m_bLoop = false;
    bool m_bLastEnabled = true;
    bool m_bFreeControl = false;
    bool m_bPushedPending = false;
    float m_maxDistance = kDefaultMaxDistance;
    int32_t m_previousKey;
    int32_t m_nextKey;
};
