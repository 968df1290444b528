#include "engine/app/input/cInputManager.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/core/text/StringEncoding.h"
#include "engine/core/text/cTextManager.h"
#include "engine/core/xml/cXmlResource.h"
#include "engine/forms/popups/cHintController.h"
#include "engine/forms/popups/cPopupForm.h"
#include "engine/graphics/device/cCamera.h"
#include "engine/scene/cObjectKindRegistry.h"
#include "engine/scene/widgets/cGameText.h"
#include "game/buildings/BuildingConfigResearch.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/panel/cBuildingPage.h"
#include "game/flow/cGame.h"
#include "game/flow/dialogs/cDialogManager.h"
#include "game/flow/kinds/FlowKinds.h"
#include "game/flow/map/cLevelMap.h"
#include "game/flow/map/cLevelMapEffect.h"
#include "game/flow/map/cLevelResults.h"
#include "game/flow/panels/cGamePanel.h"
#include "game/flow/panels/cGlobalPanel.h"
#include "game/flow/research/cResearchLab.h"
#include "game/level/cMaterialPage.h"
#include "game/level/cTaskScript.h"
#include "game/level/cWorkerPage.h"
#include "game/progress/cGameState.h"
#include "game/progress/cResearchButtons.h"
#include "game/progress/quests/cQuestManager.h"
#include "game/services/cScopedService.h"
#include "platform/window/cInputSystem.h"
#include "tests/flow/MapTestSupport.h"
#include "tests/support/SdlEvents.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

// A left click at the window point as the game's frame takes it: the input manager reads the press, then the
// scene's input walk (the cameras' pick rays, every form's OnInput), which the kit's frame leaves out; the release
// follows in a frame of its own.
void ClickThroughTheScene(cGameLogicKit& kit, int x, int y)
{
    kit.MoveMouse(x, y);
    cInputSystem::Get().HandleEvent(SdlEvents::Button(SDL_BUTTON_LEFT, true, x, y));
    cInputManager::GetInstance()->Update(cGameLogicKit::kFrameTime);
    GetSceneManager()->PublishScreenPickRay(float(x), float(y));
    GetSceneManager()->ProcessInput();
    cInputSystem::Get().HandleEvent(SdlEvents::Button(SDL_BUTTON_LEFT, false, x, y));
    kit.Step();
}

// The game's own map content: forty locations of which the first opens at the start, the sixth beyond the first
// group of five, each with its description; the results window with every line.
class ContentMapTest : public MapTestBase
{
protected:
    void SetUp() override
    {
        StartWorld(FM_SOURCE_DIR "/content");
        RegisterFlowKinds(GetSceneManager()->GetKinds());
        // The task, dialog and game functions the main script calls, before the map takes the script, as the
        // game's start-up makes them.
        cTaskScript::GetInstance();
        cDialogManager::GetInstance();
        game = std::make_unique<cGame>();
        map = new cLevelMap(&GetSceneManager()->GetRoot());
        kit.Step();
    }
    std::unique_ptr<cGame> game;
    cLevelMap* map = nullptr;
};

TEST_F(ContentMapTest, EveryLocationHasItsDescriptionAndOnlyTheFirstOpensAtTheStart)
{
    ASSERT_EQ(map->GetLocations().size(), 40u);
    ASSERT_EQ(map->GetRoutes().size(), 3u);
    map->Refresh();
    for (cGameObject* location : map->GetLocations())
    {
        SCOPED_TRACE(location->GetName());
        const cLocationDesc& desc = map->GetDescription(location->GetName());
        EXPECT_TRUE(desc.HasFile());
        EXPECT_GT(desc.GetResearchPointsFor(1), 0);
        EXPECT_GT(desc.GetMoneyFor(4), desc.GetMoneyFor(1));
        EXPECT_EQ(location->IsEnabled(), location->GetName() == "location1");
        EXPECT_NE(location->FindByPath("cups/gold"), nullptr);
        EXPECT_NE(map->GetShadow()->FindChild(location->GetName()), nullptr);
    }
    EXPECT_FALSE(map->GetLocations()[5]->IsVisible()) << "the sixth comes with the second group";
    EXPECT_EQ(map->GetDescription("location6").m_island, 1);
}

