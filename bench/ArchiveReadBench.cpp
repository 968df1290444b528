// Reading every entry of a packed archive of a few hundred files, next to a plain zlib uncompress loop over the
// same blocks. The archive path should be bound by zlib: the last benchmark runs both in turn and reports
// ratio_to_zlib.
#include "bench/SideBySide.h"
#include "engine/core/resources/ArchiveFormat.h"
#include "engine/core/SingletoneBase.h"
#include "engine/core/io/StreamBytes.h"
#include "engine/core/io/cFileStream.h"
#include "engine/core/resources/cResource.h"
#include "engine/core/resources/cResourceFile.h"
#include "engine/core/resources/cResourceManager.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kFiles = 300;

// Text-like content (a small vocabulary in seeded order), so zlib sees what game content looks like.
std::string MakeContent(uint32_t seed, size_t size)
{
    static const char* const kWords[] = {"<item ", "name=\"", "tower", "lift", "slope", "\"/>\n", "value=\"",
                                         "12", "0.5", "hotel", "snow", " ", "\t", "building", "quest", "</a>"};
    std::string out;
    while (out.size() < size)
    {
        seed = seed * 214013 + 2531011;
        out += kWords[(seed >> 16) & 15];
    }
    out.resize(size);
    return out;
}

struct Fixture
{
    std::filesystem::path folder;
    std::string archive;
    std::vector<std::string> blocks; // the zlib blocks of the archive, for the plain loop
    size_t unpackedBytes = 0;

    Fixture()
    {
        char pattern[] = "/tmp/bench_archive_XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        folder = pattern;
        std::filesystem::create_directories(folder / "data");
        for (int i = 0; i < kFiles; ++i)
        {
            const std::string content = MakeContent(static_cast<uint32_t>(i), 8192 + (i % 32) * 2048);
            std::ofstream(folder / "data" / ("file" + std::to_string(i) + ".bin"), std::ios::binary) << content;
            unpackedBytes += content.size();
        }
        archive = (folder / "packed").string();
        cResourceManager::GetInstance()->AddResourceFile((folder / "data").string());
        {
            cFileStream out(archive, cFileStream::MODE_CREATE, cFileStream::ACCESS_READ | cFileStream::ACCESS_WRITE,
                            cFileStream::SHARE_READ);
            cResourceManager::GetInstance()->SaveResourceFile((folder / "data").string(), out, 0);
        }
        SingletoneBase::DestroyAll();
        cResourceManager::GetInstance()->AddResourceFile(archive);
        for (const auto& resource : cResourceManager::GetInstance()->FindResourceFile(archive)->GetResources())
            blocks.push_back(ReadBlock(resource.get()));
    }

    ~Fixture()
    {
        SingletoneBase::DestroyAll();
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    static std::string ReadBlock(cResource* resource)
    {
        cStream* stream = resource->GetResourceInfo().GetStream();
        std::string bytes(stream->GetSize(), '\0');
        stream->Seek(0, cStream::ORIGIN_BEGIN);
        stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return bytes;
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

// Loads and frees every entry of the archive.
void ReadAllEntries(const std::string& archive)
{
    for (const auto& resource : cResourceManager::GetInstance()->FindResourceFile(archive)->GetResources())
    {
        resource->Acquire();
        resource->Release();
    }
}

// Bare zlib over the same blocks, into one buffer.
void UncompressAllBlocks(const std::vector<std::string>& blocks, std::vector<uint8_t>& out)
{
    for (const auto& block : blocks)
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(block.data());
        uLongf size = ReadU32LE(bytes);
        out.resize(size);
        uncompress(out.data(), &size, bytes + 4, static_cast<uLong>(block.size() - 4));
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_ArchiveReadAllEntries(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    for (auto _ : state)
        ReadAllEntries(fixture.archive);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.unpackedBytes));
}
BENCHMARK(BM_ArchiveReadAllEntries)->Unit(benchmark::kMillisecond);

void BM_PlainUncompressLoop(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    std::vector<uint8_t> out;
    for (auto _ : state)
        UncompressAllBlocks(fixture.blocks, out);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.unpackedBytes));
}
BENCHMARK(BM_PlainUncompressLoop)->Unit(benchmark::kMillisecond);

// Both, alternating in one run (the goal: within 1.1x of zlib).
void BM_ArchiveReadNextToZlib(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    std::vector<uint8_t> out;
    MeasureSideBySide(
        state, "ratio_to_zlib", [&] { ReadAllEntries(fixture.archive); },
        [&] { UncompressAllBlocks(fixture.blocks, out); });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.unpackedBytes));
}
BENCHMARK(BM_ArchiveReadNextToZlib)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
