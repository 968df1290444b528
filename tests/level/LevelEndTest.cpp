/*
 * Builds a small game world in a cGameLogicKit and drives level scripts through Run, checking what
 * they change. The world has two locations with a 6 by 4 field and the same script, a config with
 * one building type, and scenes for "heli", "hut", a hint pop-up and job bars. Script callbacks
 * call the registered "probe", which appends text to g_endProbes, so tests compare that vector
 * with the calls they expect in order. The fixture installs its recording panel and results screen
 * as services for each test. The last two tests call RecordLocationResult and
 * GrantCompletionAwards directly on a fresh cGameState, without the fixture.
 */
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/script/cScriptInterface.h"
#include "engine/core/script/cScriptServer.h"
#include "engine/core/script/cScriptStack.h"
#include "engine/forms/popups/cPopupForm.h"
#include "game/buildings/BuildingSelection.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/kinds/cUnstableBuilding.h"
#include "game/buildings/panel/SilentPanelParts.h"
#include "game/buildings/special/cSpecialBuilding.h"
#include "game/level/LevelCompletion.h"
#include "game/level/cFieldGrid.h"
#include "game/level/cLevel.h"
#include "game/level/cLevelResultsScreen.h"
#include "game/level/cResourcePanel.h"
#include "game/progress/awards/cAwardWindow.h"
#include "game/progress/cGameState.h"
#include "game/services/cScopedService.h"
#include "tests/gamekit/cGameLogicKit.h"
#include "tests/level/FieldTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Level script functions that end a level or drive the script's own buildings: "level_complete" with its medal,
// records, awards and results window, and "build_custom"/"custom_command" with the special buildings' commands,
// context menu, hint pop-ups and jobs.

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Used for the field model only; the scene text in SetUp spells width 6 and height 4 itself, so
// both must change together.
constexpr int kFieldWidth = 6;
constexpr int kFieldHeight = 4;
// Location 20 is a fifth location; 21 is not.
constexpr const char* kFifth = "location20";
constexpr const char* kPlain = "location21";

// "heli" has no entry here; it exists only as a scene that SetUp writes.
constexpr const char* kEndConfig = R"(<config><building_config>
    <building name="hut" pad_type="land" size="1, 1" income="0" materials="0" worker="0" periodicity_buy_time="0"/>
</building_config></config>)";

// Every callback reports itself with its arguments through "probe".
constexpr const char* kEndScript = R"(
rescue_open = false
function can_rescue(b) probe("enabled", b) return rescue_open end
function on_rescue(b) probe("click", b) end
function on_job_done(b) probe("job_done", b) end
function OnLevelComplete() probe("OnLevelComplete") end
function OnPreLevelComplete() probe("OnPreLevelComplete") end
)";

// Cleared in SetUp, and again inside tests, so a test compares only the calls made after a chosen
// point.
std::vector<std::string> g_endProbes;

// Joins the first argument and, if present, the second with a space: probe("click", b) with handle
// 5 gives "click 5". Any further arguments are dropped.
void OnEndProbe(cScriptStack* stack)
{
    std::string text = stack->StringAt(1);
    if (stack->GetCount() > 1)
        text += " " + stack->StringAt(2);
    g_endProbes.push_back(text);
}

// The context menu as the special building fills it.
class cRecordingMenu : public cSilentContextMenu
{
public:
    cBuilding* GetBuilding() const override { return building; }
    void SetBuilding(cBuilding* selected) override { building = selected; }
    void SetButtonHandler(const std::string& name, const cFunctorRef& handler) override { handlers[name] = handler; }
    // Each call overwrites the entry of that name, so the map holds the latest visible and enabled
    // state of each button.
    void SetButton(const std::string& name, bool visible, bool enabled) override
    {
        buttons[name] = {visible, enabled};
    }
    void SetButtonHint(cPopupForm* popup, const std::string& name) override { hints[name] = popup; }
    void OpenPage() override { ++opened; }
    // Clearing here means that after a refill the map shows only the buttons the building set
    // last.
    void HideSubPages() override { buttons.clear(); }

