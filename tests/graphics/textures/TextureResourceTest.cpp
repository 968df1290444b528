/*
 * Tests texture resources that the resource manager builds by file extension. Each test wraps
 * bytes in a memory stream with Make, calls Acquire to load, then checks the device texture, its
 * format and the stderr lines logged for input that cannot be read. Make registers each resource's
 * name and puts it in m_resources, which owns it. TearDown unregisters every name before the
 * resources are destroyed. Acquire loads on the first reference and Release unloads on the last.
 * Several tests flip the high-quality flag, which reloads loaded textures as A8R8G8B8 or DXT3.
 */
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/graphics/materials/cTextureLayer.h"
#include "engine/graphics/textures/TextureFormats.h"
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/graphics/textures/cTextureResource.h"
#include "engine/graphics/textures/image/DxtCodec.h"
#include "tests/graphics/GraphicsTestPlatform.h"
#include "tests/graphics/textures/TestImages.h"
#include "tests/graphics_image/ImageTestFiles.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace test_images;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace
{
class TextureResourceTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        // The device must exist before any resource is made, because the texture kinds and their
        // extensions are registered with it, as the first test checks.
        CreateDevice(Mode(1024, 768, true));
    }
    void TearDown() override
    {
        // Names registered in Make are unregistered while the resources are still alive, and
        // clear() destroys them only after that.
        for (auto& resource : m_resources)
            resource->UnregisterName();
        m_resources.clear();
        // The base teardown runs last, after every resource has been released.
        GraphicsTest::TearDown();
    }

    // A resource of the extension's kind over the bytes, registered by name as a source would.
    cTextureResource* Make(const std::string& extension, const std::string& name, const std::vector<uint8_t>& bytes,
                           const std::string& path = "")
    {
        cResourceInfo info;
        // An empty byte vector leaves the stream empty, which the compression cases and the
        // "emptied" PNG case rely on.
        auto* stream = new cMemoryStream();
        if (!bytes.empty())
            stream->Write(bytes.data(), uint32_t(bytes.size()));
        info.SetStream(stream);
        // The path stays empty unless given. CanCompress judges by the path, so the compression
        // test passes it.
        info.path = path;
        cResource* made = cResourceManager::GetInstance()->CreateResourceByExtension(extension, name, info);
        // m_resources takes ownership of every resource Make creates, so a test never deletes one
        // itself.
        m_resources.emplace_back(made);
        // After this the name is found in the texture registry, and a second resource with the
        // same name replaces it with a warning.
        made->RegisterName();
        auto* texture = dynamic_cast<cTextureResource*>(made);
        // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that
        // returns a value. On a kind mismatch the caller gets null.
        EXPECT_NE(texture, nullptr) << extension;
        return texture;
    }

    // This also owns the resources the atlas test creates directly, so TearDown frees those too.
    std::vector<std::unique_ptr<cResource>> m_resources;
};
} // namespace

// Four extensions have kinds of their own, six share the generic "texture" kind, and an extension
// that is not registered maps to an empty type name.
TEST_F(TextureResourceTest, DeviceRegistersTheTextureKindsAndTheirExtensions)
{
    cResourceManager* manager = cResourceManager::GetInstance();
    EXPECT_EQ(manager->GetTypeByExtension("dds"), "dds_texture");
    EXPECT_EQ(manager->GetTypeByExtension("jpg"), "jpg_texture");
    EXPECT_EQ(manager->GetTypeByExtension("jimg"), "jimg_texture");
    EXPECT_EQ(manager->GetTypeByExtension("aimg"), "alpha_texture");
    for (const char* extension : {"gim", "gtf", "bmp", "png", "tga", "pvr"})
        EXPECT_EQ(manager->GetTypeByExtension(extension), "texture") << extension;
    EXPECT_EQ(manager->GetTypeByExtension("itexture"), "");
}

