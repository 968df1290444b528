#pragma once

#include "game/progress/cCounters.h"

#include <cstdint>

// Money, materials, workers and busy workers: the ledger's items, in the order it keeps them.
enum class eLedgerItem
{
    Money,
    Materials,
    Workers,
    // Workers out on jobs (the work cars sent and not yet released).
    BusyWorkers,
};

// The running level's money, materials and workers, and the only writer of them.
//
// Every change goes through one rule: the new value is worked out in 64 bits and stops at the item's range
// (GameLimits.h: money any 32-bit sum, a debt included; materials 0 to 1,000,000; workers and busy workers 0 to
// 200), with one log line when it had to stop. A price is paid whole or not at all (SpendMoney). Each change that
// moves a value is told once to every subscriber, the panels that show it; a change that leaves the value as it was
// tells no one.
//
// The game state owns one (cGameState::GetLedger): the numbers are the running level's, not the player's, so the
// saved game never holds them. Main thread only; a subscriber may subscribe or unsubscribe while it is told.
class cLedger : public cCounters<cLedger, eLedgerItem, 4>
{
public:
    int32_t GetMoney() const { return Get(eItem::Money); }
    int32_t GetMaterials() const { return Get(eItem::Materials); }
    int32_t GetWorkers() const { return Get(eItem::Workers); }
    int32_t GetBusyWorkers() const { return Get(eItem::BusyWorkers); }

    // Signed changes: a negative amount takes, and the value stops at its range (materials taken past the stock
    // leave none, never fewer).
    void AddMoney(int32_t amount) { Add(eItem::Money, amount); }
    void AddMaterials(int32_t amount) { Add(eItem::Materials, amount); }
    void AddWorkers(int32_t amount) { Add(eItem::Workers, amount); }
    // Pays the price whole; false, with nothing changed, when the money does not cover it or the price is below 0.
    [[nodiscard]] bool SpendMoney(int32_t price) { return Spend(eItem::Money, price); }
    // A worker leaves on a job, or comes back from one (never below none out).
    void OccupyWorker() { Add(eItem::BusyWorkers, 1); }
    void FreeWorker() { Add(eItem::BusyWorkers, -1); }
    // A level's starting values, and the level's reset; the value stops at its range.
    void Set(eItem item, int64_t value);
    // Everything back to 0.
    void Clear();
};