    cBuilding* building = nullptr;
    std::map<std::string, cFunctorRef> handlers;
    std::map<std::string, std::pair<bool, bool>> buttons;
    std::map<std::string, cPopupForm*> hints;
    int opened = 0;
};

// The game panel: a form with the context page's information page "spec_info", the real resources panel, the
// recording menu, and the freeze flag.
class cEndPanel : public cGameForm, public cSilentGamePanel
{
public:
    // The children "name", "desc" and "bag_text" under "page_6/spec_info" are the fields the
    // special building writes its text ids into; the tests read "name" and "desc". The resources
    // panel is built last, on the finished form.
    cEndPanel() : cGameForm("game_panel")
    {
        start = new cGameObject("start", this);
        info = new cGameObject("spec_info", new cGameObject("page_6", this));
        for (const char* child : {"name", "desc", "bag_text"})
            new cGameObject(child, info);
        resources = std::make_unique<cResourcePanel>(*this);
    }
    // Resets the resources panel in the body, so it goes before the menu and the other members are
    // destroyed.
    ~cEndPanel() override { resources.reset(); }
    // Blocking and frozen are the same flag; tests set it directly and check that a button click
    // clears it through SetFrozen.
    bool IsBlocking() const override { return frozen; }
    bool IsFrozen() const override { return frozen; }
    void SetFrozen(bool on) override { frozen = on; }
    cResourcePanelPart& GetResources() override { return *resources; }
    cBuildingContextMenuPart& GetContextMenu() override { return menu; }

    cGameObject* start = nullptr;
    cGameObject* info = nullptr;
    std::unique_ptr<cResourcePanel> resources;
    cRecordingMenu menu;
    bool frozen = false;
};

// Keeps the location name and close handler given to PrepareResults and counts ShowResults calls;
// tests invoke onClose themselves to stand for closing the window.
class cRecordingResults : public cLevelResultsScreen
{
public:
    void PrepareResults(const cLocationDesc& location, const cFunctorRef& handler) override
    {
        prepared = location.m_name;
        onClose = handler;
    }
    void ShowResults() override { ++shown; }

    std::string prepared;
    cFunctorRef onClose;
    int shown = 0;
};

class LevelEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_endProbes.clear();
        // All data must be written before kit.Start.
        kit.WriteData("building_config.xml", kEndConfig);
        kit.WriteData("models/field.gscene", field_test::FieldModel(kFieldWidth, kFieldHeight));
        for (const char* location : {kFifth, kPlain})
        {
            kit.WriteScene(location, "<" + std::string(location) + "><geometry name=\"field\" model=\"field\" "
                                     "width=\"6\" height=\"4\"/></" + location + ">");
            kit.WriteScript(location, kEndScript);
        }
        for (const std::string type : {"heli", "hut"})
            kit.WriteScene(type, "<" + type + "><object name=\"parent\"/><object name=\"pb\"/></" + type + ">");
        kit.WriteScene("heli_hint", "<heli_hint><object name=\"icon\"/><object name=\"line\"><object "
                                    "name=\"text\"/></object></heli_hint>");
        kit.WriteScene("job_bars", "<job_bars><object name=\"bar\"/></job_bars>");
        kit.Start();
        // Made current after the kit starts, so the level and its scripts find this state.
        state.MakeCurrent();
        // Registered before any level exists, so every level script made later can call "probe".
        cScriptServer::GetInstance()->RegisterFunction("probe", MakeFunctor(&OnEndProbe));
        // Declared after panel and results, the scoped services are destroyed first and never
        // outlive the objects they point to; std::optional lets them be installed only after the
        // kit has started.
        installedPanel.emplace(GamePanelSlot(), &panel);
        installedResults.emplace(LevelResultsScreenSlot(), &results);
        // Reads building_config.xml, which is written above.
        cBuildingLibrary::GetInstance()->LoadConfig();
    }
    void TearDown() override
    {
        // Tests select the heli and never clear the selection themselves.
        DeselectBuilding();
    }

    cLevel* MakeLevel(const std::string& name = kPlain)
    {
        cLocationDesc location = cLocationDesc::ForLocation(name);
        // Indexed by the result: result r pays 10 * r research points, so gold (4) pays 40, as the
        // completion tests expect.
        location.m_researchReward = {0, 10, 20, 30, 40};
        auto* level = new cLevel(name, location);
        level->SetParent(&GetSceneManager()->GetRoot(), false);
        return level;
    }
    // Runs the chunk in the level's own script, so that its globals stay for later chunks.
    static void Run(cLevel& level, const std::string& chunk)
    {
        cMemoryStream bytes;
        bytes.Write(chunk.data(), chunk.size());
        // A failed ASSERT here only leaves Run; the calling test carries on with its next step.
        ASSERT_TRUE(level.GetScript()->RunChunk(bytes)) << chunk;
    }
    // A special building "heli" at cell 7 of the level, its handle in the script's global "h".
    cSpecialBuilding* BuildHeli(cLevel& level)
    {
        // The handle stays in the script global "h" for later chunks, and probe reports it as
        // "built <handle>".
        Run(level, "h = build_custom(7, 'heli') probe('built', h)");
        // dynamic_cast yields null if cell 7 holds no building or one that is not special.
        return dynamic_cast<cSpecialBuilding*>(level.GetGrid().FindBuildingAt(7));
    }

    cGameLogicKit kit;
    cGameState state;
    cEndPanel panel;
    cRecordingResults results;
    std::optional<cScopedService<cGamePanelService>> installedPanel;
    std::optional<cScopedService<cLevelResultsScreen>> installedResults;
};

