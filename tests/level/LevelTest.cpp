/*
 * Tests cLevel as built by cLevelFixture: what construction loads and links, how the level number
 * comes from the name, and how a level without its scene, script or usable field still runs.
 * Further tests cover the start sequence and research bonuses, periodic and settings events across
 * a restart, the opening fall of owned buildings, and buildings waiting for workers. Other tests
 * check that a deleted level clears every global pointer and handler naming it, so scripts and
 * panel events reach only a living, current level. The last tests drive the script functions,
 * load_xml, and scenario actions that reach buildings through script handles.
 */
#include "game/buildings/kinds/cHotelBuilding.h"
#include "tests/level/LevelFixture.h"
#include "tests/support/TestStreams.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace level_fixture;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

class LevelTest : public cLevelFixture
{
};

TEST_F(LevelTest, ConstructionBuildsEveryPartAndCallsOnLoading)
{
    CaptureStderr();
    cLevel* level = MakeLevel();
    const std::string log = GetCapturedStderr();
    // Construction of the fixture's full location must log no errors and leave no part out.
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("left out"), std::string::npos) << log;

    EXPECT_EQ(level->GetName(), kLocation);
    EXPECT_NE(level->FindChild("snowflake"), nullptr) << "the stuff is built into the level";
    EXPECT_EQ(level->GetGrid().GetWidth(), kWidth);
    EXPECT_EQ(level->GetGrid().GetHeight(), kHeight);
    EXPECT_EQ(level->GetBuildingSide().GetTouristWait()->GetName(), "wait");
    EXPECT_STREQ(level->GetBuildingSide().GetTouristWait()->GetKindName(), "tourist_wait");
    // The tourist-wait object is placed with x at -1000 in its local matrix.
    EXPECT_EQ(level->GetBuildingSide().GetTouristWait()->GetNode().GetLocalMatrix().m[3][0], -1000.0f);
    ASSERT_NE(level->GetRescue().GetHelicopter(), nullptr);
    EXPECT_FALSE(level->GetRescue().GetHelicopter()->IsVisible());
    EXPECT_NE(level->GetRescue().GetHelicopter()->FindChild("helicopter"), nullptr);
    ASSERT_NE(level->GetRescue().GetIncomeTourist(), nullptr);
    EXPECT_FALSE(level->GetRescue().GetIncomeTourist()->IsVisible());
    EXPECT_NE(level->GetRescue().GetIncomeTourist()->FindByPath("income/money"), nullptr);
    // Each drowning tourist is the first child of its built scene and starts hidden.
    for (int i = 0; i < cLevelRescue::kTouristCount; ++i)
    {
        cGameObject* tourist = level->GetRescue().GetDrowningTourist(i);
        ASSERT_NE(tourist, nullptr) << i;
        EXPECT_EQ(tourist->GetName(), "drowning") << "the first child of the built tourist " << i;
        EXPECT_NE(tourist->FindByPath("tourist/focus"), nullptr) << i;
        EXPECT_FALSE(tourist->IsVisible()) << i;
    }
    ASSERT_EQ(level->GetPopups().size(), 5u);
    for (const cSceneTreeHandle& popup : level->GetPopups())
        EXPECT_TRUE(popup) << "every pop-up scene stays loaded while the level lives";
    EXPECT_EQ(level->GetLevelNumber(), 12);
    // The script's top level runs at load (probe "loaded"), then OnLoading; Initialize is not
    // called until Show.
    EXPECT_EQ(ProbedFunctions(), (std::vector<std::string>{"loaded", "OnLoading"}));
    // The level registers itself as the resources panel's income receiver while it lives.
    EXPECT_EQ(panel->resources->GetIncomeReceiver(), level);
}

TEST_F(LevelTest, TheSoundTableHoldsTheSoundsThereArePlaysThemOnceAndIgnoresTheRest)
{
    cLevel* level = MakeLevel();
    std::vector<std::string> keys;
    for (const auto& [key, sound] : level->GetSounds().GetTable())
        keys.push_back(key);
    // The table holds only keys whose sound the content has; "drown" is not among them.
    EXPECT_EQ(keys, (std::vector<std::string>{"music", "place_building"}))
        << "only the sounds the content has: \"music\" is \"track02game\"";
    cSoundManager* sounds = cSoundManager::GetInstance();
    level->GetBuildingSide().PlaySound("place_building");
    level->GetBuildingSide().PlaySound("drown");
    level->GetBuildingSide().PlaySound("no_such_key");
    EXPECT_TRUE(sounds->IsSoundPlaying(cSoundHandle("place_building")));
    // One sound playing shows that "drown" and the unknown key played nothing and raised no error.
    EXPECT_EQ(sounds->GetSoundCount(), 1u) << "keys without a sound play nothing";
    level->GetBuildingSide().StopSound("place_building");
    // The check follows one step, after which the stopped sound must no longer play.
    kit.Step();
    EXPECT_FALSE(sounds->IsSoundPlaying(cSoundHandle("place_building")));
    level->Show();
    EXPECT_EQ(sounds->GetMusicCount(), 1u) << "the level's music starts when it shows";
}

