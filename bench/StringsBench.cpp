// Throughput of the byte-level helpers every loader and player-data writer runs through.
#include "engine/core/io/StreamHelpers.h"
#include "engine/core/text/StringEncoding.h"
#include "engine/core/io/cMemoryStream.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Each iteration writes `count` four-byte values. The two runs use 1,024 and 262,144 values.
void BM_MemoryStreamSmallWrites(benchmark::State& state)
{
    const auto count = static_cast<uint32_t>(state.range(0));
    for (auto _ : state)
    {
        // A new stream is made in each iteration, so its growth from empty is part of the timed
        // work.
        cMemoryStream stream;
        for (uint32_t i = 0; i < count; ++i)
            StreamWriteU32(stream, i);
        benchmark::DoNotOptimize(stream.GetData());
    }
    // The byte count is iterations × count × 4. For example, 1,024 writes give 4,096 bytes per
    // iteration.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * count * 4);
}
BENCHMARK(BM_MemoryStreamSmallWrites)->Arg(1 << 10)->Arg(1 << 18);

void BM_Adler32(benchmark::State& state)
{
    const std::vector<uint8_t> bytes(static_cast<size_t>(state.range(0)), 0xA5);
    for (auto _ : state)
        benchmark::DoNotOptimize(Adler32(bytes.data(), bytes.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Adler32)->Arg(1 << 20);

void BM_Utf8RoundTrip(benchmark::State& state)
{
    std::string text;
    // The text grows by whole pieces, so it can end a little longer than the requested size. The
    // byte count below uses the real length.
    while (text.size() < static_cast<size_t>(state.range(0)))
        text += "Ski lift \xE2\x82\xAC 12 caf\xC3\xA9 ";
    for (auto _ : state)
        benchmark::DoNotOptimize(ToUtf8(ToWide(text)));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Utf8RoundTrip)->Arg(1 << 16);

void BM_SaveStringVector(benchmark::State& state)
{
    // No byte count is set here, so this run reports time only, for a write and a read of 1,000
    // equal strings.
    const std::vector<std::string> names(1000, "profile_name_of_some_length");
    for (auto _ : state)
    {
        cMemoryStream stream;
        SaveWriteStringVector(stream, names);
        // The stream is rewound so the read starts at the first byte the write produced.
        stream.Seek(0, cStream::ORIGIN_BEGIN);
        std::vector<std::string> read;
        SaveReadStringVector(stream, read);
        benchmark::DoNotOptimize(read.data());
    }
}
BENCHMARK(BM_SaveStringVector);

} // namespace
