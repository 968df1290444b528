#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Records every change a keeper of counters (the ledger, the purse) tells, for as long as it lives.
template <typename TKeeper>
struct cCounterNotes
{
    std::vector<typename TKeeper::cChange> changes;
    typename TKeeper::cSubscription subscription;

    explicit cCounterNotes(TKeeper& keeper)
        : subscription(keeper.Subscribe([this](const TKeeper&, const typename TKeeper::cChange& change) {
              changes.push_back(change);
          }))
    {
    }
};

// A keeper's change in a failed expectation: found by the test framework's printer through the change's own
// namespace, and chosen over its generic printer as the more constrained.
template <typename TChange>
    requires requires(const TChange& change) {
        change.item;
        change.before;
        change.after;
    }
void PrintTo(const TChange& change, std::ostream* out)
{
    *out << "{item " << int(change.item) << ", " << change.before << " -> " << change.after << "}";
}

// What a keeper logged for one change: `logged` (null: nothing had to stop) once, after "`source`: ".
inline void ExpectStopLine(const std::string& log, const std::string& source, const char* logged)
{
    if (!logged)
    {
        EXPECT_EQ(log.find("outside"), std::string::npos) << log;
        return;
    }
    EXPECT_NE(log.find(source + ": " + logged), std::string::npos) << log;
    EXPECT_EQ(log.find("outside"), log.rfind("outside")) << "one line: " << log;
}
