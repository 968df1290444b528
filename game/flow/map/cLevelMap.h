#pragma once

#include "engine/core/script/cScriptResource.h"
#include "engine/core/xml/cXmlResource.h"
#include "engine/forms/cGameForm.h"
#include "game/level/cLocationDesc.h"
#include "game/services/cServiceSlot.h"

#include <set>
#include <string>
#include <vector>

class cCloudsManager;
class cGameState;
struct cLocationRecord;
class cHintController;
class cLevelMapEffect;
class cLevelStarter;
class cScriptStack;

// The screen between levels (scene "map"): the numbered locations "location1", "location2", ... and the routes
// "route_1", ... under "zoom_parent/zoom_parent_scale", a "shadow" marker per location, the bonus buttons, and per
// location its medal cups and the glow of the next playable one. From the location descriptions and the current
// game state it decides which locations show, which open and which routes can be bought (Refresh); a click on an
// open location zooms into its island and, once the map has disappeared, fires "on_level_run" with the location.
//
// Events: "on_level_run" (the location object), "on_buy_route" (the map's child named after the route),
// "on_click_disabled_level" (the location's shadow child), "on_run" (the map, on every Show).
//
// Built once by the start screen on the loading thread and queued under its parent; everything else runs on the
// main thread. A part the map looks up and does not find is skipped.
class cLevelMap : public cGameForm
{
public:
    static constexpr const char* kName = "map";
    static constexpr const char* kScene = "map";
    static constexpr const char* kContainer = "zoom_parent/zoom_parent_scale";
    // Locations come into view in groups of this many.
    static constexpr int kGroup = 5;
    static constexpr int kAllGoldAward = 10;
    static constexpr size_t kAllGoldLocations = 40;

    explicit cLevelMap(cGameObject* parent = nullptr);
    ~cLevelMap() override;

    // Recomputes everything shown: the totals, the bonus buttons, each location's openness, shadow, hint, cups,
    // glow and route, the routes and their buy buttons, and which locations are in view.
    void Refresh();
    // Which locations are in view: the groups of five up to the one after the last passed location.
    void UpdateVisibleLocations();
    // How many locations, in the map's order, are in view for the saved game.
    static size_t VisibleLocationCount(const cGameState& state);
    // A location's share of the totals the map recomputes: its income by result and its tourists (saturating).
    static void AddToTotals(cGameState& state, const cLocationDesc& desc, const cLocationRecord& record);
    void OnLocationClick(cGameObject* location);
    // The global panel's start button: the next location, or its shadow's "on_click_disabled_level" when closed.
    void OnStartClick(cGameObject*);
    void OnBuyRouteClick(cGameObject* button);
    // False without a description of the object's name; true when its island needs no route or the route is bought.
    bool IsIslandRouteOpen(const cGameObject* location);
    void CheckAllGoldAward();
    // The main menu's play button (the menu is the sender): the player is saved, the menu goes and the map shows.
    void OnPlay(cGameObject* menu);
    // What "on_level_run" does until the game binds its own handler: the location's level starts through the
    // level starter with the map's description of it.
    void StartLevelOf(cGameObject* location);
    // Where chosen locations go; null: the silent starter, which logs that no level could start. The starter
    // outlives the map.
    void SetLevelStarter(cLevelStarter* starter);

    // --- cGameForm
    bool OnInput() override;
    void Update(float dt) override;
    void Show() override;
    void Hide() override;
    bool UpdateAppear(float dt) override;
    bool UpdateDisappear(float dt) override;
    void OnStateChanged(uint32_t state) override;

    // The game's fade form, shown while the map leaves; null: none.
    void SetEffectForm(cGameForm* form) { m_pEffectForm = form; }
    // The game panel: the award check waits while it shows.
    void SetGamePanel(cGameObject* panel) { m_pGamePanel = panel; }
    // The global panel the map shows once it has appeared and hides while it zooms.
    void SetGlobalPanel(cGameForm* panel) { m_pGlobalPanel = panel; }
    void AddBonusButton(cGameObject* button) { m_bonusButtons.push_back(button); }

    cLocationDescTable& GetDescriptions() { return m_descriptions; }
    cLocationDesc& GetDescription(const std::string& name) { return LookupLocationDesc(m_descriptions, name); }
    const std::vector<cGameObject*>& GetLocations() const { return m_locations; }
    const std::vector<cGameObject*>& GetRoutes() const { return m_routes; }
    cGameObject* GetShadow() const { return m_pShadow; }
    cHintController* GetHintController() const { return m_pHints; }
    cLevelMapEffect* GetEffect() const { return m_pEffect; }
    const std::string& GetSelectedLocation() const { return m_selected; }
    const std::string& GetZoomName() const { return m_zoom; }

private:
    void BuildRoutes();
    void BuildLocations();
    void RegisterScriptFunctions(bool on);
    void OnRunLevel(cScriptStack* stack);
    void OnApplyBonus(cScriptStack* stack);
    void OnRemoveBonus(cScriptStack* stack);
    void OnFakeButtonClick(cGameObject*);
    void RefreshBonusButton(cGameObject* button, const cGameState& state);
    void RefreshLocation(cGameObject* location, cLocationDesc& desc, cGameState& state);
    void RefreshRoute(cGameObject* route, const cGameState& state);
    void OpenRoutesOfPassedLocations(cGameState& state) const;
    cGameObject* FindRoute(const std::string& name) const;
    // The locations the player can start, each with its best result (0 none, 1 passed .. 4 gold) and its place in
    // the logical screen; then the bonus buttons that show, each with its place.
    void LogOpenLocations();
    void CheckRouteResearches();
    std::string PlaceText(const cGameObject& button);
    void UpdateZoom();
    bool IsGlobalPanelVisible() const;
    // Control belongs to a quest or a dialog window (cQuestService::HoldsInput for the map).
    bool IsInputBlocked() const;
    void ClickShadowUnderPointer();

    cFunctorRef& m_onLevelRun;
    cFunctorRef& m_onBuyRoute;
    cFunctorRef& m_onClickDisabledLevel;
    cFunctorRef& m_onRun;
    std::vector<cGameObject*> m_bonusButtons;
    std::vector<cGameObject*> m_locations;
    std::vector<cGameObject*> m_routes;
    cGameObject* m_pContainer = nullptr;
    cGameObject* m_pShadow = nullptr;
    cLocationDescTable m_descriptions;
    cScriptHandle m_script;
    cXmlHandle m_levelsDesc;
    cHintController* m_pHints = nullptr;
    // The map scene's file, for lines about its content; the scene's name where it has no path.
    std::string m_sceneFile = std::string(kScene) + ".rscene";
    // The buttons whose place the scene gives past the integers, named once each.
    std::set<std::string> m_unplaced;
    bool m_routesChecked = false;
    std::string m_selected;
    std::string m_zoom;
    bool m_bZoomPending = false;
    bool m_bAwardCheckPending = false;
    cCloudsManager* m_pClouds = nullptr;
    cLevelMapEffect* m_pEffect = nullptr;
    cGameForm* m_pEffectForm = nullptr;
    cGameObject* m_pGamePanel = nullptr;
    cGameForm* m_pGlobalPanel = nullptr;
    cServiceSlot<cLevelStarter> m_starter;
};
