/*
 * Implements the level map form. The constructor loads its scene, collects locations, routes,
 * shadows and bonus buttons from the islands' container, hooks up their clicks and hints, and
 * registers the script functions. Refresh recomputes everything the map shows from the current
 * game state; Show, bonus changes and route purchases call it. A location click stores the
 * selection and a zoom name. Update then plays the zoom once the global panel is gone and hides
 * the map, and UpdateDisappear fires "on_level_run" for the selection.
 */
#include "game/flow/map/cLevelMap.h"

#include "engine/core/NumberCast.h"
#include "engine/core/cLogger.h"
#include "engine/core/script/cScriptInterface.h"
#include "engine/core/script/cScriptServer.h"
#include "engine/core/script/cScriptStack.h"
#include "engine/forms/popups/cHintController.h"
#include "engine/forms/popups/cHintEntry.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneTreeResource.h"
#include "engine/scene/input/InputEdges.h"
#include "engine/scene/motion/cMotionPlayer.h"
#include "engine/scene/neighbours/cQuestService.h"
#include "engine/scene/neighbours/cSoundService.h"
#include "game/buildings/ResearchTableChecks.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/flow/dialogs/FormScene.h"
#include "game/flow/dialogs/cDialogManager.h"
#include "game/flow/map/cCloudsManager.h"
#include "game/flow/map/cLevelMapEffect.h"
#include "game/flow/map/cLevelStarter.h"
#include "game/flow/map/cLocationCriteriaPopup.h"
#include "game/flow/map/cRoutePricePopup.h"
#include "game/flow/research/ResearchRules.h"
#include "game/flow/panels/cGlobalPanel.h"
#include "engine/core/CheckedNumbers.h"
#include "game/progress/Counters.h"
#include "game/progress/awards/cAwardWindow.h"
#include "game/progress/cGameState.h"

#include <algorithm>
#include <memory>

namespace {

// Stateless: every map shares it.
cSilentLevelStarter g_silentStarter;
// Rank r shows the cup cups/kRanksCups[r-1], so rank 1 shows "passed" and rank 3 shows "silver".
constexpr const char* kRanksCups[] = {"passed", "bronze", "silver", "gold"};
// A shadow that never answers a click: the last location's marker.
constexpr const char* kSilentShadow = "location42";
// A route "route_2" has its buy button "buy_route_2" among the map's direct children.
// OnBuyRouteClick strips these four characters again.
constexpr const char* kBuyPrefix = "buy_";

// Does nothing for a null parent or a path that is not found.
void SetPathVisible(cGameObject* parent, const char* path, bool visible)
{
    if (cGameObject* child = parent ? parent->FindByPath(path) : nullptr)
        child->SetVisible(visible);
}

// A plain child built from the compiled scene; nothing when the scene is missing.
void AddSceneChild(cGameObject& parent, const char* name, const char* sceneName)
{
    auto* child = new cGameObject(name, &parent);
    LoadFormScene(*child, sceneName);
}

std::string CurrentMotionName(const cGameObject& object)
{
    const cMotionPlayer* player = object.GetMotionPlayer();
    return player ? player->GetCurrentName() : std::string();
}

// Reads script argument 1 into a string that starts empty.
std::string StringArgument(cScriptStack* stack)
{
    std::string value;
    stack->GetString(1, value);
    return value;
}

void Fire(const cFunctorRef& entry, cGameObject* sender)
{
    // The sender pointer travels as the functor's integer argument.
    InvokeFunctor(entry, reinterpret_cast<uintptr_t>(sender));
}

} // namespace

