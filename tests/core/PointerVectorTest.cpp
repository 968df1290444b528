/*
 * Checks that DeletePointerVector deletes each owned pointer front to back, passes over nulls,
 * destroys through the virtual destructor and empties the vector without giving back its storage.
 * Tracked appends its id to a shared log as it dies, and DerivedTracked also counts its own
 * destructor.
 */
#include "engine/core/PointerVector.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Tracked
{
    Tracked(std::vector<int>& log, int id) : m_log(log), m_id(id) {}
    virtual ~Tracked() { m_log.push_back(m_id); }
    std::vector<int>& m_log;
    int m_id;
};

struct DerivedTracked : Tracked
{
    DerivedTracked(std::vector<int>& log, int id, int& derivedDestroyed)
        : Tracked(log, id), m_derivedDestroyed(derivedDestroyed)
    {
    }
    ~DerivedTracked() override { ++m_derivedDestroyed; }
    int& m_derivedDestroyed;
};

TEST(PointerVector, DeletesInOrderSkipsNullsKeepsStorage)
{
    std::vector<int> log;
    int derivedDestroyed = 0;
    std::vector<Tracked*> owned = {new Tracked(log, 1), nullptr, new DerivedTracked(log, 2, derivedDestroyed),
                                   new Tracked(log, 3)};
    // Taken before the call; an equal capacity afterwards shows the storage was kept.
    const size_t capacity = owned.capacity();

    DeletePointerVector(owned);

    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(derivedDestroyed, 1); // through the virtual destructor
    EXPECT_TRUE(owned.empty());
    EXPECT_EQ(owned.capacity(), capacity);
}

} // namespace
