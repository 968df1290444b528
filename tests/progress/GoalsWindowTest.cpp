/*
 * Tests the goals window by building its panel and window scenes from XML strings, installing a
 * recording level as the goals-level service, and driving tasks through script calls or direct
 * cGoalsWindow calls. Each test checks which slot details are visible, their texts, the goal
 * records kept in the state, the goal sounds and the level's callbacks. SetUp runs in a fixed
 * order: it writes the scenes, calls Open(), builds the panel, constructs the window on it, and
 * installs the level last. TearDown destroys the window before the base teardown.
 */
#include "tests/progress/QuestTestSupport.h"

#include "engine/forms/cModalForm.h"
#include "game/progress/goals/cGoalsLevel.h"
#include "game/progress/goals/cGoalsWindow.h"
#include "game/services/cScopedService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

using ::testing::ElementsAre;

// The details of one goal slot, around two icons.
const char* const kSlotDetails =
    R"(<object name="goal_back"/><object name="goal_done_back"/><object name="goal_done_check"/>
<object name="cur"/><object name="need"/><object name="slash"/>
<object name="long_cur"/><object name="long_need"/><object name="long_slash"/>
<object name="star_1"/><object name="star_2"/><object name="star_3"/>
<object name="icon_hotel"/><object name="icon_money"/>)";

// Produces task_N holding a goal text and a goal_icon with the slot details, so the window gets
// three slots, task_1 to task_3.
std::string WindowTask(int number)
{
    const std::string name = "task_" + std::to_string(number);
    return "<object name=\"" + name + "\"><object name=\"goal\"/><object name=\"goal_icon\">" + kSlotDetails +
           "</object></object>";
}

// Fixed medal times for the window to show, plus counters of the two level callbacks the tests
// expect.
class cRecordingGoalsLevel : public cGoalsLevel
{
public:
    float GetMedalTime(eMedal medal) const override
    {
        // Gold 90 s is shown as 01:30, and silver 150.5 s as 02:30, so the half second is dropped.
        // Every other medal gets 3600 s, which is an hour and is hidden.
        return medal == MEDAL_GOLD ? 90.0f : medal == MEDAL_SILVER ? 150.5f : 3600.0f;
    }
    void OnGoalsWindowClosed() override { ++closed; }
    void OnAllGoalsDone() override { ++allDone; }

    int closed = 0;
    int allDone = 0;
};

class GoalsWindow : public QuestTest
{
protected:
    void SetUp() override
    {
        QuestTest::SetUp();
        Write("scenes/goals.rscene", std::string("<goals>") + kSlotDetails + "</goals>");
        Write("scenes/window_goals.rscene",
              "<window_goals><object name=\"window_goal\"><object name=\"ok\"/><object name=\"text\"/>"
              "<object name=\"blank\"/><object name=\"gold_time\"/><object name=\"silver_time\"/>"
              "<object name=\"bronze_time\"/><object name=\"common_rp\"/><object name=\"bronze_rp\"/>"
              "<object name=\"silver_rp\"/><object name=\"gold_rp\"/>" +
                  WindowTask(1) + WindowTask(2) + WindowTask(3) + "</object></window_goals>");
        // Both scenes are written before Open() and before the window is built.
        Open();
        // Only the three empty slots and the goals object are created here; the close test fires
        // on_click on the goals object.
        panel = new cGameObject("game_panel", &manager->GetRoot());
        for (const char* name : {"goal_1", "goal_2", "goal_3", "goals"})
            new cGameObject(name, panel);
        goals = std::make_unique<cGoalsWindow>(*panel);
        // The level is installed after the window is constructed.
        installedLevel.emplace(GoalsLevelSlot(), &level);
    }
    void TearDown() override
    {
        goals.reset();
        QuestTest::TearDown();
    }

    cGameObject* PanelDetail(int slot, const std::string& name) const
    {
        return panel->FindByPath("goal_" + std::to_string(slot) + "/goals/" + name);
    }
    bool Shown(int slot, const std::string& name) const { return PanelDetail(slot, name)->IsVisible(); }
    std::string Text(int slot, const std::string& name) const { return PanelDetail(slot, name)->GetPropertyString("text"); }
    int GoalSounds() const
    {
        // Counts only calls exactly matching this string, so a sound with other arguments is not
        // counted.
        return int(std::count(sound.calls.begin(), sound.calls.end(), "sound goal_complete 0 0.000000 1.000000"));
    }