// The number is the digits after the first "n", or the whole name's digits if there is no "n".
// "snow7" gives 0 because "ow7" follows its first n. "location7b" stops at the letter, giving 7,
// and an overlong run is capped at INT32_MAX.
TEST(LevelNumber, IsTheNumberAfterTheFirstNOrOfTheWholeName)
{
    const std::map<std::string, int32_t> cases = {
        {"location12", 12}, {"abc", 0}, {"location", 0}, {"12", 12}, {"town5", 5}, {"snow7", 0},
        {"location7b", 7}, {"location99999999999", INT32_MAX}, // a run of digits stops at the 32-bit limit
    };
    for (const auto& [name, number] : cases)
        EXPECT_EQ(ParseLevelNumber(name), number) << name;
}

TEST_F(LevelTest, MissingChildrenAreLoggedAndTheirFeaturesSkipped)
{
    // The content has neither a scene nor a script of "location3".
    CaptureStderr();
    // Without a scene there is no field, so the grid has width 0. The number 3 still comes from
    // the name.
    cLevel* level = MakeLevel("location3");
    const std::string log = GetCapturedStderr();
    EXPECT_NE(log.find("has no scene \"location3\""), std::string::npos) << log;
    EXPECT_NE(log.find("has no child \"field\""), std::string::npos) << log;
    EXPECT_EQ(level->GetGrid().GetWidth(), 0);
    EXPECT_EQ(level->GetLevelNumber(), 3);
    level->Show();
    kit.StepFrames(3);
    // Even without a scene or script the level reaches the working state.
    EXPECT_EQ(level->GetState(), cGameForm::STATE_WORKING);
}

// A location whose scene gives its field no usable cells: placed with every number 1e38 (its cells are no size a
// point can be measured by), or a width or height that is no count of cells. The grid refuses the field with a line
// naming the level, and the level says it could never be completed, naming the field and the scene's file. It
// still shows and runs its frames without a cell.
class LevelOnAFieldWithoutCellsTest : public cLevelFixture
{
protected:
    // One bad field per location: width and height are written as text, so words and out-of-range
    // numbers can be given. pastTheFloats adds a local matrix of huge numbers. logged is the
    // expected log line and fault is the end of WhyItCannotEnd.
    struct sField
    {
        const char* location;
        const char* width;
        const char* height;
        bool pastTheFloats;
        const char* logged;
        const char* fault;
    };
    // location59 has valid sides but 16384 by 2 is 32768 cells, more than the 16384 a field may
    // hold.
    static constexpr sField kFields[] = {
        {"location5", "6", "4", true,
         "The field \"field\" of \"location5\" is 6 by 4 cells of inf by inf (40 by 40 in its model); a cell must be "
         "finite and larger than 0",
         "cells of inf by inf (40 by 40 in its model)"},
        {"location51", "0", "4", false, "location51: field/width is 0, outside 1 to 16384; the level has no field grid",
         "a width of \"0\", no whole number from 1 to 16384"},
        {"location52", "nan", "4", false,
         "location52: field/width is \"nan\", which is no number; the level has no field grid",
         "a width of \"nan\", no whole number from 1 to 16384"},
        {"location53", "-6", "4", false, "location53: field/width is -6, outside 1 to 16384",
         "a width of \"-6\", no whole number from 1 to 16384"},
        {"location54", "16385", "4", false, "location54: field/width is 16385, outside 1 to 16384",
         "a width of \"16385\", no whole number from 1 to 16384"},
        {"location55", "6", "0", false, "location55: field/height is 0, outside 1 to 16384",
         "a height of \"0\", no whole number from 1 to 16384"},
        {"location56", "6", "nan", false, "location56: field/height is \"nan\", which is no number",
         "a height of \"nan\", no whole number from 1 to 16384"},
        {"location57", "6", "-4", false, "location57: field/height is -4, outside 1 to 16384",
         "a height of \"-4\", no whole number from 1 to 16384"},
        {"location58", "6", "16385", false, "location58: field/height is 16385, outside 1 to 16384",
         "a height of \"16385\", no whole number from 1 to 16384"},
        {"location59", "16384", "2", false,
         "The field \"field\" is 16384 by 2 cells; a field needs 1 to 16384 cells. The level has no field grid",
         "16384 by 2 cells, more than the 16384 a field can have"},
    };

    void SetUp() override
    {
        // Twelve 1e38 values: the first here and eleven from the loop. A 40-unit model cell times
        // 1e38 is 4e39, past the float maximum, so the cell size becomes inf.
        std::string local = " local=\"1e38";
        for (int i = 1; i < 12; ++i)
            local += " 1e38";
        local += '"';
        for (const sField& field : kFields)
            kit.WriteScene(field.location,
                           Scene(field.location, std::string("<geometry name=\"field\" model=\"field\" width=\"") +
                                                     field.width + "\" height=\"" + field.height + '"' +
                                                     (field.pastTheFloats ? local : "") + "/>"));
        // The scenes are written into the content before the base set-up runs.
        cLevelFixture::SetUp();
    }
};

TEST_F(LevelOnAFieldWithoutCellsTest, TheFieldIsRefusedAndTheLevelCouldNeverBeCompleted)
{
    for (const sField& field : kFields)
    {
        SCOPED_TRACE(field.location);
        CaptureStderr();
        // Each case builds a new level from its own location's scene.
        cLevel* level = MakeLevel(field.location);
        const std::string log = GetCapturedStderr();
        EXPECT_NE(log.find(field.logged), std::string::npos) << log;
        EXPECT_EQ(level->GetGrid().GetCellCount(), 0);
        const std::string why = level->WhyItCannotEnd();
        // The reason names the field and the scene file's full path, which starts with "/" and
        // ends in the scene's name and its fault.
        EXPECT_TRUE(why.starts_with("its field \"field\" in /")) << why;
        EXPECT_TRUE(why.ends_with(std::string("/data/scenes/") + field.location + ".rscene has " + field.fault))
            << why;
        // The level must still show and run frames with an empty grid.
        level->Show();
        kit.StepFrames(3);
        EXPECT_EQ(level->GetGrid().GetCellCount(), 0);
        // Each level is deleted before the next case builds its own.
        delete level;
    }
}

