/*
 * Tests how cPreviewTour splits its comma-separated list of screen names, and that a tour naming
 * nothing the game can show refuses to start and names each such entry on stderr.
 */
#include "game/flow/cPreviewTour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PreviewTour, TheHookNamesTheScreensSeparatedByCommas)
{
    // Empty entries from leading, doubled or trailing commas are dropped, and a colon stays inside
    // its name.
    const struct
    {
        std::string list;
        std::vector<std::string> names;
    } cases[] = {
        {"", {}},
        {"game_panel", {"game_panel"}},
        {"game_panel,goals,award_room", {"game_panel", "goals", "award_room"}},
        {",game_panel,,goals,", {"game_panel", "goals"}},
        {"show_ispy:ispy_scene,global_panel", {"show_ispy:ispy_scene", "global_panel"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cPreviewTour::SplitNames(c.list), c.names) << c.list;
}

// Names of nothing the game can show leave the main menu to show: the tour does not start.
TEST(PreviewTour, ATourOfNothingItCanShowDoesNotStart)
{
    // Start's refusal is checked through the messages it writes for each unusable name.
    testing::internal::CaptureStderr();
    cPreviewTour tour(sPreviewScreens{}, {"no_such_panel", "show_nothing:scene", "goals"}, nullptr);
    EXPECT_FALSE(tour.Start());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("\"no_such_panel\" names nothing the game can show on its own"), std::string::npos) << log;
    EXPECT_NE(log.find("\"goals\" names nothing"), std::string::npos) << log;
}

} // namespace
