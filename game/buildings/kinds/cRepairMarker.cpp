/*
 * Runs the repair sign as a small state machine. Show makes it visible and starts "appear". Step,
 * called each frame, moves on to "working" and then "disappear" once the current phase's animation
 * and motion have both stopped, and finally hides it. Hide jumps straight to the disappearing
 * phase. The constructor registers the sign's own child with the hints, so resting the pointer on
 * it shows the fixed cost pop-up.
 */
#include "game/buildings/kinds/cRepairMarker.h"

#include "engine/core/cLogger.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/forms/FormScenes.h"
#include "engine/forms/popups/cHintController.h"
#include "engine/forms/popups/cPopupForm.h"

namespace {

constexpr const char* kName = "repair";
// The sign floats in front of the building.
constexpr float kDepth = -100.0f;

} // namespace

cRepairMarker::cRepairMarker(cGameObject& building, cHintController& hints, cPopupForm& costs)
{
    m_object = new cGameObject(kName, &building);
    m_object->SetVisible(false);
    // Placed at kDepth, in front of the building.
    m_object->GetNode().SetLocalMatrix(MakeTranslationMatrix(cVector3(0.0f, 0.0f, kDepth)));
    // Without the scene, the constructor returns before any hint is registered.
    if (!BuildFormFromScene(*m_object, kName))
    {
        LOG_INFO("The repair sign's scene \"%s\" is missing: building \"%s\" shows no repair sign", kName,
                 building.GetName().c_str());
        return;
    }
    cGameObject* target = GetTarget();
    // A scene without the "repair" child registers no hint target.
    if (!target)
        return;
    cHintEntry entry;
    entry.target = target;
    entry.fixedPopup = &costs;
    hints.AddTarget(entry);
}

cGameObject* cRepairMarker::GetTarget() const
{
    return m_object->FindChild(kName);
}

void cRepairMarker::Show()
{
    m_object->SetVisible(true);
    Play("appear", APPEARING);
}

void cRepairMarker::Hide()
{
    Play("disappear", DISAPPEARING);
}

void cRepairMarker::Play(const char* phase, eState next)
{
    m_object->PlayMotion(phase);
    m_object->PlayAnimation(phase);
    m_state = next;
}

bool cRepairMarker::IsPlaying(const char* phase) const
{
    // A phase counts as playing while either its animation or its motion runs, so it ends only
    // when both have finished.
    return m_object->IsAnimationPlaying(phase) || m_object->IsMotionPlayingByName(phase);
}

void cRepairMarker::Step()
{
    switch (m_state)
    {
    case APPEARING:
        if (!IsPlaying("appear"))
            Play("working", WORKING);
        break;
    case WORKING:
        if (!IsPlaying("working"))
            Play("disappear", DISAPPEARING);
        break;
    case DISAPPEARING:
        if (!IsPlaying("disappear"))
        {
            m_object->SetVisible(false);
            m_state = HIDDEN;
        }
        break;
    // HIDDEN waits for Show.
    default:
        break;
    }
}
