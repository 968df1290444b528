#include "engine/core/resources/cResourceManager.h"
#include "engine/graphics/device/cCamera.h"
#include "engine/graphics/text/cFontResource.h"
#include "engine/graphics/text/cGraphicsText.h"
#include "tests/graphics/GpuPixelTest.h"

#include <gtest/gtest.h>

namespace {

constexpr int kTextViewWidth = 1024;
constexpr int kTextViewHeight = 768;

// The game's main font drawn through the OpenGL device, one window pixel per logical pixel.
class TextPixelTest : public GpuPixelTest
{
protected:
    TextPixelTest() : GpuPixelTest(kTextViewWidth, kTextViewHeight, 1920, 1080) {}
    void SetUp() override
    {
        GpuPixelTest::SetUp();
        ASSERT_TRUE(m_pGraphics->CreateDevice(Mode(kTextViewWidth, kTextViewHeight, true)));
        cResourceManager::GetInstance()->AddResourceFile(FM_SOURCE_DIR "/content/data/fonts");
        m_pText = CreateGraphicsText();
        ASSERT_EQ(m_pText->AddFont(0, "main_font"), 0);
        m_pText->SetFont(0);
        m_pText->m_rect = cTextRect{0, 0, kTextViewWidth, kTextViewHeight};
    }
    void TearDown() override
    {
        m_pGraphics->EndFrame();
        GraphicsTest::TearDown();
    }
    // Pixels of the rectangle whose red channel is above half, and among them those with green or blue above half.
    void CountLit(uint32_t x, uint32_t y, uint32_t w, uint32_t h, int& red, int& other)
    {
        red = other = 0;
        for (uint32_t p : m_pWindow->ReadPixels(x, y, w, h))
        {
            red += ((p >> 16) & 0xFF) > 128;
            other += ((p >> 8) & 0xFF) > 128 || (p & 0xFF) > 128;
        }
    }

    cTextObject* m_pText = nullptr;
};

TEST_F(TextPixelTest, ALineOfTextLandsAtTheTopLeftInItsColour)
{
    cCamera camera;
    MakeDefaultGameCamera(camera);
    m_pGraphics->BeginFrame();
    m_pGraphics->Clear(D3DCLEAR_TARGET, 0xff000000u, 1.0f, 0);
    camera.Apply();
    m_pGraphics->SetWorldMatrix(cMatrix());
    m_pText->Printf(TEXT_PLACE_TOP, cColor{1.0f, 0.0f, 0.0f, 1.0f}, u"HHHHHHHHHH");

    const cTextGeometry& line = m_pText->GetOwnGeometry();
    const uint32_t width = static_cast<uint32_t>(line.GetBoundingBox().m_max.x);
    const uint32_t height = static_cast<uint32_t>(m_pText->GetFont(0)->GetLineHeight());
    ASSERT_GT(width, 100u);
    int red = 0, other = 0;
    CountLit(0, 0, width, height, red, other);
    EXPECT_GT(red, static_cast<int>(width * height / 8)) << "the letters' strokes";
    EXPECT_EQ(other, 0) << "the white page times the red colour";
    CountLit(width + 2, 0, 100, height, red, other);
    EXPECT_EQ(red, 0) << "nothing right of the line";
    CountLit(0, height + 2, width, 100, red, other);
    EXPECT_EQ(red, 0) << "nothing below the line";

    // Each "H" is two stems: the middle of the glyph's first stem is lit, the gap between two letters is not.
    const cFontGlyph& h = m_pText->GetFont(0)->GetData().glyphs.at(u'H');
    const uint32_t stem = static_cast<uint32_t>(h.leftBearing) + 1;
    const uint32_t row = static_cast<uint32_t>(height) / 2;
    EXPECT_GT((m_pWindow->ReadPixels(stem, row, 1, 1)[0] >> 16) & 0xFF, 128u);
    // The first column after the first glyph's quad; the second quad begins after its left bearing.
    const uint32_t gap = static_cast<uint32_t>(h.leftBearing) + static_cast<uint32_t>(h.right - h.left);
    EXPECT_LT((m_pWindow->ReadPixels(gap, row, 1, 1)[0] >> 16) & 0xFF, 64u);
}

} // namespace
