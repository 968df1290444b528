// A 1024 x 1024 JPEG decoded into a texture against a bare libjpeg-turbo decode of the same file to BGRA (the
// loader should stay within 1.1x of it), and the software PVRTC decoder on a 1024 x 1024 image.
#include "engine/core/io/cMemoryStream.h"
#include "engine/graphics/textures/ImageTextureLoaders.h"
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/graphics/textures/image/PvrtcDecoder.h"
#include "tests/graphics_image/ImageTestFiles.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace {

constexpr uint32_t kSide = 1024;

// Smooth gradients with a little noise: closer to a real texture than a solid colour or pure noise.
const Bytes& TestJpeg()
{
    // Built once on first use and shared by both JPEG benchmarks, so the loader and the bare
    // decode read identical bytes.
    static const Bytes file = [] {
        Bytes pixels(size_t(kSide) * kSide * 3);
        // The fixed seed 7 makes the noise, and so the file, the same on every run; bits 16 to 19
        // of the state give noise from 0 to 15.
        uint32_t state = 7;
        for (uint32_t y = 0; y < kSide; ++y)
            for (uint32_t x = 0; x < kSide; ++x)
            {
                state = state * 214013 + 2531011;
                uint8_t* p = pixels.data() + (size_t(y) * kSide + x) * 3;
                const uint32_t noise = (state >> 16) & 15;
                // x / 4 runs from 0 to 255, so adding noise can wrap in uint8_t: at x = 1020, a
                // noise of 15 gives 270, stored as 14.
                p[0] = uint8_t(x / 4 + noise);
                p[1] = uint8_t(y / 4 + noise);
                p[2] = uint8_t((x + y) / 8 + noise);
            }
        return EncodeJpeg(kSide, kSide, eJpegKind::Rgb, pixels, false, 90);
    }();
    return file;
}

void BM_JpegIntoTexture(benchmark::State& state)
{
    const Bytes& file = TestJpeg();
    cMemoryStream stream;
    stream.Write(file.data(), uint32_t(file.size()));
    for (auto _ : state)
    {
        // The whole file is in the stream once; rewinding each iteration lets every load read it
        // from the start.
        stream.Seek(0, cStream::ORIGIN_BEGIN);
        auto texture = LoadJpegTexture(stream, true);
        benchmark::DoNotOptimize(texture.get());
    }
    // Counted as 4 bytes of decoded output per pixel in both JPEG benchmarks, so their throughputs
    // compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}
BENCHMARK(BM_JpegIntoTexture)->Unit(benchmark::kMillisecond);

void BM_BareLibjpegTurboToBgra(benchmark::State& state)
{
    const Bytes& file = TestJpeg();
    for (auto _ : state)
    {
        // Decoder setup and teardown sit inside the loop, so the bare figure includes them on each
        // decode.
        jpeg_decompress_struct info{};
        jpeg_error_mgr error{};
        info.err = jpeg_std_error(&error);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, file.data(), file.size());
        jpeg_read_header(&info, TRUE);
        // JCS_EXT_BGRA is libjpeg-turbo's extension that writes 4-byte BGRA pixels directly, with
        // no separate conversion pass.
        info.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&info);
        std::vector<uint8_t> texels(size_t(info.output_width) * info.output_height * 4);
        while (info.output_scanline < info.output_height)
        {
            JSAMPROW row = texels.data() + size_t(info.output_scanline) * info.output_width * 4;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(texels.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}
BENCHMARK(BM_BareLibjpegTurboToBgra)->Unit(benchmark::kMillisecond);

void BM_PvrtcDecode(benchmark::State& state)
{
    // The benchmark's argument is 4 or 2; any value but 2 selects the 4-bit format.
    const bool twoBit = state.range(0) == 2;
    Bytes data(PvrtcDataSize(kSide, kSide, twoBit));
    uint32_t seed = 3;
    // The compressed data is filled with pseudo-random bytes from the fixed seed 3, so both runs
    // decode the same input.
    for (uint8_t& b : data)
    {
        seed = seed * 214013 + 2531011;
        b = uint8_t(seed >> 16);
    }
    std::vector<uint8_t> rgba(size_t(kSide) * kSide * 4);
    for (auto _ : state)
    {
        DecompressPvrtc(data.data(), data.size(), twoBit, kSide, kSide, true, rgba.data());
        benchmark::DoNotOptimize(rgba.data());
    }
    // The label names the format, since the two runs differ only by their argument.
    state.SetLabel(twoBit ? "PVRTC 2 bits per pixel" : "PVRTC 4 bits per pixel");
}
BENCHMARK(BM_PvrtcDecode)->Arg(4)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
