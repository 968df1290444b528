/*
 * Runs cTextObject end to end on a recording GPU device, checking the vertices and render states
 * it produces. SetUp writes two white 128 x 128 PNG pages and a resource file that defines two
 * fonts with the same symbols, one on each page, then adds them as fonts 0 and 1. Print selects a
 * font and rectangle, clears the call log and prints the text as UTF-8. DrawnQuads then reads the
 * lower-left corner of each quad from the bound vertex buffer for every Draw call. The
 * expectations mirror the layout tests, except that "." is 4 wide here, so truncation dots sit
 * closer together.
 */
#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/graphics/text/cFontResource.h"
#include "engine/graphics/text/cGraphicsText.h"
#include "engine/graphics/materials/cMaterial.h"
#include "platform/gpu/GpuResources.h"
#include "tests/graphics/GraphicsTestPlatform.h"
#include "tests/graphics/textures/TestImages.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Symbols 10 x 16 from x = 0 on, in the order given; "." is 4 wide.
std::string Symbols(const std::u16string& codes, int page)
{
    std::string xml;
    int x = 0;
    for (char16_t c : codes)
    {
        const int width = c == u'.' ? 4 : 10;
        xml += "<symbol char=\"" + std::to_string(int(c)) + "\" rect=\"" + std::to_string(x) + " 0 " +
               std::to_string(x + width) + " 16\" tex_id=\"" + std::to_string(page) + "\"/>";
        x += width;
    }
    return xml;
}

// Two fonts on two 128 x 128 pages: "test_font" with its glyphs on page 0, "test_font_p1" with them on page 1.
// Both have a space of 3.
class TextObjectTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        // The device is created before the resources are registered and the text object is built;
        // AddFont returns the slot it filled.
        CreateDevice(Mode(1024, 768, true));
        const std::vector<uint32_t> white(128 * 128, 0xffffffffu);
        const std::vector<uint8_t> png = test_images::Encode(test_images::eFileKind::Png, white, 128, 128);
        m_dir.Write("fonts/page0.png", std::string(png.begin(), png.end()));
        m_dir.Write("fonts/page1.png", std::string(png.begin(), png.end()));
        const std::u16string codes = u"abcdef.?\u4e00\u4e8c\u4e09";
        m_dir.Write("fonts/test.resource",
                    "<resources><resource name=\"test_font\" type=\"font\"><texture name=\"page0\"/>"
                    "<texture name=\"page1\"/>" + Symbols(codes, 0) +
                        "</resource><resource name=\"test_font_p1\" type=\"font\"><texture name=\"page0\"/>"
                        "<texture name=\"page1\"/>" + Symbols(codes, 1) + "</resource></resources>");
        cResourceManager::GetInstance()->AddResourceFile(m_dir.Str() + "/fonts");
        m_pText = CreateGraphicsText();
        ASSERT_EQ(m_pText->AddFont(0, "test_font"), 0);
        ASSERT_EQ(m_pText->AddFont(1, "test_font_p1"), 1);
    }

    struct Quad
    {
        float x, y;
        bool operator==(const Quad&) const = default;
    };
    // The quads of every draw, read from the vertex buffer the device has bound.
    std::vector<Quad> DrawnQuads() const
    {
        std::vector<Quad> quads;
        // Every draw is read from the single stream bound at the end, so all draws are expected to
        // share that buffer.
        const cGpuVertexBuffer* stream = Device()->GetStreamSource();
        for (const cGpuCall& call : Device()->GetCallLog())
        {
            if (call.kind != eGpuCall::Draw || !stream)
                continue;
            // call.a is the first vertex and call.c the primitive count, two triangles per quad.
            for (uint32_t q = 0; q < call.c / 2; ++q)
            {
                // Each vertex takes 20 bytes, or five floats: x and y come first, and the fourth
                // float is u (as the replacement test reads it).
                const auto* v = reinterpret_cast<const float*>(stream->GetBytes() + (call.a + q * 4) * 20);
                quads.push_back(Quad{v[0], v[1]});
            }
        }
        return quads;
    }
    std::vector<Quad> Print(const std::u16string& text, uint32_t flags, int32_t width, int32_t font = 0)
    {
        m_pText->SetFont(font);
        m_pText->m_rect = cTextRect{0, 0, width, 300};
        Device()->ClearCallLog();
        // The text goes through "%s", so any "%" in it is printed and not read as a format.
        m_pText->Printf(flags, cColor{1.0f, 1.0f, 1.0f, 1.0f}, u"%s", ToUtf8(text).c_str());
        return DrawnQuads();
    }
    static std::string ToUtf8(const std::u16string& text)
    {
        std::string out;
        for (char16_t c : text)
        {
            if (c < 0x80)
                out += char(c);
            else if (c < 0x800)
                out += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
            else
                out += {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
        }
        return out;
    }

    TempDir m_dir;
    cTextObject* m_pText = nullptr;
};

