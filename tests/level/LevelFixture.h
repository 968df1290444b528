#pragma once

#include "engine/core/io/cMemoryStream.h"
#include "engine/core/script/cScriptInterface.h"
#include "engine/core/script/cScriptServer.h"
#include "engine/core/script/cScriptStack.h"
#include "engine/scene/neighbours/cLevelService.h"
#include "engine/sound/cSoundManager.h"
#include "game/buildings/cBuildingHost.h"
#include "game/buildings/cTouristWait.h"
#include "game/progress/goals/cGoalsLevel.h"
#include "game/level/cLevel.h"
#include "game/level/cResourcePanel.h"
#include "game/level/ScenarioActionKinds.h"
#include "game/level/cScenarioAction.h"
#include "game/level/cScenarioActionRegistry.h"
#include "game/level/cWorkCar.h"
#include "game/progress/cGameState.h"
#include "game/progress/cResearchButtons.h"
#include "game/services/cScopedService.h"
#include "tests/level/FieldTestSupport.h"
#include "tools/soundwriter/SoundWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The level fixture: the location "location12" and its neighbours written into a game kit, a test panel with the
// real resources panel, the scenario actions registered, and helpers to make levels and place buildings.
namespace level_fixture {

// The fixture location "location12": a field of 6 by 4 cells, the stuff, tourists, helicopter, income effect and
// pop-ups of every level, two sounds of the level's table, the building types of the field tests plus "kiosk",
// which is offered for sale every 30 s, and a script that reports each call through "probe".
inline constexpr const char* kLocation = "location12";
// Its buildings stand from the start: its script places them.
inline constexpr const char* kFallLocation = "location15";
// Its script reports the frame's calls: each "OnTimer" with the time it was given, each drowning.
inline constexpr const char* kTimerLocation = "location16";
inline constexpr int kWidth = 6;
inline constexpr int kHeight = 4;

inline constexpr const char* kConfig = R"(<config><building_config>
    <building name="hut" pad_type="land" size="1, 1" income="0" materials="0" worker="0" periodicity_buy_time="0"/>
    <building name="shed" pad_type="land" size="1, 1" income="0" materials="0" worker="2" periodicity_buy_time="0"/>
    <building name="kiosk" pad_type="land" size="1, 1" income="0" materials="0" worker="0" periodicity_buy_time="30"/>
</building_config></config>)";

inline constexpr const char* kScript = R"(
probe("loaded")
function OnLoading() probe("OnLoading") end
function Initialize() probe("Initialize") end
function on_goal_closed() probe("on_goal_closed") end
function on_game_started() probe("on_game_started") end
)";

inline constexpr const char* kFallScript = R"(
function Initialize()
    place(0, 20, true) place(1, 3, true) place(2, -1, true) place(3, 0, true) place(4, 1, false)
    place(5, 3, true) place(6, 10, true)
end
function on_game_started() probe("on_game_started") end
)";

// Every element kind the level acts on: a kiosk standing unowned at cell 1 at a fixed price, a road, a blocked
// cell, a work cell and its sale 60 s into the level.
inline constexpr const char* kFullSettings = R"(<location12_full>
    <settings money="800" workers="2" materials="40" note="free text"/>
    <available_building_types><building name="kiosk"/><building name="hut"/></available_building_types>
    <buildings><building index="1" type="kiosk" player_own="False" cost="700"/></buildings>
    <cells><cell index="3" road="True"/><cell index="8" unavailable="True" work="True"/></cells>
    <events><event time="60" duration="15" type="building_sale" target="1"/></events>
</location12_full>)";

inline constexpr const char* kSettings = R"(<location12_settings>
    <settings money="1234" workers="3" max_people="9" drown_probability="2.5" gold_time="90" road_load="7"/>
</location12_settings>)";

// Settings that a level script reads again while the level plays: two events, and the three check periods.
inline constexpr const char* kReloadedSettings = R"(<location16_again>
    <settings drown_check="3" repair_check="4" refill_check="5"/>
    <events><event time="2.5" type="drown_tourist"/><event time="40" type="drown_tourist"/></events>
</location16_again>)";

inline constexpr const char* kTimerScript = R"(
function OnTimer(seconds) probe("OnTimer " .. string.format("%.1f", seconds)) end
function OnTouristDrow(tourist) probe("OnTouristDrow") end
)";

