/*
 * Tests cNameRegistry, a process-wide singleton that maps names to integer ids. Creating it
 * reserves twelve fixed names as ids 0 to 11, new names then count up from 13, and SetId assigns
 * an id directly. The fixture calls SingletoneBase::DestroyAll before and after each test so every
 * test starts with a newly created registry.
 */
#include "engine/core/properties/cNameRegistry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class NameRegistry : public ::testing::Test
{
protected:
    // Without this, names interned by earlier tests would shift the ids that later tests expect.
    void SetUp() override { SingletoneBase::DestroyAll(); }
    void TearDown() override { SingletoneBase::DestroyAll(); }
};

TEST_F(NameRegistry, FixedIdsAreReservedAtCreation)
{
    const char* names[] = {"sort",   "visible", "opaque",    "light_rec",   "collision", "shader",
                           "filter", "model",   "intensive", "alpha_blend", "on_delete", "on_input"};
    for (int id = 0; id < 12; ++id)
        EXPECT_EQ(cNameRegistry::Intern(names[id]), id) << names[id];
}

// The same name always gets its first id back. Case, the empty name and an embedded NUL each make
// a distinct name.
TEST_F(NameRegistry, NewNamesCountUpAboveTheFixedOnes)
{
    EXPECT_EQ(cNameRegistry::Intern("video.width"), 13);
    EXPECT_EQ(cNameRegistry::Intern("video.height"), 14);
    EXPECT_EQ(cNameRegistry::Intern("video.width"), 13);
    EXPECT_EQ(cNameRegistry::Intern("Video.width"), 15) << "names are case-sensitive";
    EXPECT_EQ(cNameRegistry::Intern(""), 16) << "the empty name is a name";
    EXPECT_EQ(cNameRegistry::Intern(std::string("a\0b", 3)), 17) << "every byte counts";
    EXPECT_EQ(cNameRegistry::Intern("a"), 18);
}

// The ten early names take 13 to 22. Setting the fixed ids again does not move the counter, so the
// next new name gets 23.
TEST_F(NameRegistry, SettingTheFixedIdsAgainChangesNothing)
{
    for (int i = 0; i < 10; ++i)
        cNameRegistry::Intern("early" + std::to_string(i));
    for (int id = 0; id < cNameRegistry::kFixedNameCount; ++id)
        cNameRegistry::SetId(cNameRegistry::kFixedNames[id], id);
    EXPECT_EQ(cNameRegistry::Intern("sort"), 0);
    EXPECT_EQ(cNameRegistry::Intern("on_input"), 11);
    EXPECT_EQ(cNameRegistry::Intern("early0"), 13);
    EXPECT_EQ(cNameRegistry::Intern("later"), 23);
}

// SetId overwrites the id of a name that is already mapped.
TEST_F(NameRegistry, SetIdReplacesAnId)
{
    cNameRegistry::SetId("custom", 500);
    EXPECT_EQ(cNameRegistry::Intern("custom"), 500);
    cNameRegistry::SetId("custom", 501);
    EXPECT_EQ(cNameRegistry::Intern("custom"), 501);
}

// After DestroyAll the registry no longer exists, and the next Intern creates a fresh one, so
// "gone" is forgotten and "fresh" gets 13.
TEST_F(NameRegistry, DestroyedRegistryStartsAfresh)
{
    cNameRegistry::Intern("gone");
    SingletoneBase::DestroyAll();
    EXPECT_FALSE(cNameRegistry::IsCreated());
    EXPECT_EQ(cNameRegistry::Intern("fresh"), 13);
}

} // namespace
