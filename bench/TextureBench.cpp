// A 1024 x 1024 PNG and a 1024 x 1024 DXT5 DDS decoded into textures and uploaded to the OpenGL device, with the
// PNG path set against a bare stb_image decode of the same file in the same run (goal: within 1.2x); and the PNG
// in the low-quality default format (DXT3, encoded at load).
#include "bench/BenchGraphics.h"
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/graphics/textures/image/DdsFile.h"
#include "engine/graphics/textures/image/PixelConversion.h"
#include "engine/graphics/textures/image/cDecodedImage.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

namespace
{
constexpr uint32_t kSide = 1024;
constexpr double kPixelBytes = double(kSide) * kSide * 4;

// Smooth gradients with a little noise and a soft alpha: closer to real art than a solid colour or pure noise.
const cDecodedImage& TestImage()
{
    static const cDecodedImage image = [] {
        cDecodedImage made;
        made.Allocate(kSide, kSide, D3DFMT_A8R8G8B8);
        uint32_t state = 7;
        for (uint32_t y = 0; y < kSide; ++y)
            for (uint32_t x = 0; x < kSide; ++x)
            {
                state = state * 214013 + 2531011;
                const uint32_t noise = (state >> 16) & 15;
                uint8_t* p = made.Row(y) + size_t(x) * 4;
                p[0] = uint8_t((x + y) / 8 + noise);
                p[1] = uint8_t(y / 4 + noise);
                p[2] = uint8_t(x / 4 + noise);
                p[3] = uint8_t(255 - (x ^ y) / 8);
            }
        return made;
    }();
    return image;
}

void Append(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

const std::vector<uint8_t>& TestPng()
{
    static const std::vector<uint8_t> png = [] {
        std::vector<uint8_t> rgba(TestImage().bytes);
        for (size_t i = 0; i < rgba.size(); i += 4)
            std::swap(rgba[i], rgba[i + 2]);
        std::vector<uint8_t> file;
        stbi_write_png_to_func(Append, &file, kSide, kSide, 4, rgba.data(), kSide * 4);
        return file;
    }();
    return png;
}

const std::vector<uint8_t>& TestDds()
{
    static const std::vector<uint8_t> dds = [] {
        cDecodedImage blocks;
        ConvertImage(TestImage(), D3DFMT_DXT5, blocks);
        std::vector<uint8_t> file;
        WriteDds(blocks, file);
        return file;
    }();
    return dds;
}

// The fixed rounds that keep these figures steady; the test build's single run of the program needs one.
constexpr int64_t Rounds(int64_t rounds)
{
#ifdef FM_BENCH_ONE_ROUND
    (void)rounds;
    return 1;
#else
    return rounds;
#endif
}

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Decode into a texture, upload to the device, and (for the comparison) the bare decode of the same file.
void RunIntoTexture(benchmark::State& state, const std::vector<uint8_t>& file, bool compareWithStb,
                    bool lowQuality = false)
{
    cOffscreenGl gl;
    cGraphics* g = gl.device ? StartGraphics(gl.device) : nullptr;
    if (!g)
    {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    g->SetHighQualityTextures(!lowQuality);
    using clock = std::chrono::steady_clock;
    clock::duration decode{}, upload{}, bare{};
    for (auto _ : state)
    {
        const auto t0 = clock::now();
        cDirectXTexture texture;
        texture.CreateFromImageData(file.data(), file.size(), 0, true);
        const auto t1 = clock::now();
        benchmark::DoNotOptimize(texture.GetGpuTexture());
        glFinish();
        const auto t2 = clock::now();
        decode += t1 - t0;
        upload += t2 - t1;
        if (!compareWithStb)
            continue;
        int w = 0, h = 0, channels = 0;
        stbi_uc* pixels = stbi_load_from_memory(file.data(), int(file.size()), &w, &h, &channels, 4);
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
        bare += clock::now() - t2;
    }
    const double n = double(state.iterations());
    const double decodeMs = Milliseconds(decode) / n, uploadMs = Milliseconds(upload) / n;
    state.counters["decode_ms"] = decodeMs;
    state.counters["upload_ms"] = uploadMs;
    state.counters["total_ms"] = decodeMs + uploadMs;
    state.counters["MB_per_s"] = kPixelBytes / 1e6 / ((decodeMs + uploadMs) / 1e3);
    if (compareWithStb)
    {
        const double bareMs = Milliseconds(bare) / n;
        state.counters["stb_decode_ms"] = bareMs;
        state.counters["ratio_decode_to_stb"] = decodeMs / bareMs;
        state.counters["ratio_total_to_stb"] = (decodeMs + uploadMs) / bareMs;
    }
    SingletoneBase::DestroyAll();
}

void BM_Png1024IntoTextureAgainstBareStb(benchmark::State& state)
{
    RunIntoTexture(state, TestPng(), true);
}
BENCHMARK(BM_Png1024IntoTextureAgainstBareStb)->Unit(benchmark::kMillisecond)->Iterations(Rounds(20));

void BM_Png1024IntoLowQualityDxt3Texture(benchmark::State& state)
{
    RunIntoTexture(state, TestPng(), false, true);
}
BENCHMARK(BM_Png1024IntoLowQualityDxt3Texture)->Unit(benchmark::kMillisecond)->Iterations(Rounds(10));

void BM_Dxt5Dds1024IntoTexture(benchmark::State& state)
{
    RunIntoTexture(state, TestDds(), false);
}
BENCHMARK(BM_Dxt5Dds1024IntoTexture)->Unit(benchmark::kMillisecond)->Iterations(Rounds(50));
} // namespace
