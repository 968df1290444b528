/*
 * Checks that cTextGeometry turns a laid-out string in the game's main font into a vertex buffer
 * and draw ranges. It also checks that cGraphicsTextBase keeps a table of fonts by id, falls back
 * when an id is missing, and formats and draws its own geometry. cRecordingText stands in for the
 * renderer and stores each geometry and colour passed to Render. The fixture loads main_font into
 * a handle in SetUp and resets it in TearDown before the base teardown, so the font's reference
 * count starts each test at 1.
 */
#include "engine/core/resources/cResourceHandle.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/graphics/text/cFontResource.h"
#include "engine/graphics/text/cGraphicsTextBase.h"
#include "engine/graphics/text/cTextGeometry.h"
#include "engine/graphics/textures/cTextureResource.h"
#include "tests/graphics/GraphicsTestPlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A text renderer that remembers what it was asked to draw.
class cRecordingText : public cGraphicsTextBase
{
public:
    void Render(cTextGeometry& geometry, const cColor& color) override
    {
        // Stores a pointer, not a copy; it is valid only while the geometry lives.
        drawn.push_back(&geometry);
        colors.push_back(color);
    }
    std::vector<cTextGeometry*> drawn;
    std::vector<cColor> colors;
};

// The game's main font from content/.
class TextGeometryTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        CreateDevice(Mode(1024, 768, true));
        cResourceManager::GetInstance()->AddResourceFile(FM_SOURCE_DIR "/content/data/fonts");
        m_font.Assign("main_font");
        ASSERT_TRUE(m_font);
    }
    void TearDown() override
    {
        m_font.Reset();
        GraphicsTest::TearDown();
    }
    static const cTextVertex* Vertices(const cTextGeometry& geometry)
    {
        // Reads the buffer's bytes as cTextVertex records; the 20-byte stride is checked below.
        return reinterpret_cast<const cTextVertex*>(geometry.GetVertices().GetBytes());
    }

    cResourceHandle<cFontResource> m_font;
};

TEST_F(TextGeometryTest, BuildWritesTheLayoutIntoItsVertexBuffer)
{
    cTextGeometry geometry;
    geometry.SetFont(m_font.Get());
    // One reference from the fixture's handle and one from the geometry.
    EXPECT_EQ(m_font->GetRefCount(), 2) << "the geometry holds its font";
    // Four characters on one line: H, i, a blank and alef.
    geometry.Build(cTextRect{0, 0, 500, 100}, u"Hi \u05d0", TEXT_SINGLE_LINE, cTextLayoutSettings{});

    EXPECT_EQ(geometry.GetVertices().GetCount(), TextVertexCount(1, 4));
    EXPECT_EQ(geometry.GetVertices().GetStride(), 20u);
    ASSERT_EQ(geometry.GetRanges().size(), 1u);
    // Three glyph quads, each of two triangles.
    EXPECT_EQ(geometry.GetRanges()[0].primitiveCount, 6) << "three glyphs; the blank draws nothing";
    EXPECT_EQ(geometry.GetRanges()[0].startIndex, 0);
    EXPECT_EQ(geometry.GetRanges()[0].texture, m_font->GetPage(0));

    const cFontData& data = m_font->GetData();
    const cFontGlyph& h = data.glyphs.at(u'H');
    const cTextVertex* v = Vertices(geometry);
    EXPECT_FLOAT_EQ(v[0].x, h.leftBearing);
    // The page is 512 pixels wide, so u is H's left edge divided by 512.
    EXPECT_FLOAT_EQ(v[0].u, static_cast<float>(h.left) / 512.0f);
    EXPECT_FLOAT_EQ(v[1].y, static_cast<float>(h.bottom - h.top));
    // Alef starts after the advances of H and i plus the blank's space value.
    const float alefX = GlyphAdvance(data, u'H') + GlyphAdvance(data, u'i') + static_cast<float>(data.space);
    EXPECT_FLOAT_EQ(v[8].x, alefX + data.glyphs.at(0x5D0).leftBearing);
    EXPECT_FLOAT_EQ(geometry.GetBoundingBox().m_max.x, alefX + GlyphAdvance(data, 0x5D0));
    // The box is as tall as the font's height.
    EXPECT_FLOAT_EQ(geometry.GetBoundingBox().m_max.y, static_cast<float>(data.height));

    // Setting no font gives the geometry's reference back.
    geometry.SetFont(nullptr);
    EXPECT_EQ(m_font->GetRefCount(), 1);
}

TEST_F(TextGeometryTest, EmptyTextEmptiesTheVerticesAndKeepsTheBox)
{
    cTextGeometry geometry;
    geometry.SetFont(m_font.Get());
    geometry.Build(cTextRect{0, 0, 500, 100}, u"abc", 0, cTextLayoutSettings{});
    const cBoundingBox box = geometry.GetBoundingBox();
    // An empty string empties the vertices and ranges but leaves the previous bounding box in
    // place.
    geometry.Build(cTextRect{0, 0, 500, 100}, u"", 0, cTextLayoutSettings{});
    EXPECT_EQ(geometry.GetVertices().GetCount(), 0u);
    EXPECT_TRUE(geometry.GetRanges().empty());
    EXPECT_EQ(geometry.GetBoundingBox().m_max.x, box.m_max.x);
}

