#include "tests/e2e/MapOpening.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using MapOpening::kStepSeconds;
// The first location's button on the map in the logical screen (1024 by 768, y down), as fractions of the window.
constexpr double kLocation1X = 180.0 / 1024.0, kLocation1Y = (768.0 - 230.0) / 768.0;

// A player's way from the main menu to the first location: the play button opens the map, and a click on the
// first location zooms in and hands it to the game once the map has gone, which opens it as a level. The game
// starts with a player of its own (the test hook); each click is repeated until the log line of the state it leads
// to appears.
class MapScreenTest : public MapGameTest
{
protected:
    bool LogHas(const std::string& text) const { return Log().find(text) != std::string::npos; }
};

TEST_F(MapScreenTest, PlayOpensTheMapAndTheFirstLocationOpensAsALevel)
{
    ASSERT_NO_FATAL_FAILURE(OpenMap());

    ASSERT_TRUE(WaitUntil(kStepSeconds, [&] {
        window->ClickAt(kLocation1X, kLocation1Y);
        return WaitForFileText(LogPath(), "The location \"location1\" starts", 3.0);
    })) << "waited for the first location to start\n" << Log();
    EXPECT_TRUE(LogHas("The location \"location1\" is chosen on the map"));
    EXPECT_TRUE(WaitForFileText(LogPath(), "The level \"location1\" shows", kStepSeconds))
        << "waited for the level to show\n" << Log();
    EXPECT_FALSE(LogHas("runtime error")) << Log();
}

} // namespace
