/*
 * Runs the hidden-object game on top of cMiniGameWindow. The constructor pairs each inventory slot
 * with its item under "back" and gives the slot an effect object, and Show puts every item, icon
 * and contour back for a new game. OnInput turns a click on an enabled item into a find, which
 * queues one flight and one or two fades. Update advances both lists each frame and calls Win once
 * both are empty and no item is enabled. After that, UpdateFinished makes every update return
 * early.
 */
#include "game/progress/minigames/cIspyGame.h"

#include "engine/core/cLogger.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/forms/FormScenes.h"
#include "engine/scene/picking/cCollisionModel.h"

#include <algorithm>

namespace {

constexpr const char* kBack = "back";
constexpr const char* kIcon = "item";
constexpr const char* kContour = "contour";
constexpr const char* kEffect = "effect";

// White at full alpha: setting it undoes whatever alpha a fade left on an object.
const cColor kOpaque(1.0f, 1.0f, 1.0f, 1.0f);

// Replaces the whole world matrix with a pure translation, so any world rotation or scale the
// object had is dropped.
void PlaceAt(cGameObject& object, const cVector3& position)
{
    object.GetNode().SetWorldMatrix(MakeTranslationMatrix(position));
}

} // namespace

cIspyGame::cIspyGame(const std::string& name, const cFunctorRef& onClosed, cGameObject* parent)
    : cMiniGameWindow(name, onClosed, BUSY_UNTIL_CLOSED, parent)
{
    // AddEffects walks m_slots, so the slots must be collected first; only slots that passed the
    // checks get an effect.
    CollectSlots();
    AddEffects();
}

void cIspyGame::CollectSlots()
{
    const cGameObject* inventory = FindByPath(kInventory);
    const cGameObject* back = FindChild(kBack);
    // With either root missing m_slots stays empty, IsAnyItemEnabled is false, and the first
    // unfinished update calls Win.
    if (!inventory || !back)
    {
        LOG_ERROR("The hidden-object scene \"%s\" has no \"%s\"; there is nothing to find", GetName().c_str(),
                  inventory ? kBack : kInventory);
        return;
    }
    for (cGameObject* slot : inventory->GetChildren())
    {
        sSlot entry;
        // The item is looked up under "back" by the slot's own name, so renaming only one of the
        // two drops the slot.
        entry.item = back->FindChild(slot->GetName());
        entry.icon = slot->FindChild(kIcon);
        entry.contour = slot->FindChild(kContour);
        // A missing contour is allowed, but a slot without item or icon is skipped, so every
        // stored slot has both.
        if (!entry.item || !entry.icon)
        {
            LOG_ERROR("The hidden-object scene \"%s\" has a slot \"%s\" without %s; the slot is left out",
                      GetName().c_str(), slot->GetName().c_str(),
                      entry.item ? "its \"item\" icon" : "an item of its name under \"back\"");
            continue;
        }
        // Saved before any find moves the icon, because Find places it by world matrix and Show
        // restores this one.
        entry.iconMatrix = entry.icon->GetNode().GetLocalMatrix();
        m_slots.push_back(entry);
    }
}

void cIspyGame::AddEffects()
{
    // One warning per window even though every slot tries the same scene; the effect object is
    // created and kept either way.
    bool warned = false;
    for (sSlot& slot : m_slots)
    {
        slot.effect = new cGameObject(kEffect, this);
        if (!BuildFormFromScene(*slot.effect, kEffectScene) && !warned)
        {
            LOG_WARNING("The effect scene \"%s\" is missing; found items fly without it", kEffectScene);
            warned = true;
        }
    }
}

void cIspyGame::Show()
{
    cMiniGameWindow::Show();
    // Flights and fades left over from an earlier game are dropped, and the loop sets every object
    // back to its start state.
    m_flights.clear();
    m_fades.clear();
    for (const sSlot& slot : m_slots)
    {
        if (slot.contour)
        {
            slot.contour->SetVisible(true);
            slot.contour->GetNode().SetLocalColor(kOpaque);
        }
        // The icon stays hidden until a find makes it visible at the item's place.
        slot.icon->SetVisible(false);
        slot.icon->GetNode().SetLocalMatrix(slot.iconMatrix);
        slot.item->SetVisible(true);
        slot.item->SetEnabled(true);
        slot.item->GetNode().SetLocalColor(kOpaque);
    }
}