// --- special buildings

TEST_F(LevelEndTest, BuildCustomPlacesASpecialBuildingThatStandsAtOnceAndIsNeverSoldOrBroken)
{
    cLevel* level = MakeLevel();
    cSpecialBuilding* heli = BuildHeli(*level);
    ASSERT_NE(heli, nullptr) << "the model was preloaded for the script";
    EXPECT_EQ(heli->GetState(), cBuilding::WORKING);
    EXPECT_TRUE(heli->IsOwned());
    EXPECT_FALSE(heli->CanBePutOnSale());
    EXPECT_FALSE(heli->IsBroken());
    EXPECT_EQ(level->GetGrid().BuildingsOf<cSpecialBuilding>(), std::vector<cSpecialBuilding*>{heli});
    // Registering the building again gives the handle the script already received, which is how
    // the test learns it.
    const int32_t handle = cScriptObjectRegistry::GetInstance()->Register(static_cast<cBuilding*>(heli));
    EXPECT_EQ(g_endProbes, std::vector<std::string>{"built " + std::to_string(handle)});
    EXPECT_EQ(level->GetGrid().FindByHandle(handle), heli);

    // Cell 99 lies outside the 24 cells of the field, so build_custom returns 0 there.
    Run(*level, "probe('count', building_count('heli')) probe('unowned', building_count('heli', 'player_own', "
                "false)) probe('off grid', build_custom(99, 'heli'))");
    EXPECT_EQ(std::vector<std::string>(g_endProbes.begin() + 1, g_endProbes.end()),
              (std::vector<std::string>{"count 1", "unowned 0", "off grid 0"}));
    // Deleting the building also takes it off the grid.
    delete heli;
    EXPECT_TRUE(level->GetGrid().BuildingsOf<cSpecialBuilding>().empty());
}