// Dirty state is set before Show: a placed building, ledger values and an old goal. The script's
// Initialize probe records what it sees, so the reset must happen before Initialize runs.
TEST_F(LevelTest, TheStartSequenceResetsTheLevelBeforeInitialize)
{
    cLevel* level = MakeLevel();
    Place(*level, 0, "hut", 1);
    state.GetLedger().Set(cLedger::eItem::Money, 700);
    state.GetLedger().Set(cLedger::eItem::Workers, 4);
    state.GetLedger().Set(cLedger::eItem::BusyWorkers, 2);
    state.GetLedger().Set(cLedger::eItem::Materials, 30);
    state.m_goals["old"] = {};
    g_probes.clear();
    level->Show();
    ASSERT_EQ(ProbedFunctions(), std::vector<std::string>{"Initialize"});
    const sProbe& seen = g_probes.front();
    EXPECT_EQ(seen.money, 0);
    EXPECT_EQ(seen.workers, 0);
    EXPECT_EQ(seen.busyWorkers, 0);
    EXPECT_EQ(seen.materials, 0);
    EXPECT_EQ(seen.goals, 0u);
    EXPECT_EQ(seen.buildings, 0u) << "the grid was initialised again";
    // One panel reset, and a frozen panel until the start sign, both in place before the script
    // ran.
    EXPECT_EQ(panel->resets, 1) << "the panel was reset before the script ran";
    EXPECT_TRUE(panel->frozen) << "the level waits for its start sign";
    EXPECT_TRUE(level->GetBuildingSide().IsJustStarted());
}

TEST_F(LevelTest, ResearchBonusesFollowTheUnlockedResearches)
{
    // One research set per case and the bonuses it must give: time factors, tourist kinds,
    // starting money, capacity added to 6 people and seconds added to each medal time.
    struct sCase
    {
        std::map<std::string, int> levels;
        float repair, upgrade, build;
        int32_t touristKinds;
        int32_t money;
        int32_t capacityAdded;
        float medalAdded;
    };
    // "str" 1 cuts repair to 0.75, 2 also cuts upgrade, and 3 also cuts build. "tour" n gives n+1
    // tourist kinds. "dop" 1 gives 5000 money, 2 adds 2 capacity and 3 adds 30 s to the medal
    // times.
    const sCase cases[] = {
        {{}, 1.0f, 1.0f, 1.0f, 1, 0, 0, 0.0f},
        {{{"str", 1}}, 0.75f, 1.0f, 1.0f, 1, 0, 0, 0.0f},
        {{{"str", 3}}, 0.75f, 0.75f, 0.75f, 1, 0, 0, 0.0f},
        {{{"tour", 1}}, 1.0f, 1.0f, 1.0f, 2, 0, 0, 0.0f},
        {{{"tour", 2}}, 1.0f, 1.0f, 1.0f, 3, 0, 0, 0.0f},
        {{{"tour", 3}}, 1.0f, 1.0f, 1.0f, 4, 0, 0, 0.0f},
        {{{"dop", 1}}, 1.0f, 1.0f, 1.0f, 1, 5000, 0, 0.0f},
        {{{"dop", 2}}, 1.0f, 1.0f, 1.0f, 1, 5000, 2, 0.0f},
        {{{"dop", 3}, {"str", 2}, {"tour", 3}}, 0.75f, 0.75f, 1.0f, 4, 5000, 2, 30.0f},
    };
    cLevel* level = MakeLevel();
    for (const sCase& c : cases)
    {
        std::string label;
        for (const char* research : {"str", "tour", "dop"})
        {
            const auto it = c.levels.find(research);
            // All three researches are set every case, missing ones to 0, because state carries
            // over from the previous case.
            state.m_researchLevels[research] = it == c.levels.end() ? 0 : it->second;
            label += std::string(research) + "=" + std::to_string(state.m_researchLevels[research]) + " ";
        }
        cResourcePanel::cMedalTimes& times = panel->resources->GetMedalTimes();
        // Medal times and people are reset before each StartSequence, so the additions are checked
        // against fresh values and do not pile up across cases.
        times = {100.0f, 200.0f, 300.0f};
        state.m_nPeople = 6;
        level->StartSequence();
        EXPECT_FLOAT_EQ(level->GetBuildingSide().GetRepairTimeFactor(), c.repair) << label;
        EXPECT_FLOAT_EQ(level->GetBuildingSide().GetUpgradeTimeFactor(), c.upgrade) << label;
        EXPECT_FLOAT_EQ(level->GetBuildingSide().GetBuildTimeFactor(), c.build) << label;
        EXPECT_EQ(level->GetRescue().GetTouristKinds(), c.touristKinds) << label;
        EXPECT_EQ(state.GetLedger().GetMoney(), c.money) << label;
        EXPECT_EQ(panel->resources->GetCapacity(), 6 + c.capacityAdded) << label;
        EXPECT_FLOAT_EQ(times.gold, 100.0f + c.medalAdded) << label;
        EXPECT_FLOAT_EQ(times.silver, 200.0f + c.medalAdded) << label;
        EXPECT_FLOAT_EQ(times.bronze, 300.0f + c.medalAdded) << label;
        // The goals window shows the same medal times.
        const cGoalsLevel& goals = GetGoalsLevel();
        EXPECT_FLOAT_EQ(goals.GetMedalTime(cGoalsLevel::MEDAL_GOLD), times.gold) << label;
        EXPECT_FLOAT_EQ(goals.GetMedalTime(cGoalsLevel::MEDAL_SILVER), times.silver) << label;
        EXPECT_FLOAT_EQ(goals.GetMedalTime(cGoalsLevel::MEDAL_BRONZE), times.bronze) << label;
    }
}

