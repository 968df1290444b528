#include "engine/core/SingletoneBase.h"

#include <gtest/gtest.h>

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
    SingletoneBase::DestroyLast(z);
    new Named("W");
    SingletoneBase::DestroyAll();
    EXPECT_EQ(g_destroyed, (Order{"W", "Y", "X", "Z"}));
}

TEST_F(SingletoneBaseTest, SingletonCreatedByDestructorDiesInSamePass)
{
    new Named("X");
    new Named("Y", true);
    SingletoneBase::DestroyAll();
    EXPECT_EQ(g_destroyed, (Order{"Y", "Y-child", "X"}));
}

} // namespace
