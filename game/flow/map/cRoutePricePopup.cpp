/*
 * Loads the bubble's scene when it exists and finds its price and no-money objects. Each
 * UpdatePosition places and fills the bubble only for a route that is still locked, whose research
 * the building library holds, and whose prerequisites are all unlocked.
 */
#include "game/flow/map/cRoutePricePopup.h"

#include "engine/scene/cSceneTreeResource.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/flow/dialogs/FormScene.h"
#include "game/progress/cGameState.h"

#include <algorithm>

cRoutePricePopup::cRoutePricePopup(const std::string& name, std::string route, cGameObject* map)
    : cPopupForm(name, map), m_route(std::move(route))
{
    if (cSceneTreeHandle(name))
        LoadFormScene(*this, name);
    m_pPrice = FindByPath("window/money");
    m_pNoMoney = FindByPath("window/no_money");
}

void cRoutePricePopup::UpdatePosition(cGameObject* target)
{
    if (IsBuildingUnlocked(m_route) || !cBuildingLibrary::IsCreated())
        return;
    const cResearchInfo* research = cBuildingLibrary::GetInstance()->FindResearch(m_route);
    if (!research)
        return;
    const auto& needs = research->prerequisites;
    // A research with no prerequisites passes this test.
    if (!std::all_of(needs.begin(), needs.end(), IsBuildingUnlocked))
        return;
    cPopupForm::UpdatePosition(target);
    const cGameState* state = cGameState::GetCurrent();
    if (m_pNoMoney)
        m_pNoMoney->SetVisible(!state || state->GetPurse().GetWealth() < research->money_fast);
    if (m_pPrice)
        m_pPrice->SetProperty("text", std::to_string(research->money_fast));
}
