#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/core/cSingleton.h"

#include <cstdint>

class cCheatGestureObject;

// Cheat mode: a developer switch of the running program, off at start and never saved. Other code asks
// IsCheatModeEnabled (the game's cheat keys, the level's own cheat key, the save slots, the main menu's jump
// button). While it is on, an invisible scene object ("cheat_manager") turns mouse drags into swipe directions;
// an upward swipe with Ctrl held toggles the scene's display of debug bounds.
//
// Main thread only.
class cCheatManager : public cSingleton<cCheatManager>
{
    friend class cSingleton<cCheatManager>;

public:
    enum eDirection : int32_t
    {
        DIRECTION_NONE = 0,
        DIRECTION_LEFT = 1,
        DIRECTION_RIGHT = 2,
        DIRECTION_UP = 3,
        DIRECTION_DOWN = 4,
    };

    // A drag must be longer than this (scene units) to count as a swipe.
    static constexpr float kSwipeDistance = 100.0f;

    bool IsEnabled() const { return m_bEnabled; }
    // Switches cheat mode; the gesture object exists only while on and asked for. With showMessage the OK box
    // says what happened.
    void SetEnabled(bool enabled, bool showMessage, bool withGestureObject);
    // Once per frame from the gesture object: the direction of a drag that ended this frame, or none; withCtrl
    // tells whether Ctrl was held during it.
    int32_t Poll(bool& withCtrl);

    // The gesture object went away by other means (the scene was torn down): it is no longer ours to delete.
    void ForgetGestureObject(const cCheatGestureObject* object);
    const cCheatGestureObject* GetGestureObject() const { return m_pGestureObject; }
    int32_t GetLastDirection() const { return m_lastDirection; }
    bool IsTracking() const { return m_bTracking; }

private:
    cCheatManager() = default;
    ~cCheatManager() override;

    void DropGestureObject();
    // The release edge: the drag's direction when it was long enough.
    int32_t FinishDrag(bool& withCtrl);

    cVector3 m_pressPosition{0.0f, 0.0f, 0.0f};
    bool m_bTracking = false;
    int32_t m_lastDirection = DIRECTION_NONE;
    bool m_bWithCtrl = false;
    bool m_bEnabled = false;
    cCheatGestureObject* m_pGestureObject = nullptr;
};

inline cCheatManager* GetCheatManager()
{
    return cCheatManager::GetInstance();
}

// False while no cheat manager exists: asking never creates one.
bool IsCheatModeEnabled();
