// The fuzz targets start from these seeds; a seed its reader refuses would leave the fuzzer to find the format again.
#include "engine/graphics/textures/image/cGimPicture.h"
#include "engine/graphics/textures/image/cJpegImage.h"
#include "engine/graphics/textures/image/PvrImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Collects every file in the target's corpus directory under the source tree, in whatever order
// the directory yields them.
std::vector<std::filesystem::path> Seeds(const char* target)
{
    std::vector<std::filesystem::path> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(FM_SOURCE_DIR) / "fuzz" /
                                                                  "corpus" / target))
        seeds.push_back(entry.path());
    // An existing but empty corpus directory would otherwise let the test pass with nothing
    // checked.
    EXPECT_FALSE(seeds.empty()) << target;
    return seeds;
}

std::vector<uint8_t> ReadAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    // Reads the whole file as raw bytes; the braced argument is the end-of-stream iterator.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

TEST(ImageFuzzSeeds, EverySeedIsAcceptedByItsReader)
{
    for (const auto& path : Seeds("fuzz_gim_image"))
    {
        const auto bytes = ReadAll(path);
        cGimPicture picture;
        EXPECT_TRUE(picture.Read(bytes.data(), bytes.size())) << path;
    }
    for (const auto& path : Seeds("fuzz_pvr_image"))
    {
        const auto bytes = ReadAll(path);
        sPvrImage image;
        EXPECT_TRUE(ReadPvrImage(bytes.data(), bytes.size(), &image)) << path;
    }
    for (const auto& path : Seeds("fuzz_jpeg_image"))
    {
        const auto bytes = ReadAll(path);
        cJpegImage image(bytes.data(), bytes.size());
        uint32_t width = 0;
        uint32_t height = 0;
        // Seeds in the JPEG corpus without a .jpg extension are read as jimg containers. A header
        // read reports success with 1.
        const bool container = path.extension() != ".jpg";
        EXPECT_EQ(container ? image.ReadJimgHeader(&width, &height) : image.ReadJpegHeader(&width, &height), 1)
            << path;
    }
}

} // namespace