// The handler entries are looked up once. m_starter is built with the shared silent starter, and
// SetLevelStarter replaces it.
cLevelMap::cLevelMap(cGameObject* parent)
    : cGameForm(kName)
    , m_onLevelRun(GetEventEntry("on_level_run"))
    , m_onBuyRoute(GetEventEntry("on_buy_route"))
    , m_onClickDisabledLevel(GetEventEntry("on_click_disabled_level"))
    , m_onRun(GetEventEntry("on_run"))
    , m_levelsDesc("levels_desc")
    , m_starter("level starter", g_silentStarter, "no level starts")
{
    // A missing description table is only logged; the map still builds.
    if (!m_levelsDesc)
        LOG_ERROR("The location descriptions \"levels_desc\" are missing: no location earns research points");
    if (!LoadFormScene(*this, kScene))
        LOG_ERROR("The level map's scene \"%s\" is missing: the map shows no locations", kScene);
    else if (const cSceneTreeHandle scene(kScene); scene && !scene->GetResourceInfo().path.empty())
        m_sceneFile = scene->GetResourceInfo().path;
    m_pHints = new cHintController("manager", this);
    // A zero delay shows hints as soon as the pointer rests on a target.
    m_pHints->SetShowDelay(0.0f);
    m_pContainer = FindByPath(kContainer);
    // The lists must be filled before BuildRoutes and BuildLocations, which walk them. Without the
    // container, all of them stay empty.
    if (m_pContainer)
    {
        m_pContainer->FindNumberedChildren("location", m_locations);
        m_pContainer->FindNumberedChildren("route_", m_routes);
        m_pShadow = m_pContainer->FindChild("shadow");
        if (cGameObject* bonus = m_pContainer->FindChild("bonus"))
            m_bonusButtons.assign(bonus->GetChildren().begin(), bonus->GetChildren().end());
    }
    BuildRoutes();
    BuildLocations();
    if (cGameObject* fake = FindByPath(std::string(kContainer) + "/bonus/fake_final"))
        fake->SetEventHandler("on_click", MakeFunctor(this, &cLevelMap::OnFakeButtonClick));
    // Built after m_pHints, because the clouds register their zones with it.
    m_pClouds = new cCloudsManager(this, m_pHints);
    m_pEffect = new cLevelMapEffect(this);
    // The destructor registers empty functors under the same names, so the script server keeps no
    // call into a destroyed map.
    RegisterScriptFunctions(true);
    m_script = cScriptHandle("main");
    // Moving under the parent goes through the scene manager's queue rather than happening here. A
    // null parent leaves the map unparented.
    if (parent)
        GetSceneManager()->QueueReparent(this, parent, cFunctorRef());
}

cLevelMap::~cLevelMap()
{
    RegisterScriptFunctions(false);
}

void cLevelMap::BuildRoutes()
{
    for (cGameObject* route : m_routes)
    {
        cGameObject* button = FindChild(kBuyPrefix + route->GetName());
        // Routes without a buy button get no price bubble and no click handler.
        if (!button)
            continue;
        auto* bubble = new cRoutePricePopup("route_bubble", route->GetName(), this);
        bubble->SetAnchorKind(cPopupForm::ANCHOR_MIN_Y);
        cHintEntry entry;
        entry.target = button;
        entry.fixedPopup = bubble;
        m_pHints->AddTarget(entry);
        button->SetEventHandler("on_click", MakeFunctor(this, &cLevelMap::OnBuyRouteClick));
    }
}

void cLevelMap::BuildLocations()
{
    const cXmlNode* levelsDesc = m_levelsDesc ? &m_levelsDesc->GetRoot() : nullptr;
    // Without the table, the description reader gets a null root and the plain name "levels_desc"
    // to name the source.
    const std::string levelsDescFile = m_levelsDesc ? XmlFileName(*m_levelsDesc.Get()) : "levels_desc";
    for (cGameObject* location : m_locations)
    {
        // Every location gets the click handler, whether or not it has a hint.
        location->SetEventHandler("on_click", MakeFunctor(this, &cLevelMap::OnLocationClick));
        AddSceneChild(*location, "cups", "cup");
        AddSceneChild(*location, "sfx", "level_sfx");
        if (cGameObject* sfx = location->FindChild("sfx"))
        {
            sfx->SetVisible(false);
            // The effect is started while hidden, so it is already running when Refresh shows it.
            PlayBoth(sfx, "level_sfx");
        }
        ReadLocationDesc(m_descriptions, location->GetName(), levelsDesc, levelsDescFile);
        // Only locations with a non-empty "hint" property get a criteria popup.
        const std::string hint = location->GetPropertyString("hint");
        if (hint.empty())
            continue;
        cHintEntry entry;
        entry.target = location;
        entry.fixedPopup = new cLocationCriteriaPopup(hint, location, this);
        m_pHints->AddTarget(entry);
    }
}

