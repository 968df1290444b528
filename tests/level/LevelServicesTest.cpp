/*
 * Checks how a level logs a game panel service that is missing. RunLogged captures stderr from
 * before the level is built, shows it and steps 60 frames, so both construction and per-frame
 * logging land in one log. The tests empty the panel slot with a scoped service holding nullptr.
 * They count the missing-panel line: one per level, none with a panel installed, and one again for
 * each later level. After the level is deleted, the results-screen accessor must log nothing.
 */
#include "game/buildings/cGamePanelService.h"
#include "game/level/cLevelResultsScreen.h"
#include "game/services/cScopedService.h"
#include "tests/level/LevelFixture.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace level_fixture;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

class LevelServicesTest : public cLevelFixture
{
protected:
    // Shows the level, runs it a second of frames and answers the log of its run.
    std::string RunLogged(cLevel*& level)
    {
        // Capture starts before MakeLevel so any line written while the level is built is counted
        // too.
        CaptureStderr();
        level = MakeLevel();
        level->Show();
        // Sixty frames make a per-frame log show up as many lines, which the count of 1 in the
        // tests rules out.
        for (int frame = 0; frame < 60; ++frame)
            kit.Step();
        return GetCapturedStderr();
    }
};

// The exact line expected for the fixture's default level, whose name "location12" appears inside
// it.
const char* const kNoPanelLine = "No game panel is installed while the level \"location12\" runs";

} // namespace

TEST_F(LevelServicesTest, ALevelWithoutItsPanelLogsTheStandInOnceAndNotAfterItHasGone)
{
    // For this test's scope the panel slot holds nullptr, so the level runs with no panel.
    const cScopedService<cGamePanelService> noPanel(GamePanelSlot(), nullptr);
    cLevel* level = nullptr;
    const std::string log = RunLogged(level);
    EXPECT_EQ(CountOf(log, kNoPanelLine), 1u) << "once for the level, not once a frame\n" << log;

    // The level is deleted first, so the results screen is asked for while no level runs.
    delete level;
    // A stand-in not asked during the run: once the level has gone it answers quietly.
    CaptureStderr();
    GetLevelResultsScreen().ShowResults();
    const std::string after = GetCapturedStderr();
    EXPECT_EQ(CountOf(after, "No results screen"), 0u) << "no level runs any more\n" << after;
}

TEST_F(LevelServicesTest, ALevelWithItsPanelLogsNoStandInForIt)
{
    cLevel* level = nullptr;
    const std::string log = RunLogged(level);
    EXPECT_EQ(CountOf(log, "No game panel"), 0u) << log;
    // Without the scoped override the fixture's panel stays in its slot.
    EXPECT_TRUE(GamePanelSlot().IsInstalled());
}

TEST_F(LevelServicesTest, TheNextLevelLogsItsOwnMissingPanelAgain)
{
    const cScopedService<cGamePanelService> noPanel(GamePanelSlot(), nullptr);
    cLevel* first = nullptr;
    // The first level's log is discarded; only the second run's count matters.
    RunLogged(first);
    delete first;
    cLevel* second = nullptr;
    const std::string log = RunLogged(second);
    // One line in the second run shows the once-only logging is kept per level, not for the whole
    // process.
    EXPECT_EQ(CountOf(log, kNoPanelLine), 1u) << log;
}
