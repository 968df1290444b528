#include "tests/e2e/MapOpening.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using MapOpening::kStepSeconds;

// The shared box of one button, as its log lines name it, and the title the game gives it for a location that
// cannot be played.
const char* const kOkBox = "Message Box ( Ok )";
const char* const kOkButton = "window_profile_small/ok";
const std::string kClosedTitle = "The message box \"Location closed\"";
// The box's page between its title and its button (the logical screen; the box stands in its middle): the map's
// snow and sea there while no box covers them.
constexpr ScreenPixels::sArea kBoxPage = ScreenPixels::AreaAround(512.0, 400.0, 220.0, 60.0);

// A player opens the first location from the map while its script is empty: the level could never end, so the game
// names the file in its log, goes back to the map and tells the player in a box; the box closes by its button and
// the map answers again (the location opens once more, with the same box, and the lab opens). On a 1280 x 720
// screen (the game's window 720 x 540), where the box's text must fit its page. FM_SCREENSHOT_DIR keeps
// "location_closed_box.ppm" and "location_closed_map.ppm".
class DamagedLocationScreenTest : public MapGameTest
{
protected:
    void SetUp() override
    {
        display.SetScreenSize(1280, 720);
        MapGameTest::SetUp();
        ReplaceContentFile(root.Path() / "game", "scripts/location1.lua", "");
    }

    // The location is clicked on the map; the log names the emptied file, the map shows again and the box over it
    // (its log line, its page in the window's pixels), kept as the screenshot `name`.
    void OpenTheEmptiedLocation(const std::string& name)
    {
        const std::string refused = "The location \"location1\" could never be completed: its script ";
        const size_t refusals = PlayerEyes::Count(Log(), refused);
        const size_t maps = PlayerEyes::Count(Log(), "The level map is ready");
        const size_t boxes = ButtonClicks::ButtonShown(LogPath(), kOkBox, kOkButton);
        ASSERT_NO_FATAL_FAILURE(OpenLocation("location1"));
        ASSERT_TRUE(WaitUntil(kStepSeconds, [&] { return ButtonClicks::HasMore(LogPath(), refused, refusals); }))
            << "waited for the log to refuse the location\n" << Log();
        EXPECT_NE(PlayerEyes::LastLine(Log(), refused).find("/data/scripts/location1.lua is empty; the player goes "
                                                            "back to the map"),
                  std::string::npos)
            << Log();
        ASSERT_TRUE(WaitUntil(kStepSeconds, [&] { return ButtonClicks::HasMore(LogPath(), "The level map is ready", maps); }))
            << "waited for the map again\n" << Log();
        EXPECT_EQ(PlayerEyes::Count(Log(), kClosedTitle + " shows"), PlayerEyes::Count(Log(), refused)) << Log();
        ok = ButtonClicks::WaitForButton(LogPath(), kOkBox, kOkButton, kStepSeconds, boxes);
        ASSERT_TRUE(ok) << "waited for the box's button\n" << Log();
        std::string fault = "no frame after the box's line";
        EXPECT_TRUE(window->WaitForFrame(image, kStepSeconds, [&] {
            fault = ScreenPixels::PanelPageFault(image, kBoxPage, "the box's page");
            return fault.empty();
        }, std::chrono::milliseconds(250)))
            << fault;
        ScreenPixels::KeepScreenshot(image, name);
    }

    // Its button closes the box: its log line, and the map's own picture where the box's page stood.
    void CloseTheBox(const std::string& name)
    {
        const size_t answers = PlayerEyes::Count(Log(), kClosedTitle + " is answered");
        ASSERT_TRUE(ButtonClicks::ClickUntil(*window, *ok, [&] {
            return ButtonClicks::HasMore(LogPath(), kClosedTitle + " is answered", answers);
        }, kStepSeconds)) << "clicked the box's button; waited for its answer\n" << Log();
        EXPECT_TRUE(window->WaitForFrame(image, kStepSeconds, [&] {
            return !ScreenPixels::PanelPageFault(image, kBoxPage, "").empty();
        }, std::chrono::milliseconds(250)))
            << "waited for the box's page to leave the window";
        ScreenPixels::KeepScreenshot(image, name);
    }

    std::optional<PlayerEyes::sPoint> ok;
    cWindowImage image;
};

TEST_F(DamagedLocationScreenTest, AnEmptiedLocationScriptSendsThePlayerBackToTheMapWithABoxThatClosesByItsButton)
{
    ASSERT_NO_FATAL_FAILURE(OpenMap());
    ASSERT_TRUE(WaitForFileText(LogPath(), "The level map is ready", kStepSeconds)) << Log();
    ASSERT_NO_FATAL_FAILURE(OpenTheEmptiedLocation("location_closed_box"));
    ASSERT_NO_FATAL_FAILURE(CloseTheBox("location_closed_map"));

    ASSERT_NO_FATAL_FAILURE(OpenTheEmptiedLocation("location_closed_box_again"));
    ASSERT_NO_FATAL_FAILURE(CloseTheBox("location_closed_map_again"));
    const std::string lab = ButtonClicks::ClickButton(*window, LogPath(), "global_panel", "line/bonus/research", [&] {
        return Log().find("The research lab opens") != std::string::npos;
    }, kStepSeconds);
    EXPECT_EQ(lab, "") << Log();
    EXPECT_EQ(Log().find("runtime error"), std::string::npos) << Log();
}

} // namespace
