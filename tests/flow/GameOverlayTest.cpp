/*
 * Checks the game's frame-statistics overlay on a recording GPU device. The fixture opens a
 * 1024x768 device and loads the main font as font 0. The test then checks that the overlay starts
 * off while the frame statistics keep counting, and that once it is on, its one text line is drawn
 * before the frame is presented.
 */
#include "engine/core/SingletoneBase.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/graphics/text/cGraphicsText.h"
#include "game/flow/cGame.h"
#include "platform/gpu/cRecordingDevice.h"
#include "tests/graphics/GraphicsTestPlatform.h"

#include <gtest/gtest.h>

namespace {

// The game's frame on the recording device, with the main font as font 0.
class GameOverlayTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        // The device has to exist before the graphics text is made and the font is added.
        CreateDevice(Mode(1024, 768, true));
        cResourceManager::GetInstance()->AddResourceFile(FM_SOURCE_DIR "/content/data/fonts");
        ASSERT_EQ(CreateGraphicsText()->AddFont(0, "main_font"), 0);
    }

    cGame game;
};

TEST_F(GameOverlayTest, StatisticsOverlayIsOffByDefaultAndDrawnLastWhenOn)
{
    EXPECT_FALSE(game.IsShowingStatistics());
    game.Update(0.5f);
    game.Render();
    EXPECT_EQ(Count(eGpuCall::Draw), 0u) << "nothing else draws yet, and the overlay is off";
    // Update(0.5f) gives 0.5 seconds since the last draw, because Render drew nothing.
    EXPECT_FLOAT_EQ(game.GetFrameStats().GetTimeSinceDraw(), 0.5f) << "the statistics run all the same";

    game.SetShowStatistics(true);
    // Clearing the log leaves only the second frame's calls for the counts below.
    Device()->ClearCallLog();
    game.Update(0.6f);
    game.Render();
    EXPECT_EQ(Count(eGpuCall::Draw), 1u) << "one line on one font page";
    EXPECT_EQ(game.GetFrameStats().GetFramesPerSecond(), 0.0f) << "the second that ended had no overlay frame";
    const std::vector<cGpuCall>& log = Device()->GetCallLog();
    size_t draw = 0, present = 0;
    // Each loop pass keeps the last index of a Draw and of a Present, so the check below compares
    // the overlay's draw with the final present.
    for (size_t i = 0; i < log.size(); ++i)
    {
        draw = log[i].kind == eGpuCall::Draw ? i : draw;
        present = log[i].kind == eGpuCall::Present ? i : present;
    }
    EXPECT_LT(draw, present) << "drawn before the frame is presented";
    // Only the first nine characters are compared: the FPS field and its trailing space, with the
    // rest of the line left open.
    EXPECT_EQ(std::u16string(CreateGraphicsText()->GetPrintedText()).substr(0, 9), u"FPS=0.00 ");
}

} // namespace
