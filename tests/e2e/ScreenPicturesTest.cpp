#include "tests/e2e/MapOpening.h"
#include "tests/e2e/ScreenPixels.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

using ScreenPixels::AreaAround;
using ScreenPixels::PictureFault;

// An area of a screen where a picture belongs, in the logical screen (1024 by 768, y up): its centre and half size.
struct sPictureArea
{
    const char* what;
    double x, y, halfWidth, halfHeight;
    // The least mean brightness (0 to 255) of the picture: snow stands out from the sea around it. A missing
    // texture leaves the one drawn before bound, so only the picture's own look tells it from its neighbour's.
    double brightness = 0.0;
};

// The main menu's backdrop left of the buttons and under the greeting (sky, mountains, slopes), and the player
// standing on the snow right of the buttons.
const std::vector<sPictureArea> kMainMenuPictures = {
    {"the backdrop's sky and mountains", 150, 560, 120, 150},
    {"the backdrop's slopes", 150, 280, 120, 80},
    {"the player's figure", 840, 330, 50, 90},
};

// The level map's sea of hills away from the islands and the global panel's strips, and each island.
const std::vector<sPictureArea> kMapPictures = {
    {"the map's hills", 600, 200, 60, 60},
    {"the first island", 380, 370, 80, 60, 150.0},
    {"the second island", 830, 520, 60, 40, 150.0},
};

// The faults of the screen's picture areas, one a line; empty when each holds a picture.
std::string Faults(const cWindowImage& image, const std::vector<sPictureArea>& areas)
{
    std::string faults;
    for (const sPictureArea& area : areas)
    {
        const ScreenPixels::sArea where = AreaAround(area.x, area.y, area.halfWidth, area.halfHeight);
        const std::string fault = PictureFault(image, where, area.what);
        if (!fault.empty())
            faults += fault + "\n";
        else if (const double brightness = ScreenPixels::LookOf(image, where).brightness; brightness < area.brightness)
            faults += std::string(area.what) + ": too dark for it, brightness " + std::to_string(brightness) + "\n";
    }
    return faults;
}

// The main menu and the level map as a player sees them: every place that holds a picture shows one (not the flat
// colour of a quad whose texture is missing, not black). Each screen is looked at until its pictures show (the
// fades), then kept as a screenshot under FM_SCREENSHOT_DIR.
class ScreenPicturesTest : public MapGameTest
{
protected:
    // Empty once the screen shows its pictures; else the faults of the last screenshot.
    std::string WaitForPictures(const std::vector<sPictureArea>& areas, const std::string& name)
    {
        std::string faults = "no screenshot";
        WaitUntil(MapOpening::kStepSeconds, [&] {
            faults = window->Capture(image) ? Faults(image, areas) : "no screenshot";
            return faults.empty();
        }, std::chrono::milliseconds(250));
        ScreenPixels::KeepScreenshot(image, name);
        return faults;
    }

    cWindowImage image;
};

TEST_F(ScreenPicturesTest, TheMainMenuAndTheMapShowTheirPictures)
{
    ChildProcess::Options options = GameProcessOptions(display, root, "stderr.txt");
    options.environment.emplace_back("FROSTMARROWBAY_PLAYER=1");
    game.emplace(options);
    ASSERT_TRUE(game->Started());
    window.emplace(display.Display(), "Frostmarrowbay", &*game);
    ASSERT_TRUE(window->Find(kGameStartSeconds)) << "waited for the game's window\n" << Log();
    ASSERT_TRUE(WaitForFileText(LogPath(), "The main menu shows", kGameStartSeconds)) << Log();
    EXPECT_EQ(WaitForPictures(kMainMenuPictures, "pictures_main_menu"), "");

    const std::string opened = MapOpening::OpenMap(*window, LogPath());
    ASSERT_EQ(opened, "") << Log();
    ASSERT_TRUE(WaitForFileText(LogPath(), "The level map is ready", MapOpening::kStepSeconds)) << Log();
    const std::optional<PlayerEyes::sPoint> first = PlayerEyes::LocationOf(Log(), "location1");
    ASSERT_TRUE(first) << "the map never said where its first location is\n" << Log();
    std::vector<sPictureArea> pictures = kMapPictures;
    // The location's button, where the map says it stands.
    pictures.push_back({"the first location's button", first->x * 1024.0, 768.0 - first->y * 768.0, 18, 18});
    EXPECT_EQ(WaitForPictures(pictures, "pictures_map"), "");
}

} // namespace
