/*
 * Runs the worker lot page: the script's "worker_config" fills one lot per button, and a finished
 * delivery adds the lot's count to the current ledger's workers.
 */
#include "game/level/cWorkerPage.h"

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
    CollectButtons("worker_button_");
    // One default lot per collected button, so each button's lot slot exists before the script
    // configures it.
    m_lots.resize(m_buttons.size());
    BindButtons();
    AddProgress(FindChild("build_progress"), "build_progress");
}

void cWorkerPage::OnWorkerConfig(cScriptStack* stack)
{
    const std::optional<cLotConfig> config = ReadLotConfig(*stack, GameLimits::kWorkers);
    if (!config)
        return;
    m_lots[config->index] = config->lot;
    WriteLotTexts(*m_buttons[config->index], config->lot);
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
    // True even without a ledger, when the workers are simply not added.
    return true;
}