TEST_F(LevelTest, ShowBuildsThePeriodicActionsAndRestartKeepsThemAndRecopiesTheSettingsEvents)
{
    cLevel* level = MakeLevel();
    // The drown_check property becomes the period of the periodic drowning: 7 s here.
    level->SetProperty("drown_check", "7");
    level->Show();
    const auto& periodic = level->GetEvents().GetPeriodicActions();
    ASSERT_EQ(periodic.size(), 4u);
    EXPECT_EQ(periodic[0]->GetKind(), "drown_tourist");
    EXPECT_FLOAT_EQ(periodic[0]->m_time, 7.0f);
    EXPECT_TRUE(periodic[0]->m_periodic);
    EXPECT_EQ(periodic[0]->m_params, std::vector<std::string>{"1"});
    // The periodic stock and breakdown actions cover every building type, in the library's name
    // order.
    const std::vector<std::string> types = {"hut", "kiosk", "shed"}; // the library's name order
    EXPECT_EQ(periodic[1]->GetKind(), "run_out_of_stock");
    EXPECT_FLOAT_EQ(periodic[1]->m_time, 10.0f);
    EXPECT_EQ(periodic[1]->m_params, types);
    EXPECT_EQ(periodic[2]->GetKind(), "breakdown");
    EXPECT_FLOAT_EQ(periodic[2]->m_time, 20.0f);
    EXPECT_EQ(periodic[2]->m_params, types);
    EXPECT_EQ(periodic[3]->GetKind(), "sale_by_type");
    EXPECT_FLOAT_EQ(periodic[3]->m_time, 30.0f);
    EXPECT_FLOAT_EQ(periodic[3]->m_offerDuration, 20.0f);
    EXPECT_EQ(periodic[3]->m_params, std::vector<std::string>{"kiosk"});
    std::vector<const cScenarioAction*> before;
    for (const auto& action : periodic)
        before.push_back(action.get());

    // Events the settings file gave after the start are scheduled only from the next start on.
    level->GetEvents().GetSettingsEvents().push_back(CreateScenarioAction("drown_tourist", "event", nullptr));
    level->GetEvents().GetSettingsEvents().push_back(CreateScenarioAction("breakdown", "event", nullptr));
    EXPECT_TRUE(level->GetEvents().GetScheduledEvents().empty());
    g_probes.clear();
    // After the restart, the schedule holds exactly the two settings events, in their order.
    level->OnRestart(nullptr);
    ASSERT_EQ(level->GetEvents().GetScheduledEvents().size(), 2u);
    EXPECT_EQ(level->GetEvents().GetScheduledEvents()[0], level->GetEvents().GetSettingsEvents()[0]);
    EXPECT_EQ(level->GetEvents().GetScheduledEvents()[1], level->GetEvents().GetSettingsEvents()[1]);
    ASSERT_EQ(periodic.size(), before.size());
    // The periodic actions are the same objects as before the restart, not rebuilt.
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(periodic[i].get(), before[i]) << "restart keeps periodic action " << i;
    // On restart the script runs its top level again but not OnLoading, then Initialize. The goals
    // window is then opened, which fires on_goal_closed.
    EXPECT_EQ(ProbedFunctions(), (std::vector<std::string>{"loaded", "Initialize", "on_goal_closed"}))
        << "the script is loaded anew (without \"OnLoading\"), started, and the goals window opened";
}

TEST_F(LevelTest, ALevelWithoutItsScriptStillRunsAndLeavesThroughOnMap)
{
    // location4 has no script, so GetScript is null.
    cLevel* level = MakeLevel("location4");
    ASSERT_EQ(level->GetScript(), nullptr);
    std::vector<cGameObject*> stopped;
    struct sStopRecorder
    {
        std::vector<cGameObject*>* list;
        void OnStop(cGameObject* sender) { list->push_back(sender); }
    } recorder{&stopped};
    // The recorder keeps the sender of each on_level_stop, so the test can see which level
    // stopped.
    level->SetEventHandler("on_level_stop", MakeFunctor(&recorder, &sStopRecorder::OnStop));
    level->Show();
    kit.StepFrames(3);
    EXPECT_EQ(level->GetState(), cGameForm::STATE_WORKING);
    panel->frozen = false;
    kit.StepFrames(30);
    // With no script the clock still runs once the panel is released.
    EXPECT_GT(level->GetGameTime(), 0.4f) << "its clock runs once the panel lets it";
    // The menu's on_map leaves the level: it fires on_level_stop with the level as sender and
    // makes it the finished level.
    panel->menu->FireEvent("on_map");
    EXPECT_EQ(stopped, std::vector<cGameObject*>{level});
    EXPECT_EQ(cLevel::GetFinished(), level);
}

