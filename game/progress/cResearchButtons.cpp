#include "game/progress/cResearchButtons.h"

namespace
{
ResearchButtonsGetter g_researchButtonsGetter = nullptr;
} // namespace

void SetResearchButtonsGetter(ResearchButtonsGetter getter)
{
    g_researchButtonsGetter = getter;
}

cResearchButtons* GetResearchButtons()
{
    return g_researchButtonsGetter ? g_researchButtonsGetter() : nullptr;
}
