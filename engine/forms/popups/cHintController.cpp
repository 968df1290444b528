/*
 * Shows a hint pop-up once the pointer has rested on a registered target long enough. OnInput
 * tracks which target is under the pointer; Update adds the frame time and shows the entry's
 * pop-up when the delay is reached. Both steps share m_pCurrentTarget and m_pShownPopup, which
 * stays set after hiding until the pop-up is invisible and OnInput forgets it, so only then can a
 * new target be chosen. ShowHintFor forces a hint and freezes both steps until it is released;
 * "on_delete" bindings keep targets and the shown pop-up from outliving their entries.
 */
#include "engine/forms/popups/cHintController.h"

#include "engine/core/cLogger.h"
#include "engine/forms/popups/cPopupForm.h"

#include <algorithm>

namespace {

bool IsShownAndVisible(const cPopupForm* popup)
{
    return popup && popup->IsVisible();
}

// Clears an object's "on_delete" when it still calls the handler, leaving any other binding alone.
void Unbind(cGameObject* object, const cFunctorRef& handler)
{
    // The binding is compared, so a handler someone else put in "on_delete" is kept.
    if (object && IsSameBinding(object->GetEventEntry("on_delete"), handler))
        object->SetEventHandler("on_delete", cFunctorRef());
}

} // namespace

cHintController::cHintController(std::string name, cGameObject* parent)
    : cGameObject(std::move(name), parent)
    , m_targetDeleted(MakeFunctor(this, &cHintController::RemoveTarget))
    , m_popupDeleted(MakeFunctor(this, &cHintController::OnPopupDeleted))
{
}

cHintController::~cHintController()
{
    // The pop-up is forgotten first, so the RemoveTarget calls below find no pop-up to close and
    // only unbind each target.
    ForgetPopup();
    while (!m_entries.empty())
        RemoveTarget(m_entries.back().target);
}

// --- the pointer

bool cHintController::OnInput()
{
    if (m_bForced)
        return false;
    // While a pop-up is held, no new target is chosen: the current one is dropped when it leaves,
    // and the pop-up is forgotten only once it has become invisible.
    if (m_pShownPopup)
    {
        if (!m_pCurrentTarget)
        {
            if (!m_pShownPopup->IsVisible())
                ForgetPopup();
        }
        else if (!m_pCurrentTarget->IsVisible() || !IsHit(m_pCurrentTarget))
        {
            DropCurrent();
        }
        return false;
    }
    if (m_pCurrentTarget)
    {
        // Without a pop-up, leaving the target simply clears it; the hover time resets only when a
        // target is chosen.
        if (!IsHit(m_pCurrentTarget))
            m_pCurrentTarget = nullptr;
        return false;
    }
    ChooseTargetUnderPointer();
    return false;
}

void cHintController::ChooseTargetUnderPointer()
{
    // The first matching entry in insertion order wins when targets overlap.
    for (const cHintEntry& entry : m_entries)
    {
        if (entry.enabled && entry.target->IsVisibleInTree() && IsHit(entry.target))
        {
            m_pCurrentTarget = entry.target;
            m_hoverTime = 0.0f;
            return;
        }
    }
}

bool cHintController::IsHit(cGameObject* target)
{
    return target->GetNode().GetCollisionModel().IntersectRay(target->GetLocalPickRay());
}

// --- the resting time

void cHintController::Update(float dt)
{
    cGameObject::Update(dt);
    if (!m_pCurrentTarget || m_bForced)
        return;
    m_hoverTime += dt;
    // A target hidden in the tree closes its visible pop-up and releases both at once.
    if (!m_pCurrentTarget->IsVisibleInTree() && IsShownAndVisible(m_pShownPopup))
    {
        m_pShownPopup->Close();
        m_pCurrentTarget = nullptr;
        ForgetPopup();
        return;
    }
    // With a delay of 1.0 and 0.25-second frames, the fourth update reaches 1.0 and shows the
    // pop-up.
    if (m_hoverTime >= m_showDelay && !m_pShownPopup)
        ShowPopupOf(*FindEntry(m_pCurrentTarget));
}

void cHintController::ShowPopupOf(cHintEntry& entry)
{
    cPopupForm* popup = entry.GetPopup();
    if (!popup)
    {
        LOG_WARNING("The hint of \"%s\" has neither a pop-up nor a factory that makes one: its hint is switched off",
                    entry.target->GetName().c_str());
        entry.enabled = false;
        m_pCurrentTarget = nullptr;
        return;
    }
    m_pShownPopup = popup;
    // The pop-up and its target are prepared before UpdatePosition places the pop-up beside the
    // target.
    popup->PrepareTree();
    if (entry.hasPlacement)
        popup->SetAnchorBox(entry.placement);
    entry.target->PrepareTree();
    popup->UpdatePosition(entry.target);
    popup->SetEventHandler("on_delete", m_popupDeleted);
}

