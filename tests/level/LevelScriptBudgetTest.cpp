/*
 * Checks that a level script's timer function that never returns is ended by the script budget
 * while the level keeps running. The shared helper writes a timer script whose body runs after a
 * probe call and shows the level. It then limits each script call to 0.2 s and runs frames, first
 * with the panel frozen and then released. It expects one probed call, one end line and one "no
 * longer calls it" line in the log. It also expects the game clock to keep advancing afterwards
 * with no second call.
 */
#include "tests/level/LevelFixture.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using namespace level_fixture;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

class LevelScriptBudgetTest : public cLevelFixture
{
protected:
    // A timer that never returns ends once with its lines; the level's frames go on (its clock with them) and
    // the timer is not called again.
    void ExpectTheLevelGoesOn(const std::string& body)
    {
        // The probe runs before the body, so each entry into OnTimer is recorded even when the
        // body never returns.
        kit.WriteScript(kTimerLocation, "function OnTimer(seconds) probe('OnTimer') " + body + " end");
        cLevel* level = MakeLevel(kTimerLocation);
        CaptureStderr();
        level->Show();
        ASSERT_NE(level->GetScript(), nullptr);
        level->GetScript()->GetBudget().SetCallSeconds(0.2);
        // With the instruction count at its largest value, the 0.2 s time limit is what ends the
        // call.
        level->GetScript()->GetBudget().SetCallInstructions(UINT64_MAX);
        kit.StepFrames(3);
        // The clock only runs once the panel is no longer frozen, so the timer can be reached only
        // from here on.
        panel->frozen = false;
        kit.StepFrames(4, 0.5f);
        const std::string log = GetCapturedStderr();
        ASSERT_TRUE(level->GetFall().IsGameStarted());
        EXPECT_EQ(ProbedFunctions(), std::vector<std::string>{"OnTimer"});
        EXPECT_EQ(CountOf(log, "Script location16, function OnTimer: ended: it ran longer than 0.2 s"), 1u) << log;
        EXPECT_EQ(CountOf(log, "Script location16, function OnTimer: it ran too long, so the game no longer calls it"),
                  1u)
            << log;

        // Twenty frames of 0.5 s must add exactly 10 s, within 1e-3, showing the budgeted call did
        // not stall the frames.
        const float gameTime = level->GetGameTime();
        kit.StepFrames(20, 0.5f);
        EXPECT_NEAR(level->GetGameTime(), gameTime + 10.0f, 1e-3f);
        EXPECT_EQ(ProbedFunctions(), std::vector<std::string>{"OnTimer"}) << "ten seconds on, no second call";
    }
};

TEST_F(LevelScriptBudgetTest, ATimerThatLoopsForeverEndsOnceAndTheLevelGoesOn)
{
    ExpectTheLevelGoesOn("while true do end");
}

TEST_F(LevelScriptBudgetTest, ATimerThatCatchesItsOwnEndStillEndsAndTheLevelGoesOn)
{
    // The inner loop is wrapped in pcall inside an outer endless loop, so catching the end would
    // let the loop start again; the call must still end once.
    ExpectTheLevelGoesOn("while true do pcall(function() while true do end end) end");
}

} // namespace