TEST_F(LevelTest, TheOpeningFallDropsOwnedBuildingsBySortKeyThenStartsPlay)
{
    // Its script's Initialize places the buildings, as a settings file would: hut keys 20, 3, -1, 0, 1 (not
    // owned), 3, 10 on cells 0 to 6.
    cLevel* level = MakeLevel(kFallLocation);
    level->Show();
    std::vector<int32_t> keys;
    for (const cBuilding* building : level->GetFall().GetQueue())
        keys.push_back(building->GetKindIndex());
    EXPECT_EQ(keys, (std::vector<int32_t>{-1, 3, 3, 10, 20})) << "ascending; 0 and buildings not owned stay out";
    const std::vector<cBuilding*>& grid = level->GetGrid().GetBuildings();
    ASSERT_EQ(grid.size(), 7u);
    // Hut 1 and hut 5 share key 3 and keep their placement order, as the sort is stable.
    EXPECT_EQ(level->GetFall().GetQueue()[1], grid[1]) << "equal keys keep the order they were placed in";
    EXPECT_EQ(level->GetFall().GetQueue()[2], grid[5]);

    // The fall waits for the goals window only: it runs on the frame's own step, under the start sign too.
    kit.StepFrames(3);
    // The fall starts once the goals window has closed, even while the panel is still frozen.
    EXPECT_TRUE(level->GetFall().IsEnabled()) << "the goals window closed (at once, while there is none)";
    EXPECT_TRUE(panel->frozen);
    // The first building drops on the first frame: 5 become 4.
    EXPECT_EQ(level->GetFall().GetQueue().size(), 4u) << "the first drops at once";
    kit.Step(0.2f);
    EXPECT_EQ(level->GetFall().GetQueue().size(), 4u);
    // 0.2 s then 0.11 s is 0.31 s, just past the 0.3 s between drops, so the second one drops
    // here.
    kit.Step(0.11f);
    EXPECT_EQ(level->GetFall().GetQueue().size(), 3u) << "the next 0.3 s later";
    g_probes.clear();
    // Five more steps of 0.31 s drop the last three, and the empty queue starts the game; only
    // on_game_started is probed.
    for (int i = 0; i < 5; ++i)
        kit.Step(0.31f);
    EXPECT_TRUE(level->GetFall().GetQueue().empty());
    EXPECT_TRUE(level->GetFall().IsGameStarted());
    EXPECT_EQ(ProbedFunctions(), std::vector<std::string>{"on_game_started"});
}

TEST_F(LevelTest, BuildingsWaitingForWorkersAreOfferedTheStartEveryFrameAndForgottenWhenTheyGo)
{
    cLevel* level = MakeLevel();
    level->Show();
    panel->frozen = false;
    kit.StepFrames(2);
    cBuilding* hut = level->GetGrid().PlaceBuilding(0, "hut", false);
    cBuilding* shed = level->GetGrid().PlaceBuilding(1, "shed", false);
    // Newly placed buildings join the pending list in placement order.
    ASSERT_EQ(level->GetBuildingSide().GetPendingBuildings(), (std::vector<cBuilding*>{hut, shed}));
    kit.Step();
    EXPECT_EQ(level->GetBuildingSide().GetPendingBuildings(), std::vector<cBuilding*>{shed})
        << "the hut needs no workers and starts; the shed's two workers have no car";
    level->GetBuildingSide().RemoveBuilding(shed);
    delete shed;
    EXPECT_TRUE(level->GetBuildingSide().GetPendingBuildings().empty());
    cBuilding* again = level->GetGrid().PlaceBuilding(1, "shed", false);
    ASSERT_EQ(level->GetBuildingSide().GetPendingBuildings(), std::vector<cBuilding*>{again});
    // Deleting the building without RemoveBuilding must still take it off the pending list, so the
    // list never holds a dead pointer.
    delete again; // a building destroyed with the tree, without RemoveBuilding
    EXPECT_TRUE(level->GetBuildingSide().GetPendingBuildings().empty());
}

// Calls a level script function from a script of its own, as a quest script would after the level went.
void CallFromScript(const std::string& chunk)
{
    // A separate script interface calls the level functions the way a quest script would; it is
    // destroyed after one chunk.
    cScriptInterface* script = cScriptServer::GetInstance()->CreateInterface("late");
    cMemoryStream bytes;
    bytes.Write(chunk.data(), chunk.size());
    script->RunChunk(bytes);
    cScriptServer::DestroyInterface(script);
}

