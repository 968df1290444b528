#pragma once

#include "engine/core/script/cScriptInterface.h"
#include "engine/core/script/cScriptResource.h"
#include "engine/forms/popups/cHintController.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneTreeResource.h"
#include "game/buildings/BuildingSelection.h"
#include "game/buildings/cBuilding.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/cGamePanelService.h"
#include "game/buildings/cBuildingHost.h"
#include "game/buildings/kinds/cHotelBuilding.h"
#include "game/buildings/panel/SilentPanelParts.h"
#include "game/buildings/panel/cBuildingContextMenu.h"
#include "game/buildings/panel/cBuildingPage.h"
#include "game/buildings/panel/cPlacementCursor.h"
#include "game/progress/cGameState.h"
#include "game/services/cScopedService.h"
#include "tests/buildings/BuildingContent.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <lua.hpp>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// A level, a game panel and a game state for the buildings' life-cycle tests: building types "hut" (materials 7,
// 2 workers, 10 s to build, demolished by 1 worker in 4 s, sells for 1000) and "shed"; bars whose "build" runs as
// long as a process lasts; the panel's page 6 with its sub-pages and construction page 0 with the buttons "hut",
// "shed" and "tower" (a type the level never opens); a level script that writes every callback it hears into the
// global `calls`.
namespace building_test {

constexpr const char* kConfig = R"(<config><building_config>
    <building name="hut" pad_type="land" size="2, 1" income="0" materials="7" worker="2" periodicity_buy_time="0"
        building_time="10" demolish_time="4" demolish_worker="1" upgrade_cost_0="1000"/>
    <building name="shed" pad_type="land" size="1, 1" income="0" materials="30" worker="1" periodicity_buy_time="0"
        building_time="5" upgrade_cost_0="100"/>
    <building name="tower" pad_type="land" size="1, 1" income="0" materials="1" worker="1" periodicity_buy_time="0"/>
</building_config></config>)";

constexpr const char* kScript = R"(
calls = {}
local function record(name) return function(b) calls[#calls + 1] = name .. " " .. b end end
OnBuildComplete = record("OnBuildComplete")
OnSellComplete = record("OnSellComplete")
OnDemolishComplete = record("OnDemolishComplete")
OnForSale = record("OnForSale")
)";

// What the buildings ask of the level, recorded.
class cRecordingLevel : public cBuildingHost
{
public:
    void PlaySound(const std::string& name) override { sounds.push_back("play " + name); }
    void StopSound(const std::string& name) override { sounds.push_back("stop " + name); }
    void AddToWorkersQueue(cBuilding* building) override { queue.push_back(building); }
    void RemoveFromWorkersQueue(cBuilding* building) override
    {
        queue.erase(std::remove(queue.begin(), queue.end(), building), queue.end());
    }
    float GetBuildTimeFactor() const override { return factor; }
    float GetRepairTimeFactor() const override { return repairFactor; }
    float GetUpgradeTimeFactor() const override { return upgradeFactor; }
    bool IsLevelRunning() const override { return running; }
    bool IsDemolishLocked() const override { return demolishLocked; }
    void RemoveBuilding(cBuilding* building) override
    {
        removed.push_back(building);
        ForgetBuilding(building);
    }
    void ForgetBuilding(cBuilding* building) override
    {
        RemoveFromWorkersQueue(building);
        field.erase(std::remove(field.begin(), field.end(), building), field.end());
    }
    bool IsLevelEnded() const override { return ended; }
    cScriptInterface* GetScript() const override { return script; }
    cBoundingBox GetFieldCellBox() const override { return cellBox; }
    // The hotels of the field in its order: the purchase order is the field grid's (the level's tests), here a
    // purchase is only recorded.
    const std::vector<cHotelBuilding*>& GetHotels() const override
    {
        hotels.clear();
        for (cBuilding* building : field)
            if (auto* hotel = dynamic_cast<cHotelBuilding*>(building))
                hotels.push_back(hotel);
        return hotels;
    }
    bool IsOnField(const cBuilding* building) const override
    {
        return std::find(field.begin(), field.end(), building) != field.end();
    }
    void OnBought(const cBuilding* building) override { bought.push_back(building); }

    bool IsQueued(const cBuilding* building) const
    {
        return std::find(queue.begin(), queue.end(), building) != queue.end();
    }
    // The level's frame for its workers queue: each queued building is asked once, and leaves when it starts.
    void AskQueue()
    {
        const std::vector<cBuilding*> asked = queue;
        for (cBuilding* building : asked)
            if (building->TryStartProcess())
                RemoveFromWorkersQueue(building);
    }

