#include "tests/e2e/PreviewScreens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using PreviewScreens::sScreen;

// The award room holding every award (the preview's own game state): a trophy on each shelf, each on its button.
// The first dialog: grandpa's portrait on the left of his panel. The hidden-object game: the lodge picture. The card
// game: the first card's back at the top left of the deck.
const std::vector<sScreen>& PeopleScreens()
{
    static const std::vector<sScreen> screens = {
        {"award_room",
         "\"award_room\" shows on its own",
         {{"the hut trophy on the upper shelf", 137, 500, 26, 40},
          {"the rescue trophy on the upper shelf", 587, 500, 26, 40},
          {"the all-gold trophy on the lower shelf", 662, 300, 26, 40}}},
        {"show_dialog:intro", "\"intro\" shows on its own", {{"grandpa's portrait", 157, 190, 42, 42}}},
        {"show_ispy:ispy_slope",
         "\"ispy_slope\" shows on its own",
         {{"the lodge picture", 300, 420, 140, 100}}},
        {"show_game:cards_lodge", "\"cards_lodge\" shows on its own", {{"the first card's back", 192, 560, 38, 50}}},
    };
    return screens;
}

class PeoplePicturesTest : public ::testing::Test, protected cContentGame
{
protected:
    void SetUp() override { ASSERT_TRUE(Start()) << display.Error(); }

    cWindowImage image;
};

// The award room's trophies, a dialog's portrait and both mini-games' pictures, each screen on its own as the
// preview hook shows them one after the other: every place that holds a picture shows one, not the flat colour of
// a quad whose texture is missing and not black. Each screenshot is kept under FM_SCREENSHOT_DIR.
TEST_F(PeoplePicturesTest, TrophiesPortraitsAndMiniGamesShowTheirPictures)
{
    PreviewScreens::ShowEach(*this, PeopleScreens(), [&](const sScreen& screen, TitledWindow& window) {
        EXPECT_EQ(PreviewScreens::WaitForPictures(window, screen, image), "");
        ScreenPixels::KeepScreenshot(image, std::string("people_") + screen.preview);
    });
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Log().find("names nothing the game can show"), std::string::npos) << Log();
}

} // namespace