TEST_F(LevelTest, ALevelThatGoesClearsEveryPointerThatNamesIt)
{
    cLevel* level = MakeLevel();
    // The building host, the goals side and the resources panel's ground all point into this level
    // while it lives.
    const cBuildingHost* host = &level->GetBuildingSide();
    EXPECT_EQ(cLevel::GetCurrent(), level);
    EXPECT_EQ(cLevel::GetLastCreated(), level);
    EXPECT_EQ(GetSceneManager()->GetLevel().GetCurrentLevel(), level);
    EXPECT_EQ(&GetBuildingHost(), host);
    const cGoalsLevel* goalsLevel = &level->GetGoalsSide();
    EXPECT_EQ(&GetGoalsLevel(), goalsLevel);
    EXPECT_EQ(panel->resources->GetGround()->grid, &level->GetGrid());
    // Leaving through on_map makes this the finished level, so deletion must also clear that
    // pointer.
    panel->menu->FireEvent("on_map");
    EXPECT_EQ(cLevel::GetFinished(), level);

    delete level;
    // After deletion every accessor answers null or the fallback objects again.
    EXPECT_EQ(cLevel::GetCurrent(), nullptr);
    EXPECT_EQ(cLevel::GetLastCreated(), nullptr);
    EXPECT_EQ(cLevel::GetFinished(), nullptr);
    EXPECT_EQ(GetSceneManager()->GetLevel().GetCurrentLevel(), nullptr) << "the silent level answers again";
    EXPECT_NE(&GetBuildingHost(), host) << "the silent host answers the buildings again";
    EXPECT_NE(&GetGoalsLevel(), goalsLevel) << "the silent level answers the goals again";
    EXPECT_EQ(panel->resources->GetIncomeReceiver(), nullptr);
    EXPECT_EQ(panel->resources->GetGround(), nullptr);
    // Its handlers and script functions went with it (under ASan a call into it would be a use after free).
    panel->menu->FireEvent("on_map");
    panel->menu->FireEvent("on_restart");
    panel->FireEvent("on_build");
    CallFromScript("set_loc_var('a', 'b') play_time(5) allow_drow(false)");
    EXPECT_EQ(cLevel::GetFinished(), nullptr);
}

TEST_F(LevelTest, AnOlderLevelGoingLeavesTheNewerOnesPointersAndFunctions)
{
    cLevel* first = MakeLevel();
    cLevel* second = MakeLevel();
    EXPECT_EQ(cLevel::GetCurrent(), second);
    // Deleting the older level leaves the newer level's current-level pointer, building host and
    // script functions in place.
    delete first;
    EXPECT_EQ(cLevel::GetCurrent(), second);
    EXPECT_EQ(GetSceneManager()->GetLevel().GetCurrentLevel(), second);
    EXPECT_EQ(&GetBuildingHost(), &second->GetBuildingSide());
    CallFromScript("set_loc_var('kept', 'yes')");
    std::string kept;
    // The call went to the second level, since it is the current one.
    second->GetLocationVars().GetText("kept", kept);
    EXPECT_EQ(kept, "yes");
    panel->menu->FireEvent("on_map");
    EXPECT_EQ(cLevel::GetFinished(), second);
}

TEST_F(LevelTest, LevelFunctionsReachTheNewestLevelFromAnEarlierScriptAndNothingOnceNoLevelIsCurrent)
{
    cLevel* first = MakeLevel();
    // The quest interface is created while the first level is current and kept across both levels.
    cScriptInterface* quest = cScriptServer::GetInstance()->CreateInterface("quest");
    ASSERT_TRUE(quest->RunChunk(StreamOf("set_loc_var('who', 'first')")));
    cLevel* second = MakeLevel();
    ASSERT_TRUE(quest->RunChunk(StreamOf("set_loc_var('who', 'second')")));
    std::string firstWho, secondWho;
    first->GetLocationVars().GetText("who", firstWho);
    second->GetLocationVars().GetText("who", secondWho);
    EXPECT_EQ(firstWho, "first");
    // The same interface reaches whichever level is current at call time, not the one current when
    // it was made.
    EXPECT_EQ(secondWho, "second") << "the state made under the first level reaches the second one's handler";

    delete second;
    // Deleting the newest level leaves no current level, even though the first still exists.
    ASSERT_EQ(cLevel::GetCurrent(), nullptr);
    g_probes.clear();
    ASSERT_TRUE(quest->RunChunk(StreamOf("set_loc_var('who', 'late') "
                                         "local who = get_loc_var('who') probe(tostring(who))")));
    // With no current level, set_loc_var does nothing and get_loc_var returns nil, which tostring
    // turns into "nil".
    EXPECT_EQ(ProbedFunctions(), std::vector<std::string>{"nil"}) << "no level: nothing runs, nothing is returned";
    first->GetLocationVars().GetText("who", firstWho);
    // The older level's variable is untouched by the late call.
    EXPECT_EQ(firstWho, "first");
    cScriptServer::DestroyInterface(quest);
}

TEST_F(LevelTest, AClosedLevelIsDeletedAfterTheFrameWalkAndAClosedLastLevelWhenTheNextIsMade)
{
    cLevel* level = MakeLevel();
    level->Show();
    kit.StepFrames(3);
    // Hide only asks to close; the level is deleted after the scene's frame walk, so up to ten
    // steps are allowed.
    level->Hide();
    // The whole close runs inside the scene's walk: the level only asks, and goes after the walk.
    for (int i = 0; i < 10 && cLevel::GetLastCreated() == level; ++i)
        kit.Step();
    EXPECT_EQ(cLevel::GetLastCreated(), nullptr) << "the closed level was deleted";

    // A closed level that was never attached goes when the next one is made, at the scene's next update.
    auto* detached = new cLevel(kLocation, cLocationDesc{});
    detached->Show();
    detached->Hide();
    for (int i = 0; i < 10 && detached->GetState() != cGameForm::STATE_CLOSED; ++i)
        detached->Update(cGameLogicKit::kFrameTime);
    EXPECT_EQ(cLevel::GetLastCreated(), detached);
    cLevel* next = MakeLevel();
    kit.Step();
    // Making the next level and one scene update delete the closed detached level and replace the
    // last-created pointer.
    EXPECT_EQ(cLevel::GetLastCreated(), next);
    EXPECT_EQ(cLevel::GetCurrent(), next);
}

