#pragma once

#include <cstdint>
#include <vector>

class cDeliveryPage;
class cFieldGrid;
class cGamePanel;
class cGameState;
struct cDeliveryLot;

// The upkeep steps every scripted player of a level takes through a player's commands: the repair of each broken
// building and the supply pages' lots when materials or workers run short. The players differ only in the money a
// lot may leave: a lot other than the smallest is bought only while that reserve stays in the cash box.
class cLevelUpkeep
{
public:
    cLevelUpkeep(cGamePanel& panel, cGameState& state, int32_t lotReserve);

    // Starts the repair of every owned building of the field waiting for one, buying the supplies a repair lacks;
    // the repairs started.
    int Repair(const cFieldGrid& field);
    // The largest lot the money pays, of materials when they are short, else of workers when they are.
    void BuySupplies(int32_t materials, int32_t workers);

    int GetPurchases() const { return m_purchases; }

private:
    void BuyLot(cDeliveryPage& page, const std::vector<cDeliveryLot>& lots);

    cGamePanel& m_panel;
    cGameState& m_state;
    int32_t m_lotReserve;
    int m_purchases = 0;
};
