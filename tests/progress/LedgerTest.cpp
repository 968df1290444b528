#include "game/progress/cGameState.h"
#include "game/progress/cLedger.h"
#include "tests/progress/CounterNotes.h"
#include "tests/progress/SavedBytes.h"

#include "engine/core/io/cMemoryStream.h"
#include "tests/support/TestStreams.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

// The running level's ledger: every change stops at its item's range (money any 32-bit sum, a debt included;
// materials 0 to 1,000,000; workers and busy workers 0 to 200), a price is paid whole or not at all, each change
// that moves a value is told once, and the saved game holds none of it.

namespace {

using eItem = cLedger::eItem;

using cLedgerNotes = cCounterNotes<cLedger>;

} // namespace

TEST(LedgerTest, EachItemStopsAtItsRangeWithOneLogLine)
{
    struct sCase
    {
        const char* label;
        eItem item;
        int64_t start;
        int32_t amount;
        int32_t expected;
        const char* logged; // null: nothing had to stop
    };
    const sCase cases[] = {
        {"money into debt", eItem::Money, 100, -130, -30, nullptr},
        {"money at the top", eItem::Money, INT_MAX - 5, 10, INT_MAX, "money is 2147483652, outside -2147483648 to"},
        {"money at the bottom", eItem::Money, INT_MIN + 5, -10, INT_MIN, "money is -2147483653, outside"},
        {"materials taken past the stock", eItem::Materials, 3, -5, 0,
         "materials is -2, outside 0 to 1000000; the game uses 0"},
        {"materials at the top", eItem::Materials, 999'995, 10, 1'000'000, "materials is 1000005, outside 0 to"},
        {"workers at the top", eItem::Workers, 195, 10, 200, "workers is 205, outside 0 to 200; the game uses 200"},
        {"workers reaching the top", eItem::Workers, 195, 5, 200, nullptr},
        {"workers one past the top", eItem::Workers, 195, 6, 200, "workers is 201, outside 0 to 200"},
        {"workers below none", eItem::Workers, 2, -5, 0, "workers is -3, outside 0 to 200"},
        {"workers within", eItem::Workers, 2, 3, 5, nullptr},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        cLedger ledger;
        ledger.Set(c.item, c.start);
        testing::internal::CaptureStderr();
        switch (c.item)
        {
        case eItem::Money:
            ledger.AddMoney(c.amount);
            break;
        case eItem::Materials:
            ledger.AddMaterials(c.amount);
            break;
        default:
            ledger.AddWorkers(c.amount);
            break;
        }
        ExpectStopLine(testing::internal::GetCapturedStderr(), "the running level", c.logged);
        EXPECT_EQ(ledger.Get(c.item), c.expected);
    }
}

TEST(LedgerTest, BusyWorkersStayBetweenNoneAndTheMostALevelKeeps)
{
    cLedger ledger;
    ledger.FreeWorker();
    EXPECT_EQ(ledger.GetBusyWorkers(), 0) << "a worker freed twice never leaves fewer than none out";
    ledger.Set(eItem::BusyWorkers, 199);
    ledger.OccupyWorker();
    ledger.OccupyWorker();
    EXPECT_EQ(ledger.GetBusyWorkers(), 200);
    ledger.FreeWorker();
    EXPECT_EQ(ledger.GetBusyWorkers(), 199);
}

TEST(LedgerTest, ASpendTheMoneyCannotPayChangesNothingAndTellsNoOne)
{
    struct sCase
    {
        int32_t money, price;
        bool paid;
        int32_t after;
    };
    const sCase cases[] = {
        {100, 101, false, 100}, // one short
        {100, 100, true, 0},    // exactly covered
        {100, 0, true, 100},    // free: paid, and nothing moved
        {100, -5, false, 100},  // a negative price would be a gain
        {-30, 1, false, -30},   // a debt pays for nothing
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.money) + " for " + std::to_string(c.price));
        cLedger ledger;
        ledger.Set(eItem::Money, c.money);
        ledger.Set(eItem::Materials, 7);
        ledger.Set(eItem::Workers, 3);
        cLedgerNotes notes(ledger);
        EXPECT_EQ(ledger.SpendMoney(c.price), c.paid);
        EXPECT_EQ(ledger.GetMoney(), c.after);
        EXPECT_EQ(ledger.GetMaterials(), 7);
        EXPECT_EQ(ledger.GetWorkers(), 3);
        EXPECT_EQ(notes.changes.size(), c.after == c.money ? 0u : 1u);
    }
}

