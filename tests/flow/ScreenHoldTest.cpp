#include "engine/graphics/device/cCamera.h"
#include "engine/scene/cSceneManager.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/cBuildingType.h"
#include "game/buildings/panel/cPlacementCursorPart.h"
#include "game/flow/dialogs/cDialogManager.h"
#include "game/flow/map/cLevelMap.h"
#include "game/flow/panels/cGamePanel.h"
#include "game/flow/panels/cGlobalPanel.h"
#include "game/flow/research/cResearchLab.h"
#include "game/level/cFieldGrid.h"
#include "game/level/cLevel.h"
#include "game/progress/cPurse.h"
#include "game/progress/goals/cGoalsWindow.h"
#include "platform/window/cInputSystem.h"
#include "tests/flow/FormSteps.h"
#include "tests/flow/GameScreensFixture.h"
#include "tests/support/SdlEvents.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// What holds the player back while the click comes: the quests (control withheld, an object they wait for a click on, a
// question of theirs over the map) or a story window of the dialogs, or nothing.
enum class eHold
{
    Nothing,
    ControlWithheld,
    ClickTargetShown,
    QuestionOnTheMap,
    StoryWindowOpen,
};

// The game's screens over its own content, each brought on as the player finds it, each sent a real left click through
// the game's frames (the input, then the scene's input walk down to the screen's OnInput and its buttons) under each
// hold: whether the screen takes the click tells whether it asks the one hold rule, with the story window, as the
// rule's own table says it must. The quests are the recording fake, whose answers each row sets.
class ScreenHoldTest : public GameScreensFixture
{
protected:
    // A screen: how the test brings it on (null: the screen before it brought it), and one click on it that says
    // whether the screen took it, leaving the game as the click found it.
    struct sScreen
    {
        const char* name;
        void (ScreenHoldTest::*bringOn)();
        bool (ScreenHoldTest::*click)();
    };

    static constexpr int kScreenHeight = 768;
    // The research the lab's click starts, the level the field's click builds in, and the type it places.
    static constexpr const char* kResearchLine = "hotel_button_0";
    static constexpr const char* kResearch = "hotel_button_0#1";
    static constexpr const char* kLocation = "location1";
    static constexpr const char* kBuildingType = "hotel_button_0";

    void SetUp() override
    {
        GameScreensFixture::SetUp();
        map = start->GetLevelMap();
        panel = start->GetGlobalPanel();
        lab = start->GetResearchLab();
        gamePanel = dynamic_cast<cGamePanel*>(start->GetGamePanelService());
        ASSERT_NE(map, nullptr);
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(lab, nullptr);
        ASSERT_NE(gamePanel, nullptr);
        // As the game's start-up sets the screen's camera: window points reach the scene through it.
        MakeDefaultGameCamera(GetSceneManager()->GetScreenCamera());
        // A chosen location goes no further than the quests' answer: the map stays as it is for the next click.
        quests.m_bHandlesLevelStart = true;
        // Owned by the scene's root.
        questTarget = new cGameObject("quest_target", &GetSceneManager()->GetRoot());
    }

    void Hold(eHold hold)
    {
        quests.m_bControlAllowed = hold != eHold::ControlWithheld;
        quests.m_pClickTarget = hold == eHold::ClickTargetShown ? questTarget : nullptr;
        quests.m_bHasCurrentForm = hold == eHold::QuestionOnTheMap;
        // The dialogs' busy flag with no window on the modal stack: the hidden-object game on its way out.
        cDialogManager::GetInstance()->SetBusy(hold == eHold::StoryWindowOpen);
    }