// What the level script saw at each call: the function and the player's numbers and the grid's buildings then.
struct sProbe
{
    std::string function;
    int32_t money, workers, busyWorkers, materials;
    size_t goals, buildings;
};
inline std::vector<sProbe> g_probes;

inline void OnProbe(cScriptStack* stack)
{
    std::string function;
    stack->GetString(1, function);
    const cGameState* state = cGameState::GetCurrent();
    cLevel* level = cLevel::GetCurrent();
    g_probes.push_back({function, state->GetLedger().GetMoney(), state->GetLedger().GetWorkers(), state->GetLedger().GetBusyWorkers(), state->GetLedger().GetMaterials(),
                        state->m_goals.size(), level ? level->GetGrid().GetBuildings().size() : 0});
}

// A building whose place in the opening fall the test sets.
class cKindBuilding : public cBuilding
{
public:
    using cBuilding::cBuilding;
    int32_t GetKindIndex() const override { return kind; }
    int32_t kind = -1;
};
inline cBuilding* MakeKindBuilding(const std::string& type, cGameObject* parent)
{
    return new cKindBuilding(type, parent);
}

// place(cell, sort key, owned): a hut on the current level's grid, standing at once.
inline void OnPlace(cScriptStack* stack)
{
    int32_t cell = 0, kind = 0;
    bool owned = true;
    stack->GetInt(1, cell);
    stack->GetInt(2, kind);
    stack->GetBool(3, owned);
    cBuilding* building = cLevel::GetCurrent()->GetGrid().PlaceBuilding(cell, "hut", true);
    static_cast<cKindBuilding*>(building)->kind = kind;
    building->SetOwned(owned);
}

// The research configuration: the level's research bonuses are special buildings of it.
class cBonusResearch : public cResearchButtons
{
public:
    void GetAllButtons(std::vector<std::string>& names) const override { GetSpecialBuildings(names); }
    void GetSpecialBuildings(std::vector<std::string>& names) const override
    {
        names = {"str", "tour", "dop", "heliport"};
    }
    void GetAvailableButtons(std::vector<std::string>&, int32_t) const override {}
};
inline cBonusResearch g_research;

// The game panel as the level sees it: a form with the in-game menu as a child and the real resources panel.
// "Frozen" blocks the level, as the real panel's freeze flag does.
class cTestPanel : public cGameForm, public cSilentGamePanel
{
public:
    cTestPanel() : cGameForm("game_panel")
    {
        menu = new cGameObject("in_game_options", this);
        menu->SetVisible(false);
        resources = std::make_unique<cResourcePanel>(*this);
    }
    ~cTestPanel() override { resources.reset(); }
    bool IsBlocking() const override { return frozen; }
    bool IsFrozen() const override { return frozen; }
    bool IsMenuShown() const override { return menu->IsVisible(); }
    void SetFrozen(bool on) override { frozen = on; }
    cPlacementCursorPart& GetPlacementCursor() override
    {
        return cursor ? *cursor : cSilentGamePanel::GetPlacementCursor();
    }
    void Reset() override { ++resets; }
    cResourcePanelPart& GetResources() override { return *resources; }

    cGameObject* menu = nullptr;
    std::unique_ptr<cResourcePanel> resources;
    // The placement cursor a test sets; the silent one without.
    cPlacementCursorPart* cursor = nullptr;
    bool frozen = false;
    int resets = 0;
};

inline std::string Wav()
{
    sSampleBuffer sound;
    sound.samples.assign(4410, 0.25f);
    return WavFile(sound, 16);
}

inline std::string Scene(const std::string& name, const std::string& body)
{
    return "<" + name + ">" + body + "</" + name + ">";
}

class cLevelFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // As the game does at start-up, once for the program.
        static const bool kinds = (RegisterScenarioActions(cScenarioActionRegistry::GetInstance()), true);
        (void)kinds;
        g_probes.clear();
        WriteContent();
        kit.Start();
        state.MakeCurrent();
        installedResearch.emplace(ResearchButtonsSlot(), &g_research);
        for (const char* research : {"str", "tour", "dop", "heliport"})
            state.m_researchLevels[research] = 0;
        cScriptServer::GetInstance()->RegisterFunction("probe", MakeFunctor(&OnProbe));
        cScriptServer::GetInstance()->RegisterFunction("place", MakeFunctor(&OnPlace));
        panel = std::make_unique<cTestPanel>();
        installedPanel.emplace(GamePanelSlot(), panel.get());
        cBuildingLibrary* library = cBuildingLibrary::GetInstance();
        library->LoadConfig();
        for (const char* type : {"hut", "shed", "kiosk"})
        {
            library->PreloadModel(type);
            library->RegisterCreator(library->GetCreators(), type, &MakeKindBuilding);
        }
    }

    void WriteContent()
    {
        kit.WriteData("building_config.xml", kConfig);
        kit.WriteData("models/field.gscene", field_test::FieldModel(kWidth, kHeight));
        std::vector<uint8_t> overlay;
        EncodePng(MakeFieldOverlay(), overlay);
        kit.WriteData("textures/field_overlay.png", std::string(overlay.begin(), overlay.end()));
        for (const char* location : {kLocation, kFallLocation, kTimerLocation})
            kit.WriteScene(location, Scene(location, "<geometry name=\"field\" model=\"field\" width=\"6\" "
                                                     "height=\"4\"/>"));
        kit.WriteScene("stuff", Scene("stuff", "<object name=\"snowflake\"/><object name=\"eagle_01\"/>"));
        for (const char* tourist : {"tourist", "tourist_1", "tourist_2", "tourist_3"})
            kit.WriteScene(tourist, Scene(tourist, "<object name=\"drowning\"><object name=\"tourist\"><object "
                                                   "name=\"focus\" local=\"1 0 0 0 1 0 0 0 1 0 30 0\"/></object>"
                                                   "<object name=\"rescue\" visible=\"false\"/></object>"));
        kit.WriteScene("helicopter", Scene("helicopter", "<object name=\"helicopter\"/>"));
        kit.WriteScene("income_tourist", Scene("income_tourist", "<object name=\"income\"><object "
                                                                 "name=\"money\"/></object>"));
        for (const char* popup : {"hotel_popup", "rating_popup", "income_popup", "help_popup", "hq_popup"})
            kit.WriteScene(popup, Scene(popup, "<object name=\"window\"/>"));
        for (const char* type : {"hut", "shed"})
            kit.WriteScene(type, Scene(type, "<object name=\"parent\"/><object name=\"pb\"/>"));
        // The kiosk is the one building offered for sale: it has the sign and the price label.
        kit.WriteScene("kiosk", Scene("kiosk", "<object name=\"parent\"><object name=\"sales\"><button "
                                               "name=\"buy\"/></object></object><object name=\"cost\"/>"
                                               "<object name=\"pb\"/>"));
        kit.WriteScene("building_bars", "<building_bars><object name=\"bar\"/></building_bars>");
        // The tourist wait is a building: it makes the sale pop-up every building has.
        kit.WriteScene("buy_popup", Scene("buy_popup", "<object name=\"hotel_button_popup\"><object "
                                                       "name=\"cost\"/></object>"));
        kit.WriteScene(cWorkCar::kModel, "<car_work><object name=\"body\"/></car_work>");
        kit.WriteData("sounds/place_building.wav", Wav());
        kit.WriteData("sounds/track02game.wav", Wav());
        kit.WriteScript(kLocation, kScript);
        kit.WriteScript(kFallLocation, kFallScript);
        kit.WriteScript(kTimerLocation, kTimerScript);
        kit.WriteData("location12_settings.xml", kSettings);
        kit.WriteData("location12_full.xml", kFullSettings);
        kit.WriteData("location16_again.xml", kReloadedSettings);
    }

    // A level of the location under the scene root, as the game attaches it.
    cLevel* MakeLevel(const std::string& name = kLocation)
    {
        auto* level = new cLevel(name, cLocationDesc::ForLocation(name));
        level->SetParent(&GetSceneManager()->GetRoot(), false);
        return level;
    }
    cKindBuilding* Place(cLevel& level, int cell, const char* type, int32_t kind, bool owned = true)
    {
        auto* building = static_cast<cKindBuilding*>(level.GetGrid().PlaceBuilding(cell, type, true));
        building->kind = kind;
        building->SetOwned(owned);
        return building;
    }
    std::vector<std::string> ProbedFunctions() const
    {
        std::vector<std::string> names;
        for (const sProbe& probe : g_probes)
            names.push_back(probe.function);
        return names;
    }

    cGameLogicKit kit;
    cGameState state;
    std::unique_ptr<cTestPanel> panel;
    std::optional<cScopedService<cGamePanelService>> installedPanel;
    std::optional<cScopedService<cResearchButtons>> installedResearch;
};

} // namespace level_fixture