TEST_F(ContentMapTest, PassingTheFirstFiveShowsTheSixthWhichOpensWithTheHotelsFirstUpgrade)
{
    for (int i = 1; i <= 5; ++i)
        Pass(i, 4, 5);
    state->m_researchLevels["hotel_button_0"] = 0;
    map->Refresh();
    EXPECT_TRUE(map->GetLocations()[5]->IsVisible());
    EXPECT_FALSE(map->GetLocations()[5]->IsEnabled()) << "the hotel's first upgrade is still to research";
    EXPECT_TRUE(map->GetShadow()->FindChild("location6")->IsEnabled());
    EXPECT_EQ(state->m_nPeopleTotal, 25);
    state->m_researchLevels["hotel_button_0"] = 1;
    map->Refresh();
    EXPECT_TRUE(map->GetLocations()[5]->IsEnabled());
}

// The requirement the sixth location's pop-up names is a research: a click on its marker points the global
// panel's arrow at the hotel's upgrade button.
TEST_F(ContentMapTest, AClickOnTheClosedSixthPointsAtTheHotelsUpgrade)
{
    for (int i = 1; i <= 5; ++i)
        Pass(i, 4, 5);
    state->m_researchLevels["hotel_button_0"] = 0;
    auto* panel = new cGlobalPanel(&GetSceneManager()->GetRoot());
    kit.Step();
    panel->SetLevelMap(map);
    map->Refresh();
    panel->GetUpgradeRow().Refresh();
    cGameObject* arrow = panel->FindByPath("line/arrow");
    ASSERT_NE(arrow, nullptr);
    arrow->SetVisible(false);
    // As the game's start-up makes the screen's camera and the start screen wires the map; the click lands on the location's button in the window (1024 by 768, y down)
    // and reaches the dark marker under it through the marker's collision box.
    MakeDefaultGameCamera(GetSceneManager()->GetScreenCamera());
    map->SetEventHandler("on_click_disabled_level", MakeFunctor(panel, &cGlobalPanel::OnClickDisabledLevel));
    map->Show();
    for (int frame = 0; frame < 300 && map->GetState() != cGameForm::STATE_WORKING; ++frame)
        kit.Step();
    ASSERT_EQ(map->GetState(), cGameForm::STATE_WORKING);
    const cVector3 location = map->GetLocations()[5]->GetNode().GetWorldPosition();
    ClickThroughTheScene(kit, int(location.x), 768 - int(location.y));
    EXPECT_TRUE(arrow->IsVisible()) << "the click on the closed sixth location reached no marker";
    EXPECT_FLOAT_EQ(arrow->GetNode().GetWorldPosition().x, panel->GetUpgradeRow().GetButtons()[0]->GetNode().GetWorldPosition().x)
        << "the hotel's button is the first of the row";
}

// The characters the quest scripts bring onto the panel, by the names their char_enable calls give.
std::vector<std::string> EnabledCharacters()
{
    const std::regex call(R"re(char_enable\("([a-z_0-9]+)"\))re");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(FM_SOURCE_DIR "/content/data/scripts"))
    {
        std::ifstream file(entry.path());
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it)
            names.push_back((*it)[1].str());
    }
    return names;
}

TEST_F(ContentMapTest, EveryCharacterTheQuestsBringHasItsPortraitOnThePanel)
{
    const std::vector<std::string> names = EnabledCharacters();
    ASSERT_FALSE(names.empty());
    auto* panel = new cGlobalPanel(&GetSceneManager()->GetRoot());
    kit.Step();
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        state->m_characters = {name};
        panel->ArrangeCharacters();
        ASSERT_EQ(panel->GetArranged().size(), 1u);
        ASSERT_NE(panel->GetArranged()[0], nullptr);
        EXPECT_TRUE(panel->GetArranged()[0]->IsVisible());
        EXPECT_EQ(panel->GetCharacterSide(name), "_r");
    }
}

// Trying the house the first location offered shows grandpa's dialog about it; once the player has clicked
// through it (or waited: each line moves on by itself), the map offers the house for sale instead.
TEST_F(ContentMapTest, TryingTheHolidayHouseShowsItsDialogThenOffersItForSale)
{
    state->m_bonuses = {"try_house"};
    game->OnTryHouse(nullptr);
    cGameObject* dialog = GetSceneManager()->GetRoot().FindChild("house");
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->FindByPath("grandpa/text"), nullptr);
    EXPECT_EQ(state->m_bonuses, std::vector<std::string>{"try_house"}) << "not before the dialog is read";
    // Each line moves on by itself after ten seconds of frames as the game runs them: the input walk, then the update.
    for (int frame = 0; frame < 600 && cDialogManager::GetInstance()->IsBusy(); ++frame)
    {
        GetSceneManager()->ProcessInput();
        kit.Step(0.1f);
    }
    EXPECT_FALSE(cDialogManager::GetInstance()->IsBusy());
    EXPECT_EQ(state->m_bonuses, std::vector<std::string>{"buy_house"});
}

// The holiday house the first location offers: the map shows each stage of it while the player's bonuses name
// it, and the main script sells it for the money the map shows (the wealth, not a level's purse) at the price its
// button names, refusing it while the player cannot pay.
TEST_F(ContentMapTest, TheHolidayHouseIsBoughtWithThePlayersMoneyAndStandsOnTheMap)
{
    cGameObject* bonus = map->FindByPath("zoom_parent/zoom_parent_scale/bonus");
    ASSERT_NE(bonus, nullptr);
    for (const char* name : {"try_house", "buy_house", "house"})
        ASSERT_NE(bonus->FindChild(name), nullptr) << name;
    // The price the button's label names ("Buy for 1000").
    std::ifstream texts(FM_SOURCE_DIR "/content/localization.en/texts.xml");
    const std::string text((std::istreambuf_iterator<char>(texts)), std::istreambuf_iterator<char>());
    std::smatch label;
    ASSERT_TRUE(std::regex_search(text, label, std::regex(R"re(name="buy" text="Buy for ([0-9]+)")re")));
    const int32_t price = std::stoi(label[1].str());
    // A game panel stands by as in the game, whose purse the map's purchase must leave alone.
    cBuildingPage::RegisterKinds();
    cObjectKindRegistry& kinds = GetSceneManager()->GetKinds();
    kinds.Register(cMaterialPage::kKind, cObjectKindRegistry::CreatorOf<cMaterialPage>);
    kinds.Register(cWorkerPage::kKind, cObjectKindRegistry::CreatorOf<cWorkerPage>);
    new cGamePanel();
    kit.Step();
    state->m_bonuses = {"buy_house"};
    state->m_researchLevels["raiting_button_0"] = -1; // the lift opens after the second location
    map->Refresh();
    EXPECT_FALSE(bonus->FindChild("try_house")->IsVisible());
    EXPECT_TRUE(bonus->FindChild("buy_house")->IsVisible());

    struct cCase
    {
        int32_t wealth;
        bool bought;
        int32_t wealthAfter;
    };
    const cCase cases[] = {{price - 1, false, price - 1}, {price, true, 0}, {2500, true, 2500 - price}};
    for (const cCase& each : cases)
    {
        SCOPED_TRACE(each.wealth);
        state->GetPurse().Set(cPurse::eItem::Wealth, each.wealth);
        state->GetLedger().Set(cLedger::eItem::Money, 5000);
        state->m_bonuses = {"buy_house"};
        state->m_researchLevels["raiting_button_0"] = -1;
        game->OnBuyHouse(nullptr);
        EXPECT_EQ(state->GetPurse().GetWealth(), each.wealthAfter);
        EXPECT_EQ(state->GetLedger().GetMoney(), 5000) << "a level's purse is not the map's money";
        const std::vector<std::string> bonuses = {each.bought ? "house" : "buy_house"};
        EXPECT_EQ(state->m_bonuses, bonuses);
        EXPECT_EQ(state->GetResearchLevel("raiting_button_0") >= 0, each.bought) << "the lift's research opens";
        for (int frame = 0; frame < 30; ++frame)
            kit.Step();
        map->Refresh();
        EXPECT_EQ(bonus->FindChild("house")->IsVisible(), each.bought);
        EXPECT_EQ(bonus->FindChild("buy_house")->IsVisible(), !each.bought);
    }
}

// The research scene covers the map: the dark markers under the locations stay hidden while it is open, however
// often the map refreshes (the income refreshes it every period), and come back when it closes.
TEST_F(ContentMapTest, TheLocationsMarkersStayHiddenUnderTheResearchSceneWhenTheMapRefreshes)
{
    for (int i = 1; i <= 3; ++i)
        Pass(i, 1);
    auto* panel = new cGlobalPanel(&GetSceneManager()->GetRoot());
    auto* scene = new cGameForm("research_scene", &GetSceneManager()->GetRoot());
    new cGameObject("close", scene);
    kit.Step();
    panel->SetLevelMap(map);
    panel->AttachResearchScene(scene);
    map->Refresh();
    const auto shownMarkers = [&] {
        int shown = 0;
        for (cGameObject* location : map->GetLocations())
            if (cGameObject* shadow = map->GetShadow()->FindChild(location->GetName()))
                shown += shadow->IsVisible() ? 1 : 0;
        return shown;
    };
    ASSERT_GE(shownMarkers(), 4) << "the passed locations and the next one have their markers on the map";
    panel->FindByPath("line/build")->FireEvent("on_click");
    ASSERT_TRUE(cGlobalPanel::IsResearchSceneOpen());
    EXPECT_EQ(shownMarkers(), 0);
    map->Refresh();
    EXPECT_EQ(shownMarkers(), 0) << "a marker left under the research scene";
    scene->FindChild("close")->FireEvent("on_click");
    EXPECT_FALSE(cGlobalPanel::IsResearchSceneOpen());
    EXPECT_GE(shownMarkers(), 4);
}

// The time to the money target the map shows is one a player sees run out: with the first location's gold income
// (300 a period) and nothing saved yet, under an hour and a half.
TEST_F(ContentMapTest, TheMoneyTargetIsWithinReachOfTheFirstLocationsIncome)
{
    auto* panel = new cGlobalPanel(&GetSceneManager()->GetRoot());
    kit.Step();
    const float secondsToGo = float(panel->GetIncomeTick().GetMoneyTarget()) * 30.0f / 300.0f;
    EXPECT_EQ(cIncomeTick::FormatTimeLeft(secondsToGo), "1:23:20");
}

TEST_F(ContentMapTest, TheRequirementPopUpsHaveTheirSlots)
{
    size_t popups = 0;
    for (const cHintEntry& entry : map->GetHintController()->GetEntries())
        if (entry.target && entry.target->GetName().rfind("location", 0) == 0)
            ++popups;
    EXPECT_EQ(popups, 38u) << "every location from the third names its requirements";
}

TEST_F(ContentMapTest, TheResultsWindowHasEveryLine)
{
    auto* results = new cLevelResults(&GetSceneManager()->GetRoot());
    for (const char* path : {"window_results/line_1/money", "window_results/line_2/bonus", "window_results/line_3/rp",
                             "window_results/line_4/time", "window_results/line_5/rp_sum", "window_results/ok",
                             "window_results/gold", "window_results/done"})
        EXPECT_NE(results->FindByPath(path), nullptr) << path;
}

// The results window's rows, read top to bottom as the player reads them, read as the sum they make: the points for
// completing and the medal's bonus, then "In all" (their sum), then the player's research points with these added,
// then the play time. A row of another sum between the addends and their total would read as one of them.
TEST_F(ContentMapTest, TheResultsRowsReadInTheOrderTheirSumAddsUp)
{
    cResourceManager::GetInstance()->AddResourceFile("localization.en");
    ASSERT_TRUE(cTextManager::GetInstance()->LoadTexts(cXmlHandle("texts"), "pc"));
    auto* results = new cLevelResults(&GetSceneManager()->GetRoot());
    cLocationDesc desc;
    desc.m_researchReward = {0, 100, 130, 160, 200};
    results->SetDescription(desc);
    state->GetPurse().Set(cPurse::eItem::ResearchPoints, 520);
    state->m_fLevelTime = 0.0f;
    results->ShowForMedal(2);
    kit.Step();
    struct sRow
    {
        float y;
        std::string label, number;
    };
    // What a text object of the row draws.
    const auto drawn = [](cGameObject* row, const char* name) {
        auto* text = dynamic_cast<cGameText*>(row->FindChild(name));
        return text ? ToUtf8(text->GetTextDrawable().GetText()) : std::string("(no text \"") + name + "\")";
    };
    const char* const numberOf[] = {"money", "bonus", "rp", "time", "rp_sum"};
    std::vector<sRow> rows;
    for (int line = 1; line <= 5; ++line)
    {
        cGameObject* row = results->FindByPath("window_results/line_" + std::to_string(line));
        ASSERT_NE(row, nullptr) << line;
        rows.push_back({row->GetNode().GetWorldMatrix().GetTranslation().y, drawn(row, "label"),
                        drawn(row, numberOf[line - 1])});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const sRow& a, const sRow& b) { return a.y > b.y; });
    const sRow expected[] = {{0, "Completed", "100"}, {0, "Medal bonus", "+60"}, {0, "In all", "160"},
                             {0, "Your research points", "520"}, {0, "Time", "00:00"}};
    for (size_t i = 0; i < rows.size(); ++i)
    {
        EXPECT_EQ(rows[i].label, expected[i].label) << "row " << i + 1 << " from the top";
        EXPECT_EQ(rows[i].number, expected[i].number) << rows[i].label;
    }
}

TEST_F(ContentMapTest, TheFifthLocationRevealsTheHotelInItsOwnTimeThenLocationFiveBeginsTheSecondQuest)
{
    GetQuestManager(); // the quests' script functions, before location5's script is made
    for (int i = 1; i <= 5; ++i)
        Pass(i, 4, 5);
    state->m_nNewLocation = 5;
    map->Show();
    cLevelMapEffect* effect = map->GetEffect();
    ASSERT_EQ(effect->GetIndex(), 0);
    EXPECT_NE(effect->FindByPath("effect/box/text"), nullptr) << "the balloon's text names the building";
    effect->Activate();
    kit.Step();
    ASSERT_EQ(effect->GetStage(), 2);
    cGameObject* building = effect->GetBuildings()[0];
    EXPECT_TRUE(building->IsVisible());
    EXPECT_TRUE(building->IsMotionPlayingByName("building_appear"));
    EXPECT_TRUE(effect->IsMotionPlayingByName("reveal1")) << "the cloud parts";
    EXPECT_TRUE(effect->FindChild("new_building")->IsMotionPlayingByName("show_building"));
    kit.Click(512, 384);
    kit.StepFrames(20);
    EXPECT_EQ(effect->GetStage(), 2) << "a click does not shorten the reveal's motions";
    for (int frame = 0; frame < 300 && effect->GetStage() != 4; ++frame)
        kit.Step();
    ASSERT_EQ(effect->GetStage(), 4);
    EXPECT_TRUE(effect->FindChild("effect")->IsVisible());
    EXPECT_TRUE(state->m_activeQuests.empty());
    kit.StepFrames(int(10.0f / cGameLogicKit::kFrameTime) + 2);
    for (int frame = 0; frame < 120 && effect->GetStage() != cLevelMapEffect::kIdle; ++frame)
        kit.Step();
    EXPECT_EQ(effect->GetStage(), cLevelMapEffect::kIdle);
    EXPECT_EQ(state->m_activeQuests, std::vector<std::string>{"grand_hotel"}) << "location5's OnLevelComplete ran";
    EXPECT_TRUE(building->IsVisible()) << "the earned building stays";
}

// Every group of five earns its building, and every building has its own cloud over it that parts when the map
// reveals it: a group without a cloud would reveal its building out of the clear sky.
TEST_F(ContentMapTest, EveryRevealedBuildingHasItsCloudStandingOverIt)
{
    cLevelMapEffect* effect = map->GetEffect();
    const std::vector<cGameObject*>& buildings = effect->GetBuildings();
    ASSERT_EQ(buildings.size(), 8u) << "forty locations, a building for every five";
    const cGameObject* clouds = effect->FindChild("clouds_out");
    ASSERT_NE(clouds, nullptr);
    EXPECT_EQ(clouds->GetChildren().Size(), buildings.size()) << "as many clouds as reveal groups";
    for (size_t index = 0; index < buildings.size(); ++index)
    {
        const std::string number = std::to_string(index + 1);
        SCOPED_TRACE("building" + std::to_string(index));
        cGameObject* cloud = clouds->FindChild("clouds" + number);
        ASSERT_NE(cloud, nullptr);
        cloud->PlayMotion("reveal" + number);
        EXPECT_TRUE(cloud->IsMotionPlayingByName("reveal" + number)) << "the cloud parts with its own motion";
        buildings[index]->UpdateHierarchy(true, false);
        cloud->UpdateHierarchy(true, false);
        const cVector3 building = buildings[index]->GetNode().GetWorldPosition();
        const cVector3 over = cloud->GetNode().GetWorldPosition();
        EXPECT_NEAR(over.x, building.x, 1.0f);
        EXPECT_NEAR(over.y, building.y, 1.0f);
    }
}

// The second island lies behind the route "route_1": a new player has not bought it, so its buy button and price
// bubble show on the map, the button opens once the wealth the map shows pays the route's price, and the purchase
// (the map's button, the research lab's handler, as the start screen binds them) takes the price from the wealth and
// opens the island's first location.
TEST_F(ContentMapTest, TheSecondIslandsRouteIsBoughtWithTheWealthAndOpensItsFirstLocation)
{
    // The research names, as the game's start-up hands them to a new player.
    const cScopedService<cResearchButtons> research(ResearchButtonsSlot(), &BuildingConfigResearch());
    state->m_researchLevels.clear();
    state->MakeCurrent();
    cBuildingLibrary::GetInstance();
    auto* lab = new cResearchLab(&GetSceneManager()->GetRoot());
    map->SetEventHandler("on_buy_route", MakeFunctor(lab, &cResearchLab::OnBuyRoute));
    kit.Step();
    for (int i = 1; i <= 5; ++i)
        Pass(i, 1, 5);
    state->m_researchLevels["hotel_button_0"] = 1; // the sixth location's other requirement
    EXPECT_FALSE(IsBuildingUnlocked("route_1")) << "a new player has not bought the route";
    cGameObject* route = map->GetRoutes().at(0);
    cGameObject* buy = map->FindChild("buy_route_1");
    ASSERT_NE(buy, nullptr);
    cGameObject* sixth = map->GetLocations().at(5);

    // The price the route's bubble names, and a click without that wealth, which buys nothing.
    state->GetPurse().Set(cPurse::eItem::Wealth, 1499);
    map->Refresh();
    EXPECT_TRUE(buy->IsVisible());
    EXPECT_FALSE(buy->IsEnabled());
    EXPECT_FALSE(route->IsVisible());
    EXPECT_FALSE(sixth->IsEnabled());
    const cHintEntry* bubble = nullptr;
    for (const cHintEntry& entry : map->GetHintController()->GetEntries())
        if (entry.target == buy)
            bubble = &entry;
    ASSERT_NE(bubble, nullptr);
    cPopupForm* price = bubble->fixedPopup;
    ASSERT_NE(price, nullptr);
    price->UpdatePosition(buy);
    auto* money = dynamic_cast<cGameText*>(price->FindByPath("window/money"));
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->GetTextDrawable().GetText(), u"1500");
    EXPECT_TRUE(price->FindByPath("window/no_money")->IsVisible());
    map->OnBuyRouteClick(buy);
    EXPECT_EQ(state->GetPurse().GetWealth(), 1499);
    EXPECT_FALSE(IsBuildingUnlocked("route_1"));

    state->GetPurse().Set(cPurse::eItem::Wealth, 1500);
    map->Refresh();
    EXPECT_TRUE(buy->IsEnabled()) << "exactly the price";
    state->GetPurse().Set(cPurse::eItem::Wealth, 1600);
    map->Refresh();
    EXPECT_TRUE(buy->IsEnabled());
    map->OnBuyRouteClick(buy);
    EXPECT_EQ(state->GetPurse().GetWealth(), 100);
    EXPECT_TRUE(IsBuildingUnlocked("route_1"));
    EXPECT_TRUE(route->IsVisible());
    EXPECT_FALSE(buy->IsVisible());
    EXPECT_TRUE(sixth->IsEnabled()) << "the second island's first location opens";
}

// A saved game from before the route had a price passed the second island's first location: the route counts as
// bought, so the island it played on stays reachable.
TEST_F(ContentMapTest, ASavedGameThatPassedALocationBehindTheRouteKeepsItOpen)
{
    const cScopedService<cResearchButtons> research(ResearchButtonsSlot(), &BuildingConfigResearch());
    state->m_researchLevels.clear();
    state->MakeCurrent();
    cBuildingLibrary::GetInstance();
    kit.Step();
    for (int i = 1; i <= 6; ++i)
        Pass(i, 1, 5);
    state->GetPurse().Set(cPurse::eItem::Wealth, 100);
    map->Refresh();
    EXPECT_TRUE(IsBuildingUnlocked("route_1"));
    EXPECT_EQ(state->GetPurse().GetWealth(), 100) << "nothing is paid for it";
    EXPECT_TRUE(map->GetRoutes().at(0)->IsVisible()) << "the route shows as bought";
    EXPECT_FALSE(map->FindChild("buy_route_1")->IsVisible());
}

} // namespace