    // A quick left click at the place in the logical screen (1024 by 768, y up), as the window delivers it: both edges
    // in one batch, then two game frames, the first seeing the press, the second the release.
    void ClickAt(const cVector3& place)
    {
        const int x = int(std::lround(place.x));
        const int y = kScreenHeight - int(std::lround(place.y));
        kit.MoveMouse(x, y);
        cInputSystem::Get().HandleEvent(SdlEvents::Button(SDL_BUTTON_LEFT, true, x, y));
        cInputSystem::Get().HandleEvent(SdlEvents::Button(SDL_BUTTON_LEFT, false, x, y));
        game->Update(cGameLogicKit::kFrameTime);
        game->Update(cGameLogicKit::kFrameTime);
    }
    void ClickOn(cGameObject* object)
    {
        ASSERT_NE(object, nullptr);
        ClickAt(object->GetNode().GetWorldPosition());
    }
    bool AskedToStartTheLocation() const
    {
        const std::string call = std::string("level start ") + kLocation;
        return std::find(quests.calls.begin(), quests.calls.end(), call) != quests.calls.end();
    }

public:
    // --- the screens, which the test's table names

    // The map screen: the level map and the global panel over it.
    void ShowMap()
    {
        map->OnPlay(start->GetMainMenu());
        ASSERT_TRUE(StepUntilState(kit, *map, cGameForm::STATE_WORKING));
        ASSERT_TRUE(StepUntilGone(kit, *game->GetEffectForm()));
        ASSERT_TRUE(panel->IsVisible());
    }
    // The first location's button: the map asks the quests whether they start its level.
    bool ClickLocation()
    {
        quests.calls.clear();
        ClickOn(map->GetLocations().front());
        return AskedToStartTheLocation();
    }
    // The strip's start button: the next location, through the same question.
    bool ClickStart()
    {
        quests.calls.clear();
        ClickOn(panel->FindByPath("line/start"));
        return AskedToStartTheLocation();
    }

    // The research lab, opened from the strip: the first hotel research not yet begun, and points enough for it.
    void OpenLab()
    {
        state->m_researchLevels[kResearchLine] = 0;
        state->GetPurse().Set(cPurse::eItem::ResearchPoints, 1000);
        panel->FindByPath("line/bonus/research")->FireEvent("on_click");
        ASSERT_TRUE(StepUntilState(kit, *lab, cGameForm::STATE_WORKING));
    }
    // A research's button: the research starts and its price is paid.
    bool ClickResearch()
    {
        const int32_t points = state->GetPurse().GetResearchPoints();
        const auto levels = state->m_researchLevels;
        ClickOn(lab->GetItem(kResearch));
        const bool taken = state->GetPurse().GetResearchPoints() < points;
        state->GetPurse().Set(cPurse::eItem::ResearchPoints, points);
        state->m_researchLevels = levels;
        state->m_bResearching = false;
        state->m_researchName.clear();
        lab->Refresh();
        return taken;
    }

