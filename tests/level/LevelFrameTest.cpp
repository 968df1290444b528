/*
 * Drives a level through its frame loop and checks the timing rules it keeps: scheduled events
 * fire in time order, the script's OnTimer comes once per second of game time, and pausing, the
 * in-game menu and completion stop different parts of the frame. It also checks the random events
 * gate and the drowning and rescue flow, including payment, queuing, restart and seed stability.
 * Most tests begin from StartedLevel, which shows a level, steps it into play and clears the probe
 * log, so ProbedFunctions reports only calls made afterwards. Game time moves only through
 * kit.Step and kit.StepFrames, and StepUntil polls a condition between 0.1 s steps. A derived
 * fixture replaces the timer location's script so that the settings are read again while the level
 * plays.
 */
#include "tests/level/LevelFixture.h"

#include "engine/app/shell/cWin32Application.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace level_fixture;

// A one-shot event that notes its name in the list when it fires.
class cNoteAction : public cScenarioAction
{
public:
    // The note is stored in m_params as well as in m_note. The tests expect Execute to receive
    // that parameter, so the string recorded in the list is the note itself.
    cNoteAction(cScenarioLevel* level, float time, std::string note, std::vector<std::string>& notes)
        : cScenarioAction("note", level), m_note(std::move(note)), m_notes(notes)
    {
        m_time = time;
        m_params.push_back(m_note);
    }
    // The condition always holds, so the event fires in the first frame where its time is due.
    bool Check(const std::string&) override { return true; }
    void Execute(const std::string& note) override { m_notes.push_back(note); }

private:
    std::string m_note;
    // This is a reference to the test's list, so the list must outlive the action.
    std::vector<std::string>& m_notes;
};

// A child of the level that counts the frames the subtree update reached it.
class cCountingObject : public cGameObject
{
public:
    using cGameObject::cGameObject;
    void Update(float dt) override
    {
        // Each call is counted before it is handed to the base, so the object's own children still
        // update.
        ++updates;
        cGameObject::Update(dt);
    }
    int updates = 0;
};

class LevelFrameTest : public cLevelFixture
{
protected:
    // A level of the location shown, its goals closed and its fall over, the start sign gone: play runs.
    cLevel* StartedLevel(const char* location = kLocation)
    {
        cLevel* level = MakeLevel(location);
        level->Show();
        // Three frames let the show settle while the panel holds the level. The release on the
        // next line and one more step then let the start finish.
        kit.StepFrames(3);
        panel->frozen = false;
        kit.Step();
        // This is only an expectation, not an assertion, so a caller still gets the level if the
        // start is late.
        EXPECT_TRUE(level->GetFall().IsGameStarted());
        // Clearing the probe log here means each test sees only calls made after play began.
        g_probes.clear();
        return level;
    }
    // The columns 2 and 3 of the 6-column field are the only ones a tourist may drown in.
    void MakeWaterAt(cLevel& level, int cell) { level.GetGrid().GetCell(cell)->water = 1; }
    // Frames until the condition holds, at most `frames`; false when it never did.
    template <typename F>
    bool StepUntil(F condition, int frames = 200)
    {
        // The condition is tested before each step, so a condition that already holds costs no
        // frame. At 0.1 s a step, the default of 200 frames covers 20 s of game time.
        for (int i = 0; i < frames && !condition(); ++i)
            kit.Step(0.1f);
        // This final test covers the frame stepped last, when the loop ran out of frames.
        return condition();
    }
};