void cHintController::OnEnabledChanged()
{
    if (!IsEnabled())
        DropCurrent();
}

// --- the entries

cHintEntry* cHintController::FindEntry(const cGameObject* target)
{
    const auto found =
        std::find_if(m_entries.begin(), m_entries.end(), [target](const cHintEntry& e) { return e.target == target; });
    return found == m_entries.end() ? nullptr : &*found;
}

void cHintController::AddTargetObject(cGameObject* target, const cFunctorRef& factory)
{
    cHintEntry entry;
    entry.target = target;
    entry.factory = factory;
    AddTarget(entry);
}

void cHintController::AddTarget(const cHintEntry& entry)
{
    if (!entry.target)
        return;
    // Replacing keeps the existing "on_delete" binding, so a target is bound once however often it
    // is added.
    if (cHintEntry* existing = FindEntry(entry.target))
    {
        *existing = entry;
        return;
    }
    entry.target->SetEventHandler("on_delete", m_targetDeleted);
    m_entries.push_back(entry);
}

void cHintController::SetTargetPopup(cGameObject* target, cPopupForm* popup, const cFunctorRef& factory)
{
    cHintEntry* entry = FindEntry(target);
    if (!entry)
    {
        cHintEntry added;
        added.target = target;
        added.fixedPopup = popup;
        added.factory = factory;
        AddTarget(added);
        return;
    }
    // The pop-up is hidden but stays held, so OnInput forgets it only once it is invisible.
    if (target == m_pCurrentTarget && m_pShownPopup)
    {
        m_pShownPopup->Hide();
        m_pCurrentTarget = nullptr;
    }
    entry->fixedPopup = popup;
    entry->factory = factory;
}

void cHintController::SetHintEnabled(cGameObject* target, bool enabled)
{
    cHintEntry* entry = FindEntry(target);
    if (!entry)
        return;
    // The target under the pointer is let go even before its pop-up shows, so a disabled hint never appears.
    if (!enabled && target == m_pCurrentTarget)
        DropCurrent();
    entry->enabled = enabled;
}

void cHintController::SetHintPlacement(cGameObject* target, const cBoundingBox& box)
{
    if (cHintEntry* entry = FindEntry(target))
    {
        entry->placement = box;
        entry->hasPlacement = true;
    }
}

void cHintController::RemoveTarget(cGameObject* object)
{
    // The target under the pointer is let go whether or not its pop-up shows: its entry is about to go.
    if (object && object == m_pCurrentTarget)
    {
        if (IsShownAndVisible(m_pShownPopup))
        {
            m_pShownPopup->Close();
            ForgetPopup();
        }
        m_pCurrentTarget = nullptr;
    }
    Unbind(object, m_targetDeleted);
    // Entries are unique per target, so at most one is erased.
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [object](const cHintEntry& e) { return e.target == object; }),
                    m_entries.end());
}

// --- showing on request

void cHintController::ShowHintFor(cGameObject* target, bool show)
{
    // Releasing with false only clears the flag; a forced pop-up stays until the pointer logic or
    // HideHint lets it go.
    m_bForced = show;
    if (!show)
        return;
    if (target != m_pCurrentTarget)
    {
        DropCurrent();
        ForgetPopup();
        // A target without an entry leaves nothing current, so nothing is shown.
        if (FindEntry(target))
            m_pCurrentTarget = target;
    }
    if (!m_pCurrentTarget || m_pShownPopup)
        return;
    ShowPopupOf(*FindEntry(m_pCurrentTarget));
}

void cHintController::HideHint()
{
    DropCurrent();
    ForgetPopup();
}

void cHintController::DropCurrent()
{
    if (IsShownAndVisible(m_pShownPopup))
        m_pShownPopup->Hide();
    m_pCurrentTarget = nullptr;
}

// --- the shown pop-up

void cHintController::OnPopupDeleted(cGameObject* object)
{
    // Only the held pop-up is cleared; nothing is unbound, because a deleted object needs no
    // unbinding.
    if (object && object == m_pShownPopup)
        m_pShownPopup = nullptr;
}

void cHintController::ForgetPopup()
{
    Unbind(m_pShownPopup, m_popupDeleted);
    m_pShownPopup = nullptr;
}