void cLevelMap::RegisterScriptFunctions(bool on)
{
    // Without a script server, nothing is registered or cleared.
    if (!cScriptServer::IsCreated())
        return;
    cScriptServer* server = cScriptServer::GetInstance();
    server->RegisterFunction("run_level", on ? MakeFunctor(this, &cLevelMap::OnRunLevel) : cFunctorRef());
    server->RegisterFunction("apply_bonus", on ? MakeFunctor(this, &cLevelMap::OnApplyBonus) : cFunctorRef());
    server->RegisterFunction("remove_bonus", on ? MakeFunctor(this, &cLevelMap::OnRemoveBonus) : cFunctorRef());
}

// --- script functions

void cLevelMap::OnRunLevel(cScriptStack* stack)
{
    // An unknown name, or a name that is not a direct child of the map, fires nothing.
    if (cGameObject* location = FindChild(StringArgument(stack)))
        Fire(m_onLevelRun, location);
}

void cLevelMap::OnApplyBonus(cScriptStack* stack)
{
    cGameState* state = cGameState::GetCurrent();
    const std::string name = StringArgument(stack);
    // Without a state, or with the bonus already applied, nothing changes and no refresh runs.
    if (!state || std::find(state->m_bonuses.begin(), state->m_bonuses.end(), name) != state->m_bonuses.end())
        return;
    state->m_bonuses.push_back(name);
    Refresh();
}

void cLevelMap::OnRemoveBonus(cScriptStack* stack)
{
    cGameState* state = cGameState::GetCurrent();
    if (!state)
        return;
    // Only the first matching entry is removed. An absent name causes no refresh.
    const auto found = std::find(state->m_bonuses.begin(), state->m_bonuses.end(), StringArgument(stack));
    if (found == state->m_bonuses.end())
        return;
    state->m_bonuses.erase(found);
    Refresh();
}

void cLevelMap::OnFakeButtonClick(cGameObject*)
{
    // Calls "on_fake_button" in the "main" script when that handle has an interface.
    if (cScriptInterface* script = m_script ? m_script->GetInterface() : nullptr)
        script->CallFunction("on_fake_button");
}

// --- what the map shows

void cLevelMap::Refresh()
{
    cGameState* state = cGameState::GetCurrent();
    if (!state)
        return;
    // The totals are rebuilt from zero by the RefreshLocation calls below.
    state->m_nIncomeTotal = 0;
    state->m_nPeopleTotal = 0;
    // Runs first so routes opened for saved games already count when locations and routes are
    // judged.
    OpenRoutesOfPassedLocations(*state);
    for (cGameObject* button : m_bonusButtons)
        RefreshBonusButton(button, *state);
    // The walk follows the descriptions, not m_locations: a description without a matching
    // container child is skipped and adds nothing to the totals.
    for (auto& [name, desc] : m_descriptions)
        if (cGameObject* location = m_pContainer ? m_pContainer->FindChild(name) : nullptr)
            RefreshLocation(location, desc, *state);
    for (cGameObject* route : m_routes)
        RefreshRoute(route, *state);
    // Runs last, so shadows past the visible count are hidden even after RefreshLocation showed
    // them.
    UpdateVisibleLocations();
}

void cLevelMap::RefreshBonusButton(cGameObject* button, const cGameState& state)
{
    const auto& bonuses = state.m_bonuses;
    const bool applied = std::find(bonuses.begin(), bonuses.end(), button->GetName()) != bonuses.end();
    // A hidden button, an applied bonus, or a map not visible in the tree sets the visibility
    // straight to applied. Otherwise a visible, unapplied button plays "hide".
    if (!button->IsVisible() || applied || !IsVisibleInTree())
        return button->SetVisible(applied);
    // The button plays its way out; a later Refresh hides it once it has.
    if (CurrentMotionName(*button) != "hide")
        button->PlayMotion("hide");
    if (button->GetAnimationName() != "hide")
        button->PlayAnimation("hide");
    if (!IsPlaying(button, "hide"))
        button->SetVisible(false);
}