TEST_F(LevelFrameTest, ScheduledEventsFireInTimeOrderSeveralInOneFrameWhenDue)
{
    cLevel* level = MakeLevel();
    std::vector<std::string> notes;
    cScenarioLevel* side = &level->GetSettingsSide();
    // The events at 0.5 s and 0.55 s fall into the same frame that crosses 0.5 s, while 2.05 s is
    // met only much later.
    for (const auto& [time, note] : std::vector<std::pair<float, std::string>>{{0.5f, "a"}, {0.55f, "b"}, {2.05f, "c"}})
        level->GetEvents().GetSettingsEvents().push_back(std::make_unique<cNoteAction>(side, time, note, notes));
    level->Show();
    kit.StepFrames(3);
    panel->frozen = false;
    // Showing the level moved all three settings events into the schedule.
    ASSERT_EQ(level->GetEvents().GetScheduledEvents().size(), 3u);

    // At 0.4 s nothing is due. The next 0.2 s step reaches 0.6 s, which is past both 0.5 and 0.55.
    kit.Step(0.4f);
    EXPECT_TRUE(notes.empty()) << "nothing is due before 0.5 s";
    kit.Step(0.2f);
    EXPECT_EQ(notes, (std::vector<std::string>{"a", "b"})) << "both due in this frame, the earlier first";
    EXPECT_EQ(level->GetEvents().GetScheduledEvents().size(), 1u);
    panel->frozen = true;
    // Thirty frozen frames add no game time, so "c" at 2.05 s stays ahead.
    kit.StepFrames(30, 0.1f);
    EXPECT_EQ(notes.size(), 2u) << "the game time stands still while the panel holds the level";
    panel->frozen = false;
    // From 0.6 s, 14 steps of 0.1 s reach 2.0 s, still short of 2.05 s. The following step reaches
    // 2.1 s and fires "c".
    kit.StepFrames(14, 0.1f);
    EXPECT_EQ(notes.size(), 2u);
    kit.Step(0.1f);
    EXPECT_EQ(notes, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(level->GetEvents().GetScheduledEvents().empty());
}

TEST_F(LevelFrameTest, APausedLevelKeepsItsSubtreeGoingButItsClocksAndTimerStandStill)
{
    cLevel* level = StartedLevel(kTimerLocation);
    auto* child = new cCountingObject("counter", level);
    // Two half-second frames reach one second since the last OnTimer call, which receives the
    // elapsed 1.0.
    kit.StepFrames(2, 0.5f);
    EXPECT_EQ(ProbedFunctions(), std::vector<std::string>{"OnTimer 1.0"})
        << "a second after the last call, in the first frame past it, with the time since then";
    g_probes.clear();

    level->GetScriptFunctions().SetPaused(true);
    const float gameTime = level->GetGameTime();
    const float levelTime = state.m_fLevelTime;
    const int updates = child->updates;
    // Thirty frames of 0.1 s pass while paused. The child's count must rise by exactly 30 while
    // both clocks keep their values.
    kit.StepFrames(30, 0.1f);
    EXPECT_EQ(level->GetGameTime(), gameTime);
    EXPECT_EQ(state.m_fLevelTime, levelTime);
    EXPECT_TRUE(g_probes.empty()) << "no OnTimer while paused";
    EXPECT_EQ(child->updates, updates + 30) << "the subtree goes on with the frame's own step";

    level->GetScriptFunctions().SetPaused(false);
    // After the pause, four half-second frames make two seconds of game time, giving two calls.
    // The paused frames counted toward neither call.
    kit.StepFrames(4, 0.5f);
    EXPECT_EQ(ProbedFunctions(), (std::vector<std::string>{"OnTimer 1.0", "OnTimer 1.0"}))
        << "once a second again, met on reaching it";
    EXPECT_NEAR(level->GetGameTime(), gameTime + 2.0f, 1e-4f);
}

// "OnTimer" comes once a second of game time at any frame rate: 60 calls in a minute. A second is met on reaching it
// and the overshoot carries, so at 16 frames a second, whose steps make a second exactly, a second lasts 16
// frames, not 17. The steps of 16, 32 and 64 frames a second add up exactly.
TEST_F(LevelFrameTest, TheScriptTimerKeepsItsRateAtAnyFrameRate)
{
    for (const int fps : {10, 16, 32, 64})
    {
        SCOPED_TRACE(fps);
        cLevel* level = StartedLevel(kTimerLocation);
        // This runs one minute of frames at each rate. One tenth has no exact float form, so the
        // tolerance of one call absorbs the drift at 10 frames a second.
        kit.StepFrames(60 * fps, 1.0f / float(fps));
        const std::vector<std::string> calls = ProbedFunctions();
        EXPECT_NEAR(double(std::count_if(calls.begin(), calls.end(),
                                         [](const std::string& call) { return call.starts_with("OnTimer"); })),
                    60.0, 1.0);
        // The level is deleted before the next rate builds its own.
        delete level;
    }
}

TEST_F(LevelFrameTest, TheInGameMenuStopsTheSubtreeAndCompletionStopsEverythingButTheForm)
{
    cLevel* level = StartedLevel();
    auto* child = new cCountingObject("counter", level);
    kit.Step();
    const int updates = child->updates;
    // While the menu shows, the frames pass without reaching the child's Update.
    panel->menu->SetVisible(true);
    kit.StepFrames(5);
    EXPECT_EQ(child->updates, updates) << "buildings and walkers stand still under the in-game menu";
    panel->menu->SetVisible(false);

    // After completion, the child still gets one update per frame, 5 in 5 frames, but game time
    // stays where it was.
    level->GetCompletion().Complete();
    const float gameTime = level->GetGameTime();
    kit.StepFrames(5);
    EXPECT_EQ(child->updates, updates + 5) << "the form's own update still walks the tree";
    EXPECT_EQ(level->GetGameTime(), gameTime) << "but no clock runs";
}

TEST_F(LevelFrameTest, TheRandomEventsGateOpensPastTheMedalTimesOrAtTheScriptsStart)
{
    struct sCase
    {
        // The three medal times, the scripted random start and the level time set in each case;
        // open is whether the gate lets the periodic actions run.
        float gold, silver, bronze, randomStart, levelTime;
        bool open;
    };
    const sCase cases[] = {
        {0.0f, 0.0f, 0.0f, -1.0f, 0.9f, false}, // whole seconds count: 0 is not past 0
        {0.0f, 0.0f, 0.0f, -1.0f, 1.0f, true},  // a level without medal times opens at 1 s
        {300.0f, 420.0f, 600.0f, -1.0f, 500.0f, false},
        {300.0f, 420.0f, 600.0f, -1.0f, 601.0f, true},
        {300.0f, 420.0f, 600.0f, 0.001f, 10.0f, true},  // start_random_at, and a game time past it
        {300.0f, 420.0f, 600.0f, 1.0e6f, 10.0f, false}, // start_random_at, not reached yet
    };
    cLevel* level = StartedLevel();
    for (const sCase& c : cases)
    {
        // Every case sets all three inputs afresh, so no case depends on the one before it. The
        // third case stays shut because 500 s is short of the 600 s bronze time, and the fourth
        // opens because 601 s is past it.
        panel->resources->GetMedalTimes() = {c.gold, c.silver, c.bronze};
        level->GetEvents().SetRandomStart(c.randomStart);
        state.m_fLevelTime = c.levelTime;
        // The gate is read off the first periodic action: its timer's elapsed value changes only
        // in a frame where the gate is open.
        const float before = level->GetEvents().GetPeriodicActions().front()->m_timer.GetElapsed();
        kit.Step(0.01f);
        const bool ran = level->GetEvents().GetPeriodicActions().front()->m_timer.GetElapsed() != before;
        EXPECT_EQ(ran, c.open) << c.gold << " " << c.levelTime << " " << c.randomStart;
    }
}

TEST_F(LevelFrameTest, ADrowningTouristNobodyRescuesSinksAndDisappears)
{
    cLevel* level = StartedLevel(kTimerLocation);
    // The drown rect must report left 2 and top 3 from this cell.
    MakeWaterAt(*level, 2 + kWidth * 3);
    const int32_t money = state.GetLedger().GetMoney();
    level->GetRescue().Drown();
    cGameObject* tourist = level->GetRescue().GetDrowningTourist(level->GetRescue().GetDrowningIndex());
    ASSERT_TRUE(tourist->IsVisible());
    EXPECT_EQ(level->GetRescue().GetDrownRect().left, 2);
    EXPECT_EQ(level->GetRescue().GetDrownRect().top, 3);
    const cVector3 position = tourist->GetNode().GetWorldPosition();
    // The tourist sits at x 2.5 cells, the centre of column 2, and at z -1000.
    EXPECT_FLOAT_EQ(position.x, 2.5f * field_test::kCell);
    EXPECT_FLOAT_EQ(position.z, -1000.0f);
    EXPECT_EQ(ProbedFunctions(), std::vector<std::string>{"OnTouristDrow"});

    // With no rescue started, the tourist sinks within five frames.
    EXPECT_TRUE(StepUntil([&] { return !tourist->IsVisible(); }, 5)) << "nothing plays: it sinks at once";
    EXPECT_EQ(level->GetRescue().GetState(), cLevelRescue::RESCUE_IDLE);
    EXPECT_FALSE(level->GetRescue().GetHelicopter()->IsVisible());
    EXPECT_EQ(state.GetLedger().GetMoney(), money) << "a drowned tourist pays nothing";
    // Start fails once no tourist is drowning.
    EXPECT_FALSE(level->GetRescue().Start()) << "nobody left to rescue";
}

TEST_F(LevelFrameTest, ARescueFliesInPicksTheTouristUpPaysOnceAndFliesOff)
{
    cLevel* level = StartedLevel();
    // Cell 3 is column 3 of row 0.
    MakeWaterAt(*level, 3);
    level->GetRescue().Drown();
    const int index = level->GetRescue().GetDrowningIndex();
    ASSERT_EQ(index, 0) << "without research only the first tourist drowns";
    cGameObject* tourist = level->GetRescue().GetDrowningTourist(index);
    // A successful Start shows the helicopter at x 1200 and swaps the tourist's "tourist" child
    // for its "rescue" child.
    ASSERT_TRUE(level->GetRescue().Start());
    EXPECT_FALSE(level->GetRescue().Start()) << "a second click while the helicopter is on its way does nothing";
    cGameObject* helicopter = level->GetRescue().GetHelicopter();
    EXPECT_TRUE(helicopter->IsVisible());
    EXPECT_FLOAT_EQ(helicopter->GetNode().GetWorldPosition().x, 1200.0f);
    EXPECT_FALSE(tourist->FindChild("tourist")->IsVisible());
    EXPECT_TRUE(tourist->FindChild("rescue")->IsVisible());

    const int32_t money = state.GetLedger().GetMoney();
    kit.Step(0.1f);
    EXPECT_EQ(level->GetRescue().GetState(), cLevelRescue::RESCUE_FLYING_IN);
    // One 0.1 s step at 400 units a second moves 40 units, from 1200 to about 1160.
    EXPECT_NEAR(helicopter->GetNode().GetWorldPosition().x, 1200.0f - 40.0f, 5.0f)
        << "400 units a second towards the tourist";
    // Flying in ends with the helicopter over the focus node inside the tourist.
    ASSERT_TRUE(StepUntil([&] { return level->GetRescue().GetState() != cLevelRescue::RESCUE_FLYING_IN; }));
    const cVector3 focus = tourist->FindByPath("tourist/focus")->GetNode().GetWorldPosition();
    const cVector3 at = helicopter->GetNode().GetWorldPosition();
    EXPECT_NEAR(at.x, focus.x, 1e-2f);
    EXPECT_NEAR(at.y, focus.y, 1e-2f);

    // The later phases end in idle with both objects hidden. The 1500 reward is paid once, and
    // twenty more frames add nothing.
    ASSERT_TRUE(StepUntil([&] { return level->GetRescue().GetState() == cLevelRescue::RESCUE_IDLE; }));
    EXPECT_FALSE(tourist->IsVisible());
    EXPECT_FALSE(helicopter->IsVisible()) << "it left the screen";
    EXPECT_EQ(state.GetLedger().GetMoney(), money + 1500) << "paid once, the first tourist's reward";
    kit.StepFrames(20, 0.1f);
    EXPECT_EQ(state.GetLedger().GetMoney(), money + 1500);
}

// With every tourist kind researched the drowning tourist is any of the four; its rescue pays its own kind's
// reward and shows it over the pick-up.
TEST_F(LevelFrameTest, EachTouristKindsRescuePaysThatKindsReward)
{
    // With research at 3, any of indexes 0 to 3 may drown. The loop runs until every index has
    // been paid, stopping after at most 60 rounds.
    state.m_researchLevels["tour"] = 3;
    cLevel* level = StartedLevel();
    const std::map<int, int32_t> rewards = {{0, 1500}, {1, 2000}, {2, 2500}, {3, 3000}};
    std::map<int, int32_t> paid;
    std::map<int, std::string> shown;
    for (int round = 0; round < 60 && paid.size() < rewards.size(); ++round)
    {
        MakeWaterAt(*level, 3);
        level->GetRescue().Drown();
        const int index = level->GetRescue().GetDrowningIndex();
        const int32_t money = state.GetLedger().GetMoney();
        ASSERT_TRUE(level->GetRescue().Start()) << "round " << round;
        ASSERT_TRUE(StepUntil([&] { return level->GetRescue().GetState() == cLevelRescue::RESCUE_PICKING_UP; }));
        // The income text is read during the pick-up, while it is shown.
        shown[index] = level->GetRescue().GetIncomeTourist()->FindByPath("income/money")->GetPropertyString("text");
        ASSERT_TRUE(StepUntil([&] { return level->GetRescue().GetState() == cLevelRescue::RESCUE_IDLE; }));
        // This is the money change over one whole rescue. A double payment would show as twice the
        // index's reward.
        paid[index] = state.GetLedger().GetMoney() - money;
    }
    EXPECT_EQ(paid, rewards);
    EXPECT_EQ(shown, (std::map<int, std::string>{{0, "+1500"}, {1, "+2000"}, {2, "+2500"}, {3, "+3000"}}));
}

TEST_F(LevelFrameTest, ADrowningDuringARescueWaitsForItsTurn)
{
    cLevel* level = StartedLevel(kTimerLocation);
    MakeWaterAt(*level, 2);
    level->GetRescue().Drown();
    ASSERT_TRUE(level->GetRescue().Start());
    // This second Drown comes while the helicopter is out, so it produces no OnTouristDrow yet.
    level->GetRescue().Drown();
    EXPECT_EQ(ProbedFunctions(), std::vector<std::string>{"OnTouristDrow"}) << "the second waits";
    g_probes.clear();

    // Exactly one OnTouristDrow since the log was cleared means the waiting drowning has gone
    // ahead.
    const auto drowned = [&] {
        const std::vector<std::string> calls = ProbedFunctions();
        return std::count(calls.begin(), calls.end(), "OnTouristDrow") == 1;
    };
    ASSERT_TRUE(StepUntil(drowned));
    EXPECT_EQ(level->GetRescue().GetState(), cLevelRescue::RESCUE_IDLE) << "the helicopter had gone first";
    EXPECT_FALSE(level->GetRescue().GetHelicopter()->IsVisible());
    EXPECT_TRUE(level->GetRescue().GetDrowningTourist(level->GetRescue().GetDrowningIndex())->IsVisible());
    EXPECT_TRUE(level->GetRescue().Start()) << "the waiting tourist can be rescued";
}

// The rescued tourist is out of the water while the helicopter climbs and flies off: a drowning then still waits
// for the helicopter to leave, and the save counts once.
TEST_F(LevelFrameTest, ADrowningWhileTheHelicopterClimbsOrFliesOffWaitsAndTheSaveStillCounts)
{
    for (const cLevelRescue::eRescue phase : {cLevelRescue::RESCUE_CLIMBING, cLevelRescue::RESCUE_FLYING_OFF})
    {
        SCOPED_TRACE(phase == cLevelRescue::RESCUE_CLIMBING ? "climbing" : "flying off");
        cLevel* level = StartedLevel(kTimerLocation);
        // The saved count is reset so the check below sees only this round's save.
        state.m_nSavedTourists = 0;
        cLevelRescue& rescue = level->GetRescue();
        MakeWaterAt(*level, 2);
        rescue.Drown();
        const int32_t money = state.GetLedger().GetMoney();
        ASSERT_TRUE(rescue.Start());
        // The second drowning is issued only once the rescue has reached the phase under test.
        ASSERT_TRUE(StepUntil([&] { return rescue.GetState() == phase; }));
        g_probes.clear();
        rescue.Drown();
        EXPECT_TRUE(ProbedFunctions().empty()) << "the second drowning waits";
        EXPECT_EQ(rescue.GetState(), phase);

        // Any probe after the clear means the deferred drowning ran.
        ASSERT_TRUE(StepUntil([&] { return !ProbedFunctions().empty(); }));
        EXPECT_FALSE(rescue.GetHelicopter()->IsVisible()) << "the helicopter had gone first";
        EXPECT_EQ(state.m_nSavedTourists, 1) << "the first save counts";
        EXPECT_EQ(state.GetLedger().GetMoney(), money + 1500) << "and is paid once";
        EXPECT_TRUE(rescue.GetDrowningTourist(rescue.GetDrowningIndex())->IsVisible());
        // The level is deleted before the next phase builds its own.
        delete level;
    }
}

TEST_F(LevelFrameTest, ARestartDuringARescueLeavesTheRescueIdle)
{
    cLevel* level = StartedLevel();
    MakeWaterAt(*level, 2);
    level->GetRescue().Drown();
    ASSERT_TRUE(level->GetRescue().Start());
    level->GetRescue().Drown();
    // The restart comes with a rescue under way and a drowning waiting.
    level->OnRestart(nullptr);
    EXPECT_EQ(level->GetRescue().GetState(), cLevelRescue::RESCUE_IDLE);
    EXPECT_FALSE(level->GetRescue().GetHelicopter()->IsVisible());
    // Twenty frames give the waiting drowning room to appear. It must not appear.
    kit.StepFrames(20, 0.1f);
    EXPECT_FALSE(level->GetRescue().GetDrowningTourist(level->GetRescue().GetDrowningIndex())->IsVisible())
        << "the drowning that waited for the old rescue went with it";

    MakeWaterAt(*level, 2);
    level->GetRescue().Drown();
    EXPECT_TRUE(level->GetRescue().Start()) << "the next drowning can be rescued";
}

TEST_F(LevelFrameTest, TheDrowningCheckNeedsTouristsOnTheFieldAndClearWater)
{
    cLevel* level = StartedLevel();
    MakeWaterAt(*level, 2);
    // Column 0 also has water, so a drowning there would show. A left of 2 shows that the outer
    // column was passed over.
    MakeWaterAt(*level, 0);
    // Zero medal times and a level time of 5 s open the random events gate.
    panel->resources->GetMedalTimes() = {0.0f, 0.0f, 0.0f};
    state.m_fLevelTime = 5.0f;
    level->SetProperty("drown_probability", "100");
    level->SetProperty("drown_check", "1");
    // 1.5 s passes with no arrivals: checks run, but nobody drowns.
    kit.StepFrames(15, 0.1f);
    cGameObject* tourist = level->GetRescue().GetDrowningTourist(level->GetRescue().GetDrowningIndex());
    EXPECT_FALSE(tourist->IsVisible()) << "no tourists on the field, nobody drowns";

    panel->resources->AddArrivals(3);
    // Eleven 0.1 s frames cover the next one-second check.
    ASSERT_TRUE(StepUntil([&] { return tourist->IsVisible(); }, 11)) << "the next check, a second later";
    EXPECT_EQ(level->GetRescue().GetDrownRect().left, 2) << "never in the two outermost columns";
}

// A tourist the drowning check brings back after its rescue is the swimmer again, not the rope the rescue left
// showing, which nobody could click.
TEST_F(LevelFrameTest, ATouristRescuedOnceDrownsAgainAsTheSwimmer)
{
    cLevel* level = StartedLevel();
    MakeWaterAt(*level, 2);
    panel->resources->GetMedalTimes() = {0.0f, 0.0f, 0.0f};
    panel->resources->AddArrivals(3);
    state.m_fLevelTime = 5.0f;
    // A probability of 0 keeps the check from drowning anyone during the rescue.
    level->SetProperty("drown_probability", "0");
    level->GetRescue().Drown();
    cGameObject* tourist = level->GetRescue().GetDrowningTourist(level->GetRescue().GetDrowningIndex());
    ASSERT_TRUE(level->GetRescue().Start());
    ASSERT_TRUE(StepUntil([&] { return level->GetRescue().GetState() == cLevelRescue::RESCUE_IDLE; }));
    ASSERT_FALSE(tourist->IsVisible());

    // Only after the rescue ends is the check made certain, with one check a second.
    level->SetProperty("drown_probability", "100");
    level->SetProperty("drown_check", "1");
    ASSERT_TRUE(StepUntil([&] { return tourist->IsVisible(); }, 11)) << "the drowning check brings it back";
    EXPECT_TRUE(tourist->FindChild("tourist")->IsVisible());
    EXPECT_FALSE(tourist->FindChild("rescue")->IsVisible());
}


// The drownings, their cells and tourists draw on the simulation's stream, which no look touches: from one seed and
// one step, a run with the window in the background (no ambient sound is chosen there) and a run whose looks draw
// many more numbers play the same drownings, rescues and rewards as a run in the foreground.
TEST_F(LevelFrameTest, TheWindowsFocusAndTheLooksLeaveThePlayAsTheSeedMadeIt)
{
    enum eRun
    {
        FOCUSED,
        IN_BACKGROUND,
        MORE_LOOKS,
    };
    struct sOutcome
    {
        std::vector<std::string> history;
        int nextDraw = 0;
        int nextLook = 0;
    };
    // Each run builds a fresh level, seeds both streams alike and plays 400 frames of 0.1 s. It
    // drowns every 25th frame and tries a rescue every 3rd, and the history records index, rect,
    // state and money after every frame.
    const auto play = [&](eRun run) {
        cLevel* level = StartedLevel(kTimerLocation);
        SeedRandom(2024);
        SeedCosmeticRandom(2024);
        // Background runs mark the application inactive, where no ambient sound is chosen.
        cWin32Application::GetInstance()->SetActive(run != IN_BACKGROUND);
        for (const int cell : {2, 3, 2 + kWidth, 3 + kWidth * 2})
            MakeWaterAt(*level, cell);
        panel->resources->GetMedalTimes() = {0.0f, 0.0f, 0.0f};
        panel->resources->AddArrivals(3);
        state.m_fLevelTime = 5.0f;
        level->SetProperty("drown_probability", "40");
        level->SetProperty("drown_check", "1");
        // A sound that is not music and waits for nothing: a new one is chosen whenever the last has ended.
        level->GetAmbience().Add({cSoundHandle("place_building"), false, 0.0f});
        cLevelRescue& rescue = level->GetRescue();
        sOutcome outcome;
        for (int frame = 0; frame < 400; ++frame)
        {
            // From 0 to 6 extra cosmetic draws a frame must leave the simulation's stream
            // untouched.
            if (run == MORE_LOOKS)
                for (int i = 0; i < frame % 7; ++i)
                    CosmeticRandom();
            kit.Step(0.1f);
            if (frame % 25 == 0)
                level->GetRescue().Drown();
            if (frame % 3 == 0)
                rescue.Start();
            const cBuildingVisual::cCellRect& rect = rescue.GetDrownRect();
            outcome.history.push_back(std::to_string(rescue.GetDrowningIndex()) + " at " + std::to_string(rect.left) +
                                      "," + std::to_string(rect.top) + " " + std::to_string(rescue.GetState()) +
                                      " money " + std::to_string(state.GetLedger().GetMoney()));
        }
        // The next number from each stream shows whether all earlier draws matched.
        outcome.nextDraw = Random();
        outcome.nextLook = CosmeticRandom();
        delete level;
        // The application is set active again so later tests start in the foreground.
        cWin32Application::GetInstance()->SetActive(true);
        return outcome;
    };
    const sOutcome focused = play(FOCUSED);
    const sOutcome background = play(IN_BACKGROUND);
    const sOutcome moreLooks = play(MORE_LOOKS);

    // Six or more distinct per-frame lines mean the state passed through several drownings and
    // rescues.
    const std::set<std::string> cells(focused.history.begin(), focused.history.end());
    ASSERT_GE(cells.size(), 6u) << "the run saw several drownings and rescues";
    EXPECT_GT(state.GetLedger().GetMoney(), 1500 * 2) << "at least two rewards were paid";
    // Only the foreground run drew cosmetic numbers for ambient sounds, so its next look differs
    // from the background run's.
    EXPECT_NE(focused.nextLook, background.nextLook) << "the foreground chose ambient sounds; the background none";
    EXPECT_EQ(background.history, focused.history);
    EXPECT_EQ(background.nextDraw, focused.nextDraw);
    EXPECT_EQ(moreLooks.history, focused.history);
    EXPECT_EQ(moreLooks.nextDraw, focused.nextDraw);
}

} // namespace