TEST_F(TextObjectTest, DrawnVerticesFollowTheLayoutRules)
{
    struct Case
    {
        const char* rule;
        std::u16string text;
        uint32_t flags;
        int32_t width;
        bool mirror;
        bool characterBreak;
        std::vector<Quad> quads;
    };
    const Case cases[] = {
        {"single line: a blank moves the pen by the space value", u"a b", TEXT_SINGLE_LINE, 1000, false, false,
         {{0, 0}, {13, 0}}},
        {"a word reaching exactly the width wraps", u"ab c", 0, 33, false, false, {{0, 16}, {10, 16}, {0, 0}}},
        {"an overlong word stays alone and counts 0 for alignment", u"abcd e", TEXT_ALIGN_RIGHT, 25, false, false,
         {{25, 16}, {35, 16}, {45, 16}, {55, 16}, {15, 0}}},
        {"truncation ends at a line feed with three dots", u"ab\ncd", TEXT_TRUNCATE, 1000, false, false,
         {{0, 0}, {10, 0}, {20, 0}, {24, 0}, {28, 0}}},
        {"CR LF gives an empty line between", u"ab\r\ncd", 0, 1000, false, false,
         {{0, 32}, {10, 32}, {0, 0}, {10, 0}}},
        {"mirror puts left-aligned lines at the right", u"ab", 0, 100, true, false, {{80, 0}, {90, 0}}},
        {"replacement: e-acute to e, euro sign to ?", u"\u00e9\u20ac", TEXT_REPLACE_MISSING, 1000, false, false,
         {{0, 0}, {10, 0}}},
        {"character break splits ideographs", u"\u4e00\u4e8c\u4e09", 0, 25, false, true,
         {{0, 32}, {10, 32}, {0, 16}}},
        {"empty text draws nothing", u"", 0, 1000, false, false, {}},
    };
    for (const Case& c : cases)
    {
        // The mirror and character-break settings persist on the object between cases, so each
        // case sets both.
        m_pText->m_mirror = c.mirror;
        m_pText->m_characterBreak = c.characterBreak;
        EXPECT_EQ(Print(c.text, c.flags, c.width), c.quads) << c.rule;
    }
}

TEST_F(TextObjectTest, OnlyPagesWithGlyphsAreDrawn)
{
    const std::vector<Quad> quads = Print(u"abc", 0, 1000, 1);
    EXPECT_EQ(quads, (std::vector<Quad>{{0, 0}, {10, 0}, {20, 0}}));
    ASSERT_EQ(Count(eGpuCall::Draw), 1u);
    for (const cGpuCall& call : Device()->GetCallLog())
    {
        if (call.kind == eGpuCall::Draw)
        {
            // Font 1 keeps its glyphs on page 1, so the single draw begins at vertex
            // TextQuadsPerPage(3) * 4, where page 1's region starts.
            EXPECT_EQ(call.a, TextQuadsPerPage(3) * 4) << "page 1's region";
        }
    }
}

TEST_F(TextObjectTest, ReplacedCharactersAreDrawnWithTheirBaseLetter)
{
    Print(u"\u00e9", TEXT_REPLACE_MISSING, 1000);
    const auto* v = reinterpret_cast<const float*>(Device()->GetStreamSource()->GetBytes());
    // "e" is the fifth symbol at x = 40 on a 128-wide page.
    EXPECT_FLOAT_EQ(v[3], 40.0f / 128.0f) << "the u of \"e\", the fifth symbol";
}

