#include "game/flow/panels/cGlobalPanel.h"

#include "engine/app/profiles/cProfileManager.h"
#include "engine/core/cLogger.h"
#include "engine/core/text/TextUtils.h"
#include "engine/forms/FormScenes.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneTreeResource.h"
#include "engine/scene/input/InputEdges.h"
#include "engine/scene/neighbours/cQuestService.h"
#include "game/flow/dialogs/cDialogManager.h"
#include "game/flow/map/cLevelMap.h"
#include "game/progress/cGameState.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr const char* kIncreaseEffect = "map_income_sfx";
// How long an income increase stays beside the income at the least: left standing it read as the income twice.
constexpr float kIncreaseShowTime = 3.0f;

bool HasCurrentProfile()
{
    return cProfileManager::IsCreated() && !cProfileManager::GetInstance()->GetCurrentProfileName().empty();
}

void SetPanelText(cGameObject* text, const std::string& value)
{
    if (text)
        text->SetProperty("text", value);
}

// A location's "check1"/"check2" reads "<kind>, <name>": the requirement is what follows the first blank.
std::string RequirementOf(const std::string& check)
{
    const size_t blank = check.find(' ');
    return blank == std::string::npos ? std::string() : check.substr(blank + 1);
}

cGameObject* BuildFromScene(const char* sceneName, const char* objectName, cGameObject* parent)
{
    const cSceneTreeHandle scene(sceneName);
    if (!scene || !scene->GetScene())
    {
        LOG_ERROR("The global panel's scene \"%s\" is missing: its \"%s\" is left out", sceneName, objectName);
        return nullptr;
    }
    return GetSceneManager()->CreateNamedObjectFromNode(&scene->GetScene()->GetRoot(), objectName, parent);
}

} // namespace

cGlobalPanel::cGlobalPanel(cGameObject* parent)
    : cGameForm(kName), m_onIncreaseIncome(GetEventEntry("on_increase_income"))
{
    cUpgradeRow::sParts upgrades;
    if (BuildFormFromScene(*this, kScene))
        FindParts(upgrades);
    else
        LOG_ERROR("The global panel's scene \"%s\" is missing: the panel shows nothing", kScene);
    m_income.ReadMoneyTarget();
    if (cGameObject* build = FindUnderLine("build"))
        build->SetEventHandler("on_click", MakeFunctor(this, &cGlobalPanel::OnOpenResearchScene));
    if (cGameObject* cab = FindUnderLine("cab"))
        cab->SetEventHandler("on_click", MakeFunctor(this, &cGlobalPanel::OnOpenAwardRoom));
    BuildPortraits();
    upgrades.effect = BuildResearchEffect();
    m_upgrades.Attach(std::move(upgrades), [this] { FireEntry(m_onIncreaseIncome); });
    if (parent)
        GetSceneManager()->QueueReparent(this, parent, MakeFunctor(this, &cGlobalPanel::OnAttached));
}

cGlobalPanel::~cGlobalPanel()
{
    s_current.ResetIf(this);
}

// On the main thread: from now on the game ticks this panel.
void cGlobalPanel::OnAttached(cGameObject*)
{
    s_current.Set(this);
}

cGameObject* cGlobalPanel::FindUnderLine(std::string_view path) const
{
    cGameObject* object = m_pLine ? m_pLine->FindByPath(path) : nullptr;
    if (!object)
        LOG_ERROR("The global panel's scene \"%s\" has no \"line/%.*s\": that part of the panel is left out", kScene,
                  int(path.size()), path.data());
    return object;
}

void cGlobalPanel::FindParts(cUpgradeRow::sParts& upgrades)
{
    m_pLine = FindChild("line");
    if (!m_pLine)
    {
        LOG_ERROR("The global panel's scene \"%s\" has no \"line\": the panel shows nothing", kScene);
        return;
    }
    m_pIncomeText = FindUnderLine("income");
    m_pMoneyText = FindUnderLine("money_icon/money");
    m_pTimeText = FindUnderLine("time");
    m_pResearchText = FindUnderLine("research_points");
    upgrades.arrow = FindUnderLine("arrow");
    upgrades.bubble = FindUnderLine("bubble");
    m_pLine->FindNumberedChildren("upg_button_", upgrades.buttons, 0);
}

void cGlobalPanel::BuildPortraits()
{
    if (!m_pLine)
        return;
    m_pPortraits = BuildFromScene("characters", "chars", m_pLine);
    m_characters.Attach(FindUnderLine("panel"), m_pPortraits);
}

cGameObject* cGlobalPanel::BuildResearchEffect()
{
    if (!m_pLine)
        return nullptr;
    cGameObject* effect = BuildFromScene("research_sfx", "research_sfx", m_pLine);
    if (effect)
        effect->SetVisible(false);
    return effect;
}