namespace {

using namespace level_fixture;

// Every second, and at every drowning (while an event runs), the script reads its settings again: the events it
// replaces may be the one running or the ones scheduled.
constexpr const char* kReloadingScript = R"(
function Initialize() load_xml("location16_again") end
function OnTimer(seconds) load_xml("location16_again") probe("OnTimer") end
function OnTouristDrow(tourist) load_xml("location16_again") probe("OnTouristDrow") end
)";

// The timer location's script is replaced after the base setup, so every level these tests make
// loads the reloading script.
class LevelSettingsReloadTest : public LevelFrameTest
{
protected:
    void SetUp() override
    {
        LevelFrameTest::SetUp();
        kit.WriteScript(kTimerLocation, kReloadingScript);
    }
};

// The events a read replaces leave the schedule; none runs after it has been deleted.
TEST_F(LevelSettingsReloadTest, ReadingTheSettingsWhileTheLevelPlaysSchedulesOnlyTheNewEventsStillAhead)
{
    cLevel* level = StartedLevel(kTimerLocation);
    MakeWaterAt(*level, 2 + kWidth * 3);
    // The periodic drownings stay out of it: the random events wait for the medal times.
    panel->resources->GetMedalTimes() = {1000.0f, 1000.0f, 1000.0f};
    // stderr is captured so the message about the settings being read again can be found and the
    // log shown on failure.
    testing::internal::CaptureStderr();
    // Three seconds of play allow at least two OnTimer reads and the 2.5 s drowning event.
    kit.StepFrames(30, 0.1f);
    const std::string log = testing::internal::GetCapturedStderr();
    const std::vector<std::string> calls = ProbedFunctions();
    EXPECT_GE(std::count(calls.begin(), calls.end(), "OnTimer"), 2) << log;
    EXPECT_NE(log.find("read its settings again"), std::string::npos) << log;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "OnTouristDrow"), 1) << "the 2.5 s event once";
    // At 3 s only the 40 s event remains ahead, and it is entry 1 of the settings list from the
    // newest read.
    ASSERT_EQ(level->GetEvents().GetScheduledEvents().size(), 1u) << "only the 40 s event is ahead";
    EXPECT_EQ(level->GetEvents().GetScheduledEvents()[0], level->GetEvents().GetSettingsEvents()[1]) << "the new file's, not a deleted one";
    EXPECT_EQ(level->GetEvents().GetScheduledEvents()[0]->m_time, 40.0f);
}

// The periodic actions take the check periods the settings give, whenever the script reads them.
TEST_F(LevelSettingsReloadTest, ThePeriodicActionsTakeTheCheckPeriodsOfTheSettings)
{
    cLevel* level = StartedLevel(kTimerLocation);
    // A tiny scripted start opens the gate almost at once, so the periodic actions are in play.
    level->GetEvents().SetRandomStart(0.001f);
    kit.StepFrames(2, 0.1f);
    std::map<std::string, float> periods;
    for (const auto& action : level->GetEvents().GetPeriodicActions())
        periods[action->GetKind()] = action->m_time;
    EXPECT_EQ(periods["drown_tourist"], 3.0f);
    EXPECT_EQ(periods["breakdown"], 4.0f);
    EXPECT_EQ(periods["run_out_of_stock"], 5.0f);
    EXPECT_EQ(periods["sale_by_type"], 30.0f) << "a type's own sale period stays";
}

} // namespace