TEST_F(TextureResourceTest, DdsKindCopiesTheTopLevelBlocksAsTheyAre)
{
    // A 256 x 128 DXT5 level is 64 x 32 blocks of 16 bytes each, which is 32768 bytes. Each byte
    // is set to a distinct pattern so the copy can be compared byte for byte.
    std::vector<uint8_t> blocks(32768);
    for (size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = uint8_t(i * 7);
    // The 64 bytes after the top level must not disturb it. Only the first 32768 bytes are
    // compared.
    const std::vector<uint8_t> file = Concat(Concat(DdsHeader(256, 128, "DXT5"), blocks), std::vector<uint8_t>(64, 1));
    cTextureResource* resource = Make("dds", "snow", file);
    EXPECT_STREQ(resource->GetTypeName(), "dds_texture");
    // Acquire returns the new reference count, and the first reference loads the file.
    EXPECT_EQ(resource->Acquire(), 1);
    cDirectXTexture* texture = resource->GetTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 256u);
    EXPECT_EQ(texture->GetHeight(), 128u);
    EXPECT_EQ(texture->format, uint32_t(ENGINE_FORMAT_DXT5));
    uint32_t pitch = 0, height = 0;
    const auto* bits = static_cast<const uint8_t*>(texture->Lock(&pitch, &height));
    // The pitch is one row of blocks: 64 blocks × 16 bytes = 1024.
    EXPECT_EQ(pitch, 1024u);
    EXPECT_EQ(std::memcmp(bits, blocks.data(), blocks.size()), 0);
    cResourceSummary summary;
    resource->GetInfo(summary);
    EXPECT_EQ(summary.name, "snow");
    // The summary counts 4 bytes per pixel even for DXT5, so the size is 131072 rather than the
    // 32768 bytes stored.
    EXPECT_EQ(summary.size, 256 * 128 * 4);
    resource->Release();
    EXPECT_EQ(resource->GetTexture(), nullptr) << "unloaded with the last reference";
}

TEST_F(TextureResourceTest, DdsFilesItCannotTakeLoadWithoutATexture)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> file;
        const char* log;
    };
    const Case cases[] = {
        {"uncompressed", Concat(DdsMaskHeader(4, 4, 32, 0xff0000, 0xff00, 0xff, 0xff000000u), std::vector<uint8_t>(64)),
         "DXT format unrecognized"},
        {"header cut short", std::vector<uint8_t>(60, 0), "DDS Texture ['bad'] loading failed."},
        {"pixels cut short", Concat(DdsHeader(64, 64, "DXT1"), std::vector<uint8_t>(100)),
         "DDS Texture ['bad'] loading failed."},
        {"absurd size", Concat(DdsHeader(0x10000000, 4, "DXT1"), std::vector<uint8_t>(100)),
         "DDS Texture ['bad'] loading failed."},
    };
    // Make runs before CaptureStderr, so the duplicate-name warning that each later "bad" case
    // raises stays out of the captured log.
    for (const Case& c : cases)
    {
        cTextureResource* resource = Make("dds", "bad", c.file);
        CaptureStderr();
        // A failed load still takes the reference, and the DDS kind leaves no texture object at
        // all.
        EXPECT_EQ(resource->Acquire(), 1) << c.what;
        const std::string log = GetCapturedStderr();
        // Each failure must be logged exactly once.
        EXPECT_EQ(CountOf(log, c.log), 1u) << c.what << ": " << log;
        EXPECT_EQ(resource->GetTexture(), nullptr) << c.what;
        // Releasing returns the count to zero before the next case reuses the name.
        resource->Release();
    }
}

TEST_F(TextureResourceTest, TextureKindLoadsImageFilesAndLogsTheOnesItCannotRead)
{
    cTextureResource* png = Make("png", "atlas", Encode(eFileKind::Png, Quadrants(8, 4), 8, 4));
    png->Acquire();
    ASSERT_NE(png->GetTexture(), nullptr);
    EXPECT_TRUE(png->GetTexture()->HasTexture());
    EXPECT_EQ(png->GetTexture()->format, uint32_t(ENGINE_FORMAT_A8R8G8B8));

    // Bytes that no image reader accepts go through the generic kind's failure path.
    cTextureResource* gtf = Make("gtf", "console", std::vector<uint8_t>(200, 0x5a));
    CaptureStderr();
    gtf->Acquire();
    const std::string log = GetCapturedStderr();
    // The failure code is logged as the test expects it, without being interpreted.
    EXPECT_EQ(CountOf(log, "Loading image failed: 80004005"), 1u) << log;
    EXPECT_EQ(CountOf(log, "cResourceTexture Texture ['console'] loading failed."), 1u) << log;
    // Unlike the DDS kind, the generic kind keeps an empty texture object when loading fails.
    ASSERT_NE(gtf->GetTexture(), nullptr) << "a texture object without pixels";
    EXPECT_FALSE(gtf->GetTexture()->HasTexture());
}