TEST_F(LevelTest, ScriptFunctionsKeepLocationVariablesAndLevelFlags)
{
    cLevel* level = MakeLevel();
    // A single chunk sets a variable, the game time, the demolish lock, drowning, the fall, the
    // random start and the pause; then it copies a concatenation of a set and an unset variable.
    CallFromScript("set_loc_var('weather', 'snow') play_time(12.5) allow_demolish(true) allow_drow(false) "
                   "set_fall(true) start_random_at(40) stop_level(true) "
                   "set_loc_var('copy', get_loc_var('weather') .. get_loc_var('never_set') .. '!')");
    std::string copy;
    level->GetLocationVars().GetText("copy", copy);
    // "snow", an empty text and "!" join to "snow!".
    EXPECT_EQ(copy, "snow!") << "a variable never set reads as an empty text";
    EXPECT_FLOAT_EQ(level->GetGameTime(), 12.5f);
    EXPECT_TRUE(level->GetBuildingSide().IsDemolishLocked());
    EXPECT_FALSE(level->GetRescue().IsDrowningAllowed());
    EXPECT_TRUE(level->GetFall().IsEnabled());
    EXPECT_FLOAT_EQ(level->GetEvents().GetRandomStart(), 40.0f);
    EXPECT_TRUE(level->GetScriptFunctions().IsPaused());
    // load_xml reads the named settings file into the level, and stop_level(false) lifts the
    // pause.
    CallFromScript("load_xml('location12_settings') stop_level(false)");
    EXPECT_FALSE(level->GetScriptFunctions().IsPaused());
    EXPECT_EQ(state.GetLedger().GetMoney(), 1234);
    EXPECT_EQ(state.GetLedger().GetWorkers(), 3);
    EXPECT_EQ(state.m_nMaxPeople, 9);
    EXPECT_FLOAT_EQ(std::stof(level->GetPropertyString("drown_probability")), 2.5f);
    EXPECT_FLOAT_EQ(panel->resources->GetMedalTimes().gold, 90.0f);
    // road_load is read without error but stores nothing.
    EXPECT_EQ(level->GetPropertyString("road_load"), "") << "accepted and ignored";
    CallFromScript("worker_speed(150)");
    EXPECT_FLOAT_EQ(panel->resources->GetWorkCarSpeed(), 150.0f);
}

TEST_F(LevelTest, LoadXmlFillsTheLevelFromEveryElementOfTheSettingsFile)
{
    cLevel* level = MakeLevel();
    cBuildingLibrary* library = cBuildingLibrary::GetInstance();
    // The shed is opened before the read, so its closing shows the file's list replaces what was
    // offered.
    library->OpenBuilding("shed");
    CallFromScript("load_xml('location12_full')");

    EXPECT_EQ(state.GetLedger().GetMoney(), 800);
    EXPECT_EQ(state.GetLedger().GetMaterials(), 40);
    EXPECT_EQ(level->GetPropertyString("note"), "free text");
    // Workers 2 give the resources panel two cars.
    EXPECT_EQ(panel->resources->GetCars().size(), 2u) << "the workers reach the resources panel";
    EXPECT_TRUE(library->IsBuildingOpened("kiosk"));
    EXPECT_TRUE(library->IsBuildingOpened("hut"));
    EXPECT_FALSE(library->IsBuildingOpened("shed")) << "the file replaces the offered types";

    const cFieldGrid& grid = level->GetGrid();
    ASSERT_EQ(grid.GetBuildings().size(), 1u);
    const cBuilding* kiosk = grid.FindBuildingAt(1);
    ASSERT_NE(kiosk, nullptr);
    EXPECT_EQ(kiosk->GetName(), "kiosk");
    EXPECT_FALSE(kiosk->IsOwned());
    EXPECT_EQ(kiosk->GetMinCost(), 700);
    EXPECT_EQ(kiosk->GetMaxCost(), 700);
    EXPECT_EQ(grid.GetCell(3)->kind, CELL_ROAD);
    EXPECT_EQ(grid.GetRoadPieces().size(), 1u);
    EXPECT_EQ(grid.GetCell(8)->available, 0);
    ASSERT_EQ(level->GetGround().workCells.size(), 1u);
    // The work cell at index 8 is left 8 % kWidth and top 8 / kWidth.
    EXPECT_EQ(level->GetGround().workCells[0].left, 8 % kWidth);
    EXPECT_EQ(level->GetGround().workCells[0].top, 8 / kWidth);

    ASSERT_EQ(level->GetEvents().GetSettingsEvents().size(), 1u);
    const cScenarioAction& sale = *level->GetEvents().GetSettingsEvents()[0];
    EXPECT_EQ(sale.GetKind(), "building_sale");
    EXPECT_FLOAT_EQ(sale.m_time, 60.0f);
    EXPECT_FLOAT_EQ(sale.m_offerDuration, 15.0f);

    // Reading the same file again leaves one event, not two.
    CallFromScript("load_xml('location12_full')");
    EXPECT_EQ(level->GetEvents().GetSettingsEvents().size(), 1u) << "a second read replaces the events";
}