    std::vector<std::string> sounds;
    std::vector<cBuilding*> queue;
    std::vector<cBuilding*> removed;
    // The buildings on the field, in placement order.
    std::vector<cBuilding*> field;
    // The hotels of the field as GetHotels last answered.
    mutable std::vector<cHotelBuilding*> hotels;
    // The buildings the player bought, in the order of the purchases.
    std::vector<const cBuilding*> bought;
    float factor = 1.0f;
    float repairFactor = 1.0f;
    float upgradeFactor = 1.0f;
    bool ended = false;
    bool running = true;
    bool demolishLocked = false;
    cScriptInterface* script = nullptr;
    cBoundingBox cellBox;
};

class cRecordingResources : public cSilentResourcePanel
{
public:
    void AddMoney(int32_t amount, bool) override
    {
        if (cGameState* state = cGameState::GetCurrent())
            state->GetLedger().AddMoney(amount);
        money.push_back(amount);
    }
    bool SpendMoney(int32_t price) override
    {
        cLedger* ledger = cGameState::GetCurrentLedger();
        if (!ledger || !ledger->SpendMoney(price))
            return false;
        money.push_back(-price);
        return true;
    }
    bool SendCars(int32_t count, cBuilding*) override
    {
        carsAsked.push_back(count);
        return true;
    }
    void UpdateShortage() override { ++shortageUpdates; }
    void AddIncome(int32_t amount) override { income += amount; }
    void AddArrivals(int32_t count) override { tourists = std::max(0, tourists + count); }
    void AddCapacity(int32_t count) override { capacity = std::max(0, capacity + count); }

    std::vector<int32_t> money;
    std::vector<int32_t> carsAsked;
    int shortageUpdates = 0;
    int32_t income = 0;
    int32_t tourists = 0;
    int32_t capacity = 0;
};

// The panel with the real placement cursor and context menu over a small page 6 and construction page.
class cTestPanel : public cSilentGamePanel
{
public:
    void Build(cGameObject& root)
    {
        cBuildingPage::RegisterKinds();
        const cSceneTreeHandle scene("panel");
        object = GetSceneManager()->CreateNamedObjectFromNode(&scene->GetScene()->GetRoot(), "game_panel", &root);
        hints = new cHintController("hint_manager", object);
        cGameObject* container = cBuildingLibrary::GetInstance()->GetBuildingsContainer(object);
        std::vector<cGameObject*> ghosts(container->GetChildren().begin(), container->GetChildren().end());
        cursor = std::make_unique<cPlacementCursor>(*object, ghosts);
        menu = std::make_unique<cBuildingContextMenu>(*object, *this);
        menu->Show();
    }

    bool IsBlocking() const override { return blocking; }
    void SetFrozen(bool on) override { frozen = on; }
    void ShowPageButtons() override { ++pageButtonRefreshes; }
    void SelectPage(int page, bool) override
    {
        current = page;
        pages.push_back(page);
    }
    int GetCurrentPage() const override { return current; }
    bool IsTypeLocked(const std::string& type) const override { return locked.count(type) != 0; }
    cHintController* GetHintManager() const override { return hints; }
    cResourcePanelPart& GetResources() override { return resources; }
    cPlacementCursorPart& GetPlacementCursor() override { return *cursor; }
    cBuildingContextMenuPart& GetContextMenu() override { return *menu; }

    cGameObject* object = nullptr;
    cHintController* hints = nullptr;
    std::unique_ptr<cPlacementCursor> cursor;
    std::unique_ptr<cBuildingContextMenu> menu;
    cRecordingResources resources;
    std::vector<int> pages;
    std::set<std::string> locked;
    int current = 0;
    int pageButtonRefreshes = 0;
    bool blocking = false;
    bool frozen = true;
};

inline std::string PanelScene()
{
    return R"(<panel>
    <building_page name="page_0">
        <button name="hut"><object name="push"/><object name="lock"/></button>
        <button name="shed"><object name="push"/><object name="lock"/></button>
        <button name="tower"><object name="push"/><object name="lock"/></button>
        <object name="note" ignore="true"/>
    </building_page>
    <object name="page_6">
        <object name="buy"><button name="buy"/></object>
        <object name="building"><button name="upgrade"/><button name="sell"/><button name="remove"/></object>
        <object name="special"><button name="cancel_sell"/><button name="cancel_demolish"/></object>
        <object name="hotel_info"><object name="name"/><object name="tourists"/><object name="cur_income"/>
            <object name="upg_line"><object name="upg_income"/></object></object>
        <object name="income_info"><object name="name"/><object name="income"/><object name="cur_tourists"/>
            <object name="upg_txt"/></object>
        <object name="rating_info"><object name="name"/><object name="bag"/></object>
        <object name="spec_info"/>
    </object>
</panel>)";
}