    cGameObject* panel = nullptr;
    std::unique_ptr<cGoalsWindow> goals;
    cRecordingGoalsLevel level;
    // Kept in an optional so that it can be emplaced in SetUp. It is declared after level, so it
    // is destroyed first and uninstalls the service while the level still exists.
    std::optional<cScopedService<cGoalsLevel>> installedLevel;
};

TEST_F(GoalsWindow, TheFirstTaskFillsTheFirstSlotOnThePanelAndInTheWindow)
{
    // The record expected below is icon, done, current 0, target 5, 2, text id. With 2 as the
    // fourth argument, only star_2 is visible.
    RunAsGame("set_task('hotels', 'icon_hotel', 5, 2, 'goals/hotels')");
    EXPECT_TRUE(panel->FindChild("goal_1")->IsVisible());
    EXPECT_TRUE(Shown(1, "icon_hotel"));
    EXPECT_FALSE(Shown(1, "icon_money"));
    EXPECT_TRUE(Shown(1, "goal_back"));
    EXPECT_FALSE(Shown(1, "goal_done_back"));
    EXPECT_FALSE(Shown(1, "goal_done_check"));
    EXPECT_EQ(Text(1, "cur"), "0");
    EXPECT_EQ(Text(1, "need"), "5");
    EXPECT_TRUE(Shown(1, "slash"));
    EXPECT_FALSE(Shown(1, "long_cur"));
    EXPECT_THAT((std::vector<bool>{Shown(1, "star_1"), Shown(1, "star_2"), Shown(1, "star_3")}),
                ElementsAre(false, true, false));
    cGameObject* text = goals->GetWindow()->FindByPath("window_goal/task_1/goal");
    EXPECT_EQ(text->GetPropertyString("text_id"), "goals/hotels");
    const cGoalRecord& record = state->m_goals["hotels"];
    EXPECT_EQ(record, (cGoalRecord{"icon_hotel", false, 0, 5, 2, "goals/hotels"}));
}

TEST_F(GoalsWindow, ReachingTheTargetMarksTheGoalDoneOncePlaysItsSoundAndTellsTheLevel)
{
    // A second, unfinished task keeps the hotels goal from completing every goal, so allDone stays
    // 0.
    RunAsGame("set_task('hotels', 'icon_hotel', 5, 2, 'goals/hotels') set_task('money', 'icon_money', 250, 1, 'm')");
    RunAsGame("modify_task('hotels', 5)");
    EXPECT_TRUE(state->m_goals["hotels"].done);
    EXPECT_TRUE(Shown(1, "goal_done_back"));
    EXPECT_TRUE(Shown(1, "goal_done_check"));
    EXPECT_FALSE(Shown(1, "goal_back"));
    EXPECT_FALSE(Shown(1, "cur"));
    EXPECT_EQ(GoalSounds(), 1);
    EXPECT_EQ(level.allDone, 0);
    // Once the goal is done, a later modify_task leaves current at 5 and plays no second sound.
    RunAsGame("modify_task('hotels', 3)");
    EXPECT_EQ(state->m_goals["hotels"].current, 5u);
    EXPECT_EQ(GoalSounds(), 1);
    // 300 ≥ 250 finishes the last goal, which brings allDone to 1 and a second goal sound.
    RunAsGame("modify_task('money', 300)");
    EXPECT_EQ(level.allDone, 1);
    EXPECT_EQ(GoalSounds(), 2);
}

TEST_F(GoalsWindow, CountersFollowTheTargetAndANegativeValueReachesAnyTarget)
{
    struct Case
    {
        uint32_t target;
        int32_t value;
        bool shortShown, longShown, done;
    };
    // Each case is a target, a progress value, whether the short or long counter is shown, and
    // whether the goal is done.
    const Case cases[] = {
        {5, 2, true, false, false},     // below 100: the short set
        {250, 120, false, true, false}, // 100 or more: the long set
        {0, 0, false, false, true},     // no counter; 0 >= 0 is reached at once
        {250, -1, false, false, true},  // -1 is the largest unsigned value
    };
    for (const Case& c : cases)
    {
        // ShowMedalTimes empties the window's goal list and hides goal_1, as the medal test shows.
        // Together with clearing the state's goals, this gives each case a fresh slot 1.
        goals->ShowMedalTimes();
        state->m_goals.clear();
        goals->SetTask("goal", "icon_money", c.target, 1, "t");
        // uint32_t(-1) is 4294967295, which is at least 250, so that case is done at once.
        goals->SetProgress(uint32_t(c.value), "goal");
        EXPECT_EQ(Shown(1, "cur"), c.shortShown) << c.target << " " << c.value;
        EXPECT_EQ(Shown(1, "long_cur"), c.longShown) << c.target << " " << c.value;
        EXPECT_EQ(state->m_goals["goal"].done, c.done) << c.target << " " << c.value;
        if (c.longShown)
        {
            // Only the 250/120 case shows the long set, and its texts join as "120/250".
            EXPECT_EQ(Text(1, "long_cur") + "/" + Text(1, "long_need"), "120/250");
        }
    }
}