// The totals grow location by location in the table's order, and each location is judged before its own share is
// added: openness that depends on that order is what the table's order makes it.
void cLevelMap::RefreshLocation(cGameObject* location, cLocationDesc& desc, cGameState& state)
{
    const bool open = desc.IsOpen(state);
    const bool reachable = desc.IsReachable(state);
    location->SetEnabled(open);
    if (cGameObject* shadow = m_pShadow ? m_pShadow->FindChild(location->GetName()) : nullptr)
    {
        // The research scene covers the map: a marker shown under it (the income refreshes the map) is a smudge.
        shadow->SetVisible(reachable && !cGlobalPanel::IsResearchSceneOpen());
        // The shadow of a closed location stays enabled, so ClickShadowUnderPointer can report
        // clicks on it.
        shadow->SetEnabled(!open);
    }
    // The criteria hint works only once the location's island route is open.
    m_pHints->SetHintEnabled(location, IsIslandRouteOpen(location));
    const cLocationRecord& result = state.m_locations[location->GetName()];
    for (int rank = 1; rank < cLocationDesc::kRanks; ++rank)
        SetPathVisible(location, (std::string("cups/") + kRanksCups[rank - 1]).c_str(), result.result == rank);
    SetPathVisible(location, "sfx", reachable && result.result == 0);
    // The property is written as the text "true" or "false".
    location->SetProperty("passed", result.result > 0 ? "true" : "false");
    AddToTotals(state, desc, result);
    if (cGameObject* route = location->FindChild("route"))
    {
        route->SetVisible(reachable);
        SetPathVisible(route, "available", reachable && result.result == 0);
        SetPathVisible(route, "complete", reachable && result.result > 0);
    }
}

// The totals saturate: a script's or a description's amounts may sum past the 32-bit limit.
void cLevelMap::AddToTotals(cGameState& state, const cLocationDesc& desc, const cLocationRecord& record)
{
    state.m_nIncomeTotal = SaturatingAdd(state.m_nIncomeTotal, desc.GetMoneyFor(record.result));
    state.m_nPeopleTotal = SaturatingAdd(state.m_nPeopleTotal, record.tourists);
}

// A player who passed a location behind a route reached it when the route was free: it stays open to them, so an
// older saved game loses no location it had played.
void cLevelMap::OpenRoutesOfPassedLocations(cGameState& state) const
{
    for (const auto& [name, desc] : m_descriptions)
    {
        const auto record = state.m_locations.find(name);
        // Island 0 has no route. Locations without a record, or not yet passed, are skipped.
        if (desc.m_island == 0 || record == state.m_locations.end() || record->second.result <= 0)
            continue;
        const std::string route = IslandRouteName(desc.m_island);
        if (IsBuildingUnlocked(route))
            continue;
        LOG_INFO("The saved game passed \"%s\" behind the route \"%s\": the route counts as bought", name.c_str(),
                 route.c_str());
        CompleteResearch(state, route);
    }
}

void cLevelMap::RefreshRoute(cGameObject* route, const cGameState& state)
{
    const bool bought = IsBuildingUnlocked(route->GetName());
    // A bought route shows and its buy button hides; an unbought route is the other way round.
    route->SetVisible(bought);
    cGameObject* button = FindChild(kBuyPrefix + route->GetName());
    if (!button)
        return;
    button->SetVisible(!bought);
    const cResearchInfo* research =
        cBuildingLibrary::IsCreated() ? cBuildingLibrary::GetInstance()->FindResearch(route->GetName()) : nullptr;
    // A bought route, or one without research data, leaves the button's enabled state as it was.
    if (bought || !research)
        return;
    const auto& needs = research->prerequisites;
    // The button is enabled only when every prerequisite is unlocked and the purse holds at least
    // the research's money_fast.
    button->SetEnabled(std::all_of(needs.begin(), needs.end(), IsBuildingUnlocked) &&
                       state.GetPurse().GetWealth() >= research->money_fast);
}

void cLevelMap::UpdateVisibleLocations()
{
    const cGameState* state = cGameState::GetCurrent();
    // While the research scene is open, location and shadow visibility stay as they are.
    if (!state || cGlobalPanel::IsResearchSceneOpen())
        return;
    const size_t limit = VisibleLocationCount(*state);
    for (size_t i = 0; i < m_locations.size(); ++i)
    {
        m_locations[i]->SetVisible(i < limit);
        if (cGameObject* shadow = m_pShadow ? m_pShadow->FindChild(m_locations[i]->GetName()) : nullptr)
            shadow->SetVisible(i < limit);
    }
}

size_t cLevelMap::VisibleLocationCount(const cGameState& state)
{
    // This rounds the last passed index down to its group and adds one group, so the map shows
    // through the end of the group that holds it. For example, any index below kGroup shows kGroup
    // locations.
    return size_t(state.GetLastPassedLocation() / kGroup * kGroup + kGroup);
}

