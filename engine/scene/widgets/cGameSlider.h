#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/core/geometry/cBoundingBox.h"
#include "engine/core/cFunctor.h"
#include "engine/scene/cGameObject.h"
#include "engine/scene/drawables/cModelDrawable.h"

#include <cstdint>
#include <string>

// The object kind "slider": an integer value between "min" and "max" shown by a model. The child whose property
// "object" reads "tracker" gives the track, the child marked "button" is the knob: it moves along the track with
// the value (along x, or down along y when "vertical"), and the subtree's "fill" motion and model animation follow
// the value's fraction. Pressing over the knob grabs it (the slider then holds the modal stack) and dragging sets
// the value. "on_change" fires at every set of the value, never from inside its own handler. Equal bounds give
// the minimum everywhere; a slider without a knob keeps its value and fill but has nothing to move.
class cGameSlider : public cGameObject
{
public:
    explicit cGameSlider(std::string name, cGameObject* parent = nullptr);
    ~cGameSlider() override;

    const char* GetTypeName() const override { return "slider"; }
    // Finds the tracker and the knob, measures the knob's travel and places the knob and the fill at the value.
    void OnLoaded() override;
    // Grabbing and dragging; always false.
    bool OnInput() override;

    // Clamps the value to the bounds, moves the knob, fires "on_change" and places the fill.
    void SetValue(int32_t value);
    int32_t GetValue() const { return m_cur; }
    int32_t GetMin() const { return m_min; }
    int32_t GetMax() const { return m_max; }
    bool IsVertical() const { return m_bVertical; }
    bool IsGrabbed() const { return m_bGrabbed; }
    cGameObject* GetTracker() const { return m_pTracker; }
    cGameObject* GetButton() const { return m_pButton; }
    const cVector3& GetOrigin() const { return m_origin; }
    const cVector3& GetTravel() const { return m_travel; }
    const cVector3& GetKnobOffset() const { return m_knobOffset; }

private:
    void SetMin(const int32_t& value);
    void SetMax(const int32_t& value);
    // The value's place between the bounds, 0 to 1; 0 for equal bounds.
    float Fraction() const;
    void PlaceKnob(float fraction);
    void PlaceFill(float fraction);
    // The value under a point of the slider's local space.
    int32_t ValueAt(const cVector3& point) const;
    void Drag();

    cFunctorRef* m_pOnChange;
    cModelDrawable m_drawable;
    cGameObject* m_pTracker = nullptr;
    cGameObject* m_pButton = nullptr;
    cVector3 m_origin{0.0f, 0.0f, 0.0f};
    cVector3 m_travel{0.0f, 0.0f, 0.0f};
    cVector3 m_knobOffset{0.0f, 0.0f, 0.0f};
    bool m_bInChange = false;
    int32_t m_cur = 0;
    int32_t m_min = 0;
    int32_t m_max = 100;
    cBoundingBox m_trackerBox;
    bool m_bVertical = false;
    bool m_bGrabbed = false;
};
