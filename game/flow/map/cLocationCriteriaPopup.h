#pragma once

#include "engine/forms/popups/cPopupForm.h"
#include "game/level/cLocationDesc.h"

#include <string>
#include <vector>

class cLevelMap;

// The requirement pop-up of a location (scene named by the location's "hint" property): one slot "root/slot_N"
// per requirement the location's "checkN" property names ("money", "people", "income", or "building, <type>"),
// each showing its row, its number and whether it is met. Shows only for a location whose island is reachable.
class cLocationCriteriaPopup : public cPopupForm
{
public:
    struct cSlot
    {
        cGameObject* complete = nullptr;
        cGameObject* check = nullptr;
        std::vector<cGameObject*> rows;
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

    cLocationDesc m_description;
    std::vector<cSlot> m_slots;
    cLevelMap* m_pMap;
    cGameObject* m_pLocation;
};
