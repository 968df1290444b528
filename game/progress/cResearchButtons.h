#pragma once

#include "game/services/cServiceSlot.h"

#include <cstdint>
#include <string>
#include <vector>

// What the game state needs of the research configuration (the upgrade-button groups and the special buildings
// of the building configuration): the names it seeds research levels for. Each call empties its list first.
class cResearchButtons
{
public:
    virtual ~cResearchButtons() = default;

    // Every group's button names in group order, then the special building names.
    virtual void GetAllButtons(std::vector<std::string>& names) const = 0;
    virtual void GetSpecialBuildings(std::vector<std::string>& names) const = 0;
    // Whether the name is one of the special buildings. Asked for every research key a check reads (the map's
    // routes, the panels' pages, each frame): the configuration answers without copying its list.
    virtual bool IsSpecialBuilding(const std::string& name) const;
    // The special building names, then the group buttons that open after at most this location number.
    virtual void GetAvailableButtons(std::vector<std::string>& names, int32_t location) const = 0;
    // Whether the configuration left the name's whole line out for damage (a research number it could not read).
    virtual bool IsLeftOut(const std::string& /*name*/) const { return false; }
};

// The research configuration lives in the building library, above this one, so the game's start-up installs it here
// (game/buildings/BuildingConfigResearch.h; game/services/README.md). Without one the game state knows no research
// names.
cServiceSlot<cResearchButtons>& ResearchButtonsSlot();
// The installed configuration, or null.
cResearchButtons* GetResearchButtons();
// Whether the installed configuration left the research name's line out for damage. Such a line is unavailable:
// never owned, bought or shown as done, whatever a player's stored level says (a missing entry would otherwise read
// as complete).
bool IsLeftOutForDamage(const std::string& name);