bool cLevelMap::IsIslandRouteOpen(const cGameObject* location)
{
    const auto found = m_descriptions.find(location->GetName());
    if (found == m_descriptions.end())
        return false;
    const int32_t island = found->second.m_island;
    // Island 0 is always open. A location without a description gives false, which turns its hint
    // off.
    return island == 0 || IsBuildingUnlocked(IslandRouteName(island));
}

// --- clicks

void cLevelMap::OnPlay(cGameObject* menu)
{
    // The game is saved before the map shows. The menu is hidden only when it is a form.
    if (cGameState* state = cGameState::GetCurrent())
        state->Save();
    if (auto* form = dynamic_cast<cGameForm*>(menu))
        form->Hide();
    LOG_INFO("The level map shows");
    Show();
}

void cLevelMap::StartLevelOf(cGameObject* location)
{
    LOG_INFO("The location \"%s\" starts", location->GetName().c_str());
    m_starter.Get().StartLevel(location->GetName(), GetDescription(location->GetName()));
}

void cLevelMap::SetLevelStarter(cLevelStarter* starter)
{
    m_starter.Set(starter);
}

void cLevelMap::OnLocationClick(cGameObject* location)
{
    // The end of the appear shows the global panel, and the zoom waits for that panel to go: a location chosen
    // while the map still appears would wait for ever with the map disabled.
    if (GetState() == STATE_APPEAR)
        return;
    // A quest may take the level start over, and then the map does nothing more.
    if (GetSceneManager()->GetQuests().OnLevelStart(location->GetName()))
        return;
    m_selected = location->GetName();
    // Example: a location on island 2 zooms with "zoom_2". A missing description's island decides
    // the name the same way.
    m_zoom = "zoom_" + std::to_string(GetDescription(m_selected).m_island);
    m_bZoomPending = true;
    if (m_pGlobalPanel)
        m_pGlobalPanel->Hide();
    m_pHints->HideHint();
    GetSceneManager()->GetQuests().HideAll();
    // The map stays disabled until Show re-enables it. UpdateZoom waits for the global panel,
    // which is hidden here, before zooming.
    SetEnabled(false);
    LOG_INFO("The location \"%s\" is chosen on the map", m_selected.c_str());
}

void cLevelMap::OnStartClick(cGameObject*)
{
    const cGameState* state = cGameState::GetCurrent();
    if (!state)
        return;
    const std::string name = state->GetNextLocationName();
    if (GetDescription(name).IsOpen(*state))
    {
        // The temporary object only carries the name. OnLocationClick copies that name into
        // m_selected, so freeing the object on return is harmless.
        const auto temporary = std::make_unique<cGameObject>(name);
        return OnLocationClick(temporary.get());
    }
    // A closed next location reports a disabled-level click with its shadow, when it has one.
    if (cGameObject* shadow = m_pShadow ? m_pShadow->FindChild(name) : nullptr)
        Fire(m_onClickDisabledLevel, shadow);
}

void cLevelMap::OnBuyRouteClick(cGameObject* button)
{
    const std::string& name = button->GetName();
    // Example: "buy_route_2" looks for "route_2". A name of four characters or fewer names no
    // route.
    cGameObject* route = name.size() > 4 ? FindRoute(name.substr(4)) : nullptr;
    if (!route)
    {
        LOG_WARNING("The map's button \"%s\" names no route of the map; nothing is bought", name.c_str());
        return;
    }
    Fire(m_onBuyRoute, route);
    // Refresh follows the purchase event, so the route and its button show the outcome.
    Refresh();
}

// The routes lie in the islands' container beside the locations, while their buy buttons are the map's own
// children: a route is the map's direct child of that name, or else the route object of that name. Looking at the
// direct children alone, a click on a route's button would never buy it.
cGameObject* cLevelMap::FindRoute(const std::string& name) const
{
    if (cGameObject* child = FindChild(name))
        return child;
    const auto found = std::find_if(m_routes.begin(), m_routes.end(),
                                    [&](const cGameObject* route) { return route->GetName() == name; });
    return found == m_routes.end() ? nullptr : *found;
}

bool cLevelMap::IsInputBlocked() const
{
    return GetSceneManager()->GetQuests().HoldsInput(eQuestScreen::LevelMap, cDialogManager::IsStoryWindowOpen());
}

