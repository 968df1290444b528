/*
 * Tests how handles look resources up by name in the registry and hold one reference each, so that
 * the first acquire loads a resource and the last release unloads it. Each probe comes from
 * cProbeSet, which writes the name into a file of its own and registers the resource under that
 * name, so probe "a" loads the text "a". Every singleton is destroyed before and after each test.
 * A last test checks what FormatString returns and where it cuts.
 */
#include "engine/core/resources/cResourceHandle.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/core/resources/cResourceRegistry.h"
#include "tests/core/resources/ResourceTestKinds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using cProbeHandle = cResourceHandle<cResource>;

class ResourceHandleTest : public ::testing::Test
{
protected:
    void SetUp() override { SingletoneBase::DestroyAll(); }
    void TearDown() override
    {
        // The probes leave the registry and are deleted before the singletons go.
        m_probes.Clear();
        SingletoneBase::DestroyAll();
    }

    cProbeResource* AddProbe(const std::string& name, const char* kind = "probe") { return m_probes.Add(name, kind); }

    cProbeSet m_probes;
};

TEST_F(ResourceHandleTest, AssignFindsAcquiresAndReleases)
{
    cProbeResource* a = AddProbe("a");
    cProbeResource* b = AddProbe("b");
    {
        // Constructing the handle from a name finds the probe and acquires it, which loads the
        // file's bytes.
        cProbeHandle handle("a");
        ASSERT_EQ(handle.Get(), a);
        EXPECT_EQ(a->GetRefCount(), 1);
        EXPECT_EQ(a->text, "a");
        // Reassigning drops a's only reference, so a unloads, and then b is acquired.
        handle.Assign("b");
        EXPECT_EQ(handle.Get(), b);
        EXPECT_EQ(a->GetRefCount(), 0);
        EXPECT_EQ(a->unloads, 1);
        EXPECT_EQ(b->GetRefCount(), 1);
    }
    // The handle's destructor releases b when the scope ends.
    EXPECT_EQ(b->GetRefCount(), 0);
    EXPECT_EQ(b->unloads, 1);
}

TEST_F(ResourceHandleTest, EmptyOrMissingNameEmptiesTheHandle)
{
    cProbeResource* a = AddProbe("a");
    cProbeHandle handle("a");
    handle.Assign("");
    EXPECT_FALSE(handle);
    EXPECT_EQ(a->GetRefCount(), 0);
    handle.Assign("a");
    // A name that is not registered empties the handle, and the "a" it held is released rather
    // than kept.
    handle.Assign("missing");
    EXPECT_FALSE(handle);
    EXPECT_EQ(a->GetRefCount(), 0);
    handle.Assign("A");
    EXPECT_FALSE(handle) << "names are case-sensitive";
}

TEST_F(ResourceHandleTest, AssigningTheHeldNameKeepsItLoaded)
{
    cProbeResource* a = AddProbe("a");
    cProbeHandle handle("a");
    // The held resource never reaches zero references here, so there is still one load and no
    // unload.
    handle.Assign("a");
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_EQ(a->loads, 1);
    EXPECT_EQ(a->unloads, 0);
}

TEST_F(ResourceHandleTest, CopiesShareOneReferenceEach)
{
    cProbeResource* a = AddProbe("a");
    cProbeHandle first("a");
    {
        cProbeHandle copy(first);
        cProbeHandle assigned;
        assigned = first;
        // The original handle, the copy-constructed one and the copy-assigned one each hold a
        // reference: 3.
        EXPECT_EQ(a->GetRefCount(), 3);
        const cProbeHandle& same = assigned; // through a reference: clang refuses a plain self-assignment
        assigned = same;                     // self-assignment keeps the reference
        EXPECT_EQ(a->GetRefCount(), 3);
    }
    // Two of the handles end with the scope, which leaves 1; the count never reached zero, so
    // there was no second load.
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_EQ(a->loads, 1);
}

TEST_F(ResourceHandleTest, HandleDestroyedAfterManagerReleasesNothing)
{
    cProbeResource* a = AddProbe("a");
    auto handle = std::make_unique<cProbeHandle>("a");
    // The manager goes while the handle still holds "a".
    SingletoneBase::DestroyAll();
    handle.reset();
    // The late release changes nothing: the count stays 1 and the manager is not created again.
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_FALSE(cResourceManager::IsCreated());
}

TEST_F(ResourceHandleTest, DuplicateNameWarnsOnceWithPaddedKindAndNewerWins)
{
    cProbeResource* older = AddProbe("tree");
    ::testing::internal::CaptureStderr();
    cProbeResource* newer = AddProbe("tree", "solid");
    const std::string log = ::testing::internal::GetCapturedStderr();
    // The kind is padded in the log line, and the second search checks that the line appears only
    // once.
    EXPECT_NE(log.find("Duplicated:           solid  \"tree\""), std::string::npos) << log;
    EXPECT_EQ(log.find("Duplicated", log.find("Duplicated") + 1), std::string::npos) << log;
    EXPECT_EQ(cResourceRegistry<cResource>::Get().Find("tree"), newer);

    cProbeHandle held("tree");
    EXPECT_EQ(held.Get(), newer);
    // Only the newer resource's unregistering removes the shared name.
    older->UnregisterName();
    EXPECT_EQ(cResourceRegistry<cResource>::Get().Find("tree"), newer)
        << "the older resource going away keeps the newer one's entry";
    newer->UnregisterName();
    EXPECT_EQ(cResourceRegistry<cResource>::Get().Find("tree"), nullptr);
}

TEST_F(ResourceHandleTest, RegistryWalksInNameOrder)
{
    for (const char* name : {"m", "b", "z", "a"})
        AddProbe(name);
    std::string order;
    cResourceRegistry<cResource>::Get().ForEach([&](const std::string& name, cResource*) { order += name; });
    // The names were added as m, b, z, a, and ForEach visits them sorted.
    EXPECT_EQ(order, "abmz");
}

TEST_F(ResourceHandleTest, NamedReferenceReleasesOnReassignAndDestruction)
{
    cProbeResource* a = AddProbe("a");
    cProbeResource* b = AddProbe("b");
    {
        // The reference keeps both the resource and its name, and AssignByName releases whatever
        // it held before.
        cNamedResourceRef<cResource> ref;
        ref.AssignByName("a");
        EXPECT_EQ(ref.resource, a);
        EXPECT_EQ(ref.name, "a");
        ref.AssignByName("b");
        EXPECT_EQ(a->GetRefCount(), 0);
        EXPECT_EQ(b->GetRefCount(), 1);
    }
    EXPECT_EQ(b->GetRefCount(), 0);
}

TEST_F(ResourceHandleTest, ManagerDestructionEmptiesTheRegistries)
{
    AddProbe("a");
    SingletoneBase::DestroyAll();
    // After DestroyAll the registry can still be reached, but it is empty.
    EXPECT_EQ(cResourceRegistry<cResource>::Get().Find("a"), nullptr);
}

} // namespace

#include "engine/core/text/FormatString.h"

namespace {

TEST(FormatStringTest, FormatsAndCutsAt255Bytes)
{
    char buffer[kFormatStringBytes];
    EXPECT_EQ(FormatString(buffer, "tree_%d", 12), 7);
    EXPECT_STREQ(buffer, "tree_12");
    const std::string longName(400, 'n');
    // A 400-character argument is cut to 255 bytes, and the return value is the cut length, not
    // the full one.
    EXPECT_EQ(FormatString(buffer, "%s", longName.c_str()), 255);
    EXPECT_EQ(std::string(buffer), longName.substr(0, 255));
}

} // namespace
