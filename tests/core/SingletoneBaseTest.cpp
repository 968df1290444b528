/*
 * Exercises the registry that SingletoneBase::DestroyAll tears down. Named objects join it when
 * made and write their name to g_destroyed as they die, so each test reads back the destruction
 * order after DestroyBefore or DestroyLast has changed it. The fixture empties the registry and
 * the log before every test. The cSingleton tests check that the getter creates lazily, forgets a
 * destroyed instance and that a service still registered is destroyed at process exit.
 */
#include "engine/core/SingletoneBase.h"
#include "engine/core/cSingleton.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_destroyed;

class Named : public SingletoneBase
{
public:
    explicit Named(std::string name, bool spawnOnDeath = false)
        : m_name(std::move(name)), m_spawn(spawnOnDeath) {}
    ~Named() override
    {
        g_destroyed.push_back(m_name);
        // A destructor that makes a new singleton checks that DestroyAll also takes objects
        // registered while it runs.
        if (m_spawn)
            new Named(m_name + "-child");
    }

private:
    std::string m_name;
    bool m_spawn;
};

class SingletoneBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clears what earlier tests left, services made through getters included, so each order
        // starts from an empty registry.
        SingletoneBase::DestroyAll();
        g_destroyed.clear();
    }
};

using Order = std::vector<std::string>;

TEST_F(SingletoneBaseTest, DestroysNewestFirst)
{
    new Named("X");
    new Named("Y");
    new Named("Z");
    SingletoneBase::DestroyAll();
    EXPECT_EQ(g_destroyed, (Order{"Z", "Y", "X"}));
}

TEST_F(SingletoneBaseTest, DestroyBeforeMovesSecondInFrontOfFirst)
{
    auto* x = new Named("X");
    new Named("Y");
    auto* z = new Named("Z");
    // Z then dies immediately before X instead of first: the order Z, Y, X becomes Y, Z, X.
    SingletoneBase::DestroyBefore(x, z);
    SingletoneBase::DestroyAll();
    EXPECT_EQ(g_destroyed, (Order{"Y", "Z", "X"}));
}

TEST_F(SingletoneBaseTest, DestroyBeforeIgnoresUnregisteredAndSameObject)
{
    auto* x = new Named("X");
    new Named("Y");
    SingletoneBase::DestroyBefore(x, x);
    SingletoneBase::DestroyBefore(x, nullptr);
    SingletoneBase::DestroyBefore(nullptr, x);
    SingletoneBase::DestroyAll();
    EXPECT_EQ(g_destroyed, (Order{"Y", "X"}));
}

TEST_F(SingletoneBaseTest, DestroyLastMovesToBackAndLaterObjectsDieFirst)
{
    new Named("X");
    new Named("Y");
    auto* z = new Named("Z");
    // Z goes to the end of the order; W, registered after the move, still dies ahead of it.
    SingletoneBase::DestroyLast(z);
    new Named("W");
    SingletoneBase::DestroyAll();
    EXPECT_EQ(g_destroyed, (Order{"W", "Y", "X", "Z"}));
}

TEST_F(SingletoneBaseTest, SingletonCreatedByDestructorDiesInSamePass)
{
    new Named("X");
    new Named("Y", true);
    // Y's destructor registers Y-child, which dies next, before the older X.
    SingletoneBase::DestroyAll();
    EXPECT_EQ(g_destroyed, (Order{"Y", "Y-child", "X"}));
}

// A service reached through its getter, counting how often it is made.
class cCountedService : public cSingleton<cCountedService>
{
    friend class cSingleton<cCountedService>;

public:
    static inline int constructions = 0;

private:
    // Private, so only cSingleton, through the friend declaration, can make one; the counter shows
    // how many instances the getter made.
    cCountedService() { ++constructions; }
};

// A service that says so when it goes.
class cExitWitness : public cSingleton<cExitWitness>
{
    friend class cSingleton<cExitWitness>;

    cExitWitness() = default;
    ~cExitWitness() override { std::fputs("the witness service is destroyed\n", stderr); }
};

TEST_F(SingletoneBaseTest, TheGetterMakesItsServiceOnceAndSetsTheCreatedFlag)
{
    cCountedService::constructions = 0;
    EXPECT_FALSE(cCountedService::IsCreated()) << "nothing is made before its first use";
    cCountedService* first = cCountedService::GetInstance();
    EXPECT_EQ(cCountedService::GetInstance(), first);
    EXPECT_EQ(cCountedService::constructions, 1);
    EXPECT_TRUE(cCountedService::IsCreated());
}

TEST_F(SingletoneBaseTest, ADestroyedServiceClearsItsFlagAndIsNeverReachedAgain)
{
    cCountedService::constructions = 0;
    cCountedService::GetInstance();
    SingletoneBase::DestroyAll();
    EXPECT_FALSE(cCountedService::IsCreated());
    // The getter forgets a destroyed instance: a late caller gets a new service, never the old address.
    EXPECT_NE(cCountedService::GetInstance(), nullptr);
    EXPECT_EQ(cCountedService::constructions, 2);
}

TEST_F(SingletoneBaseTest, AServiceStillRegisteredAtTheProcessExitIsDestroyedThen)
{
    // Runs in a child process that makes the service and calls exit(0) without DestroyAll; the
    // witness's stderr line must still appear.
    EXPECT_EXIT(
        {
            cExitWitness::GetInstance();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "the witness service is destroyed");
}

} // namespace
