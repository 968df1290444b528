#include "tests/gamekit/cShippedLocation.h"

#include "engine/core/script/cScriptServer.h"
#include "engine/core/script/cScriptStack.h"
#include "engine/core/xml/cXmlResource.h"
#include "engine/forms/boxes/MessageBoxes.h"
#include "engine/scene/cSceneManager.h"
#include "game/buildings/BuildingConfigResearch.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/panel/cBuildingPage.h"
#include "game/flow/cGame.h"
#include "game/flow/panels/cGamePanel.h"
#include "game/level/ScenarioActionKinds.h"
#include "game/level/cLevel.h"
#include "game/level/cLocationDesc.h"
#include "game/level/cMaterialPage.h"
#include "game/level/cScenarioActionRegistry.h"
#include "game/level/cTaskScript.h"
#include "game/level/cWorkerPage.h"
#include "game/progress/cResearchButtons.h"
#include "game/progress/goals/cGoalsWindow.h"
#include "game/progress/quests/cQuestManager.h"

namespace {

// The frames a wait may take at most: ten seconds of game time.
constexpr float kLongestWait = 10.0f;

std::vector<std::string> g_offeredBonuses;
void RecordBonus(cScriptStack* stack)
{
    g_offeredBonuses.push_back(stack->StringAt(1));
}

} // namespace

cShippedLocation::cShippedLocation(uint32_t seed) : m_kit(seed) {}

cShippedLocation::~cShippedLocation() = default;

bool cShippedLocation::Start(const std::string& location, bool asTheMapDescribes)
{
    static const bool actions = (RegisterScenarioActions(cScenarioActionRegistry::GetInstance()), true);
    (void)actions;
    m_kit.StartIn(m_contentFolder.empty() ? std::string(FM_SOURCE_DIR "/content") : m_contentFolder);
    m_installedResearch.emplace(ResearchButtonsSlot(), &BuildingConfigResearch());
    m_state.MakeCurrent();
    // The quests' and the task functions, as the game's main makes them before any script: the locations'
    // completions begin quests.
    GetQuestManager();
    cTaskScript::GetInstance();
    g_offeredBonuses.clear();
    cScriptServer::GetInstance()->RegisterFunction("apply_bonus", MakeFunctor(&RecordBonus));
    cBuildingPage::RegisterKinds();
    cObjectKindRegistry& kinds = GetSceneManager()->GetKinds();
    kinds.Register(cMaterialPage::kKind, cObjectKindRegistry::CreatorOf<cMaterialPage>);
    kinds.Register(cWorkerPage::kKind, cObjectKindRegistry::CreatorOf<cWorkerPage>);
    cBuildingLibrary::GetInstance()->LoadConfig();
    m_panel = new cGamePanel();
    auto goals = std::make_unique<cGoalsWindow>(*m_panel);
    m_goals = goals.get();
    m_panel->SetGoalsWindow(std::move(goals));
    // The game's start screen makes the shared boxes before any level: a level the game leaves tells the player.
    CreateMessageBoxes();
    m_game = std::make_unique<cGame>();
    m_kit.Step();
    if (asTheMapDescribes)
    {
        const cXmlHandle levelsDesc("levels_desc");
        cLocationDescTable table;
        ReadLocationDesc(table, location, levelsDesc ? &levelsDesc->GetRoot() : nullptr, "levels_desc");
        m_game->StartLevel(location, LookupLocationDesc(table, location));
    }
    else
        m_game->StartLevel(location, nullptr);
    m_kit.Step();
    m_level = cLevel::GetCurrent();
    // A location without its scene has no field to play on; one the game left at once cannot be played.
    return m_level && m_level->GetName() == location && m_level->GetGrid().GetCellCount() > 0 &&
           m_level->GetState() != cGameForm::STATE_DISAPPEAR;
}

bool cShippedLocation::WaitForGoals(float dt)
{
    for (float waited = 0.0f; waited < kLongestWait && !m_goals->IsFormVisible(); waited += dt)
        m_kit.Step(dt);
    return m_goals->IsFormVisible();
}

bool cShippedLocation::CloseGoals(float dt)
{
    m_goals->OnOkClick();
    for (float waited = 0.0f; waited < kLongestWait && !m_level->GetFall().IsGameStarted(); waited += dt)
        m_kit.Step(dt);
    m_panel->SetFrozen(false);
    return m_level->GetFall().IsGameStarted();
}

const std::vector<std::string>& cShippedLocation::GetBonuses()
{
    return g_offeredBonuses;
}