TEST_F(TextGeometryTest, WithoutAFontNothingIsBuilt)
{
    cTextGeometry geometry;
    geometry.Build(cTextRect{0, 0, 500, 100}, u"abc", 0, cTextLayoutSettings{});
    EXPECT_TRUE(geometry.GetRanges().empty());
    EXPECT_EQ(geometry.GetVertices().GetCount(), 0u);
}

TEST_F(TextGeometryTest, TextLongerThanTheLimitIsRefusedWithALogLine)
{
    cTextGeometry geometry;
    geometry.SetFont(m_font.Get());
    // A string of exactly kMaxTextQuads letters is already refused.
    const std::u16string text(kMaxTextQuads, u'a');
    testing::internal::CaptureStderr();
    geometry.Build(cTextRect{0, 0, 500, 100}, text.c_str(), 0, cTextLayoutSettings{});
    EXPECT_NE(testing::internal::GetCapturedStderr().find("longer than"), std::string::npos);
    EXPECT_TRUE(geometry.GetRanges().empty());
    EXPECT_EQ(geometry.GetVertices().GetCount(), 0u);
}

TEST_F(TextGeometryTest, FontTableFindsFontsByIdAndFallsBackToTheSmallest)
{
    cRecordingText text;
    testing::internal::CaptureStderr();
    // A name that does not load leaves the table empty; the call returns 0 and logs the name.
    EXPECT_EQ(text.AddFont(3, "no_such_font"), 0);
    EXPECT_EQ(text.GetFont(3), nullptr) << "an empty table has no font";
    EXPECT_EQ(text.AddFont(5, "main_font"), 5);
    EXPECT_EQ(text.AddFont(2, "main_font"), 2);
    EXPECT_EQ(text.GetFontCount(), 2u);
    EXPECT_EQ(text.GetFont(5), m_font.Get());
    // Id 7 is not in the table, so a font from the table is returned instead and the missing id is
    // logged.
    EXPECT_EQ(text.GetFont(7), m_font.Get());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Font : 7 , wasn't found"), std::string::npos);
    EXPECT_NE(log.find("no_such_font"), std::string::npos);

    EXPECT_TRUE(text.HasGlyph(5, u'A'));
    EXPECT_FALSE(text.HasGlyph(5, u'\u20ac'));
    EXPECT_FALSE(text.HasGlyph(9, u'A')) << "an id not in the table has no glyphs";

    text.SetFontFiltering(5, true);
    EXPECT_FALSE(m_font->m_filter);
    text.SetFontFiltering(9, false);
    EXPECT_FALSE(m_font->m_filter) << "ids not in the table change nothing";
    text.SetFontFiltering(2, false);
    EXPECT_TRUE(m_font->m_filter);

    testing::internal::CaptureStderr();
    // Even for an unknown id, the own geometry ends up drawing with the table's font.
    text.SetFont(42);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Font : -1 , wasn't found"), std::string::npos);
    EXPECT_EQ(text.GetOwnGeometry().GetFont(), m_font.Get());
}

TEST_F(TextGeometryTest, AMissingFontIsLoggedOncePerIdHoweverOftenItIsAskedFor)
{
    cRecordingText text;
    text.AddFont(0, "main_font");
    testing::internal::CaptureStderr();
    for (int frame = 0; frame < 3; ++frame)
        for (const int32_t id : {39, 40})
            EXPECT_EQ(text.GetFont(id), m_font.Get()) << "the fallback font still draws";
    const std::string log = testing::internal::GetCapturedStderr();
    for (const char* line : {"Font : 39 , wasn't found", "Font : 40 , wasn't found"})
    {
        const size_t first = log.find(line);
        ASSERT_NE(first, std::string::npos) << line;
        // Searching again from just past the first match must find nothing, which means each id
        // was logged only once across the three frames.
        EXPECT_EQ(log.find(line, first + 1), std::string::npos) << line << " logged again:\n" << log;
    }
}

TEST_F(TextGeometryTest, PrintfFormatsLaysOutAndDrawsTheOwnGeometry)
{
    cRecordingText text;
    text.AddFont(0, "main_font");
    text.SetFont(0);
    text.m_rect = cTextRect{0, 0, 1024, 768};
    // %3.2f turns 59.5 into "59.50". Flags 4 are stored on the own geometry, and Printf draws it
    // once through Render.
    text.Printf(4, cColor{1.0f, 0.5f, 0.25f, 1.0f}, u"FPS=%3.2f, tri: %i", 59.5f, 12);
    EXPECT_EQ(std::u16string(text.GetPrintedText()), u"FPS=59.50, tri: 12");
    ASSERT_EQ(text.drawn.size(), 1u);
    EXPECT_EQ(text.drawn[0], &text.GetOwnGeometry());
    EXPECT_EQ(text.colors[0].g, 0.5f);
    EXPECT_EQ(text.GetOwnGeometry().m_flags, 4);
    EXPECT_TRUE(text.GetOwnGeometry().GetVertices().IsDynamic());
    // "FPS=59.50, tri: 12" has 18 characters; without its two blanks that leaves 16 quads, or 32
    // triangles.
    EXPECT_EQ(text.GetOwnGeometry().GetRanges()[0].primitiveCount, 2 * 16) << "16 glyphs besides two blanks";
}

} // namespace