TEST_F(TextureResourceTest, TheEngineAtlasLoadsInBothItsForms)
{
    struct Case
    {
        const char* file;
        const char* extension;
        uint32_t format;
    };
    const Case cases[] = {
        {"engine_atlas.png", "png", ENGINE_FORMAT_A8R8G8B8},
        {"engine_atlas_dxt5.dds", "dds", ENGINE_FORMAT_DXT5},
    };
    for (const Case& c : cases)
    {
        cResourceInfo info;
        // No stream is set, so the resource reads the file at this path under the source tree.
        info.path = std::string(FM_SOURCE_DIR) + "/content/data/textures/" + c.file;
        // The name is not registered here, unlike in Make.
        cResource* made = cResourceManager::GetInstance()->CreateResourceByExtension(c.extension, c.file, info);
        m_resources.emplace_back(made);
        auto* resource = dynamic_cast<cTextureResource*>(made);
        ASSERT_NE(resource, nullptr);
        resource->Acquire();
        ASSERT_NE(resource->GetTexture(), nullptr) << c.file;
        EXPECT_EQ(resource->GetTexture()->GetWidth(), 128u) << c.file;
        EXPECT_EQ(resource->GetTexture()->format, c.format) << c.file;
        resource->Release();
    }
}

TEST_F(TextureResourceTest, ASecondTextureOfANameWarnsAndReplacesTheFirst)
{
    cTextureResource* first = Make("png", "button", Encode(eFileKind::Png, Quadrants(2, 2), 2, 2));
    // Capture starts after the first Make, so only the second resource's warning is counted.
    CaptureStderr();
    cTextureResource* second = Make("dds", "button", Concat(DdsHeader(4, 4, "DXT1"), std::vector<uint8_t>(8)));
    const std::string log = GetCapturedStderr();
    EXPECT_EQ(CountOf(log, "Duplicated:     dds_texture  \"button\""), 1u) << log;
    // The registry now yields the later resource, while the first one stays alive in m_resources.
    EXPECT_EQ(GetTextureRegistry().Find("button"), second);
    EXPECT_NE(first, second);
}

namespace
{
// The pixel at (x, y) of a DXT texture, as 0xAARRGGBB.
uint32_t DxtPixel(cDirectXTexture& texture, uint32_t x, uint32_t y)
{
    uint32_t pitch = 0, rows = 0;
    const auto* bits = static_cast<const uint8_t*>(texture.Lock(&pitch, &rows));
    uint8_t bgra[kDxtBlockPixels * 4];
    // The block row is y/4 times the pitch and the block column is x/4 times 16 bytes, which fits
    // DXT3 and DXT5. For example, (6, 1) lies in block row 0, column 1, at byte offset 16.
    DecodeDxtBlock(texture.GetLevelFormat(), bits + size_t(y / 4) * pitch + size_t(x / 4) * 16, bgra);
    // The decoded block is 4 × 4 BGRA texels. For example, (6, 1) is texel 1 × 4 + 2 = 6 of its
    // block.
    const uint8_t* p = bgra + ((y % 4) * 4 + x % 4) * 4;
    // The BGRA bytes are packed into 0xAARRGGBB for comparison.
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}
} // namespace