    // A running level: the game panel and the field, the lab gone.
    void PlayLevel()
    {
        lab->FindByPath("back/back")->FireEvent("on_click");
        ASSERT_TRUE(StepUntilGone(kit, *lab));
        game->LoadLevel(kLocation);
        level = cLevel::GetCurrent();
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(StepUntilState(kit, *level, cGameForm::STATE_WORKING));
        for (int frame = 0; frame < 600 && !GetGoalsWindow()->IsFormVisible(); ++frame)
            kit.Step();
        GetGoalsWindow()->OnOkClick();
        for (int frame = 0; frame < 600 && !level->GetFall().IsGameStarted(); ++frame)
            kit.Step();
        gamePanel->SetFrozen(false);
        kit.Step();
        ASSERT_TRUE(level->GetFall().IsGameStarted());
        ASSERT_FALSE(gamePanel->IsBlocking());
    }
    // The second page's button: the panel turns to that page.
    bool ClickPageButton()
    {
        gamePanel->SelectPage(0, true);
        ClickOn(gamePanel->GetPageButtons().at(1));
        const bool taken = gamePanel->GetCurrentPage() == 1;
        gamePanel->SelectPage(0, true);
        return taken;
    }
    // A free cell where the chosen type fits: the field places it there.
    bool ClickField()
    {
        cPlacementCursorPart& cursor = gamePanel->GetPlacementCursor();
        if (cursor.GetMode() != cPlacementCursorPart::kBuilding)
            cursor.Begin(gamePanel->FindByPath(std::string("page_0/") + kBuildingType),
                         cPlacementCursorPart::kBuilding);
        const std::optional<cVector3> place = FreeCellCentre();
        EXPECT_TRUE(place.has_value()) << "no free cell fits \"" << kBuildingType << "\"";
        if (!place)
            return false;
        cFieldGrid& grid = level->GetGrid();
        const std::vector<cBuilding*> before = grid.GetBuildings();
        ClickAt(*place);
        const std::vector<cBuilding*> after = grid.GetBuildings();
        for (cBuilding* building : after)
            if (std::find(before.begin(), before.end(), building) == before.end())
                grid.RemoveBuilding(building);
        return after.size() > before.size();
    }

protected:
    // The centre of the first cell, row by row from the field's middle, where the type's footprint centred on it fits,
    // as the field's hover centres it.
    std::optional<cVector3> FreeCellCentre()
    {
        cFieldGrid& grid = level->GetGrid();
        const cBuildingType* type = cBuildingLibrary::GetInstance()->FindBuildingType(kBuildingType);
        if (!type)
            return std::nullopt;
        for (int32_t y = grid.GetHeight() / 2; y < grid.GetHeight(); ++y)
            for (int32_t x = grid.GetWidth() / 2; x < grid.GetWidth(); ++x)
            {
                const cFieldGrid::cCellRect rect = {x - type->m_sizeX / 2, y - type->m_sizeY / 2,
                                                    x - type->m_sizeX / 2 + type->m_sizeX,
                                                    y - type->m_sizeY / 2 + type->m_sizeY};
                if (grid.CheckPlacement(rect, *type))
                    return grid.CellPosition(x, y);
            }
        return std::nullopt;
    }

    cLevelMap* map = nullptr;
    cGlobalPanel* panel = nullptr;
    cResearchLab* lab = nullptr;
    cGamePanel* gamePanel = nullptr;
    cLevel* level = nullptr;
    cGameObject* questTarget = nullptr;
};

struct sHoldRow
{
    const char* what;
    eHold hold;
    std::set<std::string> held;
};

TEST_F(ScreenHoldTest, EachScreenTakesAClickOnlyWhenTheHoldRuleLetsIt)
{
    const std::set<std::string> all = {"level map", "global panel", "research lab", "game panel", "level field"};
    const std::set<std::string> allButTheMap = {"global panel", "research lab", "game panel", "level field"};
    const sHoldRow rows[] = {
        {"nothing holds the player", eHold::Nothing, {}},
        {"a quest withholds control", eHold::ControlWithheld, all},
        {"a quest waits for a click on an object that shows", eHold::ClickTargetShown, allButTheMap},
        {"a quest's question stands over the map", eHold::QuestionOnTheMap, {"level map"}},
        {"a story window is open", eHold::StoryWindowOpen, all},
    };
    // In the order a player meets them: the map screen, the lab over it, then a level.
    const sScreen screens[] = {
        {"level map", &ScreenHoldTest::ShowMap, &ScreenHoldTest::ClickLocation},
        {"global panel", nullptr, &ScreenHoldTest::ClickStart},
        {"research lab", &ScreenHoldTest::OpenLab, &ScreenHoldTest::ClickResearch},
        {"game panel", &ScreenHoldTest::PlayLevel, &ScreenHoldTest::ClickPageButton},
        {"level field", nullptr, &ScreenHoldTest::ClickField},
    };
    for (const sScreen& screen : screens)
    {
        SCOPED_TRACE(screen.name);
        Hold(eHold::Nothing);
        if (screen.bringOn)
            (this->*screen.bringOn)();
        ASSERT_FALSE(HasFatalFailure());
        for (const sHoldRow& row : rows)
        {
            SCOPED_TRACE(row.what);
            Hold(row.hold);
            const bool taken = (this->*screen.click)();
            Hold(eHold::Nothing);
            EXPECT_EQ(taken, row.held.count(screen.name) == 0) << (taken ? "took the click" : "kept the click out");
        }
    }
}

} // namespace
