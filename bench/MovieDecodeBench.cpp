// Decoding a 640 x 480 Ogg Theora clip: through the movie stream (its own demultiplexing in 8192-byte chunks
// under the read lock, the clock, and the conversion of every frame to BGRA in the frame texture) next to a bare
// libtheora loop over the same bytes in memory that only decodes (th_decode_packetin and th_decode_ycbcr_out).
// Compare the frames_per_second counters; the goal is the movie stream within 1.1x of the bare loop.
#include "engine/core/io/cMemoryStream.h"
#include "engine/graphics/textures/TextureFormats.h"
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/sound/cSoundCursor.h"
#include "engine/sound/movie/cMovieFrameTarget.h"
#include "engine/sound/movie/cMovieStream.h"
#include "tools/moviewriter/MovieWriter.h"

#include <benchmark/benchmark.h>
#include <theora/theoradec.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFrames = 60;
constexpr int kRate = 30;

// Moving gradients and rings, so that every frame has detail and motion to decode.
const std::string& Clip()
{
    static const std::string bytes = [] {
        sMovieDescription clip;
        clip.width = kWidth;
        clip.height = kHeight;
        clip.framesPerSecond = kRate;
        clip.frames = kFrames;
        clip.quality = 48;
        clip.draw = [](int index, sMovieImage& image) {
            for (int y = 0; y < image.height; ++y)
            {
                for (int x = 0; x < image.width; ++x)
                {
                    const double ring = std::sin(std::hypot(x - 320 - index * 3, y - 240) * 0.08);
                    image.y[static_cast<size_t>(y) * image.width + x] =
                        static_cast<uint8_t>(126 + 60 * ring + ((x + index * 4) & 31));
                }
            }
            for (int y = 0; y < image.chromaHeight; ++y)
            {
                for (int x = 0; x < image.chromaWidth; ++x)
                {
                    image.u[static_cast<size_t>(y) * image.chromaWidth + x] = static_cast<uint8_t>(80 + x / 4);
                    image.v[static_cast<size_t>(y) * image.chromaWidth + x] = static_cast<uint8_t>(200 - y / 3);
                }
            }
        };
        return OggTheoraFile(clip);
    }();
    return bytes;
}

void ReportFrames(benchmark::State& state, int64_t frames)
{
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

// Argument 0: frames written into the frame texture; 1: no texture, so the cost of the stream without the
// colour conversion shows.
void BM_MovieStreamDecode(benchmark::State& state)
{
    auto memory = std::make_unique<cMemoryStream>();
    memory->Write(Clip().data(), static_cast<uint32_t>(Clip().size()));
    cMovieStream movie(std::move(memory));
    std::unique_ptr<cDirectXTexture> texture(movie.CreateFrameTexture(false));
    cMovieFrameTarget target;
    target.SetTexture(state.range(0) == 0 ? texture.get() : nullptr);
    int64_t frames = 0;
    for (auto _ : state)
    {
        cSoundCursor cursor;
        movie.Rewind(cursor);
        for (int i = 0; i < kFrames; ++i)
        {
            movie.SyncTo(cursor, (i + 0.5) / kRate);
            movie.Decode(cursor, target);
            target.Unlock();
            ++frames;
        }
    }
    ReportFrames(state, frames);
}
BENCHMARK(BM_MovieStreamDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Every Theora packet of the file decoded and its picture fetched, nothing else; `maxPostProcessing` sets the
// decoder's post-processing to its highest level, as the movie's video track starts.
int BareDecode(const std::string& bytes, bool maxPostProcessing)
{
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    th_info info;
    th_comment comment;
    th_info_init(&info);
    th_comment_init(&comment);
    th_setup_info* setup = nullptr;
    th_dec_ctx* decoder = nullptr;
    ogg_stream_state stream;
    bool adopted = false;
    int frames = 0;
    ogg_page page;
    ogg_packet packet;
    while (ogg_sync_pageout(&sync, &page) == 1)
    {
        if (ogg_page_bos(&page) && !adopted)
        {
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            adopted = true;
        }
        if (!adopted || ogg_stream_pagein(&stream, &page) != 0)
            continue;
        while (ogg_stream_packetout(&stream, &packet) == 1)
        {
            if (!decoder)
            {
                // 0: the first packet of data, after the headers; it is decoded below.
                if (th_decode_headerin(&info, &comment, &setup, &packet) != 0)
                    continue;
                decoder = th_decode_alloc(&info, setup);
                int level = 0;
                th_decode_ctl(decoder, TH_DECCTL_GET_PPLEVEL_MAX, &level, sizeof(level));
                if (maxPostProcessing)
                    th_decode_ctl(decoder, TH_DECCTL_SET_PPLEVEL, &level, sizeof(level));
            }
            th_ycbcr_buffer picture;
            if (th_decode_packetin(decoder, &packet, nullptr) >= 0 && th_decode_ycbcr_out(decoder, picture) == 0)
                ++frames;
            benchmark::DoNotOptimize(picture[0].data);
        }
    }
    th_decode_free(decoder);
    th_setup_free(setup);
    th_comment_clear(&comment);
    th_info_clear(&info);
    if (adopted)
        ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    return frames;
}

// Argument 0: libtheora's default post-processing (none); 1: the highest level, the movie track's start.
void BM_BareTheoraDecode(benchmark::State& state)
{
    int64_t frames = 0;
    for (auto _ : state)
        frames += BareDecode(Clip(), state.range(0) != 0);
    ReportFrames(state, frames);
}
BENCHMARK(BM_BareTheoraDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
