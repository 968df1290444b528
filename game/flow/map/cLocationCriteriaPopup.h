#pragma once

#include "engine/forms/popups/cPopupForm.h"
#include "game/level/cLocationDesc.h"

#include <string>
#include <utility>
#include <vector>

class cLevelMap;

// The requirement pop-up of a location (scene named by the location's "hint" property): one slot "root/slot_N"
// per requirement the location's "checkN" property names ("money", "people", "income", or "building, <type>"),
// each showing its row, its number and whether it is met. Shows only for a location whose island is reachable.
//
// The window ("root", with its "frame" and "back") stands beside the location, to the right as the scene places
// it, or as far to the left where the right would run past the screen's edge; slots without a requirement are
// hidden and the window's frame shrinks from the bottom by the slots' spacing, so it ends under the last one shown.
class cLocationCriteriaPopup : public cPopupForm
{
public:
    struct cSlot
    {
        cGameObject* complete = nullptr;
        cGameObject* check = nullptr;
        std::vector<cGameObject*> rows;
        cGameObject* object = nullptr;
    };

    cLocationCriteriaPopup(const std::string& name, cGameObject* location, cLevelMap* map);

    void UpdatePosition(cGameObject* target) override;
    // Shows the slot's row of that kind (and hides the others) with its number, and the marks when it is met. The
    // comparisons are strict: a requirement equal to the player's figure shows as not met.
    void FillSlot(cSlot& slot, const std::string& kind, const std::string& argument);

    const std::vector<cSlot>& GetSlots() const { return m_slots; }
    const cLocationDesc& GetDescription() const { return m_description; }

private:
    // Whether a visible row's requirement is met; sets the row's number.
    bool FillRow(cGameObject& row, const std::string& kind, const std::string& argument);
    void TakeWindowLayout(const std::vector<cGameObject*>& slots);
    // The frame and its back cover the first `shown` slots.
    void FitWindow(size_t shown);
    void PlaceWindowBesideLocation();

    cLocationDesc m_description;
    std::vector<cSlot> m_slots;
    cLevelMap* m_pMap;
    cGameObject* m_pLocation;
    cGameObject* m_pWindow = nullptr;
    // The window's place right of the location, and the local poses of its frame parts as the scene made them.
    float m_windowX = 0.0f;
    std::vector<std::pair<cGameObject*, cMatrix>> m_frameParts;
    // How far apart the slots stand (the first two), 0 with fewer.
    float m_slotSpacing = 0.0f;
};
