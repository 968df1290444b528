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
