// Also built into the ThreadSanitizer suite (tests/resource_threads).
#include "engine/core/io/cFileStream.h"
#include "engine/core/resources/cResourceFile.h"
#include "engine/core/resources/cResourceManager.h"
#include "tests/core/resources/ResourceTestKinds.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

class ResourceThreadTest : public ::testing::Test
{
protected:
    void SetUp() override { SingletoneBase::DestroyAll(); }
    void TearDown() override { SingletoneBase::DestroyAll(); }

    TempDir m_dir;
};

// Four threads each take and drop a reference 1000 times on one unregistered probe.
TEST_F(ResourceThreadTest, ConcurrentAcquireAndReleaseNeverOverlapLoadAndUnload)
{
    cResourceInfo info;
    info.path = m_dir.Write("probe.bin", "abc").string();
    std::unique_ptr<cProbeResource> probe(
        static_cast<cProbeResource*>(ManagerWithTestKinds()->CreateResource("probe", "p", info)));
    constexpr int kThreads = 4;
    constexpr int kRounds = 1000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i)
            {
                probe->Acquire();
                // While a reference is held nothing loads or unloads, and the resource is loaded.
                EXPECT_EQ(probe->loads.load() - probe->unloads.load(), 1);
                probe->Release();
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(probe->GetRefCount(), 0);
    // After the joins every load has been matched by an unload.
    EXPECT_EQ(probe->loads.load(), probe->unloads.load());
}

TEST_F(ResourceThreadTest, EntriesOfOneArchiveReadConcurrently)
{
    constexpr int kFiles = 8;
    for (int i = 0; i < kFiles; ++i)
        m_dir.Write("data/f" + std::to_string(i) + ".probe", std::string(20000 + i, static_cast<char>('a' + i)));
    const std::string archive = (m_dir.Path() / "packed").string();
    ManagerWithTestKinds()->AddResourceFile(m_dir.Str() + "/data");
    {
        cFileStream out(archive, cFileStream::MODE_CREATE, cFileStream::ACCESS_READ | cFileStream::ACCESS_WRITE,
                        cFileStream::SHARE_READ);
        // The scope closes the output stream before the archive is opened below.
        cResourceManager::GetInstance()->SaveResourceFile(m_dir.Str() + "/data", out, 0);
    }
    // The directory source goes, and only the archive is opened, so each probe found below reads
    // from it.
    SingletoneBase::DestroyAll();
    ManagerWithTestKinds()->AddResourceFile(archive);

    std::vector<std::thread> threads;
    for (int t = 0; t < kFiles; ++t)
        threads.emplace_back([t] {
            // Each thread finds its own entry by its file stem, f0 to f7.
            cProbeResource* probe = FindProbe('f' + std::to_string(t));
            ASSERT_NE(probe, nullptr);
            for (int round = 0; round < 20; ++round)
            {
                probe->Acquire();
                // Twenty loads per thread, all reading from one archive at the same time, must
                // each give back the entry's own bytes.
                EXPECT_EQ(probe->text, std::string(20000 + t, static_cast<char>('a' + t)));
                probe->Release();
            }
        });
    for (auto& thread : threads)
        thread.join();
}

} // namespace