TEST_F(LevelTest, AScenarioActionActsOnALiveBuildingThroughItsHandleAndFailsOnceItIsGone)
{
    cLevel* level = MakeLevel();
    CallFromScript("load_xml('location12_full')");
    ASSERT_EQ(level->GetEvents().GetSettingsEvents().size(), 1u);
    // The sale event from the file targets the building at cell 1.
    cScenarioAction& sale = *level->GetEvents().GetSettingsEvents()[0];
    cBuilding* kiosk = level->GetGrid().FindBuildingAt(1);
    ASSERT_NE(kiosk, nullptr);

    // Update returns false before the event's 60 s and true once the time is reached, when it
    // acts.
    EXPECT_FALSE(sale.Update(59.0f)) << "not due yet";
    EXPECT_TRUE(sale.Update(60.0f));
    EXPECT_TRUE(kiosk->IsOnSale());
    EXPECT_EQ(kiosk->GetSalePrice(), 700);
    // The offer lasts the event's 15 s duration at the building's price of 700.
    EXPECT_FLOAT_EQ(kiosk->GetOfferTime(), 15.0f);
    EXPECT_FALSE(sale.Check("1")) << "a building already on offer is not offered again";

    // The settings side sees buildings through script handles, not pointers.
    cLevelSettings& side = level->GetSettingsSide();
    const std::optional<cScenarioBuilding> seen = side.FindBuildingAt(1);
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->type, "kiosk");
    EXPECT_FALSE(seen->owned);
    EXPECT_TRUE(seen->working);
    EXPECT_FALSE(seen->processRunning);
    ASSERT_EQ(side.GetBuildings().size(), 1u);
    EXPECT_EQ(side.GetBuildings()[0].handle, seen->handle);
    EXPECT_TRUE(side.GetHotels().empty());
    EXPECT_TRUE(side.GetUnstableBuildings().empty());
    // A plain building is not a hotel, so a breakdown is refused.
    EXPECT_FALSE(side.BreakBuilding(seen->handle)) << "a plain building never breaks down";

    // Once the building is removed and deleted, its handle resolves to nothing: commands fail and
    // log that they are skipped.
    level->GetGrid().RemoveBuilding(kiosk);
    delete kiosk;
    CaptureStderr();
    EXPECT_FALSE(side.PutOnSale(seen->handle, 10.0f));
    EXPECT_FALSE(side.BreakBuilding(seen->handle));
    const std::string log = GetCapturedStderr();
    EXPECT_NE(log.find("the command is skipped"), std::string::npos) << log;
    EXPECT_FALSE(side.FindBuildingAt(1).has_value());
    EXPECT_TRUE(side.GetBuildings().empty());
}

} // namespace

namespace {

// Registered as the creator for "shed", so sheds placed in the next test are built as hotels.
cBuilding* MakeHotel(const std::string& type, cGameObject* parent)
{
    return new cHotelBuilding(type, parent);
}

TEST_F(LevelTest, TheBreakdownCheckBreaksOneOfTheLevelsBusyHotelsButNeverTheLastBusyOne)
{
    cLevel* level = MakeLevel();
    cBuildingLibrary* library = cBuildingLibrary::GetInstance();
    library->RegisterCreator(library->GetCreators(), "shed", &MakeHotel);
    cLevelSettings& side = level->GetSettingsSide();
    // Two sheds, now hotels, start busy and due to break, so they count as hotels and as unstable
    // buildings.
    ASSERT_TRUE(side.PlaceSettingsBuilding(0, "shed"));
    ASSERT_TRUE(side.PlaceSettingsBuilding(2, "shed"));
    const std::vector<cScenarioBuilding> hotels = side.GetHotels();
    ASSERT_EQ(hotels.size(), 2u);
    EXPECT_EQ(side.GetUnstableBuildings().size(), 2u);
    for (const cScenarioBuilding& hotel : hotels)
    {
        EXPECT_TRUE(hotel.countsAsWorking);
        EXPECT_TRUE(hotel.breakDue);
        EXPECT_FALSE(hotel.awaitingRepair);
    }

    // A registry of its own, separate from the singleton, builds the breakdown action on this
    // level's settings side.
    cScenarioActionRegistry registry;
    RegisterScenarioActions(registry);
    const std::unique_ptr<cScenarioAction> breakdown = registry.Create("breakdown", "", &side);
    breakdown->m_params = {"hut", "shed"};
    // The first breakdown breaks one of the two busy hotels.
    EXPECT_TRUE(breakdown->Update(0.0f));
    const auto broken = [&side]() {
        int count = 0;
        for (const cScenarioBuilding& hotel : side.GetHotels())
            count += hotel.awaitingRepair ? 1 : 0;
        return count;
    };
    EXPECT_EQ(broken(), 1);
    // The second breakdown finds one busy hotel left and leaves it working.
    EXPECT_TRUE(breakdown->Update(0.0f));
    EXPECT_EQ(broken(), 1) << "the one busy hotel left never breaks";

    cBuilding* first = level->GetGrid().FindBuildingAt(0);
    cBuilding* second = level->GetGrid().FindBuildingAt(2);
    // Whichever hotel is not broken is broken through its script handle, which the last-busy rule
    // does not stop.
    cBuilding* working = first->IsBroken() ? second : first;
    EXPECT_TRUE(side.BreakBuilding(cScriptObjectRegistry::GetInstance()->Register(working))) << "a script may";
    EXPECT_EQ(broken(), 2);
}

} // namespace
