#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "game/progress/minigames/cMiniGameWindow.h"

#include <string>
#include <vector>

// The hidden-object game: items hidden in a picture, each with a slot in an inventory bar. A click on an item plays
// the effect "ispy_sfx" over it, fades the item and the slot's contour out and, once the effect is over, lets a
// copy of the item fly into its slot; when every item is found the window plays "win" and closes.
//
// Scene: "back" holds the items; the children of "back/interface/inventory" are the slots, each named like its
// item, with the children "item" (the icon in the bar) and "contour" (its outline). A slot without an item of its
// name under "back", or without its "item" icon, is left out of the game with an error line, so the lists never
// disagree. Every slot gets an "effect" child of the window built from "ispy_sfx".
class cIspyGame : public cMiniGameWindow
{
public:
    static constexpr const char* kInventory = "back/interface/inventory";
    static constexpr const char* kEffectScene = "ispy_sfx";
    // The effect and the flying copy move in front of the picture, at this depth.
    static constexpr float kFlightDepth = -1000.0f;
    static constexpr float kFlightSeconds = 0.5f;
    static constexpr float kFadeSeconds = 0.4f;

    cIspyGame(const std::string& name, const cFunctorRef& onClosed, cGameObject* parent);

    // Every item back in the picture, every icon back in the bar behind its contour, and a new game.
    void Show() override;
    bool OnInput() override;
    void Update(float dt) override;

    size_t GetSlotCount() const { return m_slots.size(); }
    // The picture's item of a slot, and the slot's icon in the bar.
    cGameObject* GetItem(size_t slot) const { return m_slots[slot].item; }
    cGameObject* GetIcon(size_t slot) const { return m_slots[slot].icon; }
    size_t GetFlightCount() const { return m_flights.size(); }
    size_t GetFadeCount() const { return m_fades.size(); }

private:
    // One slot of the bar with the item it stands for.
    struct sSlot
    {
        cGameObject* item = nullptr;
        cGameObject* icon = nullptr;
        // May be missing: then nothing fades in the bar.
        cGameObject* contour = nullptr;
        cGameObject* effect = nullptr;
        // The icon's local matrix as loaded: each show puts it back.
        cMatrix iconMatrix;
    };
    struct sFlight
    {
        cVector3 start;
        cVector3 target;
        cGameObject* object = nullptr;
        cGameObject* effect = nullptr;
        float timer = 0.0f;
    };
    struct sFade
    {
        float timer = 0.0f;
        cGameObject* object = nullptr;
    };

    void CollectSlots();
    void AddEffects();
    // The first enabled item, in slot order, under the pointer; -1 for none.
    int FindClickedItem();
    void Find(size_t index);
    void UpdateFlights(float dt);
    void UpdateFades(float dt);
    bool IsAnyItemEnabled() const;

    std::vector<sSlot> m_slots;
    std::vector<sFlight> m_flights;
    std::vector<sFade> m_fades;
};
