/*
 * Fills and places the research lab's price bubble: the constructor builds it from its scene and
 * finds its time, money and shortage parts, and UpdatePosition, with the research key given
 * beforehand by SetResearch, sets the price and its font.
 */
#include "game/flow/research/cResearchPopup.h"

#include "engine/core/cLogger.h"
#include "engine/forms/FormScenes.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/popups/cResearchInfoPopup.h"
#include "game/flow/research/ResearchRules.h"
#include "game/progress/cGameState.h"

cResearchPopup::cResearchPopup(cGameObject* parent) : cPopupForm(kName, parent)
{
    if (!BuildFormFromScene(*this, kName))
        LOG_ERROR("The research price bubble's scene \"%s\" is missing: the bubble shows nothing", kName);
    m_pTime = FindByPath("research/time");
    m_pMoney = FindByPath("research/money");
    m_pNoMoney = FindByPath("research/no_money");
}

void cResearchPopup::UpdatePosition(cGameObject* target)
{
    // An unknown research, a finished one or one whose prerequisites are unfinished leaves the
    // bubble where it was, with its old texts.
    const cResearchInfo* research = cBuildingLibrary::GetInstance()->FindResearch(m_research);
    if (!research || IsResearchDone(m_research) || !ArePrerequisitesDone(*research))
        return;
    cPopupForm::UpdatePosition(target);
    const cGameState* state = cGameState::GetCurrent();
    const int32_t points = state ? state->GetPurse().GetResearchPoints() : 0;
    // A bubble with a time part shows the timed price, otherwise the instant one; with no game
    // state the points are 0, so any positive price counts as short.
    const int32_t price = m_pTime ? research->money_time : research->money_fast;
    const bool isShort = price > points;
    if (m_pMoney)
    {
        m_pMoney->SetProperty("font_id", isShort ? kShortFont : kNormalFont);
        m_pMoney->SetProperty("text", std::to_string(price));
    }
    if (m_pNoMoney)
        m_pNoMoney->SetVisible(isShort);
    if (m_pTime)
        SetResearchTimeText(research->time, m_pTime);
}