void cLevelMap::ClickShadowUnderPointer()
{
    if (!m_pShadow)
        return;
    for (cGameObject* shadow : m_pShadow->GetChildren())
    {
        // Hidden, disabled or missed shadows are skipped; the first shadow the pick ray hits
        // decides.
        if (!shadow->IsEnabled() || !shadow->IsVisible() ||
            !shadow->GetNode().GetCollisionModel().IntersectRay(shadow->GetLocalPickRay()))
            continue;
        if (!IsInputBlocked() && shadow->GetName() != kSilentShadow)
            Fire(m_onClickDisabledLevel, shadow);
        // The walk stops at the hit shadow even when input is blocked or the shadow is the silent
        // one, so at most one event fires per press.
        return;
    }
}

bool cLevelMap::OnInput()
{
    if (InputEdges::WasMousePressed(InputEdges::kLeftButton))
        ClickShadowUnderPointer();
    // When quests block input, the input is reported handled and the form's own input handling is
    // skipped.
    return IsInputBlocked() || cGameForm::OnInput();
}

// --- frames

bool cLevelMap::IsGlobalPanelVisible() const
{
    return m_pGlobalPanel && m_pGlobalPanel->IsVisible();
}

void cLevelMap::Update(float dt)
{
    // Hints are off while a zoom is under way.
    m_pHints->SetEnabled(m_zoom.empty());
    cGameForm::Update(dt);
    UpdateZoom();
    // The effect is activated once the global panel is working.
    if (m_pGlobalPanel && m_pGlobalPanel->GetState() == STATE_WORKING && !m_pEffect->IsActive())
        m_pEffect->Activate();
    // The award check waits until the game panel is not showing.
    if (m_bAwardCheckPending && !(m_pGamePanel && m_pGamePanel->IsVisible()))
    {
        CheckAllGoldAward();
        m_bAwardCheckPending = false;
    }
}

void cLevelMap::UpdateZoom()
{
    // Nothing happens while the global panel is still visible, which holds the zoom until that
    // panel has gone.
    if (m_zoom.empty() || IsGlobalPanelVisible())
        return;
    if (m_bZoomPending)
    {
        PlayBoth(this, m_zoom);
        GetSceneManager()->GetSound().PlaySound("level_start", false, 0.0f, 1.0f);
        m_bZoomPending = false;
        return;
    }
    // After the zoom has started, the map waits for it to finish and then clears the zoom and
    // hides.
    if (IsPlaying(this, m_zoom))
        return;
    m_zoom.clear();
    Hide();
}

void cLevelMap::CheckAllGoldAward()
{
    cGameState* state = cGameState::GetCurrent();
    // Nothing happens with fewer records than kAllGoldLocations or with the award already held.
    if (!state || state->m_locations.size() < kAllGoldLocations || state->HasAward(kAllGoldAward))
        return;
    // Which rank the award asks for is not settled: every location passed with the plain rank counts.
    const auto& results = state->m_locations;
    if (!std::all_of(results.begin(), results.end(), [](const auto& entry) { return entry.second.result == 1; }))
        return;
    state->AddAward(kAllGoldAward);
    LOG_INFO("The award %d is granted on the map", kAllGoldAward);
    if (cAwardWindow* window = GetAwardWindow())
        window->FillAward(kAllGoldAward);
}

// --- the form's states

void cLevelMap::Show()
{
    // Show runs in this order: on_run event, dialogs closed, start animation, effect reset,
    // blueprint entries ensured, route check, Refresh, then logging of what Refresh enabled.
    Fire(m_onRun, this);
    if (cDialogManager::IsCreated())
        cDialogManager::GetInstance()->CloseAll();
    PlayBoth(this, "start");
    m_pEffect->Reset();
    if (cGameState* state = cGameState::GetCurrent(); state && cBuildingLibrary::IsCreated())
        for (const auto& [name, research] : cBuildingLibrary::GetInstance()->GetResearches())
            state->m_blueprints.try_emplace(name, false);
    CheckRouteResearches();
    Refresh();
    LogOpenLocations();
    cGameForm::Show();
    // Clearing the zoom and re-enabling undo what a location click left behind.
    m_zoom.clear();
    SetEnabled(true);
}