TEST_F(TextureResourceTest, ReloadAllFollowsANewDefaultFormatAndKeepsTheCounts)
{
    cTextureResource* held = Make("png", "held", Encode(eFileKind::Png, Quadrants(8, 8), 8, 8));
    cTextureResource* idle = Make("tga", "idle", Encode(eFileKind::Tga, Quadrants(8, 8), 8, 8));
    // Three references show that a reload keeps the count unchanged.
    for (int i = 0; i < 3; ++i)
        held->Acquire();
    ASSERT_EQ(held->GetTexture()->format, uint32_t(ENGINE_FORMAT_A8R8G8B8));

    CaptureStderr();
    // Turning the flag off reloads every loaded texture in DXT3. The "idle" texture was never
    // acquired, so it is not loaded.
    m_pGraphics->SetHighQualityTextures(false);
    EXPECT_EQ(GetCapturedStderr(), "") << "a format change is no news for the log";
    EXPECT_EQ(held->GetRefCount(), 3);
    ASSERT_NE(held->GetTexture(), nullptr);
    EXPECT_EQ(held->GetTexture()->format, uint32_t(ENGINE_FORMAT_DXT3));
    EXPECT_EQ(idle->GetRefCount(), 0);
    EXPECT_EQ(idle->GetTexture(), nullptr) << "an unused texture stays unloaded";

    m_pGraphics->SetHighQualityTextures(true);
    // Turning the flag on again brings the held texture back to A8R8G8B8.
    EXPECT_EQ(held->GetTexture()->format, uint32_t(ENGINE_FORMAT_A8R8G8B8));
}

TEST_F(TextureResourceTest, ReloadAllKeepsTheTextureThatMaterialsDrawAndItsPicture)
{
    cTextureResource* resource = Make("png", "menu", Encode(eFileKind::Png, Quadrants(8, 8), 8, 8));
    cTextureLayer layer;
    layer.SetTextureResource(resource);
    // The layer obtains a loaded texture without the test calling Acquire.
    cDirectXTexture* drawn = layer.GetTexture();
    ASSERT_NE(drawn, nullptr);

    m_pGraphics->SetHighQualityTextures(false);
    // The reload refills the same cDirectXTexture object, so a pointer a material already holds
    // stays valid.
    ASSERT_EQ(resource->GetTexture(), drawn) << "the material's texture object stays valid";
    EXPECT_EQ(drawn->GetLevelFormat(), uint32_t(D3DFMT_DXT3));
    EXPECT_NE(drawn->GetGpuTexture(), nullptr);
    // The quadrants survive the block format (4-bit alpha turns 0x80 into 0x88).
    EXPECT_EQ(DxtPixel(*drawn, 1, 1), 0xffff0000u);
    EXPECT_EQ(DxtPixel(*drawn, 6, 1), 0xff00ff00u);
    EXPECT_EQ(DxtPixel(*drawn, 1, 6), 0xff0000ffu);
    // The 4-bit alpha 8 is expanded by repeating the nibble, which gives 0x88.
    EXPECT_EQ(DxtPixel(*drawn, 6, 6), 0x88ffffffu);

    m_pGraphics->SetHighQualityTextures(true);
    ASSERT_EQ(resource->GetTexture(), drawn);
    EXPECT_EQ(drawn->GetLevelFormat(), uint32_t(D3DFMT_A8R8G8B8));
    EXPECT_NE(drawn->GetGpuTexture(), nullptr);
    // This detaches the layer while the resource is still alive.
    layer.SetTextureResource(nullptr);
}