TEST(LedgerTest, EachChangeThatMovesAValueIsToldOnceWithBothValues)
{
    cLedger ledger;
    cLedgerNotes notes(ledger);
    ledger.AddMoney(250);
    ledger.AddMoney(0);
    ledger.AddMaterials(-4); // none to take: nothing moves
    ledger.AddWorkers(3);
    ledger.Set(eItem::Workers, 3);
    ledger.OccupyWorker();
    ledger.Clear();
    const std::vector<cLedger::cChange> expected = {
        {eItem::Money, 0, 250},      {eItem::Workers, 0, 3},       {eItem::BusyWorkers, 0, 1},
        {eItem::Money, 250, 0},      {eItem::Workers, 3, 0},       {eItem::BusyWorkers, 1, 0},
    };
    EXPECT_EQ(notes.changes, expected);
}

TEST(LedgerTest, ASubscriptionTellsUntilItIsCancelledAndOutlivesItsLedgerSafely)
{
    auto ledger = std::make_unique<cLedger>();
    cLedgerNotes first(*ledger);
    int secondTold = 0;
    cLedger::cSubscription second;
    // The second cancels itself while it is told; the first is still told of the same change.
    second = ledger->Subscribe([&](const cLedger&, const cLedger::cChange&) {
        ++secondTold;
        second.Cancel();
    });
    EXPECT_TRUE(second.Watches(*ledger));
    ledger->AddMaterials(5);
    ledger->AddMaterials(5);
    EXPECT_EQ(secondTold, 1);
    EXPECT_FALSE(second.Watches(*ledger));
    EXPECT_EQ(first.changes.size(), 2u);

    cLedger other;
    EXPECT_FALSE(first.subscription.Watches(other));
    cLedger::cSubscription moved = std::move(first.subscription);
    EXPECT_TRUE(moved.Watches(*ledger));
    ledger->AddMaterials(1);
    EXPECT_EQ(first.changes.size(), 3u) << "the moved subscription still tells the same listener";
    ledger.reset();
    moved.Cancel(); // its ledger went first: nothing to take off
    EXPECT_FALSE(moved.Watches(other));
}

// The ledger is the running level's: the player's saved block keeps its format (a fresh player's block is 90 bytes,
// written out by hand below) whatever the ledger holds, and a player read back starts with an empty ledger.
TEST(LedgerTest, TheSavedBlockHoldsNoneOfTheLedgerAndAPlayerReadBackStartsWithAnEmptyOne)
{
    cSavedBytes fresh;
    fresh.F32(0.0f).F32(0.0f).I32(0).I32(0); // level time, income timer, reserved, wealth
    fresh.U32(0).U32(0);                      // locations, blueprints
    fresh.U8(0).Str("").F32(0.0f);            // research: running, name, time
    fresh.U8(1).I32(0);                       // male, logo
    for (int list = 0; list < 6; ++list)      // bonuses, goals, quest progress, active quests, character quests,
        fresh.U32(0);                         // characters
    fresh.I32(0).U32(0).U32(0).I32(0);        // research points, quest start-ups, research levels, tier
    fresh.U32(0).I32(0).U32(0);               // build counts, saved tourists, awards
    ASSERT_EQ(fresh.bytes.size(), 90u);

    cGameState state;
    cLedger& ledger = state.GetLedger();
    ledger.Set(eItem::Money, 1234);
    ledger.Set(eItem::Materials, 56);
    ledger.Set(eItem::Workers, 7);
    ledger.Set(eItem::BusyWorkers, 2);
    cMemoryStream written;
    state.Save(written);
    EXPECT_EQ(BytesOf(written), fresh.bytes);

    cGameState readBack;
    cMemoryStream stream = StreamOf(fresh.bytes);
    ASSERT_TRUE(readBack.Load(stream, 0));
    for (eItem item : {eItem::Money, eItem::Materials, eItem::Workers, eItem::BusyWorkers})
        EXPECT_EQ(readBack.GetLedger().Get(item), 0) << int(item);
    EXPECT_EQ(ledger.GetMoney(), 1234) << "storing leaves the running level's numbers as they are";
}
