#include "tests/e2e/ContentGame.h"
#include "tests/support/TestText.h"
#include "tests/support/TitledWindow.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using ScreenPixels::AreaAround;
using ScreenPixels::PictureFault;

// A screen's pixels once its log line is there, and the screens a Tab brings; each Tab waits long enough for a
// loaded machine's frame.
constexpr double kPicturesSeconds = 60.0;
constexpr double kTabSeconds = 10.0;

// A place of a screen where a picture belongs, in the logical screen (1024 by 768, y up): its centre and half size.
struct sPeoplePicture
{
    const char* what;
    double x, y, halfWidth, halfHeight;
};

// A screen the preview hook shows on its own, the line its log states then, and the pictures it shows.
struct sPeopleScreen
{
    const char* preview;
    const char* line;
    std::vector<sPeoplePicture> pictures;
};

// The award room holding every award (the preview's own game state): a trophy on each shelf, each on its button.
// The first dialog: grandpa's portrait on the left of his panel. The hidden-object game: the hill picture. The card
// game: the first card's back at the top left of the deck.
const std::vector<sPeopleScreen>& PeopleScreens()
{
    static const std::vector<sPeopleScreen> screens = {
        {"award_room",
         "\"award_room\" shows on its own",
         {{"the hut trophy on the upper shelf", 137, 474, 26, 40},
          {"the rescue trophy on the upper shelf", 587, 474, 26, 40},
          {"the all-gold trophy on the lower shelf", 662, 304, 26, 40}}},
        {"show_dialog:intro", "\"intro\" shows on its own", {{"grandpa's portrait", 157, 190, 42, 42}}},
        {"show_ispy:ispy_slope",
         "\"ispy_slope\" shows on its own",
         {{"the hill picture", 300, 420, 140, 100}}},
        {"show_game:cards_lodge", "\"cards_lodge\" shows on its own", {{"the first card's back", 192, 560, 38, 50}}},
    };
    return screens;
}

std::string PreviewList()
{
    std::string list;
    for (const sPeopleScreen& screen : PeopleScreens())
        list.append(list.empty() ? "" : ",").append(screen.preview);
    return list;
}

// The faults of the screen's picture places, one a line; empty when each holds a picture.
std::string Faults(const cWindowImage& image, const sPeopleScreen& screen)
{
    std::string faults;
    for (const sPeoplePicture& picture : screen.pictures)
    {
        const std::string fault =
            PictureFault(image, AreaAround(picture.x, picture.y, picture.halfWidth, picture.halfHeight), picture.what);
        if (!fault.empty())
            faults += fault + "\n";
    }
    return faults;
}

class PeoplePicturesTest : public ::testing::Test, protected cContentGame
{
protected:
    void SetUp() override { ASSERT_TRUE(Start()) << display.Error(); }
    // Empty once the screen shows its pictures; else the faults of the last screenshot, which is kept under
    // FM_SCREENSHOT_DIR either way.
    std::string WaitForPictures(TitledWindow& window, const sPeopleScreen& screen)
    {
        std::string faults = "no screenshot";
        WaitUntil(kPicturesSeconds, [&] {
            faults = window.Capture(image) ? Faults(image, screen) : "no screenshot";
            return faults.empty();
        }, std::chrono::milliseconds(250));
        ScreenPixels::KeepScreenshot(image, std::string("people_") + screen.preview);
        return faults;
    }
    size_t ShownSoFar() const { return CountOf(Log(), "shows on its own"); }

    cWindowImage image;
};

// The award room's trophies, a dialog's portrait and both mini-games' pictures, each screen on its own as the
// preview hook shows them one after the other: every place that holds a picture shows one, not the flat colour of
// a quad whose texture is missing and not black.
TEST_F(PeoplePicturesTest, TrophiesPortraitsAndMiniGamesShowTheirPictures)
{
    ChildProcess::Options options = GameProcessOptions(display, root, "stderr.txt");
    options.environment.emplace_back("FROSTMARROWBAY_PREVIEW_PANEL=").append(PreviewList());
    ChildProcess game(options);
    ASSERT_TRUE(game.Started());
    TitledWindow window(display.Display(), "Frostmarrowbay", &game);
    ASSERT_TRUE(window.Find(kGameStartSeconds)) << "waited for the game's window\n" << Log();
    for (size_t step = 0; step < PeopleScreens().size(); ++step)
    {
        const sPeopleScreen& screen = PeopleScreens()[step];
        SCOPED_TRACE(screen.preview);
        if (step == 0)
        {
            ASSERT_TRUE(WaitForFileText(LogPath(), screen.line, kGameStartSeconds)) << Log();
        }
        else
        {
            // One Tab at a time, each given time to show: a second Tab to the same screen would skip the next one.
            ASSERT_TRUE(WaitUntil(kPicturesSeconds, [&] {
                window.Key("Tab");
                return WaitUntil(kTabSeconds, [&] { return ShownSoFar() > step; });
            })) << "waited after Tab for: " << screen.line << "\n" << Log();
        }
        ASSERT_NE(Log().find(screen.line), std::string::npos) << "another screen showed instead\n" << Log();
        EXPECT_EQ(WaitForPictures(window, screen), "");
    }
    EXPECT_EQ(Log().find("names nothing the game can show"), std::string::npos) << Log();
    game.Kill();
}

} // namespace
