#include "engine/core/resources/cResourceManager.h"
#include "engine/graphics/device/cCamera.h"
#include "engine/graphics/text/cFontResource.h"
#include "engine/graphics/device/cFrameStats.h"
#include "engine/graphics/text/cGraphicsText.h"
#include "tests/graphics/GraphicsTestPlatform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The overlay of the game (1024 x 768, near 1, far 2000, at the origin) with the main font as font 0, fed by a fake
// clock: each step is an Update with the frame time and, while the overlay is on, a Draw.
// A 60 Hz frame on a clock of whole microseconds. (Sixty float steps of exactly 1 / 60 stay a hair below one second,
// which would move every second's end one frame later.)
constexpr float kFrame = 0.016667f;
class FrameStatsTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        CreateDevice(Mode(1024, 768, true));
        cResourceManager::GetInstance()->AddResourceFile(FM_SOURCE_DIR "/content/data/fonts");
        m_pText = CreateGraphicsText();
        ASSERT_EQ(m_pText->AddFont(0, "main_font"), 0);
    }
    void Frames(int count, float frameTime, bool draw = true)
    {
        for (int i = 0; i < count; ++i)
        {
            m_stats.Update(frameTime);
            if (draw)
                m_stats.Draw();
        }
    }
    std::u16string Line() const { return m_pText->GetPrintedText(); }

    cTextObject* m_pText = nullptr;
    cFrameStats m_stats{1024.0f, 768.0f, 1.0f, 2000.0f, cVector3{0.0f, 0.0f, 0.0f}};
};

TEST_F(FrameStatsTest, SteadySixtyFramesReadSixtyOnceASecondHasPassed)
{
    Frames(60, kFrame);
    EXPECT_EQ(Line().substr(0, 9), u"FPS=59.00") << "the first second ends before its 60th draw";
    Frames(70, kFrame);
    EXPECT_EQ(Line().substr(0, 26), u"FPS=60.00 (60.00 - 60.00),");
}

TEST_F(FrameStatsTest, SecondWithoutDrawsShowsTheResetExtremes)
{
    Frames(3, 0.4f, false);
    m_stats.Draw();
    // Nothing was drawn in the second that ended: 0 frames, and 1 / the reset extremes in the brackets.
    const std::u16string line = Line();
    EXPECT_EQ(line.substr(0, 15), u"FPS=0.00 (85070") << std::string(line.begin(), line.end());
    EXPECT_NE(line.find(u".00 - 0.00), tri: "), std::u16string::npos);
    EXPECT_FLOAT_EQ(m_stats.GetLowestRate(), 1.0f / cFrameStats::kSmallestFrameTime);
    EXPECT_EQ(m_stats.GetHighestRate(), 1.0f / cFrameStats::kLargestFrameTime);
}

TEST_F(FrameStatsTest, FirstDrawAfterAPauseCountsTheWholePauseAsOneFrame)
{
    Frames(120, kFrame, false);
    EXPECT_NEAR(m_stats.GetTimeSinceDraw(), 120 * kFrame, 1e-4f) << "the time keeps growing while the overlay is off";
    Frames(60, kFrame);
    EXPECT_NEAR(m_stats.GetLowestRate(), 1.0f / (121 * kFrame), 1e-3f);
    EXPECT_NEAR(m_stats.GetHighestRate(), 60.0f, 0.01f);
}

TEST_F(FrameStatsTest, RemainderOfTheSecondIsCarriedIntoTheNext)
{
    m_stats.Update(0.98f);
    m_stats.Draw();
    m_stats.Draw();
    m_stats.Draw();
    m_stats.Update(0.05f);
    EXPECT_NEAR(m_stats.GetFramesPerSecond(), 3.0f / 1.03f, 1e-5f);
    m_stats.Draw();
    m_stats.Update(0.96f);
    EXPECT_NEAR(m_stats.GetFramesPerSecond(), 3.0f / 1.03f, 1e-5f) << "0.03 + 0.96 is not a second yet";
    m_stats.Update(0.02f);
    EXPECT_NEAR(m_stats.GetFramesPerSecond(), 1.0f / 1.01f, 1e-4f);
}

TEST_F(FrameStatsTest, LineShowsTheFrameCountersAndDrawsInTheTopLeftCorner)
{
    cGraphics* graphics = cGraphics::GetInstance();
    graphics->BeginFrame();
    graphics->DrawQuads(0, 3);
    graphics->SetDepthTest(true);
    graphics->SetLighting(true);
    m_pText->m_rect = cTextRect{1, 2, 3, 4};
    m_stats.Draw();
    EXPECT_NE(Line().find(u", tri: 6, dip: 1"), std::u16string::npos) << "read before the line's own draw";
    EXPECT_EQ(cGraphics::GetDrawCallCount(), 2u);
    EXPECT_TRUE(graphics->IsDepthTest());
    EXPECT_TRUE(graphics->IsLighting());
    EXPECT_EQ(m_pText->m_rect.right, 3) << "the layout rectangle is given back";
    EXPECT_EQ(graphics->GetCurrentCamera(), m_stats.GetCamera());
    const cFontResource* font = m_pText->GetOwnGeometry().GetFont();
    ASSERT_NE(font, nullptr);
    EXPECT_FLOAT_EQ(graphics->GetWorldMatrix().m[3][1], 768.0f - static_cast<float>(font->GetLineHeight()))
        << "the line's top touches the top of the screen";
    EXPECT_EQ(graphics->GetWorldMatrix().m[3][0], 0.0f);
}

TEST_F(FrameStatsTest, CameraLooksAtTheScreenFromTheFront)
{
    // A point of the logical screen at z 0 lands where the ortho projection over 1024 x 768 puts it.
    const cMatrix& vp = m_stats.GetCamera()->GetViewProjection();
    const float x = 1024.0f * vp.m[0][0] + vp.m[3][0];
    const float y = 768.0f * vp.m[1][1] + vp.m[3][1];
    EXPECT_NEAR(x, 1.0f, 1e-5f);
    EXPECT_NEAR(y, 1.0f, 1e-5f);
    EXPECT_NEAR(vp.m[3][0], -1.0f, 1e-5f);
    EXPECT_EQ(m_stats.GetTextRect().right, 1024);
    EXPECT_EQ(m_stats.GetTextRect().bottom, 768);
}

} // namespace