// --- the tick

void cGlobalPanel::ShowNumber(cGameObject* text, int32_t value, int32_t& shown)
{
    if (value == shown)
        return;
    shown = value;
    SetPanelText(text, std::to_string(value));
}

void cGlobalPanel::ShowTimeLeft(const cGameState& state)
{
    // A wealth below zero comes only from a damaged or hand-made save (no purchase drives it there): a count from it
    // runs past any play ("59653:41:36"), so no time to the goal is shown until the wealth is back.
    if (state.GetPurse().GetWealth() < 0)
    {
        if (!std::isnan(m_shownTimeLeft))
            SetPanelText(m_pTimeText, std::string());
        m_shownTimeLeft = std::numeric_limits<float>::quiet_NaN();
        return;
    }
    const float left = m_income.TimeLeft(state);
    if (std::isnan(left) || left == m_shownTimeLeft)
        return;
    m_shownTimeLeft = left;
    SetPanelText(m_pTimeText, cIncomeTick::FormatTimeLeft(left));
}

cGameState* cGlobalPanel::WatchPurse()
{
    cGameState* state = cGameState::GetCurrent();
    if (!state)
    {
        m_purseSubscription.Cancel();
        return nullptr;
    }
    const cPurse& purse = state->GetPurse();
    if (m_purseSubscription.Watches(purse))
        return state;
    m_purseSubscription = state->GetPurse().Subscribe(
        [this](const cPurse&, const cPurse::cChange& change) { ShowPurseItem(change.item, change.after); });
    ShowPurseItem(cPurse::eItem::ResearchPoints, purse.GetResearchPoints());
    ShowPurseItem(cPurse::eItem::Wealth, purse.GetWealth());
    return state;
}

void cGlobalPanel::ShowPurseItem(cPurse::eItem item, int32_t value)
{
    if (item == cPurse::eItem::ResearchPoints)
        return ShowNumber(m_pResearchText, value, m_shownResearchPoints);
    if (value != m_shownMoney)
        LOG_INFO("The global panel shows the money %d", value);
    ShowNumber(m_pMoneyText, value, m_shownMoney);
}

void cGlobalPanel::Tick(float dt)
{
    if (!HasCurrentProfile())
        return;
    cGameState* state = WatchPurse();
    if (!state)
        return;
    ShowNumber(m_pIncomeText, state->m_nIncomeTotal, m_shownIncome);
    if (cIncomeTick::Advance(*state, dt))
        FireEntry(m_onIncreaseIncome);
    ShowTimeLeft(*state);
    SetAnimationTimeNormalizedByName("income", cIncomeTick::PeriodFraction(*state));
}

// --- the form

void cGlobalPanel::Show()
{
    cGameForm::Show();
    if (const cGameState* state = cGameState::GetCurrent())
    {
        m_shownIncome = state->m_nIncomeTotal;
        m_shownMoney = state->GetPurse().GetWealth();
        SetPanelText(m_pIncomeText, std::to_string(m_shownIncome));
        SetPanelText(m_pMoneyText, std::to_string(m_shownMoney));
        LOG_INFO("The global panel shows the money %d", m_shownMoney);
    }
    // Only the tick moves the income animation.
    PlayAnimation("income");
    StopAnimation();
    ArrangeCharacters();
    m_upgrades.Refresh();
    if (cGameObject* build = m_pLine ? m_pLine->FindChild("build") : nullptr)
    {
        const cGameState* state = cGameState::GetCurrent();
        build->SetVisible(state && state->GetLastPassedLocation() >= 3);
    }
}

void cGlobalPanel::Update(float dt)
{
    // The portraits stand in front of everything the map shows, so that the quests' bubbles come beside them; the
    // award room opens over the map and would have them on top of it.
    if (m_pPortraits)
        m_pPortraits->SetVisible(!(m_pAwardRoom && m_pAwardRoom->IsVisible()));
    cGameForm::Update(dt);
    EndIncreaseEffect(dt);
    if (GetState() != STATE_WORKING)
        return;
    const cGameState* state = cGameState::GetCurrent();
    // Without a player there is no income to compare.
    if (!state || state != m_pLastState)
    {
        m_incomeBaseline = m_shownIncome;
        m_pLastState = state;
        return;
    }
    if (m_incomeBaseline == m_shownIncome)
        return;
    const int64_t change = int64_t(m_shownIncome) - m_incomeBaseline;
    if (cGameObject* increase = FindByPath("line/dollar/money"))
    {
        SetPanelText(increase, SignedNumberText(change));
        increase->SetVisible(true);
        m_increaseShownFor = 0.0f;
    }
    m_incomeBaseline = m_shownIncome;
    PlayMotion(kIncreaseEffect);
    PlayAnimation(kIncreaseEffect);
}

