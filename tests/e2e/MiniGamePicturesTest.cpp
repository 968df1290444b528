#include "tests/e2e/PreviewScreens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using PreviewScreens::sScreen;

// The award room holding every award (the preview's own game state): cups standing in their niches on both rows,
// the wall's wainscot; its blue wall above them. The hidden-object game: the lodge, the mountain over the wood, the
// bell beside the door, the star on the big fir; its sky. The card game: cards of the first and the last row, the
// table's planks by the deck; the green cloth between the rows.
const std::vector<sScreen>& MiniScreens()
{
    static const std::vector<sScreen> screens = {
        {"award_room",
         "\"award_room\" shows on its own",
         {{"the hut cup in the first niche", 137, 500, 26, 40},
          {"the rescue cup in the fourth niche", 587, 500, 26, 40},
          {"the all-cups cup in the last niche", 812, 300, 26, 40},
          {"the wainscot", 300, 100, 120, 30}},
         {{{"the wall above the cups", 300, 660, 150, 30}, {41, 56, 92}}}},
        {"show_ispy:ispy_slope",
         "\"ispy_slope\" shows on its own",
         {{"the lodge", 730, 300, 120, 80},
          {"the mountain over the wood", 400, 520, 150, 80},
          {"the bell beside the door", 778, 248, 16, 16},
          {"the star on the big fir", 58, 450, 16, 16}},
         {{{"the sky", 300, 660, 150, 30}, {76, 108, 163}}}},
        {"show_game:cards_lodge",
         "\"cards_lodge\" shows on its own",
         {{"the first card", 192, 560, 40, 60}, {"the last card", 704, 220, 40, 60},
          {"the planks below the deck", 512, 40, 200, 20}},
         {{{"the cloth between the rows", 512, 475, 300, 8}, {38, 100, 76}}}},
    };
    return screens;
}

// The screen sizes a player plays at, and the window a first start opens there (the new player's mode: the logical
// screen's shape, most of a large screen; three quarters of a small screen's height).
struct sScreenSize
{
    int width, height;
    int windowWidth, windowHeight;
};

class MiniGamePicturesTest : public ::testing::TestWithParam<sScreenSize>, protected cContentGame
{
protected:
    void SetUp() override { ASSERT_TRUE(Start(GetParam().width, GetParam().height)) << display.Error(); }

    cWindowImage image;
};

// The award room with its cups, the hidden-object scene and the card table, each on its own as the preview hook
// shows them one after the other: every place that holds a picture shows one, not the flat colour of a quad whose
// texture is missing and not black, and the window has the size a first start opens it at. Each screenshot is kept
// under FM_SCREENSHOT_DIR as "mini_<width>_<preview>".
TEST_P(MiniGamePicturesTest, TheAwardRoomAndBothMiniGamesShowTheirPictures)
{
    PreviewScreens::ShowEach(*this, MiniScreens(), [&](const sScreen& screen, TitledWindow& window) {
        EXPECT_EQ(PreviewScreens::WaitForPictures(window, screen, image), "");
        ScreenPixels::KeepScreenshot(image, "mini_" + std::to_string(GetParam().width) + "_" + screen.preview);
        EXPECT_EQ(image.width, GetParam().windowWidth);
        EXPECT_EQ(image.height, GetParam().windowHeight);
    });
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, MiniGamePicturesTest,
                         ::testing::Values(sScreenSize{1280, 720, 720, 540}, sScreenSize{1920, 1080, 1224, 918}),
                         [](const ::testing::TestParamInfo<sScreenSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace
