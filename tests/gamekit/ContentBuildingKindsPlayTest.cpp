#include "engine/scene/cSceneManager.h"
#include "game/buildings/BuildingConfigResearch.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/cBuildingType.h"
#include "game/buildings/kinds/cUpgradableBuilding.h"
#include "game/buildings/panel/cBuildingPage.h"
#include "game/flow/cGame.h"
#include "game/flow/panels/cGamePanel.h"
#include "game/level/ScenarioActionKinds.h"
#include "game/level/cLevel.h"
#include "game/level/cMaterialPage.h"
#include "game/level/cScenarioActionRegistry.h"
#include "game/level/cTaskScript.h"
#include "game/level/cWorkerPage.h"
#include "game/progress/AwardTable.h"
#include "game/progress/cGameState.h"
#include "game/progress/cResearchButtons.h"
#include "game/progress/goals/cGoalsWindow.h"
#include "game/services/cScopedService.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

constexpr float kStep = 0.1f;
// Far longer than any construction, upgrade or sale of the content takes.
constexpr int kMaxSteps = 2000;

// The shipped content's sixth location, which offers every building type the construction panel has, played
// without a window as the map starts it, with every research done. The player's purse is kept below the location's
// money goal, so the level runs on while the test builds.
class ContentBuildingKindsPlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static const bool actions = (RegisterScenarioActions(cScenarioActionRegistry::GetInstance()), true);
        (void)actions;
        kit.StartIn(std::string(FM_SOURCE_DIR "/content"));
        installedResearch.emplace(ResearchButtonsSlot(), &BuildingConfigResearch());
        state.MakeCurrent();
        for (const char* kind : {"hotel_button_", "income_button_", "raiting_button_"})
            for (int i = 0; i <= 5; ++i)
                state.m_researchLevels[kind + std::to_string(i)] = 3;
        cTaskScript::GetInstance();
        cBuildingPage::RegisterKinds();
        cObjectKindRegistry& kinds = GetSceneManager()->GetKinds();
        kinds.Register(cMaterialPage::kKind, cObjectKindRegistry::CreatorOf<cMaterialPage>);
        kinds.Register(cWorkerPage::kKind, cObjectKindRegistry::CreatorOf<cWorkerPage>);
        cBuildingLibrary::GetInstance()->LoadConfig();
        auto* panel = new cGamePanel();
        auto goals = std::make_unique<cGoalsWindow>(*panel);
        cGoalsWindow* window = goals.get();
        panel->SetGoalsWindow(std::move(goals));
        game = std::make_unique<cGame>();
        kit.Step();
        game->StartLevel("location6", nullptr);
        kit.Step();
        level = cLevel::GetCurrent();
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(RunUntil([&] { return window->IsFormVisible(); }));
        window->OnOkClick();
        ASSERT_TRUE(RunUntil([&] { return level->GetFall().IsGameStarted(); }));
        panel->SetFrozen(false);
    }

    // Plenty of supplies and a small purse before each step of the player.
    void Supply()
    {
        state.GetLedger().Set(cLedger::eItem::Materials, 500);
        state.GetLedger().Set(cLedger::eItem::Workers, 50);
        state.GetLedger().Set(cLedger::eItem::Money, 1000);
    }

    // Frames until the condition holds (false after kMaxSteps). Workers the buildings wait for arrive at once, as
    // their work cars would bring them, and a building that breaks down is repaired.
    bool RunUntil(const std::function<bool()>& done)
    {
        for (int step = 0; step < kMaxSteps; ++step)
        {
            if (done())
                return true;
            if (level && level->GetCompletion().IsCompleted())
                return false;
            for (cBuilding* building : level ? level->GetGrid().GetBuildings() : std::vector<cBuilding*>{})
            {
                while (building->GetWorkersArrived() < building->GetWorkersNeeded())
                    building->AddArrivedWorker();
                auto* unstable = dynamic_cast<cUnstableBuilding*>(building);
                if (unstable && unstable->IsOwned() && unstable->IsAwaitingRepair() && !unstable->GetProgress())
                    unstable->OnOwnerClick();
            }
            kit.Step(kStep);
        }
        return false;
    }

    // The first cell where the type's footprint fits, or -1.
    int32_t FreeCell(const std::string& type)
    {
        const cBuildingType* record = cBuildingLibrary::GetInstance()->FindBuildingType(type);
        cFieldGrid& grid = level->GetGrid();
        for (int32_t index = 0; record && index < grid.GetCellCount(); ++index)
        {
            const int32_t x = index % grid.GetWidth();
            const int32_t y = index / grid.GetWidth();
            if (grid.CheckPlacement({x, y, x + record->m_sizeX, y + record->m_sizeY}, *record))
                return index;
        }
        return -1;
    }

    cBuilding* Place(const std::string& type)
    {
        const int32_t cell = FreeCell(type);
        return cell < 0 ? nullptr : level->GetGrid().PlaceBuilding(cell, type, false);
    }

    cGameLogicKit kit;
    cGameState state;
    std::unique_ptr<cGame> game;
    cLevel* level = nullptr;
    std::optional<cScopedService<cResearchButtons>> installedResearch;
};

// The look of each level is its own; exactly that one shows.
void ExpectLook(cBuilding& building, int32_t level)
{
    for (int32_t look = 0; look <= 3; ++look)
    {
        cGameObject* object = building.FindByPath("parent/look_" + std::to_string(look));
        ASSERT_NE(object, nullptr) << building.GetName() << " look " << look;
        EXPECT_EQ(object->IsVisible(), look == level) << building.GetName() << " at level " << level << ", look " << look;
    }
}

TEST_F(ContentBuildingKindsPlayTest, EveryTypeIsBuiltUpgradedToItsTopLevelAndSold)
{
    // The top level is the research level (all researched: 3) of an upgradable type, 0 of a rating building; the
    // price is the type's "upgrade_cost_" of that level.
    const struct
    {
        const char* type;
        int32_t top;
        int32_t price;
    } kinds[] = {
        {"hotel_button_0", 3, 1200},  {"hotel_button_1", 3, 1500},  {"hotel_button_2", 3, 1900},
        {"hotel_button_3", 3, 2500},  {"hotel_button_4", 3, 3400},  {"income_button_0", 3, 800},
        {"income_button_1", 3, 900},  {"income_button_2", 3, 980},  {"income_button_3", 3, 1250},
        {"income_button_4", 3, 1600}, {"income_button_5", 3, 1800}, {"raiting_button_0", 0, 400},
        {"raiting_button_1", 0, 300}, {"raiting_button_2", 0, 500}, {"raiting_button_3", 0, 700},
        {"raiting_button_4", 0, 950}, {"raiting_button_5", 0, 850},
    };
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE(kind.type);
        Supply();
        CaptureStderr();
        cBuilding* building = Place(kind.type);
        const std::string log = GetCapturedStderr();
        ASSERT_NE(building, nullptr) << "no room or no type\n" << log;
        EXPECT_EQ(log.find("Missing"), std::string::npos) << log;
        ASSERT_TRUE(RunUntil([&] { return building->GetState() == cBuilding::WORKING && !building->GetProgress(); }));
        auto* upgradable = dynamic_cast<cUpgradableBuilding*>(building);
        EXPECT_EQ(upgradable != nullptr, kind.top > 0);
        if (upgradable)
        {
            ExpectLook(*building, 0);
            EXPECT_EQ(cBuildingLibrary::GetInstance()->GetResearchLevel(kind.type), kind.top);
            for (int32_t next = 1; next <= kind.top; ++next)
            {
                Supply();
                upgradable->StartUpgrade();
                ASSERT_TRUE(RunUntil([&] { return !upgradable->IsUpgrading(); })) << "level " << next;
                EXPECT_EQ(upgradable->GetUpgradeLevel(), next);
                ExpectLook(*building, next);
            }
        }
        EXPECT_EQ(building->GetSellPrice(), kind.price);
        Supply();
        const int32_t before = state.GetLedger().GetMoney();
        building->StartSelling();
        ASSERT_TRUE(RunUntil([&] { return !building->IsOwned() && building->GetState() == cBuilding::WORKING; }));
        EXPECT_GE(state.GetLedger().GetMoney(), before + kind.price) << "the sale pays the price";
    }
}

// Every award that building or rescuing earns, through the counters the game runs: the placements of the field
// grid and the saved-tourist count of the rescue. Each is granted once, at its threshold.
TEST_F(ContentBuildingKindsPlayTest, EveryBuildingAndRescueAwardIsEarnedOnceAtItsCount)
{
    const struct
    {
        const char* award;
        std::vector<const char*> types;
        int count;
    } awards[] = {
        {"20hut", {"hotel_button_0"}, 20},
        {"20cottage", {"hotel_button_1"}, 20},
        {"4school", {"income_button_5"}, 4},
        {"15cafe", {"income_button_0"}, 15},
        {"100income_build", {"income_button_1", "income_button_2", "income_button_3", "income_button_4"}, 100},
        {"5vill", {"hotel_button_4"}, 5},
    };
    const auto held = [&](const char* award) {
        return std::count(state.m_awards.begin(), state.m_awards.end(), AwardId(award));
    };
    for (const auto& award : awards)
    {
        SCOPED_TRACE(award.award);
        ASSERT_NE(AwardId(award.award), 0);
        for (int built = 1; built <= award.count + 1; ++built)
        {
            Supply();
            cBuilding* building = Place(award.types[size_t(built) % award.types.size()]);
            ASSERT_NE(building, nullptr) << built;
            EXPECT_EQ(held(award.award), built >= award.count ? 1 : 0) << built;
            level->GetGrid().RemoveBuilding(building);
            delete building;
        }
    }
    for (int saved = 1; saved <= 61; ++saved)
        EXPECT_EQ(state.CountSavedTourist(), saved == 60 ? AwardId("60saved") : 0) << saved;
    EXPECT_EQ(held("60saved"), 1);
}

} // namespace