// A building model with everything a building on sale shows.
inline std::string SaleScene(const std::string& name)
{
    return "<" + name + R"(>
    <object name="builds"/>
    <object name="parent"><object name="glow"/><object name="sales"><button name="buy"/></object></object>
    <object name="light"/><object name="workers"/><object name="cost"/><object name="not_owned"/>
    <object name="income"/><object name="pb"/>
</)" + name + ">";
}

inline void WriteContent(cGameLogicKit& kit)
{
    kit.WriteData("building_config.xml", kConfig);
    BuildingContent::WriteBars(kit, {"building_bars", "sell_bars", "demolishing_bars"});
    for (const char* type : {"hut", "shed", "tower"})
        kit.WriteScene(type, SaleScene(type));
    for (const char* popup : {"buy_popup", "sell_popup", "demolish_popup"})
        kit.WriteScene(popup, std::string("<") + popup + "><object name=\"hotel_button_popup\"><object name=\"cost\"/>" +
                                  "</object></" + popup + ">");
    kit.WriteScene("upgrade_popup", R"(<upgrade_popup><object name="hotel_button_popup"><object name="m"/>
        <object name="w"/><object name="no_material"/><object name="no_worker"/></object></upgrade_popup>)");
    kit.WriteScene("panel", PanelScene());
    kit.WriteScript("level", kScript);
}

// The level script's record of callbacks, joined by ",".
inline std::string ScriptCalls(cScriptInterface& script)
{
    lua_State* state = script.GetState();
    lua_getglobal(state, "table");
    lua_getfield(state, -1, "concat");
    lua_getglobal(state, "calls");
    lua_pushstring(state, ",");
    lua_call(state, 2, 1);
    std::string calls = lua_tostring(state, -1);
    lua_pop(state, 2);
    return calls;
}

// The fixture of the buildings' tests: the content above started, a current game state (2000 money, 20
// materials, 5 workers), the level object, the panel and the recording level with the script installed.
class cBuildingTest : public ::testing::Test
{
protected:
    // The content the test starts with; a fixture may add to it.
    virtual void Write() { WriteContent(kit); }

    void SetUp() override
    {
        Write();
        kit.Start();
        state.MakeCurrent();
        state.GetLedger().Set(cLedger::eItem::Money, 2000);
        state.GetLedger().Set(cLedger::eItem::Materials, 20);
        state.GetLedger().Set(cLedger::eItem::Workers, 5);
        cBuildingLibrary* library = cBuildingLibrary::GetInstance();
        library->PreloadModel("hut");
        library->PreloadModel("shed");
        level = new cGameObject("level", &GetSceneManager()->GetRoot());
        panel.Build(GetSceneManager()->GetRoot());
        installedPanel.emplace(GamePanelSlot(), &panel);
        script.Assign("level");
        levelService.script = script->GetInterface();
        installedHost.emplace(BuildingHostSlot(), &levelService);
    }

    // A building of the type on the level's field, as the grid places it.
    cBuilding* Make(const char* type = "hut")
    {
        cBuilding* building = cBuildingLibrary::GetInstance()->CreateBuilding(type, level);
        if (building)
            levelService.field.push_back(building);
        return building;
    }
    // The workers arrive and the level starts the process; then frames run for at most `seconds` until the bar
    // has played out.
    void RunProcess(cBuilding& building, float seconds)
    {
        while (building.GetWorkersArrived() < building.GetWorkersNeeded())
            building.AddArrivedWorker();
        levelService.AskQueue();
        for (int frame = 0; frame < int(seconds * 60.0f) && building.GetProgress(); ++frame)
            kit.Step();
    }
    std::string Calls() { return ScriptCalls(*script->GetInterface()); }
    void RunLua(const char* text) { ASSERT_EQ(luaL_dostring(script->GetInterface()->GetState(), text), 0); }
    static std::string Handle(cBuilding* building)
    {
        return std::to_string(cScriptObjectRegistry::GetInstance()->Register(building));
    }

    cGameLogicKit kit;
    cGameState state;
    cTestPanel panel;
    cRecordingLevel levelService;
    cScriptHandle script;
    cGameObject* level = nullptr;
    std::optional<cScopedService<cGamePanelService>> installedPanel;
    std::optional<cScopedService<cBuildingHost>> installedHost;
};

} // namespace building_test
