#pragma once

#include <cstdint>

class cGameObject;
class cHintController;
class cPopupForm;

// The animated repair sign over a broken building: a child "repair" of the building built from the scene "repair",
// which appears, works and disappears, each phase waiting until its animation and motion have played out. While
// the pointer rests on the sign's own child "repair", the building's support hints show the repair costs.
class cRepairMarker
{
public:
    enum eState : int32_t
    {
        HIDDEN = 0,
        APPEARING = 1,
        WORKING = 2,
        DISAPPEARING = 3,
    };

    // Builds the hidden sign under the building; without the scene "repair" there is no sign (logged) and the
    // marker does nothing.
    cRepairMarker(cGameObject& building, cHintController& hints, cPopupForm& costs);

    void Show();
    void Hide();
    // One frame of the phases.
    void Step();

    eState GetState() const { return m_state; }
    cGameObject* GetObject() const { return m_object; }
    // The sign's own "repair" child, over which the costs show; null without one.
    cGameObject* GetTarget() const;

private:
    void Play(const char* phase, eState next);
    bool IsPlaying(const char* phase) const;

    eState m_state = HIDDEN;
    cGameObject* m_object = nullptr;
};
