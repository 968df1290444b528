#pragma once

#include "engine/core/geometry/cBoundingBox.h"
#include "engine/core/cFunctor.h"
#include "engine/forms/popups/cHintEntry.h"
#include "engine/scene/cGameObject.h"

#include <vector>

class cPopupForm;

// An invisible scene object that shows a target's pop-up once the pointer has rested on the target for the show
// delay, and hides it when the pointer leaves. The input walk finds the target under the pointer (its own
// collision model, not its children's); the update counts the time the pointer rests, in the frame steps the
// scene is updated with, so the scene's clock is the hint's clock. Moving from one target straight to another
// first lets the old pop-up disappear, then starts counting for the new target.
//
// The controller never keeps a pointer to an object that is gone: a target's "on_delete" removes its entry, a
// shown pop-up's "on_delete" makes the controller forget it, and both bindings are undone when the controller
// lets go of them or is destroyed itself.
class cHintController : public cGameObject
{
public:
    static constexpr float kDefaultShowDelay = 1.0f;

    explicit cHintController(std::string name, cGameObject* parent = nullptr);
    ~cHintController() override;

    // The target under the pointer; never blocks the walk.
    bool OnInput() override;
    // The subtree, then the resting time and the showing of the pop-up.
    void Update(float dt) override;
    // Disabling drops the target under the pointer and hides its pop-up.
    void OnEnabledChanged() override;

    // Adds the target with a pop-up factory; an entry for the same target is replaced.
    void AddTargetObject(cGameObject* target, const cFunctorRef& factory);
    void AddTarget(const cHintEntry& entry);
    // Replaces an entry's pop-up and factory (adding the entry when there is none); a pop-up it shows is hidden.
    void SetTargetPopup(cGameObject* target, cPopupForm* popup, const cFunctorRef& factory);
    // A disabled entry is never chosen; disabling the entry under the pointer hides its pop-up.
    void SetHintEnabled(cGameObject* target, bool enabled);
    // The box around the target that the pop-up's edges touch.
    void SetHintPlacement(cGameObject* target, const cBoundingBox& box);
    // With show, the target's hint appears at once and the pointer is ignored until ShowHintFor (.., false).
    void ShowHintFor(cGameObject* target, bool show);
    void HideHint();
    // The target deleted handler: its entry goes; a pop-up it shows is closed.
    void RemoveTarget(cGameObject* object);
    // The pop-up deleted handler.
    void OnPopupDeleted(cGameObject* object);

    void SetShowDelay(float seconds) { m_showDelay = seconds; }
    float GetHoverTime() const { return m_hoverTime; }
    cGameObject* GetCurrentTarget() const { return m_pCurrentTarget; }
    cPopupForm* GetShownPopup() const { return m_pShownPopup; }
    const std::vector<cHintEntry>& GetEntries() const { return m_entries; }
    bool IsForced() const { return m_bForced; }

private:
    cHintEntry* FindEntry(const cGameObject* target);
    // The pointer's ray hits the target's own collision model.
    static bool IsHit(cGameObject* target);
    void ChooseTargetUnderPointer();
    // Shows the entry's pop-up beside its target; an entry without one is switched off with a log line.
    void ShowPopupOf(cHintEntry& entry);
    // Hides the shown pop-up when it is visible and lets go of the target under the pointer.
    void DropCurrent();
    // Lets go of the shown pop-up, undoing the controller's binding of its "on_delete".
    void ForgetPopup();

    float m_showDelay = kDefaultShowDelay;
    float m_hoverTime = 0.0f;
    std::vector<cHintEntry> m_entries;
    // Entries are unique per target, so the target names the current entry.
    cGameObject* m_pCurrentTarget = nullptr;
    cPopupForm* m_pShownPopup = nullptr;
    bool m_bForced = false;
    cFunctorRef m_targetDeleted;
    cFunctorRef m_popupDeleted;
};