// A route with a buy button whose research is missing or needs what cannot be bought would show a button that never
// works; the configuration's file and the route are named once, when the map first shows.
void cLevelMap::CheckRouteResearches()
{
    // This check runs at most once per map, and only when the building library exists.
    if (m_routesChecked || !cBuildingLibrary::IsCreated())
        return;
    m_routesChecked = true;
    const cBuildingLibrary* library = cBuildingLibrary::GetInstance();
    for (const cGameObject* route : m_routes)
        if (FindChild(kBuyPrefix + route->GetName()))
            CheckRouteResearch(library->GetResearches(), route->GetName(), library->GetConfigFile());
}

// " at (x, y)" in whole screen units, the place players' tools click. A place the scene puts past the integers
// (1e20, NaN, an infinity) cannot be stated and no click reaches it: the scene's file and the button are named once
// instead, and the line goes on without a place.
std::string cLevelMap::PlaceText(const cGameObject& button)
{
    const cVector3 at = button.GetNode().GetWorldPosition();
    const std::optional<int32_t> x = TruncateToInt32(at.x);
    // An empty result means the coordinate cannot become an int32 (out of range, NaN or infinite).
    const std::optional<int32_t> y = TruncateToInt32(at.y);
    if (x && y)
        return " at (" + std::to_string(*x) + ", " + std::to_string(*y) + ")";
    // The set makes the warning appear once per button name.
    if (m_unplaced.insert(button.GetName()).second)
        LOG_WARNING("%s: \"%s\" stands at (%g, %g), where no screen reaches; the map names no place for it and no "
                    "click can reach it",
                    m_sceneFile.c_str(), button.GetName().c_str(), double(at.x), double(at.y));
    return " at no place on the screen";
}

void cLevelMap::LogOpenLocations()
{
    const cGameState* state = cGameState::GetCurrent();
    if (!state)
        return;
    std::string open;
    // Only locations that Refresh enabled are listed, so this logging must run after Refresh.
    for (const cGameObject* location : m_locations)
        if (location->IsEnabled())
        {
            const auto record = state->m_locations.find(location->GetName());
            const int result = record == state->m_locations.end() ? 0 : record->second.result;
            open += " \"" + location->GetName() + "\" (result " + std::to_string(result) + ")" + PlaceText(*location);
        }
    LOG_INFO("The level map opens%s", open.empty() ? " no location" : open.c_str());
    for (const cGameObject* button : m_bonusButtons)
        if (button->IsVisible())
            LOG_INFO("The level map offers \"%s\"%s", button->GetName().c_str(), PlaceText(*button).c_str());
}

void cLevelMap::Hide()
{
    if (cDialogManager::IsCreated())
        cDialogManager::GetInstance()->CloseAll();
    cGameForm::Hide();
    GetSceneManager()->GetQuests().HideAll();
}

bool cLevelMap::UpdateAppear(float dt)
{
    if (m_pEffectForm && m_pEffectForm->GetState() == STATE_APPEAR)
    {
        // While the effect form is still appearing, the map is kept fully transparent and its own
        // appear waits.
        GetNode().SetLocalColor(cColor(0.0f, 0.0f, 0.0f, 0.0f));
        return false;
    }
    if (!cGameForm::UpdateAppear(dt))
        return false;
    GetNode().SetLocalColor(cColor(1.0f, 1.0f, 1.0f, 1.0f));
    // The global panel appears only after the map's appear has finished.
    if (m_pGlobalPanel)
        m_pGlobalPanel->Show();
    return true;
}

bool cLevelMap::UpdateDisappear(float dt)
{
    // The disappear also waits while the effect form, shown when disappearing began, is still
    // appearing.
    if (m_pEffectForm && m_pEffectForm->GetState() == STATE_APPEAR)
        return false;
    if (!cGameForm::UpdateDisappear(dt))
        return false;
    if (!m_selected.empty())
    {
        cGameObject* location = m_pContainer ? m_pContainer->FindChild(m_selected) : nullptr;
        // m_selected is cleared before firing, and the location is looked up in the container. A
        // selection not found there fires nothing.
        m_selected.clear();
        if (location)
            Fire(m_onLevelRun, location);
    }
    if (m_pEffectForm)
        m_pEffectForm->Hide();
    return true;
}

void cLevelMap::OnStateChanged(uint32_t state)
{
    // The effect form is shown as the map starts to disappear.
    if (state == STATE_DISAPPEAR && m_pEffectForm)
        m_pEffectForm->Show();
    if (state != STATE_WORKING)
        return;
    // The all-gold award is checked on the next Update once the map is working.
    m_bAwardCheckPending = true;
    LOG_INFO("The level map is ready");
}