TEST_F(TextureResourceTest, ArchivesCompressOnlyTexturesThatAreNotCompressedAlready)
{
    struct Case
    {
        const char* extension;
        const char* path;
        bool compress;
    };
    const Case cases[] = {
        {"png", "data/ui/atlas.png", false},
        {"tga", "data/ui/atlas.tga", true},
        {"bmp", "data/ui/atlas.bmp", true},
        {"png", "data/ui/atlas.PNG", true}, // the ending is compared exactly
        {"png", "png", true},               // three characters or fewer
        {"dds", "data/ui/snow.dds", false},
        {"jpg", "data/ui/photo.jpg", false},
        {"jimg", "data/ui/cloud.jimg", false},
        {"aimg", "data/ui/glow.aimg", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Make(c.extension, c.path, {}, c.path)->CanCompress(), c.compress) << c.path;
}

namespace
{
// The alpha byte of texel (x, y) of an A8R8G8B8 texture.
uint8_t AlphaAt(cDirectXTexture& texture, uint32_t x, uint32_t y)
{
    uint32_t pitch = 0, rows = 0;
    const auto* bits = static_cast<const uint8_t*>(texture.Lock(&pitch, &rows));
    // A failed lock yields 0 instead of reading through null. In A8R8G8B8 each texel is stored B,
    // G, R, A, so alpha is byte 3.
    const uint8_t alpha = bits ? bits[size_t(y) * pitch + size_t(x) * 4 + 3] : 0;
    texture.Unlock();
    return alpha;
}
} // namespace

TEST_F(TextureResourceTest, JpegKindsLoadTheirFilesAndLogTheOnesTheyCannotRead)
{
    cTextureResource* jpg = Make("jpg", "photo", SolidJpeg(12, 10, eJpegKind::Rgb, 10, 200, 30));
    jpg->Acquire();
    EXPECT_STREQ(jpg->GetTypeName(), "jpg_texture");
    ASSERT_NE(jpg->GetTexture(), nullptr);
    ASSERT_TRUE(jpg->GetTexture()->HasTexture());
    EXPECT_EQ(jpg->GetTexture()->format, uint32_t(ENGINE_FORMAT_A8R8G8B8));
    // right holds the image width, 12.
    EXPECT_EQ(jpg->GetTexture()->right, 12);
    // JPEG carries no alpha, so even the last texel (11, 9) is opaque.
    EXPECT_EQ(AlphaAt(*jpg->GetTexture(), 11, 9), 255);

    cTextureResource* jimg = Make("jimg", "cloud", MakeContainer(SolidJpeg(8, 8, eJpegKind::Rgb, 250, 250, 250),
                                                                  SolidJpeg(8, 8, eJpegKind::Grey, 0)));
    jimg->Acquire();
    EXPECT_STREQ(jimg->GetTypeName(), "jimg_texture");
    ASSERT_NE(jimg->GetTexture(), nullptr);
    // The alpha comes from the grey image's level, and 0 gives full transparency.
    EXPECT_EQ(AlphaAt(*jimg->GetTexture(), 3, 3), 0) << "a black alpha image is fully transparent";

    for (const char* extension : {"jpg", "jimg"})
    {
        const std::string name = std::string("broken_") + extension;
        cTextureResource* broken = Make(extension, name, std::vector<uint8_t>(50, 0x42));
        CaptureStderr();
        // As with DDS, the reference is taken, no texture object remains, and one failure line
        // names the resource.
        EXPECT_TRUE(broken->Acquire() > 0);
        const std::string log = GetCapturedStderr();
        EXPECT_EQ(CountOf(log, "Texture ['" + name + "'] loading failed."), 1u) << log;
        EXPECT_EQ(broken->GetTexture(), nullptr);
    }
}

TEST_F(TextureResourceTest, AlphaKindTakesItsAlphaFromTheGreyLevelsOfTheSecondImage)
{
    // Opaque blue 4 x 2 under an alpha image of one row: (255, 255, 0), white, black and (30, 60, 90).
    const std::vector<uint8_t> colour = Encode(eFileKind::Png, std::vector<uint32_t>(8, 0xff0000ffu), 4, 2);
    const std::vector<uint8_t> alpha =
        Encode(eFileKind::Png, {0xffffff00u, 0xffffffffu, 0xff000000u, 0xff1e3c5au}, 4, 1);
    cTextureResource* glow = Make("aimg", "glow", MakeContainer(colour, alpha));
    glow->Acquire();
    EXPECT_STREQ(glow->GetTypeName(), "alpha_texture");
    ASSERT_NE(glow->GetTexture(), nullptr);
    cDirectXTexture& texture = *glow->GetTexture();
    ASSERT_TRUE(texture.HasTexture());
    EXPECT_EQ(texture.format, uint32_t(ENGINE_FORMAT_A8R8G8B8));
    // The alpha is the mean of the alpha image's R, G and B. (255 + 255 + 0) / 3 = 170, white
    // gives 255, black gives 0, and (30 + 60 + 90) / 3 = 60.
    const uint8_t expected[] = {170, 255, 0, 60};
    for (uint32_t x = 0; x < 4; ++x)
    {
        EXPECT_EQ(AlphaAt(texture, x, 0), expected[x]) << x;
        // The alpha image has one row, so row 1 keeps the colour image's opaque alpha.
        EXPECT_EQ(AlphaAt(texture, x, 1), 255) << "the row the alpha image does not cover keeps its own alpha";
    }

    // An alpha image larger than the colour image is cut to it.
    const std::vector<uint8_t> small = Encode(eFileKind::Png, std::vector<uint32_t>(4, 0xff0000ffu), 2, 2);
    const std::vector<uint8_t> large = Encode(eFileKind::Png, std::vector<uint32_t>(64 * 32, 0xff606060u), 64, 32);
    cTextureResource* spot = Make("aimg", "spot", MakeContainer(small, large));
    spot->Acquire();
    ASSERT_NE(spot->GetTexture(), nullptr);
    // The result keeps the colour image's 2 × 2 size, and the alpha image is cropped to it.
    ASSERT_EQ(spot->GetTexture()->right, 2);
    // A grey of 0x60 in all three channels averages to 0x60.
    EXPECT_EQ(AlphaAt(*spot->GetTexture(), 1, 1), 0x60);
}

TEST_F(TextureResourceTest, AlphaKindUnderTheLowQualityFormatIsDxt3OfTheColourImageSize)
{
    // The flag is set before loading, so the merged image is compressed at its first load.
    m_pGraphics->SetHighQualityTextures(false);
    const std::vector<uint8_t> colour = Encode(eFileKind::Png, std::vector<uint32_t>(6 * 5, 0xff00ff00u), 6, 5);
    const std::vector<uint8_t> alpha = Encode(eFileKind::Png, std::vector<uint32_t>(6 * 5, 0xffffff00u), 6, 5);
    cTextureResource* glow = Make("aimg", "glow", MakeContainer(colour, alpha));
    glow->Acquire();
    ASSERT_NE(glow->GetTexture(), nullptr);
    cDirectXTexture& texture = *glow->GetTexture();
    ASSERT_TRUE(texture.HasTexture());
    EXPECT_EQ(texture.format, uint32_t(ENGINE_FORMAT_DXT3));
    // The texture keeps the colour image's 6 × 5 size rather than a whole number of 4 × 4 blocks.
    EXPECT_EQ(texture.right, 6);
    EXPECT_EQ(texture.bottom, 5);
    // The merge came before the compression: the first block's explicit alpha holds 170 as 4 bits (10).
    uint32_t pitch = 0, rows = 0;
    const auto* block = static_cast<const uint8_t*>(texture.Lock(&pitch, &rows));
    ASSERT_NE(block, nullptr);
    // A DXT3 block begins with 8 bytes of 4-bit alphas, and texel (0, 0) sits in the low nibble of
    // byte 0. 170 >> 4 = 10.
    EXPECT_EQ(block[0] & 0xf, 10);
    texture.Unlock();
}

TEST_F(TextureResourceTest, AlphaKindWithoutItsColourImageLoadsNoTextureAndTheGameGoesOn)
{
    const std::vector<uint8_t> image = Encode(eFileKind::Png, std::vector<uint32_t>(4, 0xff808080u), 2, 2);
    // The container's first image is 20 unreadable bytes, while its second image is a valid PNG.
    cTextureResource* torn = Make("aimg", "torn", MakeContainer(std::vector<uint8_t>(20, 0x42), image));
    CaptureStderr();
    torn->Acquire();
    std::string log = GetCapturedStderr();
    // An error line, not a fatal one: this test would end here if the process did.
    EXPECT_EQ(CountOf(log, ": Error: Texture ['torn' ] empty."), 1u) << log;
    EXPECT_EQ(torn->GetTexture(), nullptr);

    // An alpha image that cannot be read only loses the alpha.
    cTextureResource* half = Make("aimg", "half", MakeContainer(image, std::vector<uint8_t>(10, 1)));
    CaptureStderr();
    half->Acquire();
    log = GetCapturedStderr();
    EXPECT_EQ(CountOf(log, "alpha image cannot be read"), 1u) << log;
    ASSERT_NE(half->GetTexture(), nullptr);
    ASSERT_TRUE(half->GetTexture()->HasTexture());
    // The grey colour image is opaque, so without a readable alpha image its own alpha of 255
    // stays.
    EXPECT_EQ(AlphaAt(*half->GetTexture(), 1, 1), 255);
}

TEST_F(TextureResourceTest, TextureKindReadsPvrAndGimFiles)
{
    // A PVR keeps the format of its pixel type, also under the default load format.
    cTextureResource* pvr = Make("pvr", "mobile", MakePvr(44, 2, 2, 0x13, std::vector<uint8_t>(8, 0x5a)));
    pvr->Acquire();
    ASSERT_NE(pvr->GetTexture(), nullptr);
    // The file keeps the format its header gives, even though the default load format is A8R8G8B8.
    EXPECT_EQ(pvr->GetTexture()->format, uint32_t(ENGINE_FORMAT_R5G6B5));

    // Four PVRTC blocks: modulation 0, colours A and B opaque red.
    std::vector<uint8_t> pvrtc(4 * 8, 0);
    for (size_t block = 0; block < 4; ++block)
        pvrtc[block * 8 + 5] = pvrtc[block * 8 + 7] = 0xfc;
    cTextureResource* compressed = Make("pvr", "compressed", MakePvr(52, 8, 8, 0x219, pvrtc));
    compressed->Acquire();
    ASSERT_NE(compressed->GetTexture(), nullptr);
    // The PVRTC data is decoded into A8R8G8B8 rather than kept in its compressed form.
    EXPECT_EQ(compressed->GetTexture()->format, uint32_t(ENGINE_FORMAT_A8R8G8B8)) << "PVRTC is decoded";

    // A GIM sits in a power-of-two texture; the image is its own size and the scales reach just over it.
    cTextureResource* gim = Make("gim", "handheld", MakeGim({3, 0, 100, 60, 32, 1, 1,
                                                            std::vector<uint8_t>(100 * 60 * 4, 0xff)}));
    gim->Acquire();
    ASSERT_NE(gim->GetTexture(), nullptr);
    const cDirectXTexture& texture = *gim->GetTexture();
    EXPECT_EQ(texture.format, uint32_t(ENGINE_FORMAT_A8R8G8B8));
    EXPECT_EQ(texture.GetWidth(), 128u);
    EXPECT_EQ(texture.GetHeight(), 64u);
    EXPECT_EQ(texture.right, 100);
    EXPECT_EQ(texture.bottom, 60);
    // 100 / 128 = 0.78125 and 60 / 64 = 0.9375.
    EXPECT_FLOAT_EQ(texture.uScale, 0.78125f);
    EXPECT_FLOAT_EQ(texture.vScale, 0.9375f);

    // A 64 × 64 image needs far more than 100 bytes, so this PVR file is cut short.
    cTextureResource* cut = Make("pvr", "cut", MakePvr(44, 64, 64, 0x12, std::vector<uint8_t>(100)));
    CaptureStderr();
    cut->Acquire();
    const std::string log = GetCapturedStderr();
    EXPECT_EQ(CountOf(log, "Loading image failed"), 1u) << log;
    EXPECT_EQ(CountOf(log, "cResourceTexture Texture ['cut'] loading failed."), 1u) << log;
}

namespace
{
// An uncompressed 32-bit TGA as a plain writer leaves it: header, then the pixels.
std::vector<uint8_t> PlainTga(uint16_t width, uint16_t height)
{
    // The header is 18 bytes, then width × height × 4 pixel bytes, all 0x80.
    std::vector<uint8_t> bytes(18 + size_t(width) * height * 4, 0x80);
    std::fill_n(bytes.begin(), 18, uint8_t(0));
    // Image type 2 is uncompressed true-colour.
    bytes[2] = 2;
    // Width and height are stored little-endian at offsets 12 and 14, and byte 16 gives 32 bits
    // per pixel.
    bytes[12] = uint8_t(width);
    bytes[13] = uint8_t(width >> 8);
    bytes[14] = uint8_t(height);
    bytes[15] = uint8_t(height >> 8);
    bytes[16] = 32;
    return bytes;
}

std::vector<uint8_t> FirstBytes(const std::vector<uint8_t>& bytes, size_t count)
{
    // The count is clamped to the size, so asking for more bytes than exist returns the whole
    // file.
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::min(count, bytes.size()));
}
} // namespace

