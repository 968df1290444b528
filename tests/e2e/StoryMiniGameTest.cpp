#include "tests/e2e/MapOpening.h"
#include "tests/e2e/PlayerEyes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

using MapOpening::kStepSeconds;
using PlayerEyes::sPoint;

constexpr const char* kAnswer = "offers its answer 1 at ";
constexpr const char* kSkip = "its skip button at ";
constexpr const char* kOpen = "The mini-game \"ispy_slope\" is open";
constexpr const char* kClosed = "The mini-game \"ispy_slope\" has closed";

// A player whose search for the lost things grandpa asked for is still open, with no income of its own: the only
// money the map can show is the finder's reward.
void SearchStillOpen(const std::filesystem::path& file)
{
    SavedGame::WriteProgress(file, {0, {}, {"research"}, {"lost_things"}, {}, {}, {}});
}

// The story's hidden-object game as a player meets it: grandpa's bubble on the map asks, "yes" opens the picture,
// its skip button closes it, and the close callback pays the reward that the global panel then shows.
using StoryMiniGameTest = MapGameTest;

TEST_F(StoryMiniGameTest, GrandpasSearchOpensTheHiddenObjectGameWhoseSkipClosesItWithTheReward)
{
    ASSERT_NO_FATAL_FAILURE(OpenMap());
    ASSERT_TRUE(WaitForFileText(LogPath(), "The level map is ready", kStepSeconds)) << Log();
    ASSERT_NO_FATAL_FAILURE(RestartWith(SearchStillOpen));
    ASSERT_TRUE(WaitForFileText(LogPath(), kAnswer, kStepSeconds)) << "waited for grandpa's question\n" << Log();
    const std::optional<sPoint> yes = PlayerEyes::PointAfter(PlayerEyes::LastLine(Log(), kAnswer), kAnswer);
    ASSERT_TRUE(yes) << Log();
    ASSERT_TRUE(ButtonClicks::ClickUntil(*window, *yes, [&] { return Log().find(kOpen) != std::string::npos; },
                                         kStepSeconds))
        << "waited for the hidden-object game\n" << Log();
    const std::optional<sPoint> skip = PlayerEyes::PointAfter(PlayerEyes::LastLine(Log(), kSkip), kSkip);
    ASSERT_TRUE(skip) << Log();
    ASSERT_TRUE(ButtonClicks::ClickUntil(*window, *skip, [&] { return Log().find(kClosed) != std::string::npos; },
                                         kStepSeconds))
        << "waited for the game to close\n" << Log();
    EXPECT_TRUE(WaitForFileText(LogPath(), "The global panel shows the money 300", kStepSeconds))
        << "waited for the reward on the global panel\n" << Log();
    EXPECT_EQ(Log().find("runtime error"), std::string::npos) << Log();
}

} // namespace
