/*
 * Loads the game's main font through the resource manager from content/, checks its glyphs, page
 * texture and reference counts, and packs it into archives and back. Restart tears the fixture
 * down and sets it up again, so a new graphics object and resource manager see only the sources it
 * is given. Pack writes a source into an archive file in the temp dir. Further tests feed a
 * damaged stored form and a declaration that names a missing texture.
 */
#include "engine/core/io/cFileStream.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResourceHandle.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/graphics/text/cFontResource.h"
#include "engine/graphics/textures/cTextureResource.h"
#include "tests/graphics/GraphicsTestPlatform.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kFontFolder = FM_SOURCE_DIR "/content/data/fonts";

// The game's main font, read from content/ as the game reads it.
class FontResourceTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        CreateDevice(Mode(1024, 768, true));
    }
    // A fresh graphics object (which registers the kinds) and resource manager with the given sources.
    void Restart(const std::vector<std::string>& sources)
    {
        // TearDown then SetUp drops the old manager, so nothing from earlier sources stays
        // findable.
        TearDown();
        SetUp();
        for (const std::string& source : sources)
            cResourceManager::GetInstance()->AddResourceFile(source);
    }
    std::string Pack(const std::string& source, const std::string& name)
    {
        const std::string archive = (m_dir.Path() / name).string();
        cFileStream out(archive, cFileStream::MODE_CREATE, cFileStream::ACCESS_READ | cFileStream::ACCESS_WRITE,
                        cFileStream::SHARE_READ);
        // This uses EXPECT, not ASSERT, because gtest's ASSERT macros only work in functions that
        // return void.
        EXPECT_TRUE(cResourceManager::GetInstance()->SaveResourceFile(source, out, 2));
        return archive;
    }
    static void ExpectSameFont(const cFontData& a, const cFontData& b)
    {
        EXPECT_EQ(a.textureNames, b.textureNames);
        EXPECT_EQ(a.glyphs, b.glyphs);
        EXPECT_EQ(a.height, b.height);
        EXPECT_EQ(a.space, b.space);
        EXPECT_EQ(a.scale, b.scale);
        EXPECT_EQ(a.upper, b.upper);
    }

    TempDir m_dir;
};

TEST_F(FontResourceTest, MainFontLoadsFromItsListWithItsPage)
{
    cResourceManager::GetInstance()->AddResourceFile(kFontFolder);
    cFontResource* font = FindResource<cFontResource>("main_font");
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(font->GetTypeName(), "font");
    EXPECT_GT(font->GetData().glyphs.size(), 200u);
    EXPECT_TRUE(font->HasGlyph(u'A'));
    EXPECT_TRUE(font->HasGlyph(u'\u00e9'));
    EXPECT_TRUE(font->HasGlyph(u'\u05d0'));
    // The blank has no glyph; layout advances past it by the space value.
    EXPECT_FALSE(font->HasGlyph(u' ')) << "the blank advances by the space value";
    EXPECT_EQ(font->GetLineHeight(), font->GetData().height);
    ASSERT_EQ(font->GetPageCount(), 1u);
    cTextureResource* page = font->GetPage(0);
    ASSERT_NE(page, nullptr);
    // Only the font holds the page, so releasing the font brings the count from 1 to 0.
    EXPECT_EQ(page->GetRefCount(), 1) << "the font holds its page";
    std::vector<cTextPageSize> sizes;
    font->GetPageSizes(sizes);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].width, 512.0f);
    EXPECT_EQ(sizes[0].height, 512.0f);

    ReleaseResource(font);
    EXPECT_EQ(page->GetRefCount(), 0) << "unloading gives the page back";
    EXPECT_EQ(font->GetPageCount(), 0u);
    EXPECT_TRUE(font->HasGlyph(u'A')) << "glyphs stay with an unloaded font";
}

TEST_F(FontResourceTest, PackedFontLoadsBackEqualAndSurvivesRepacking)
{
    cResourceManager::GetInstance()->AddResourceFile(kFontFolder);
    cFontData declared;
    {
        // The handle loads the font from its XML declaration and releases it at the closing brace,
        // before packing. m_filter is set to false here to show that the flag is not stored in the
        // archive.
        cResourceHandle<cFontResource> font("main_font");
        ASSERT_TRUE(font);
        declared = font->GetData();
        font->m_filter = false;
    }
    const std::string first = Pack(kFontFolder, "first");
    // An archive font that was never loaded must not be packed empty.
    Restart({first});
    // The font was never loaded after the restart, yet packing it again must still write its
    // glyphs. The second restart then reads only this archive.
    const std::string second = Pack(first, "second");
    Restart({second});
    cResourceHandle<cFontResource> packed("main_font");
    ASSERT_TRUE(packed);
    // The font came from the archive's stored form, not from an XML list.
    EXPECT_FALSE(packed->GetResourceInfo().declaredInList);
    ExpectSameFont(packed->GetData(), declared);
    EXPECT_TRUE(packed->m_filter) << "the filter flag is not part of the file";
    ASSERT_EQ(packed->GetPageCount(), 1u);
    EXPECT_NE(packed->GetPage(0), nullptr) << "the page comes from the same archive";
}

TEST_F(FontResourceTest, DamagedStoredFontLoadsEmptyWithALogLine)
{
    cResourceInfo info;
    auto* stream = new cMemoryStream();
    // A texture count of 1 followed by only two bytes, too few for the name that should come next.
    stream->Write("\x01\x00\x00\x00\xff\xff", 6);
    info.SetStream(stream);
    std::unique_ptr<cResource> resource(cResourceManager::GetInstance()->CreateResource("font", "broken", info));
    auto* font = dynamic_cast<cFontResource*>(resource.get());
    ASSERT_NE(font, nullptr);
    testing::internal::CaptureStderr();
    // Loading logs the damage and leaves the font with no glyphs and no pages.
    font->Acquire();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("damaged or cut short"), std::string::npos);
    EXPECT_TRUE(font->GetData().glyphs.empty());
    EXPECT_EQ(font->GetPageCount(), 0u);
    font->Release();
}

TEST_F(FontResourceTest, MissingPageTextureLeavesAnEmptyPage)
{
    m_dir.Write("fonts/f.resource", R"(<resources><resource name="f" type="font">
        <texture name="no_such_texture"/><symbol char="65" rect="0 0 10 16"/></resource></resources>)");
    cResourceManager::GetInstance()->AddResourceFile(m_dir.Str() + "/fonts");
    cResourceHandle<cFontResource> font("f");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->GetPageCount(), 1u);
    // The page slot exists because the declaration names a texture, but it holds no texture, so
    // its size reads as 0.
    EXPECT_EQ(font->GetPage(0), nullptr);
    std::vector<cTextPageSize> sizes;
    font->GetPageSizes(sizes);
    EXPECT_EQ(sizes[0].width, 0.0f);
}

} // namespace
