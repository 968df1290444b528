/*
 * Keeps a scripted player's resort supplied and repaired by pressing the same buttons a player
 * would. Repair walks the field's unstable buildings and either starts a repair or, when supplies
 * are short, calls BuySupplies. BuySupplies looks up the material or worker page on the panel by
 * its child name and hands that page's lots to BuyLot. BuyLot clicks one lot and counts it in
 * m_purchases, which GetPurchases reports.
 */
#include "tests/gamekit/cLevelUpkeep.h"

#include "game/buildings/kinds/cUnstableBuilding.h"
#include "game/flow/panels/cGamePanel.h"
#include "game/level/cFieldGrid.h"
#include "game/level/cMaterialPage.h"
#include "game/level/cWorkerPage.h"
#include "game/progress/cGameState.h"

#include <algorithm>

cLevelUpkeep::cLevelUpkeep(cGamePanel& panel, cGameState& state, int32_t lotReserve)
    : m_panel(panel), m_state(state), m_lotReserve(lotReserve)
{
}

// A broken building waits for its repair until the repair's bar shows.
int cLevelUpkeep::Repair(const cFieldGrid& field)
{
    int started = 0;
    for (cUnstableBuilding* building : field.BuildingsOf<cUnstableBuilding>())
    {
        // A building whose repair already shows progress is left alone, so a repair is never
        // started twice.
        if (!building->IsOwned() || !building->IsAwaitingRepair() || building->GetProgress())
            continue;
        if (m_state.GetLedger().GetMaterials() < building->GetRepairMaterials() ||
            m_state.GetLedger().GetWorkers() < building->GetRepairWorkers())
        {
            // The repair is not started on this call. A later Repair call starts it once the
            // ledger covers both amounts.
            BuySupplies(building->GetRepairMaterials(), building->GetRepairWorkers());
            continue;
        }
        building->OnOwnerClick();
        ++started;
    }
    return started;
}

void cLevelUpkeep::BuySupplies(int32_t materials, int32_t workers)
{
    // Materials come first: a building short of both buys one material lot now and its workers on
    // a later call, since each call buys from one page only.
    if (m_state.GetLedger().GetMaterials() < materials)
    {
        if (auto* page = dynamic_cast<cMaterialPage*>(m_panel.FindChild("page_4")))
            BuyLot(*page, page->GetNormalLots());
    }
    else if (m_state.GetLedger().GetWorkers() < workers)
    {
        if (auto* page = dynamic_cast<cWorkerPage*>(m_panel.FindChild("page_5")))
            BuyLot(*page, page->GetLots());
    }
}

void cLevelUpkeep::BuyLot(cDeliveryPage& page, const std::vector<cDeliveryLot>& lots)
{
    // A page whose GetDelivery is non-negative is left alone, so at most one lot is clicked while
    // it holds one.
    if (page.GetDelivery() >= 0)
        return;
    const int32_t money = m_state.GetLedger().GetMoney();
    // Walks down from the last lot that has a button to lot 0; with no lots or no buttons the loop
    // never runs.
    for (size_t lot = std::min(lots.size(), page.GetButtons().size()); lot-- > 0;)
    {
        // With money 1000 and a reserve of 150, a 900 lot fails (900 > 850) and an 800 lot passes.
        // Lot 0 alone may also take the whole cash box, for example a 1000 lot with money 1000.
        const bool keepsReserve = lots[lot].price <= money - m_lotReserve;
        if (keepsReserve || (lot == 0 && lots[lot].price <= money))
        {
            page.OnLotClick(page.GetButtons()[lot]);
            ++m_purchases;
            return;
        }
    }
}
