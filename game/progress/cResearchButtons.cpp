/*
 * Gives the research configuration a default special-building lookup and a slot, made on first
 * use, where start-up installs it; the free functions answer null or false while nothing is
 * installed.
 */
#include "game/progress/cResearchButtons.h"

#include <algorithm>

bool cResearchButtons::IsSpecialBuilding(const std::string& name) const
{
    std::vector<std::string> specials;
    // This default copies the whole list on every call; a configuration can override it to answer
    // without the copy.
    GetSpecialBuildings(specials);
    return std::ranges::find(specials, name) != specials.end();
}

cServiceSlot<cResearchButtons>& ResearchButtonsSlot()
{
    static cServiceSlot<cResearchButtons> slot("research configuration");
    return slot;
}

cResearchButtons* GetResearchButtons()
{
    return ResearchButtonsSlot().Find();
}

bool IsLeftOutForDamage(const std::string& name)
{
    const cResearchButtons* buttons = GetResearchButtons();
    return buttons && buttons->IsLeftOut(name);
}
