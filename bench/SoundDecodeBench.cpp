// Ogg Vorbis decoding of 60 s of 44.1 kHz stereo: through the sound reader (its lock, the cursor check and the
// stream callbacks) next to a bare ov_read loop over the same bytes in memory. The two bytes_per_second figures
// should be close; "realtime" is how many seconds of sound one second of decoding yields.
#include "engine/core/io/cMemoryStream.h"
#include "engine/sound/cOggFormatReader.h"
#include "tools/soundwriter/SoundSynth.h"
#include "tools/soundwriter/SoundWriter.h"

#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kSeconds = 60.0;
// One second of stereo 16-bit sound: what a channel's stream buffer asks for in one refill.
constexpr uint32_t kChunk = kRate * 4;

const std::string& Music()
{
    static const std::string bytes = [] {
        sSoundRecipe recipe;
        recipe.name = "bench";
        recipe.fileKind = "ogg";
        recipe.channels = 2;
        recipe.seconds = kSeconds;
        recipe.recipe = "music";
        recipe.arguments = {"96", "A3m", "F3", "C4", "G3"};
        sSampleBuffer sound;
        std::string error;
        RenderSoundRecipe(recipe, sound, error);
        return OggVorbisFile(sound);
    }();
    return bytes;
}

struct MemorySource
{
    const std::string* bytes;
    size_t position = 0;
};

size_t MemoryRead(void* out, size_t size, size_t count, void* source)
{
    auto* s = static_cast<MemorySource*>(source);
    const size_t n = std::min(size * count, s->bytes->size() - s->position);
    std::memcpy(out, s->bytes->data() + s->position, n);
    s->position += n;
    return size ? n / size : 0;
}

int MemorySeek(void* source, ogg_int64_t offset, int whence)
{
    auto* s = static_cast<MemorySource*>(source);
    const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<int64_t>(s->position)
                                                                       : static_cast<int64_t>(s->bytes->size());
    if (base + offset < 0 || base + offset > static_cast<int64_t>(s->bytes->size()))
        return -1;
    s->position = static_cast<size_t>(base + offset);
    return 0;
}

long MemoryTell(void* source)
{
    return static_cast<long>(static_cast<MemorySource*>(source)->position);
}

void ReportRate(benchmark::State& state, int64_t bytes)
{
    state.SetBytesProcessed(bytes);
    state.counters["realtime"] =
        benchmark::Counter(static_cast<double>(bytes) / (kRate * 4.0), benchmark::Counter::kIsRate);
}

void BM_OggBareLoop(benchmark::State& state)
{
    Music(); // encoded once, outside the timing
    std::vector<char> buffer(kChunk);
    int64_t total = 0;
    for (auto _ : state)
    {
        MemorySource source{&Music()};
        OggVorbis_File file;
        ov_open_callbacks(&source, &file, nullptr, 0, {MemoryRead, MemorySeek, nullptr, MemoryTell});
        int bitstream = 0;
        for (long got; (got = ov_read(&file, buffer.data(), static_cast<int>(kChunk), 0, 2, 1, &bitstream)) > 0;)
            total += got;
        ov_clear(&file);
    }
    ReportRate(state, total);
}
BENCHMARK(BM_OggBareLoop)->Unit(benchmark::kMillisecond);

void BM_OggThroughReader(benchmark::State& state)
{
    Music();
    std::vector<char> buffer(kChunk);
    int64_t total = 0;
    for (auto _ : state)
    {
        auto stream = std::make_unique<cMemoryStream>();
        stream->Write(Music().data(), static_cast<uint32_t>(Music().size()));
        stream->Seek(0, cStream::ORIGIN_BEGIN);
        std::unique_ptr<cStream> owned = std::move(stream);
        auto reader = CreateOggFormatReader(owned);
        cSoundCursor cursor;
        reader->Rewind(cursor);
        for (uint32_t got; (got = reader->Read(cursor, buffer.data(), kChunk)) > 0;)
            total += got;
    }
    ReportRate(state, total);
}
BENCHMARK(BM_OggThroughReader)->Unit(benchmark::kMillisecond);

} // namespace
