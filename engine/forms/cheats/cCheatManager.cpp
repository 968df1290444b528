/*
 * Tracks left-button drags while cheat mode is on and turns each finished one into a swipe
 * direction. SetEnabled makes or drops the gesture object, whose Update calls Poll once per frame.
 * Poll keeps the press position and the Ctrl state across frames, and on the release edge
 * FinishDrag measures the drag and, for an upward swipe with Ctrl, toggles debug bounds.
 */
#include "engine/forms/cheats/cCheatManager.h"

#include "engine/forms/cheats/cCheatGestureObject.h"
#include "engine/forms/boxes/MessageBoxes.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/input/InputEdges.h"
#include "platform/window/KeyCodes.h"

#include <cmath>

namespace {


// The pointer in scene coordinates: where the scene's pick ray starts.
cVector3 PointerPosition()
{
    return GetSceneManager()->GetPickRay().m_origin;
}

bool IsCtrlHeld()
{
    return InputEdges::IsKeyDown(KeyCode::LeftControl) || InputEdges::IsKeyDown(KeyCode::RightControl);
}

int32_t DirectionOf(const cVector3& d)
{
    // A diagonal drag (|d.x| = |d.y|) counts as vertical.
    if (std::fabs(d.y) < std::fabs(d.x))
        return d.x > 0.0f ? cCheatManager::DIRECTION_RIGHT : cCheatManager::DIRECTION_LEFT;
    return d.y > 0.0f ? cCheatManager::DIRECTION_UP : cCheatManager::DIRECTION_DOWN;
}

} // namespace

bool IsCheatModeEnabled()
{
    return cCheatManager::IsCreated() && cCheatManager::GetInstance()->IsEnabled();
}

cCheatManager::~cCheatManager()
{
    // The scene (which owns the object) may already be gone; a live one deletes it at its next update.
    if (m_pGestureObject && cSceneManager::IsCreated())
        m_pGestureObject->RequestDelete();
}

void cCheatManager::SetEnabled(bool enabled, bool showMessage, bool withGestureObject)
{
    m_bEnabled = enabled;
    // The object exists only while both enabled and asked for; disabling always drops it.
    if (!withGestureObject || !enabled)
        DropGestureObject();
    else if (!m_pGestureObject)
        m_pGestureObject = new cCheatGestureObject();
    if (!enabled)
    {
        m_lastDirection = DIRECTION_NONE;
        if (!m_bTracking)
            m_bWithCtrl = false;
        GetSceneManager()->SetDebugBounds(false);
    }
    if (showMessage)
        ShowMessageBox(u"Cheats", enabled ? u"Cheat mode enabled." : u"Cheat mode disabled.");
}

void cCheatManager::DropGestureObject()
{
    if (!m_pGestureObject)
        return;
    m_pGestureObject->RequestDelete();
    m_pGestureObject = nullptr;
}

void cCheatManager::ForgetGestureObject(const cCheatGestureObject* object)
{
    if (m_pGestureObject == object)
        m_pGestureObject = nullptr;
}

int32_t cCheatManager::Poll(bool& withCtrl)
{
    if (!m_bEnabled)
        return DIRECTION_NONE;
    const bool released = InputEdges::WasMouseReleased(InputEdges::kLeftButton);
    // Without a release this frame the last direction clears, so GetLastDirection shows a swipe
    // only on its release frame.
    if (!released)
    {
        m_lastDirection = DIRECTION_NONE;
        if (!m_bTracking)
            m_bWithCtrl = false;
    }
    if (InputEdges::WasMousePressed(InputEdges::kLeftButton))
        m_pressPosition = PointerPosition();
    // Ctrl seen during a drag restarts the tracked start at the current pointer, once per drag;
    // drags without Ctrl keep the press position.
    if (InputEdges::IsMouseDown(InputEdges::kLeftButton) && IsCtrlHeld())
    {
        m_bWithCtrl = true;
        if (!m_bTracking)
        {
            m_pressPosition = PointerPosition();
            m_bTracking = true;
        }
    }
    if (!released)
        return DIRECTION_NONE;
    return FinishDrag(withCtrl);
}

int32_t cCheatManager::FinishDrag(bool& withCtrl)
{
    const cVector3 position = PointerPosition();
    const cVector3 d(position.x - m_pressPosition.x, position.y - m_pressPosition.y,
                     position.z - m_pressPosition.z);
    m_lastDirection = DIRECTION_NONE;
    // Example: a drag from (0,0,0) to (60,80,0) has length 100, not above the limit, so no swipe;
    // to (-120,50,0) has length 130 and |y| < |x|, so left.
    if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) > kSwipeDistance)
    {
        m_lastDirection = DirectionOf(d);
        if (m_bWithCtrl && m_lastDirection == DIRECTION_UP)
        {
            cSceneManager* scene = GetSceneManager();
            scene->SetDebugBounds(!scene->GetDebugBounds());
        }
    }
    // Written only on release frames; on others the caller's value stays as it was.
    withCtrl = m_bWithCtrl;
    m_bTracking = false;
    return m_lastDirection;
}