TEST_F(TextObjectTest, RenderSetsColourFilterAndDepthWriteAndRestoresIt)
{
    cGraphics* graphics = cGraphics::GetInstance();
    graphics->SetDepthWrite(true);
    m_pText->SetFont(0);
    m_pText->m_rect = cTextRect{0, 0, 1024, 768};
    Device()->ClearCallLog();
    m_pText->Printf(0, cColor{1.0f, 0.0f, 0.0f, 0.5f}, u"abc");
    // The colour becomes the texture factor in ARGB order: alpha 0.5 gives 0x7f, and red 1 gives
    // 0xff.
    EXPECT_EQ(Device()->GetRenderState(D3DRS_TEXTUREFACTOR), 0x7fff0000u);
    EXPECT_NE(Device()->GetSamplerState(0, D3DSAMP_MINFILTER), uint32_t(D3DTEXF_POINT)) << "fonts draw filtered";
    EXPECT_EQ(Device()->GetRenderState(D3DRS_ZWRITEENABLE), 1u) << "depth writing is back on after the text";
    // Depth writing is switched off for the text and back on afterwards, so two such state changes
    // appear in the log.
    EXPECT_EQ(CountState(eGpuCall::RenderState, D3DRS_ZWRITEENABLE), 2u) << "off for the text, then on again";
    EXPECT_EQ(Device()->GetRenderState(D3DRS_ALPHABLENDENABLE), 1u);
    EXPECT_EQ(m_pText->GetMaterial()->m_layers.size(), 1u);

    m_pText->SetFontFiltering(0, true);
    m_pText->Printf(0, cColor{1.0f, 1.0f, 1.0f, 1.0f}, u"abc");
    // After SetFontFiltering(0, true), the min filter of font 0 is point sampling.
    EXPECT_EQ(Device()->GetSamplerState(0, D3DSAMP_MINFILTER), uint32_t(D3DTEXF_POINT));
}

TEST_F(TextObjectTest, PlacementMovesTheBlockIntoTheRectangle)
{
    cGraphics* graphics = cGraphics::GetInstance();
    m_pText->SetFont(0);
    m_pText->m_rect = cTextRect{0, 0, 1024, 768};
    struct Case
    {
        uint32_t flags;
        float x, y;
    };
    // "ab" is 20 wide and 16 high. Wrapped lines are aligned inside the width already, so the block moves only on
    // one line.
    const Case cases[] = {{TEXT_PLACE_TOP, 0.0f, 752.0f},
                          {TEXT_SINGLE_LINE | TEXT_ALIGN_RIGHT, 1004.0f, 0.0f},
                          {TEXT_SINGLE_LINE | TEXT_ALIGN_CENTER | TEXT_PLACE_CENTER, 502.0f, 376.0f},
                          {TEXT_ALIGN_RIGHT, 0.0f, 0.0f}};
    for (const Case& c : cases)
    {
        // The world matrix is reset before each case because printing rewrites its translation.
        graphics->SetWorldMatrix(cMatrix());
        m_pText->Printf(c.flags, cColor{1.0f, 1.0f, 1.0f, 1.0f}, u"ab");
        EXPECT_FLOAT_EQ(graphics->GetWorldMatrix().m[3][0], c.x) << c.flags;
        EXPECT_FLOAT_EQ(graphics->GetWorldMatrix().m[3][1], c.y) << c.flags;
    }
    graphics->SetWorldMatrix(MakeTranslationMatrix(cVector3{5.0f, 6.0f, 0.0f}));
    m_pText->Printf(0, cColor{1.0f, 1.0f, 1.0f, 1.0f}, u"ab");
    EXPECT_FLOAT_EQ(graphics->GetWorldMatrix().m[3][0], 5.0f) << "flags 0 keep the world matrix";
}

TEST_F(TextObjectTest, EmptyFontTableDrawsNothing)
{
    // All singletons are torn down and the device is rebuilt without adding any font, leaving the
    // font table empty.
    SingletoneBase::DestroyAll();
    GraphicsTest::SetUp();
    CreateDevice(Mode(1024, 768, true));
    cTextObject* text = CreateGraphicsText();
    // SetFont(0) on the empty table writes to stderr; the output is captured and discarded.
    testing::internal::CaptureStderr();
    text->SetFont(0);
    testing::internal::GetCapturedStderr();
    text->m_rect = cTextRect{0, 0, 1024, 768};
    text->Printf(0, cColor{1.0f, 1.0f, 1.0f, 1.0f}, u"abc");
    EXPECT_EQ(Count(eGpuCall::Draw), 0u);
}

} // namespace