TEST_F(GoalsWindow, TheLevelIsCompleteWhenEveryGoalIsDoneOrTheGoalsAreForced)
{
    // The expected records trace as follows: no goals gives true; one undone goal gives false;
    // forcing gives true; after ShowMedalTimes it gives false. Location 7 with result 2 gives true
    // and location 8 gives false.
    RunAsGame("record(tostring(is_level_completed()))");
    RunAsGame("set_task('a', 'icon_money', 2, 1, 't') record(tostring(is_level_completed()))");
    goals->SetForceComplete(true);
    RunAsGame("record(tostring(is_level_completed()))");
    goals->ShowMedalTimes();
    RunAsGame("record(tostring(is_level_completed()))");
    state->m_locations["location7"].result = 2;
    RunAsGame("record(tostring(is_level_completed(7))) record(tostring(is_level_completed(8)))");
    EXPECT_THAT(Records(), ElementsAre("true", "false", "true", "false", "true", "false"));
}

TEST_F(GoalsWindow, TheMedalTimesShowAsMinutesAndSecondsAndAnHourOrMoreIsHidden)
{
    RunAsGame("set_task('a', 'icon_money', 2, 1, 't')");
    goals->ShowMedalTimes();
    cGameObject* window = goals->GetWindow();
    EXPECT_EQ(window->FindByPath("window_goal/gold_time")->GetPropertyString("text"), "01:30");
    EXPECT_EQ(window->FindByPath("window_goal/silver_time")->GetPropertyString("text"), "02:30");
    EXPECT_FALSE(window->FindByPath("window_goal/bronze_time")->IsVisible());
    EXPECT_FALSE(panel->FindChild("goal_1")->IsVisible());
    EXPECT_TRUE(goals->GetGoalList().empty());
}

TEST_F(GoalsWindow, TheLevelHearsOnceWhenTheWindowItOpenedIsClosedAndNotAfterThePanelOpensIt)
{
    // The fourth-from-last to last values go to common, bronze, silver and gold in that order, so
    // silver_rp shows 30.
    goals->SetRewards({10, 20, 30, 40});
    goals->OpenForLevel();
    EXPECT_TRUE(goals->IsFormVisible());
    EXPECT_EQ(goals->GetWindow()->FindByPath("window_goal/silver_rp")->GetPropertyString("text"), "30");
    // A single update before the ok click does not tell the level.
    goals->Update(0.1f);
    EXPECT_EQ(level.closed, 0);
    // The close callback arrives only after the updates that follow the click, and it arrives
    // once.
    goals->GetWindow()->FindByPath("window_goal/ok")->FireEvent("on_click");
    for (int i = 0; i < 5; ++i)
        goals->Update(0.1f);
    EXPECT_EQ(level.closed, 1);
    // The panel's goals click opens the window without the level. Closing it that way leaves
    // closed at 1.
    panel->FindChild("goals")->FireEvent("on_click");
    EXPECT_TRUE(goals->IsFormVisible());
    goals->OnOkClick();
    for (int i = 0; i < 5; ++i)
        goals->Update(0.1f);
    EXPECT_EQ(level.closed, 1);
}

// With three slots, the fourth goal has nowhere to show. It is still kept in the goal list, and
// AreAllGoalsDone waits for it.
TEST_F(GoalsWindow, AFourthGoalCountsForCompletionWithoutASlot)
{
    for (const char* name : {"a", "b", "c", "d"})
        goals->SetTask(name, "icon_money", 1, 1, "t");
    EXPECT_EQ(goals->GetGoalList().size(), 4u);
    for (const char* name : {"a", "b", "c"})
        goals->SetProgress(1, name);
    EXPECT_FALSE(goals->AreAllGoalsDone());
    goals->SetProgress(1, "d");
    EXPECT_TRUE(goals->AreAllGoalsDone());
    EXPECT_EQ(level.allDone, 1);
}

} // namespace