// Each image kind damaged each way: no pixels are made up, the texture loads without them, and the lines name the
// texture and the reason.
TEST_F(TextureResourceTest, ADamagedImageLoadsNoPixelsWithLinesNamingItAndTheReason)
{
    const std::vector<uint8_t> png = Encode(eFileKind::Png, Quadrants(16, 8), 16, 8);
    const std::vector<uint8_t> runLengthTga = Encode(eFileKind::Tga, Quadrants(16, 8), 16, 8);
    const std::vector<uint8_t> plainTga = PlainTga(16, 8);
    const std::vector<uint8_t> bmp = Encode(eFileKind::Bmp, Quadrants(16, 8), 16, 8);
    std::vector<uint8_t> flippedPng = png;
    flippedPng[1] ^= 0x04; // "PNG" no longer reads as its magic
    // The 25 bytes are the 18-byte header and 7 pixel bytes, against the 4102 × 204 × 4 bytes the
    // header claims.
    std::vector<uint8_t> hugeTga = FirstBytes(PlainTga(4102, 204), 25); // a 25-byte file claiming 4102 x 204
    std::vector<uint8_t> wideBmp = bmp;
    // Offsets 18 and 19 are the low bytes of the info header's width field.
    wideBmp[18] = 0x00;
    wideBmp[19] = 0x10; // 4096 pixels wide in a file of a few hundred bytes
    struct sCase
    {
        const char* extension;
        const char* damage;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    const sCase cases[] = {
        {"png", "cut in half", FirstBytes(png, png.size() / 2), "image damaged"},
        {"png", "emptied", {}, "unknown image format"},
        {"png", "a bit flipped in its magic", flippedPng, "unknown image format"},
        {"tga", "plain pixels cut in half", FirstBytes(plainTga, plainTga.size() / 2), "image cut off"},
        {"tga", "run-length packets cut in half", FirstBytes(runLengthTga, runLengthTga.size() / 2), "image cut off"},
        {"tga", "a huge size claimed by 25 bytes", hugeTga, "image cut off"},
        {"bmp", "rows cut in half", FirstBytes(bmp, bmp.size() / 2), "image cut off"},
        {"bmp", "a huge width", wideBmp, "image cut off"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.extension) + ": " + c.damage);
        cTextureResource* texture = Make(c.extension, "damaged", c.bytes);
        CaptureStderr();
        texture->Acquire();
        const std::string log = GetCapturedStderr();
        EXPECT_EQ(CountOf(log, "Texture ['damaged'] loading failed."), 1u) << log;
        EXPECT_EQ(CountOf(log, c.reason), 1u) << log;
        // The generic kind keeps an empty texture object, so no pixels are made up for a damaged
        // file.
        ASSERT_NE(texture->GetTexture(), nullptr);
        EXPECT_FALSE(texture->GetTexture()->HasTexture());
        texture->Release();
        // Every resource is dropped after each case, so the next case's "damaged" is the only
        // resource of that name.
        for (auto& resource : m_resources)
            resource->UnregisterName();
        m_resources.clear();
    }
    // The whole files still load.
    for (const auto& [extension, bytes] : {std::pair{"tga", plainTga}, {"tga", runLengthTga}, {"bmp", bmp}})
    {
        // The size in the name keeps the two TGA entries apart when their lengths differ.
        cTextureResource* texture = Make(extension, std::string("whole_") + extension + std::to_string(bytes.size()), bytes);
        texture->Acquire();
        ASSERT_NE(texture->GetTexture(), nullptr);
        EXPECT_TRUE(texture->GetTexture()->HasTexture()) << extension;
    }
}
