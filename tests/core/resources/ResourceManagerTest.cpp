/*
 * Tests the manager's factory and the reference counting on a resource: creating a resource by
 * kind or by extension, loading on the first Acquire and unloading on the last Release, and
 * reading bytes through cResourceInfo. Kinds and extensions the manager does not know give "data"
 * resources. MakeProbe writes the given bytes to a temporary file and creates an unregistered
 * "probe" over it, owned by the test through unique_ptr. Every singleton is destroyed around each
 * test, so each one builds its manager afresh through ManagerWithTestKinds.
 */
#include "engine/core/resources/cDataResource.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/core/xml/cXmlResource.h"
#include "tests/core/resources/ResourceTestKinds.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class ResourceManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { SingletoneBase::DestroyAll(); }
    void TearDown() override { SingletoneBase::DestroyAll(); }

    // A "probe" resource over a file holding the given bytes.
    std::unique_ptr<cProbeResource> MakeProbe(const std::string& bytes)
    {
        cResourceInfo info;
        info.path = m_dir.Write("probe.bin", bytes).string();
        // CreateResource hands back a new resource that is not registered by name, so this
        // unique_ptr alone decides its lifetime.
        auto* made = ManagerWithTestKinds()->CreateResource("probe", "p", info);
        return std::unique_ptr<cProbeResource>(static_cast<cProbeResource*>(made));
    }

    TempDir m_dir;
};

TEST_F(ResourceManagerTest, LoadsOnFirstAcquireAndUnloadsOnLastRelease)
{
    auto probe = MakeProbe("abc");
    // Acquire returns the new count; only the step from 0 to 1 loads.
    EXPECT_EQ(probe->Acquire(), 1);
    EXPECT_EQ(probe->Acquire(), 2);
    EXPECT_EQ(probe->loads, 1);
    EXPECT_EQ(probe->text, "abc");
    EXPECT_EQ(probe->Release(), 1);
    EXPECT_EQ(probe->unloads, 0);
    EXPECT_EQ(probe->Release(), 0);
    EXPECT_EQ(probe->unloads, 1);
    // A release at zero keeps the count at 0 and does not unload a second time.
    EXPECT_EQ(probe->Release(), 0) << "an unreferenced resource is left alone";
    EXPECT_EQ(probe->unloads, 1);
    EXPECT_TRUE(probe->text.empty());

    // The resource loads again from the same file, so loads becomes 2.
    EXPECT_EQ(probe->Acquire(), 1);
    EXPECT_EQ(probe->loads, 2) << "loaded again from the same stored bytes";
    EXPECT_EQ(probe->text, "abc");
    probe->Release();
}

TEST_F(ResourceManagerTest, FailedLoadStillCounts)
{
    cResourceInfo nothing; // no stream, no path: ReadData fails
    std::unique_ptr<cResource> data(ManagerWithTestKinds()->CreateResource("data", "d", nothing));
    // The count rises even though the load failed, and the stream stays empty.
    EXPECT_EQ(data->Acquire(), 1);
    EXPECT_EQ(static_cast<cDataResource*>(data.get())->GetStream().GetSize(), 0u);
    EXPECT_EQ(data->Release(), 0);
}

TEST_F(ResourceManagerTest, UnknownKindsBecomeData)
{
    cResourceManager* manager = ManagerWithTestKinds();
    const cResourceInfo info;
    // The empty kind, an unregistered kind, "data" itself and "XML" (kinds match by case, and
    // "xml" is registered) all give "data".
    for (const char* kind : {"", "no_such_kind", "data", "XML"})
    {
        std::unique_ptr<cResource> made(manager->CreateResource(kind, "x", info));
        EXPECT_STREQ(made->GetTypeName(), "data") << kind;
    }
    std::unique_ptr<cResource> xml(manager->CreateResource("xml", "x", info));
    EXPECT_STREQ(xml->GetTypeName(), "xml");
    std::unique_ptr<cResource> byExtension(manager->CreateResourceByExtension("unknown", "x", info));
    EXPECT_STREQ(byExtension->GetTypeName(), "data");
}

TEST_F(ResourceManagerTest, ExtensionsMatchExactlyAndLastRegistrationWins)
{
    cResourceManager* manager = ManagerWithTestKinds();
    EXPECT_EQ(manager->GetTypeByExtension("xml"), "xml");
    // Extensions match exactly: "XML" and the empty extension find no kind and give an empty
    // string.
    EXPECT_EQ(manager->GetTypeByExtension("XML"), "");
    EXPECT_EQ(manager->GetTypeByExtension(""), "");
    EXPECT_EQ(manager->GetTypeByExtension("wav"), "solid");
    // Registering "wav" again replaces "solid".
    manager->RegisterExtension("wav", "probe");
    EXPECT_EQ(manager->GetTypeByExtension("wav"), "probe");
    std::unique_ptr<cResource> made(manager->CreateResourceByExtension("wav", "x", cResourceInfo()));
    EXPECT_STREQ(made->GetTypeName(), "probe");
}

TEST_F(ResourceManagerTest, DataResourceHoldsTheFileBytesAtItsStart)
{
    cResourceInfo info;
    // The explicit length of 5 keeps the leading zero byte in the string.
    info.path = m_dir.Write("blob", std::string("\x00\x01\x02zz", 5)).string();
    std::unique_ptr<cResource> made(ManagerWithTestKinds()->CreateResource("", "blob", info));
    auto* data = static_cast<cDataResource*>(made.get());
    data->Acquire();
    ASSERT_EQ(data->GetStream().GetSize(), 5u);
    // After loading, the stream is positioned at its first byte.
    EXPECT_EQ(data->GetStream().Tell(), 0u);
    EXPECT_EQ(data->GetStream().GetData()[4], 'z');
    data->Release();
    EXPECT_EQ(data->GetStream().GetSize(), 0u);
    // Release empties the stream, but the info still reports the file's 5 bytes.
    EXPECT_EQ(data->GetResourceInfo().GetSize(), 5);
}

TEST_F(ResourceManagerTest, ReleaseWithoutResourceOrManagerChangesNothing)
{
    auto probe = MakeProbe("abc");
    EXPECT_EQ(cResourceManager::Release(nullptr), -1);
    EXPECT_EQ(ReleaseResource(nullptr), -1);
    probe->Acquire();
    SingletoneBase::DestroyAll();
    // With the manager destroyed, the release returns -1 and leaves the count and the unloads as
    // they were.
    EXPECT_EQ(ReleaseResource(probe.get()), -1);
    EXPECT_FALSE(cResourceManager::IsCreated()) << "a release must not bring the manager back";
    EXPECT_EQ(probe->GetRefCount(), 1);
    EXPECT_EQ(probe->unloads, 0);
}

TEST_F(ResourceManagerTest, InfoStreamOpensTheFileOnceAndIsSharedByCopies)
{
    cResourceInfo info;
    EXPECT_EQ(info.GetStream(), nullptr);
    EXPECT_EQ(info.GetSize(), 0);
    info.path = m_dir.Write("sound.wav", "RIFF....").string();
    // The size is read from the file before any stream is opened.
    EXPECT_EQ(info.GetSize(), 8);
    cStream* stream = info.GetStream();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetSize(), 8u);
    // A second GetStream returns the stream already opened, not a new one.
    EXPECT_EQ(info.GetStream(), stream);
    cResourceInfo copy = info;
    EXPECT_EQ(copy.GetStream(), stream);
    // The copy shares the stream, so its holder counts 2.
    EXPECT_EQ(info.stream.GetCount(), 2);
}

} // namespace