void cGlobalPanel::EndIncreaseEffect(float dt)
{
    cGameObject* increase = FindByPath("line/dollar/money");
    if (!increase || !increase->IsVisible())
        return;
    m_increaseShownFor += dt;
    if (m_increaseShownFor < kIncreaseShowTime || IsMotionPlayingByName(kIncreaseEffect) ||
        IsAnimationPlaying(kIncreaseEffect))
        return;
    increase->SetVisible(false);
}

bool cGlobalPanel::OnInput()
{
    if (InputEdges::WasMousePressed(InputEdges::kLeftButton))
        m_characters.ReportClick();
    if (GetSceneManager()->GetQuests().HoldsInput(eQuestScreen::GlobalPanel, cDialogManager::IsStoryWindowOpen()))
        return true;
    return cGameForm::OnInput();
}

void cGlobalPanel::OnStateChanged(uint32_t state)
{
    if (state != STATE_WORKING)
        return;
    m_characters.LogPlaces(*this);
    // A request may queue again; only those waiting now are replayed.
    for (const auto& [form, character] : m_characters.TakePending())
        ShowCharacter(form, character);
}

// --- characters

void cGlobalPanel::ArrangeCharacters()
{
    m_characters.Arrange();
    // A character that joins while the panel works (a quest's char_enable) moves the portraits now; before, they
    // are logged once the panel works.
    if (GetState() == STATE_WORKING)
        m_characters.LogPlaces(*this);
}

std::string cGlobalPanel::GetCharacterSide(const std::string& character) const
{
    return m_characters.GetSide(character);
}

void cGlobalPanel::ShowCharacter(cGameForm* form, const std::string& character)
{
    m_characters.Show(form, character, GetState() == STATE_WORKING);
}

// --- the research scene and the award room

void cGlobalPanel::AttachResearchScene(cGameForm* scene)
{
    m_pResearchScene = scene;
    if (scene)
        scene->SetChildEventHandler("close", "on_click", MakeFunctor(this, &cGlobalPanel::OnCloseResearchScene));
}

bool cGlobalPanel::IsResearchSceneOpen()
{
    const cGlobalPanel* panel = GetCurrent();
    return panel && panel->m_researchSceneOpen;
}

void cGlobalPanel::ShowMapLocations(bool shown)
{
    if (!m_pLevelMap)
        return;
    if (cGameObject* line = m_pLevelMap->FindByPath(std::string(cLevelMap::kContainer) + "/map/level_line"))
        line->SetVisible(shown);
    if (shown)
        return m_pLevelMap->UpdateVisibleLocations();
    // The dark markers under the locations go with them: left alone they stood on the open hills as smudges.
    cGameObject* shadows = m_pLevelMap->GetShadow();
    for (cGameObject* location : m_pLevelMap->GetLocations())
    {
        location->SetVisible(false);
        if (cGameObject* shadow = shadows ? shadows->FindChild(location->GetName()) : nullptr)
            shadow->SetVisible(false);
    }
}

void cGlobalPanel::OnOpenResearchScene(cGameObject*)
{
    if (!m_pResearchScene)
    {
        LOG_ERROR("The global panel has no research scene to open");
        return;
    }
    m_researchSceneOpen = true;
    ShowMapLocations(false);
    Hide();
    m_upgrades.HideArrow();
    m_pResearchScene->Show();
}

void cGlobalPanel::OnCloseResearchScene(cGameObject*)
{
    m_researchSceneOpen = false;
    ShowMapLocations(true);
    if (m_pResearchScene)
        m_pResearchScene->Hide();
    Show();
}

void cGlobalPanel::OnOpenAwardRoom(cGameObject*)
{
    if (!m_pAwardRoom)
    {
        LOG_ERROR("The global panel has no award room to open");
        return;
    }
    m_pAwardRoom->Show();
}

// --- closed locations

void cGlobalPanel::OnClickDisabledLevel(cGameObject* marker)
{
    if (!marker || !m_pLevelMap || !m_pLevelMap->GetDescriptions().contains(marker->GetName()))
        return;
    // The marker sits under "shadow"; the location of the same name is the shadow's sibling.
    cGameObject* shadow = marker->GetParent();
    cGameObject* container = shadow ? shadow->GetParent() : nullptr;
    cGameObject* location = container ? container->FindChild(marker->GetName()) : nullptr;
    if (!location)
        return;
    std::vector<std::string> requirements;
    for (const char* check : {"check1", "check2"})
        requirements.push_back(RequirementOf(location->GetPropertyString(check)));
    m_upgrades.PointAtNeededUpgrade(location->GetName(), requirements);
}