bool cIspyGame::OnInput()
{
    // A finished game, won or skipped, ignores clicks; the base handler runs in every case.
    if (!IsFinished() && IsClick())
    {
        const int found = FindClickedItem();
        // At most one item is found per click: the first hit in slot order.
        if (found >= 0)
            Find(static_cast<size_t>(found));
    }
    return cMiniGameWindow::OnInput();
}

int cIspyGame::FindClickedItem()
{
    for (size_t i = 0; i < m_slots.size(); ++i)
    {
        cGameObject& item = *m_slots[i].item;
        // Found items are disabled, so a second click on an item that is still fading hits
        // nothing.
        if (item.IsEnabled() && item.GetNode().GetCollisionModel().IntersectRay(item.GetLocalPickRay()))
            return static_cast<int>(i);
    }
    return -1;
}

void cIspyGame::Find(size_t index)
{
    const sSlot& slot = m_slots[index];
    slot.item->SetEnabled(false);
    // Both positions are read before the icon moves; the target is where the icon sits in the bar.
    const cVector3 start = slot.item->GetNode().GetWorldPosition();
    const cVector3 target = slot.icon->GetNode().GetWorldPosition();
    PlaceAt(*slot.icon, start);
    slot.icon->SetVisible(true);
    // The effect and the flight stay at the item's x and y but move to kFlightDepth; an item at
    // (300, 200, 5) gives an effect at (300, 200, -1000).
    const cVector3 front(start.x, start.y, kFlightDepth);
    PlaceAt(*slot.effect, front);
    PlayBoth(*slot.effect, kEffectScene);
    m_flights.push_back({front, cVector3(target.x, target.y, kFlightDepth), slot.icon, slot.effect, 0.0f});
    // The fades start at once, while the flight waits for the effect.
    m_fades.push_back({0.0f, slot.item});
    if (slot.contour)
        m_fades.push_back({0.0f, slot.contour});
}

void cIspyGame::Update(float dt)
{
    cMiniGameWindow::Update(dt);
    // Once finished, flights and fades stay where they are.
    if (UpdateFinished())
        return;
    UpdateFlights(dt);
    UpdateFades(dt);
    // The win waits for the last animation: after the final find, the 0.4 s fade and the 0.5 s
    // flight that follows the effect must both end.
    if (m_flights.empty() && m_fades.empty() && !IsAnyItemEnabled())
        Win();
}

void cIspyGame::UpdateFlights(float dt)
{
    for (auto it = m_flights.begin(); it != m_flights.end();)
    {
        sFlight& flight = *it;
        // Each copy waits for its own effect: a fast series of finds gives flights that start one by one.
        if (IsPlayingEither(*flight.effect, kEffectScene))
        {
            ++it;
            continue;
        }
        flight.timer += dt;
        // At or past kFlightSeconds the icon snaps exactly onto its target and leaves the list, so
        // an overshoot never shows.
        if (flight.timer >= kFlightSeconds)
        {
            PlaceAt(*flight.object, flight.target);
            it = m_flights.erase(it);
            continue;
        }
        // Linear path: at 0.25 s of 0.5 s the icon is halfway between start and target.
        PlaceAt(*flight.object, flight.start + (flight.target - flight.start) * (flight.timer / kFlightSeconds));
        ++it;
    }
}

void cIspyGame::UpdateFades(float dt)
{
    for (auto it = m_fades.begin(); it != m_fades.end();)
    {
        sFade& fade = *it;
        fade.timer += dt;
        // The test is strictly greater, so at exactly kFadeSeconds the alpha below is 0 and the
        // entry stays one more update; at 0.1 s of 0.4 s the alpha is 0.75.
        if (fade.timer > kFadeSeconds)
        {
            fade.object->GetNode().SetLocalColor(cColor(1.0f, 1.0f, 1.0f, 0.0f));
            // The object ends both transparent and hidden, so Show must set visibility and colour
            // again.
            fade.object->SetVisible(false);
            it = m_fades.erase(it);
            continue;
        }
        fade.object->GetNode().SetLocalColor(cColor(1.0f, 1.0f, 1.0f, 1.0f - fade.timer / kFadeSeconds));
        ++it;
    }
}

bool cIspyGame::IsAnyItemEnabled() const
{
    // An item is disabled only by being found, and Show enables them all again.
    return std::any_of(m_slots.begin(), m_slots.end(), [](const sSlot& slot) { return slot.item->IsEnabled(); });
}
