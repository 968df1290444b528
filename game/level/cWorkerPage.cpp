#include "game/level/cWorkerPage.h"

#include "engine/core/cLogger.h"
#include "engine/core/script/cScriptStack.h"
#include "game/progress/GameLimits.h"
#include "game/progress/cGameState.h"

cWorkerPage::cWorkerPage(std::string name, cGameObject* parent)
    : cDeliveryPage(std::move(name), parent, "worker_start")
{
    RegisterConfigFunction("worker_config", MakeFunctor(this, &cWorkerPage::OnWorkerConfig));
}

void cWorkerPage::OnLoaded()
{
    cDeliveryPage::OnLoaded();
    m_buttons.clear();
    FindNumberedChildren("worker_button_", m_buttons, 0);
    m_lots.resize(m_buttons.size());
    BindButtons();
    m_progress.clear();
    if (cGameObject* progress = FindChild("build_progress"))
        m_progress.push_back(progress);
    else
        LOG_ERROR("The worker page \"%s\" finds no \"build_progress\": its progress is not shown", GetName().c_str());
}

void cWorkerPage::OnWorkerConfig(cScriptStack* stack)
{
    const int32_t index = stack->IntAt(1);
    if (!IsLotIndex(index))
        return;
    const std::optional<cDeliveryLot> lot = ReadLot(*stack, GameLimits::kWorkers);
    if (!lot)
        return;
    m_lots[size_t(index)] = *lot;
    WriteLotTexts(*m_buttons[size_t(index)], m_lots[size_t(index)]);
}

void cWorkerPage::RefreshPage()
{
    if (m_delivery < 0)
        ShowProgress(false);
    EnableAffordableButtons();
}

bool cWorkerPage::FinishDelivery(const cDeliveryLot& lot)
{
    if (cLedger* ledger = cGameState::GetCurrentLedger())
        ledger->AddWorkers(lot.count);
    return true;
}