TEST_F(LevelEndTest, CommandsAddButtonsOnceShareHintPopupsAndChangeThem)
{
    cLevel* level = MakeLevel();
    cSpecialBuilding* heli = BuildHeli(*level);
    ASSERT_NE(heli, nullptr);
    // In order: the first 'rescue' is kept and the second ignored; 'fly' shares the pop-up
    // 'heli_hint'; an unknown command, the missing path 'line/none' and the unknown button
    // 'nobody' change nothing.
    Run(*level, "custom_command(h, 'add_button', 'rescue', 'on_rescue', 'can_rescue', 'heli_hint') "
                "custom_command(h, 'add_button', 'rescue', 'other', 'other', 'other_hint') "
                "custom_command(h, 'add_button', 'fly', 'on_rescue', 'can_rescue', 'heli_hint') "
                "custom_command(h, 'no_such_command', 'x') "
                "custom_command(h, 'hint_icon', 'fly', 'icon', false) "
                "custom_command(h, 'hint_update', 'rescue', 'line/text', 'text', 'ready') "
                "custom_command(h, 'hint_update', 'rescue', 'line/none', 'text', 'lost') "
                "custom_command(h, 'hint_icon', 'nobody', 'icon', true)");
    ASSERT_EQ(heli->GetButtons().size(), 2u);
    const cSpecialButton& rescue = heli->GetButtons()[0];
    EXPECT_EQ(rescue.m_name, "rescue");
    EXPECT_EQ(rescue.m_clickFunction, "on_rescue") << "the first definition of a name is kept";
    EXPECT_EQ(rescue.m_enabledFunction, "can_rescue");
    // The ignored second definition never creates its pop-up.
    EXPECT_EQ(heli->FindHintPopup("other_hint"), nullptr);
    cPopupForm* hint = heli->FindHintPopup("heli_hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->FindChild("icon")->IsVisible()) << "hint_icon on 'fly' changed the pop-up 'rescue' shows too";
    EXPECT_EQ(hint->FindByPath("line/text")->GetPropertyString("text"), "ready");

    // Removing 'fly' a second time finds nothing and leaves 'rescue' alone.
    Run(*level, "custom_command(h, 'remove_button', 'fly') custom_command(h, 'remove_button', 'fly')");
    ASSERT_EQ(heli->GetButtons().size(), 1u);
    EXPECT_EQ(heli->GetButtons()[0].m_name, "rescue");
}

TEST_F(LevelEndTest, TheMenuAsksTheEnabledFunctionAndAClickCallsTheClickFunction)
{
    cLevel* level = MakeLevel();
    cSpecialBuilding* heli = BuildHeli(*level);
    ASSERT_NE(heli, nullptr);
    const std::string handle = std::to_string(cScriptObjectRegistry::GetInstance()->Register<cBuilding>(heli));
    Run(*level, "custom_command(h, 'add_button', 'rescue', 'on_rescue', 'can_rescue', 'heli_hint') "
                "custom_command(h, 'add_button', 'call', 'on_rescue', 'no_such_function', 'heli_hint')");
    g_endProbes.clear();
    SelectBuilding(heli);
    // Frozen beforehand so that the click later can be seen to release it.
    panel.frozen = true;
    // Fills the recording menu: one button per command with its hint pop-up, enabled by the answer
    // of the script function.
    heli->OnOwnerClick();
    EXPECT_EQ(panel.menu.buttons["rescue"], std::make_pair(true, false)) << "can_rescue answered false";
    EXPECT_EQ(panel.menu.buttons["call"], std::make_pair(true, false)) << "a missing function leaves it disabled";
    EXPECT_EQ(panel.menu.hints["rescue"], heli->FindHintPopup("heli_hint"));
    EXPECT_EQ(panel.menu.hints["call"], heli->FindHintPopup("heli_hint"));
    // Only the existing function 'can_rescue' is called, once; the missing one is never run.
    EXPECT_EQ(g_endProbes, std::vector<std::string>{"enabled " + handle});
    EXPECT_EQ(panel.info->FindChild("desc")->GetPropertyString("text_id"), "rating_info\\polza_close");
    EXPECT_EQ(panel.info->FindChild("name")->GetPropertyString("text_id"), "rating_info\\heli_name");

    // The enabled states are asked again while the building stays selected.
    Run(*level, "rescue_open = true");
    // Any update while selected asks the enabled functions again, so the changed global now
    // enables the button.
    heli->Update(0.1f);
    EXPECT_TRUE(panel.menu.buttons["rescue"].second);

    g_endProbes.clear();
    cGameObject clicked("rescue");
    // The handler receives the clicked object's address and picks the button by that object's
    // name.
    InvokeFunctor(panel.menu.handlers["rescue"], reinterpret_cast<uintptr_t>(&clicked));
    EXPECT_EQ(g_endProbes, std::vector<std::string>{"click " + handle});
    EXPECT_FALSE(panel.frozen) << "a click lets the level run";
    cGameObject unknown("unknown");
    InvokeFunctor(panel.menu.handlers["rescue"], reinterpret_cast<uintptr_t>(&unknown));
    EXPECT_EQ(g_endProbes.size(), 1u) << "a button the building does not know does nothing";

    Run(*level, "custom_command(h, 'remove_button', 'rescue') custom_command(h, 'remove_button', 'call')");
    EXPECT_EQ(panel.info->FindChild("desc")->GetPropertyString("text_id"), "rating_info\\polza")
        << "removing the last button switches the description at once while selected";
}

TEST_F(LevelEndTest, RunJobStartsAProcessFromTheScriptsBarsAndItsEndCallsTheEndFunction)
{
    cLevel* level = MakeLevel();
    cSpecialBuilding* heli = BuildHeli(*level);
    ASSERT_NE(heli, nullptr);
    SelectBuilding(heli);
    // Captures stderr to see the message about the missing "no_bars" scene.
    CaptureStderr();
    Run(*level, "custom_command(h, 'run_job', 'no_bars', 0, 1.0, 'on_job_done')");
    EXPECT_NE(GetCapturedStderr().find("\"no_bars\" is missing"), std::string::npos);
    EXPECT_EQ(heli->GetProgress(), nullptr) << "nothing starts without the scene";
    EXPECT_EQ(GetSelectedBuilding(), nullptr) << "the building is deselected all the same";

    Run(*level, "custom_command(h, 'run_job', 'job_bars', 0, 1.0, 'on_job_done')");
    EXPECT_NE(heli->GetProgress(), nullptr);
    EXPECT_EQ(heli->GetJobEndFunction(), "on_job_done");
    g_endProbes.clear();
    // Calls the stored end function with the building's handle as its argument.
    heli->OnProcessComplete();
    const std::string handle = std::to_string(cScriptObjectRegistry::GetInstance()->Register<cBuilding>(heli));
    EXPECT_EQ(g_endProbes, std::vector<std::string>{"job_done " + handle});
}

TEST_F(LevelEndTest, AStaleOrUnknownHandleMakesEveryBuildingFunctionDoNothing)
{
    cLevel* level = MakeLevel();
    cSpecialBuilding* heli = BuildHeli(*level);
    ASSERT_NE(heli, nullptr);
    // Taken off the level before deletion, so "h" now names a handle with no building, and 12345
    // was never registered.
    level->GetBuildingSide().RemoveBuilding(heli);
    delete heli;
    // Under the sanitizers any of these reaching the deleted building would fail the test.
    Run(*level, "custom_command(h, 'add_button', 'a', 'b', 'c', 'd') custom_command(12345, 'run_job') "
                "upgrade(h, '2') set_building_param(h, 'x', 'y') break_building(h)");
    EXPECT_TRUE(level->GetGrid().BuildingsOf<cSpecialBuilding>().empty());
}

TEST_F(LevelEndTest, BreakBuildingBreaksTheUnstableBuildingItsHandleNamesAndNoOther)
{
    cLevel* level = MakeLevel();
    cBuildingLibrary* library = cBuildingLibrary::GetInstance();
    library->PreloadModel("hut");
    // Registered after the preload, so the hut placed next is a cUnstableBuilding.
    library->RegisterCreator(library->GetCreators(), "hut", [](const std::string& type, cGameObject* parent) {
        return static_cast<cBuilding*>(new cUnstableBuilding(type, parent));
    });
    cBuilding* hut = level->GetGrid().PlaceBuilding(1, "hut", true);
    ASSERT_NE(hut, nullptr);
    cSpecialBuilding* heli = BuildHeli(*level);
    ASSERT_NE(heli, nullptr);
    const int32_t handle = cScriptObjectRegistry::GetInstance()->Register(hut);
    // The first call names the heli, the second the hut; only the hut can break.
    Run(*level, "break_building(h) break_building(" + std::to_string(handle) + ")");
    EXPECT_TRUE(hut->IsBroken());
    EXPECT_FALSE(heli->IsBroken()) << "a special building is no unstable building";
}

// --- completion

TEST_F(LevelEndTest, CompletionTurnsTheLevelTimeIntoTheResultRecordsItAndShowsTheResults)
{
    struct sCase
    {
        float time;
        int32_t result;
    };
    // Medal times 100, 200 and 300 s; whole seconds count.
    const sCase cases[] = {{0.0f, 4}, {100.9f, 4}, {101.0f, 3}, {200.0f, 3}, {300.0f, 2}, {301.0f, 1}};
    for (const sCase& c : cases)
    {
        state.m_locations.clear();
        // Starting at 5 points makes the reward visible: result 3 leaves 5 + 30 = 35.
        state.GetPurse().Set(cPurse::eItem::ResearchPoints, 5);
        // Clears the recorded results, so each case counts only its own show.
        results = {};
        cLevel* level = MakeLevel();
        panel.resources->GetMedalTimes() = {100.0f, 200.0f, 300.0f};
        state.m_fLevelTime = c.time;
        Run(*level, "level_complete()");
        EXPECT_EQ(state.m_locations[kPlain].result, c.result) << c.time;
        EXPECT_EQ(state.GetPurse().GetResearchPoints(), 5 + 10 * c.result) << c.time;
        // 21 is the number of "location21", reported because the location had no stored result
        // before.
        EXPECT_EQ(state.m_nNewLocation, 21) << "the first pass of the location";
        EXPECT_TRUE(level->GetCompletion().IsCompleted());
        EXPECT_TRUE(panel.frozen);
        EXPECT_FALSE(panel.start->IsVisible()) << "nothing releases a completed level";
        EXPECT_EQ(results.prepared, kPlain);
        EXPECT_EQ(results.shown, 1);
        // The finished level is deleted at the end of each case before the next is made.
        EXPECT_EQ(cLevel::GetFinished(), level);
        delete level;
    }
}

TEST_F(LevelEndTest, ASecondLevelCompleteOnlyReplaysTheSounds)
{
    cLevel* level = MakeLevel();
    // The second call shows no results again and pays no second reward.
    Run(*level, "level_complete() level_complete()");
    EXPECT_EQ(results.shown, 1);
    EXPECT_EQ(state.GetPurse().GetResearchPoints(), 40) << "the gold reward, once";
    EXPECT_EQ(state.m_nNewLocation, 21);
}

TEST_F(LevelEndTest, ClosingTheResultsCallsTheScriptThenEndsTheLevel)
{
    for (const char* name : {kFifth, kPlain})
    {
        g_endProbes.clear();
        cLevel* level = MakeLevel(name);
        // The unary plus turns the capture-free lambda into a plain function pointer for
        // MakeFunctor.
        level->SetEventHandler("on_level_stop", MakeFunctor(+[](cGameObject*) { g_endProbes.push_back("stopped"); }));
        Run(*level, "level_complete()");
        InvokeFunctor(results.onClose, 0);
        // "location20" calls OnPreLevelComplete instead of OnLevelComplete; either call comes
        // before the level's stop event.
        const char* expected = name == std::string(kFifth) ? "OnPreLevelComplete" : "OnLevelComplete";
        EXPECT_EQ(g_endProbes, (std::vector<std::string>{expected, "stopped"})) << name;
        delete level;
    }
}

// The awards come after the results; without a room to present them in, closing the results ends the level at
// once (no room would ever hand the award's close on to the level).
TEST_F(LevelEndTest, TheTwentiethGoldIsAwardedAndWithoutAnAwardRoomClosingTheResultsEndsTheLevel)
{
    // Nineteen stored golds; this level, completed at time 0, brings the twentieth.
    for (int i = 1; i <= 19; ++i)
        state.m_locations["location" + std::to_string(i)] = {4, 0};
    // An award window exists, but with no award room closing the results still ends the level
    // directly.
    cAwardWindow awards(&GetSceneManager()->GetRoot());
    cLevel* level = MakeLevel();
    level->SetEventHandler("on_level_stop", MakeFunctor(+[](cGameObject*) { g_endProbes.push_back("stopped"); }));
    Run(*level, "level_complete()");
    EXPECT_TRUE(state.HasAward(kGoldMedalsAward));
    EXPECT_EQ(results.shown, 1);
    // The award is granted at completion but is not yet shown while the results are open.
    EXPECT_EQ(awards.GetShownAward(), 0) << "not before the results";
    InvokeFunctor(results.onClose, 0);
    EXPECT_EQ(g_endProbes, (std::vector<std::string>{"OnLevelComplete", "stopped"}));
}

TEST(LevelCompletionRecord, KeepsTheBestResultWithItsTouristsAndReportsOnlyTheFirstPass)
{
    struct sCase
    {
        int32_t stored, storedTourists, result;
        int32_t expectResult, expectTourists, expectNew;
    };
    // Fields in order: stored result and tourists, new result, then the expected result, tourists
    // and new-location number; -1 is the value a fresh state keeps when nothing is reported.
    const sCase cases[] = {
        {0, 0, 1, 1, 50, 7},   // the first pass records and reports the location
        {4, 30, 4, 4, 30, -1}, // gold again keeps the tourists of the first gold
        {2, 30, 3, 3, 50, -1}, // a better result replaces both
        {3, 30, 2, 3, 30, -1}, // a worse one changes nothing
    };
    for (const sCase& c : cases)
    {
        cGameState state;
        // A stored result of 0 stands for no entry at all, which makes the pass a first pass.
        if (c.stored)
            state.m_locations["location7"] = {c.stored, c.storedTourists};
        // Passes location number 7 and 50 tourists; the tourists are stored only when the result
        // is first recorded or improved.
        RecordLocationResult(state, "location7", 7, c.result, 50);
        EXPECT_EQ(state.m_locations["location7"].result, c.expectResult) << c.stored << " " << c.result;
        EXPECT_EQ(state.m_locations["location7"].tourists, c.expectTourists) << c.stored << " " << c.result;
        EXPECT_EQ(state.m_nNewLocation, c.expectNew) << c.stored << " " << c.result;
    }
}

TEST(LevelCompletionAwards, TwentyGoldsAndEveryLocationEarnTheirAwardsOnce)
{
    const auto fill = [](cGameState& state, int count, int32_t result) {
        for (int i = 1; i <= count; ++i)
            state.m_locations["location" + std::to_string(i)] = {result, 0};
    };
    {
        cGameState state;
        fill(state, 19, 4);
        // Counts only results of 4; nineteen fall one short of the twenty needed.
        EXPECT_TRUE(GrantCompletionAwards(state).empty()) << "19 gold medals are not enough";
        fill(state, 20, 4);
        EXPECT_EQ(GrantCompletionAwards(state), std::vector<int>{kGoldMedalsAward});
        // The state remembers the granted award, so a later call returns nothing.
        EXPECT_TRUE(GrantCompletionAwards(state).empty()) << "a later gold level does not show it again";
    }
    {
        cGameState state;
        fill(state, 40, 3);
        // Only locations 1 to 40 are counted, so this unpassed entry does not block the award.
        state.m_locations["location41"] = {0, 0}; // beyond the last location: not counted
        EXPECT_EQ(GrantCompletionAwards(state), std::vector<int>{kAllPassedAward});
    }
    {
        cGameState state;
        fill(state, 40, 4);
        // All three awards at once, returned in this order.
        EXPECT_EQ(GrantCompletionAwards(state), (std::vector<int>{kGoldMedalsAward, kAllPassedAward, kAllGoldAward}));
    }
    {
        cGameState state;
        fill(state, 40, 1);
        // A result of 0 counts as never passed, so one such location blocks the all-passed award,
        // and with no golds there is no gold award either.
        state.m_locations["location13"] = {0, 0};
        EXPECT_TRUE(GrantCompletionAwards(state).empty()) << "a location never passed earns neither";
    }
}

} // namespace
