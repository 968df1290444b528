#include "game/progress/cResearchButtons.h"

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
