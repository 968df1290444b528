/*
 * Runs the map's top line: the income, money, research points and the time left until the wealth
 * reaches the money target, the row of research upgrade buttons with their hover bubble, the
 * character portraits, the openers for the research scene and the award room, and the arrow that
 * points a closed location at the upgrade it needs. The constructor builds everything from the
 * panel's scene, and a missing part is logged and skipped. The panel then queues itself under its
 * parent, and OnAttached makes it the current panel once the scene manager has attached it. Tick
 * pays the income through a timer rebuilt from the saved elapsed time and keeps the purse's texts
 * current through a subscription. Update compares the shown income with a baseline to play the
 * increase effect. The upgrade row is rebuilt from CurrentGroupNames, which may move the player to
 * the next research tier.
 */
#include "game/flow/panels/cGlobalPanel.h"

#include "engine/app/profiles/cProfileManager.h"
#include "engine/core/cLogger.h"
#include "engine/core/cPeriodicTimer.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/text/TextUtils.h"
#include "engine/core/xml/cXmlResource.h"
#include "engine/forms/FormScenes.h"
#include "engine/graphics/models/cMesh.h"
#include "engine/graphics/textures/cTextureResource.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cDrawable.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneTreeResource.h"
#include "engine/scene/input/InputEdges.h"
#include "engine/scene/neighbours/cQuestService.h"
#include "game/buildings/cBuildingConfig.h"
#include "game/flow/dialogs/cDialogManager.h"
#include "game/flow/map/cLevelMap.h"
#include "game/flow/research/ResearchRules.h"
#include "game/progress/GameLimits.h"
#include "game/progress/cGameState.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// Serves both as a motion name and as an animation name. Each is played on an income increase, and
// EndIncreaseEffect waits for both to stop.
constexpr const char* kIncreaseEffect = "map_income_sfx";
// The XML resource whose "money_target" node carries the target in its "value" attribute; see
// ReadMoneyTarget.
constexpr const char* kMoneyTargetFile = "levels_desc";
// How long an income increase stays beside the income at the least: left standing it read as the income twice.
constexpr float kIncreaseShowTime = 3.0f;
// 99,999 hours, 59 minutes and 59 seconds: the longest time left the text shows.
constexpr float kLongestTimeLeft = 99999.0f * 3600.0f + 3599.0f;
// Each upgrade button is checked for these children once, in SetupUpgradeButtons. A missing one is
// only logged, and the show code looks each one up again and skips any that is absent.
const char* const kUpgradeChildren[] = {"done", "no_stars", "star", "progress_bar", "title", "cost"};

// Tick does nothing unless the profile manager exists and names a non-empty current profile.
bool HasCurrentProfile()
{
    return cProfileManager::IsCreated() && !cProfileManager::GetInstance()->GetCurrentProfileName().empty();
}

// A part that was not found stays null, so a null text is ignored.
void SetPanelText(cGameObject* text, const std::string& value)
{
    if (text)
        text->SetProperty("text", value);
}

// Null-safe lookup, so a missing button yields a null child rather than a crash.
cGameObject* Child(cGameObject* parent, const char* name)
{
    return parent ? parent->FindChild(name) : nullptr;
}

// Used for the "done" and "no_stars" marks; a button without the child is left as it is.
void SetPanelChildVisible(cGameObject* parent, const char* name, bool visible)
{
    if (cGameObject* child = Child(parent, name))
        child->SetVisible(visible);
}

// The texture becomes the first layer of the button's model; a name no texture has leaves the model's own.
void SetButtonTexture(cGameObject* button, const std::string& name)
{
    const cTextureHandle texture(name);
    cDrawable* drawable = button->GetDrawable();
    cMesh* mesh = drawable ? drawable->GetMesh() : nullptr;
    // Nothing changes without a drawable, a mesh or at least one material controller. Only layer 0
    // of the first controller is replaced.
    if (!texture || !mesh || mesh->GetMaterialControllers().empty())
        return;
    mesh->GetMaterialControllers().front().SetLayerTextureResource(0, texture.Get());
}

// A location's "check1"/"check2" reads "<kind>, <name>": the requirement is what follows the first blank.
std::string RequirementOf(const std::string& check)
{
    // For example, "research, mill#2" gives "mill#2". A check with no blank gives an empty
    // requirement, and FindNeededUpgrade returns null for it.
    const size_t blank = check.find(' ');
    return blank == std::string::npos ? std::string() : check.substr(blank + 1);
}

// Returns null, with a line, when the scene resource or its compiled scene is missing; both
// callers check the result.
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

// The order matters. FindParts runs only once the scene is built; otherwise m_pLine stays null,
// and every FindUnderLine and Build* call below logs or returns early. SetupUpgradeButtons walks
// the buttons that FindParts collected.
cGlobalPanel::cGlobalPanel(cGameObject* parent)
    : cGameForm(kName), m_onIncreaseIncome(GetEventEntry("on_increase_income"))
{
    if (BuildFormFromScene(*this, kScene))
        FindParts();
    else
        LOG_ERROR("The global panel's scene \"%s\" is missing: the panel shows nothing", kScene);
    // The money target is read even when the scene is missing, since it does not depend on the
    // scene.
    ReadMoneyTarget();
    SetupUpgradeButtons();
    if (cGameObject* build = FindUnderLine("build"))
        build->SetEventHandler("on_click", MakeFunctor(this, &cGlobalPanel::OnOpenResearchScene));
    if (cGameObject* cab = FindUnderLine("cab"))
        cab->SetEventHandler("on_click", MakeFunctor(this, &cGlobalPanel::OnOpenAwardRoom));
    BuildPortraits();
    BuildResearchEffect();
    // Without a parent nothing is queued, so OnAttached never runs and the panel never becomes the
    // current one.
    if (parent)
        GetSceneManager()->QueueReparent(this, parent, MakeFunctor(this, &cGlobalPanel::OnAttached));
}

cGlobalPanel::~cGlobalPanel()
{
    // The current panel is reset only if it is this one, so destroying a stale panel leaves a
    // newer one installed.
    s_current.ResetIf(this);
}

// On the main thread: from now on the game ticks this panel.
void cGlobalPanel::OnAttached(cGameObject*)
{
    s_current.Set(this);
}

// The content's money target: a whole number from 1 up; anything else keeps the built-in one, with a line.
void cGlobalPanel::ReadMoneyTarget()
{
    cXmlResource* resource = FindXmlResource(kMoneyTargetFile);
    const cXmlNode* node = resource ? resource->GetRoot().FindChild("money_target") : nullptr;
    // The attribute is copied into a string, so the resource can be released before the text is
    // parsed.
    const std::string text = cXmlNode::GetAttributeString(node, "value", "");
    if (resource)
        ReleaseResource(resource);
    // A missing file, node or attribute keeps the built-in target without a warning.
    if (text.empty())
        return;
    char* end = nullptr;
    // errno is cleared so that strtoll's overflow report (ERANGE) is not mistaken for an older
    // error.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // "12abc" fails the end check, "0" fails the lower bound and "3000000000" fails the upper one.
    // strtoll skips leading blanks, so " 12" is accepted as 12.
    if (errno != 0 || *end != '\0' || value < 1 || value > INT32_MAX)
    {
        LOG_WARNING("\"%s\": the money target \"%s\" is no whole number from 1 to %d; the map counts down to %d",
                    kMoneyTargetFile, text.c_str(), INT32_MAX, kMoneyTarget);
        return;
    }
    m_moneyTarget = int32_t(value);
}

// Logs the missing path, including when the line itself is missing, and returns null so the caller
// skips that feature.
cGameObject* cGlobalPanel::FindUnderLine(std::string_view path) const
{
    cGameObject* object = m_pLine ? m_pLine->FindByPath(path) : nullptr;
    if (!object)
        LOG_ERROR("The global panel's scene \"%s\" has no \"line/%.*s\": that part of the panel is left out", kScene,
                  int(path.size()), path.data());
    return object;
}

void cGlobalPanel::FindParts()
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
    m_pArrow = FindUnderLine("arrow");
    // The arrow and the bubble start hidden; only PointArrowAt and OnUpgradeOver show them.
    if (m_pArrow)
        m_pArrow->SetVisible(false);
    m_pBubble = FindUnderLine("bubble");
    if (m_pBubble)
        m_pBubble->SetVisible(false);
    // The order of m_upgradeButtons is the order that maps button i to the i-th name of the
    // current research group.
    m_pLine->FindNumberedChildren("upg_button_", m_upgradeButtons, 0);
}

void cGlobalPanel::SetupUpgradeButtons()
{
    for (cGameObject* button : m_upgradeButtons)
    {
        button->PrepareTree();
        for (const char* child : kUpgradeChildren)
            if (!button->FindChild(child))
                LOG_ERROR("The global panel's scene \"%s\" has no \"line/%s/%s\": the button goes without it", kScene,
                          button->GetName().c_str(), child);
        // Every button gets the same three handlers; ButtonIndex later tells them apart.
        button->SetEventHandler("on_click", MakeFunctor(this, &cGlobalPanel::OnUpgradeClick));
        button->SetEventHandler("on_mouse_over", MakeFunctor(this, &cGlobalPanel::OnUpgradeOver));
        button->SetEventHandler("on_mouse_out", MakeFunctor(this, &cGlobalPanel::OnUpgradeOut));
    }
}

void cGlobalPanel::BuildPortraits()
{
    if (!m_pLine)
        return;
    m_pPortraits = BuildFromScene("characters", "chars", m_pLine);
    // Either argument may be null here: the "panel" child may be missing, or the character scene
    // may not be built.
    m_characters.Attach(FindUnderLine("panel"), m_pPortraits);
}

void cGlobalPanel::BuildResearchEffect()
{
    if (!m_pLine)
        return;
    m_pResearchEffect = BuildFromScene("research_sfx", "research_sfx", m_pLine);
    // The effect stays hidden until a research level is bought.
    if (m_pResearchEffect)
        m_pResearchEffect->SetVisible(false);
}

// --- the tick

void cGlobalPanel::ShowNumber(cGameObject* text, int32_t value, int32_t& shown)
{
    // The text is rewritten only on a change. For example, with 120 shown, a value of 120 writes
    // nothing, while 125 writes "125" and caches 125 in shown.
    if (value == shown)
        return;
    shown = value;
    SetPanelText(text, std::to_string(value));
}

void cGlobalPanel::PayIncome(cGameState& state, float dt)
{
    // A due payment fires the same on_increase_income entry that a research purchase fires.
    if (AdvanceIncome(state, dt))
        FireEntry(m_onIncreaseIncome);
}

bool cGlobalPanel::AdvanceIncome(cGameState& state, float dt)
{
    // The sum is checked, not the stored timer alone, so both a damaged timer and a dt that would
    // make it infinite or NaN restart the period.
    if (!std::isfinite(state.m_fIncomeTimer + dt))
    {
        // Only a damaged number gets here (the saved game's are checked as it loads): the period starts again.
        LOG_WARNING("The income timer is %g; the income period starts again", double(state.m_fIncomeTimer + dt));
        state.m_fIncomeTimer = 0.0f;
        return false;
    }
    // The elapsed time is saved with the player: the timer is rebuilt from it at every step.
    cPeriodicTimer timer(kIncomePeriod, state.m_fIncomeTimer);
    // Advance reports whether the period came due during this step, and the remaining elapsed time
    // is written back for the next step and the save.
    const bool due = timer.Advance(dt);
    state.m_fIncomeTimer = timer.GetElapsed();
    if (!due)
        return false;
    // A due step adds the whole income total to the wealth once.
    state.GetPurse().Add(cPurse::eItem::Wealth, state.m_nIncomeTotal);
    return true;
}

// For example, 3725.5 s gives 1 hour, then 125.5 s gives 2 minutes, leaving 5.5 s, so the text
// reads "1:02:05". NaN or a negative value reads "0:00:00".
std::string cGlobalPanel::FormatTimeLeft(float seconds)
{
    // Past the target the count stops at zero instead of running into negative minutes; a wait too long for the
    // text (or no number at all) shows the longest one it holds.
    float t = std::isnan(seconds) ? 0.0f : std::clamp(seconds, 0.0f, kLongestTimeLeft);
    const int hours = int(t / 3600.0f);
    t -= float(hours) * 3600.0f;
    const int minutes = int(t / 60.0f);
    const float rest = t - float(minutes) * 60.0f;
    char text[48];
    std::snprintf(text, sizeof text, "%d:%s%d:%s%d", hours, minutes < 10 ? "0" : "", minutes, rest < 10.0f ? "0" : "",
                  int(rest));
    return text;
}

// NaN means that no income is coming, so no time can be given. The missing amount is taken in 64
// bits so that a negative wealth cannot overflow it. For example, a target of 1000, a wealth of
// 400 and an income of 50 give 12 periods minus the time already elapsed in the current one.
float cGlobalPanel::TimeLeft(const cGameState& state, int32_t target)
{
    if (state.m_nIncomeTotal == 0)
        return std::numeric_limits<float>::quiet_NaN();
    const int64_t missing = int64_t(target) - int64_t(state.GetPurse().GetWealth());
    return float(missing) * kIncomePeriod / float(state.m_nIncomeTotal) - state.m_fIncomeTimer;
}

void cGlobalPanel::ShowTimeLeft(const cGameState& state)
{
    // A wealth below zero comes only from a damaged or hand-made save (no purchase drives it there): a count from it
    // runs past any play ("59653:41:36"), so no time to the goal is shown until the wealth is back.
    if (state.GetPurse().GetWealth() < 0)
    {
        // NaN in m_shownTimeLeft marks an empty text, so the text is cleared only once, on the
        // first tick with a negative wealth.
        if (!std::isnan(m_shownTimeLeft))
            SetPanelText(m_pTimeText, std::string());
        m_shownTimeLeft = std::numeric_limits<float>::quiet_NaN();
        return;
    }
    const float left = TimeLeft(state, m_moneyTarget);
    // With no income (NaN) the last text stays, and an unchanged value is not formatted again.
    if (std::isnan(left) || left == m_shownTimeLeft)
        return;
    m_shownTimeLeft = left;
    SetPanelText(m_pTimeText, FormatTimeLeft(left));
}

cGameState* cGlobalPanel::WatchPurse()
{
    // Without a game state the subscription is cancelled and Tick stops here.
    cGameState* state = cGameState::GetCurrent();
    if (!state)
    {
        m_purseSubscription.Cancel();
        return nullptr;
    }
    const cPurse& purse = state->GetPurse();
    if (m_purseSubscription.Watches(purse))
        return state;
    // A new purse replaces the old subscription through assignment. The current values are then
    // pushed at once, so the texts match the new purse before any change arrives.
    m_purseSubscription = state->GetPurse().Subscribe(
        [this](const cPurse&, const cPurse::cChange& change) { ShowPurseItem(change.item, change.after); });
    ShowPurseItem(cPurse::eItem::ResearchPoints, purse.GetResearchPoints());
    ShowPurseItem(cPurse::eItem::Wealth, purse.GetWealth());
    return state;
}

void cGlobalPanel::ShowPurseItem(cPurse::eItem item, int32_t value)
{
    // Every item other than the research points is shown as money.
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
    // The income text updates before the payment, and the time left is computed after it, so it
    // already counts the wealth just paid.
    ShowNumber(m_pIncomeText, state->m_nIncomeTotal, m_shownIncome);
    PayIncome(*state, dt);
    ShowTimeLeft(*state);
    // The income animation tracks the fraction of the period gone; for example, 15 s into a 60 s
    // period sets it to 0.25.
    SetAnimationTimeNormalizedByName("income", state->m_fIncomeTimer / kIncomePeriod);
}

// --- the form

void cGlobalPanel::Show()
{
    cGameForm::Show();
    if (const cGameState* state = cGameState::GetCurrent())
    {
        // The cached values are seeded here without going through ShowNumber, so the texts are
        // rewritten even when the values are unchanged. Update compares its baseline against this
        // seeded income.
        m_shownIncome = state->m_nIncomeTotal;
        m_shownMoney = state->GetPurse().GetWealth();
        SetPanelText(m_pIncomeText, std::to_string(m_shownIncome));
        SetPanelText(m_pMoneyText, std::to_string(m_shownMoney));
        LOG_INFO("The global panel shows the money %d", m_shownMoney);
    }
    // Only the tick moves the income animation.
    PlayAnimation("income");
    // Playing and then stopping selects the "income" animation and holds it, so that Tick can set
    // its time directly.
    StopAnimation();
    ArrangeCharacters();
    RefreshUpgradeButtons();
    if (cGameObject* build = m_pLine ? m_pLine->FindChild("build") : nullptr)
    {
        const cGameState* state = cGameState::GetCurrent();
        // The research button shows only from the third passed location on, and it stays hidden
        // without a player.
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
    // The increase effect is only looked at while the form is working; EndIncreaseEffect above
    // still runs in every state.
    if (GetState() != STATE_WORKING)
        return;
    const cGameState* state = cGameState::GetCurrent();
    // Without a player there is no income to compare.
    if (!state || state != m_pLastState)
    {
        // The baseline is resynced whenever the player changes or is absent, so a new player's
        // income never counts as an increase.
        m_incomeBaseline = m_shownIncome;
        m_pLastState = state;
        return;
    }
    if (m_incomeBaseline == m_shownIncome)
        return;
    // For example, a baseline of 20 and a shown income of 35 write SignedNumberText(15). The
    // difference is taken in 64 bits, so extreme incomes cannot overflow it.
    const int64_t change = int64_t(m_shownIncome) - m_incomeBaseline;
    if (cGameObject* increase = FindByPath("line/dollar/money"))
    {
        SetPanelText(increase, SignedNumberText(change));
        increase->SetVisible(true);
        // The timer restarts, so the minimum show time counts from the latest increase.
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
    // The increase text hides only once it has shown for at least kIncreaseShowTime and both the
    // motion and the animation of the effect have ended.
    if (m_increaseShownFor < kIncreaseShowTime || IsMotionPlayingByName(kIncreaseEffect) ||
        IsAnimationPlaying(kIncreaseEffect))
        return;
    increase->SetVisible(false);
}

bool cGlobalPanel::OnInput()
{
    // Every left press reaches the characters, even one that the quest or dialog checks below keep
    // from the form.
    if (InputEdges::WasMousePressed(InputEdges::kLeftButton))
        m_characters.ReportClick();
    const cQuestService& quests = GetSceneManager()->GetQuests();
    const bool dialogOpen = cDialogManager::IsCreated() && cDialogManager::GetInstance()->IsBusy();
    // While a quest withholds control or has a click target, or a dialog is busy, the form's own
    // input handling is skipped.
    if (!quests.IsControlAllowed() || quests.GetClickTarget() || dialogOpen)
        return true;
    return cGameForm::OnInput();
}

void cGlobalPanel::OnStateChanged(uint32_t state)
{
    if (state != STATE_WORKING)
        return;
    // The places are logged first, then the requests that queued before the panel worked are
    // shown.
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
    // Whether the panel is working is passed on, so the characters can defer a request that comes
    // too early.
    m_characters.Show(form, character, GetState() == STATE_WORKING);
}

// --- upgrades

std::vector<std::string> cGlobalPanel::CurrentGroupNames(cGameState& state, bool mayAdvance) const
{
    // Reads the button names of the current research tier. With mayAdvance set, a fully researched
    // tier whose next group is open for the last passed location moves the saved tier up by one,
    // and the names are read again.
    const cBuildingConfig* config = cBuildingConfig::GetInstance();
    std::vector<std::string> names;
    config->GetGroupButtons(state.m_nResearchTier, names);
    if (mayAdvance && state.AreAllResearched(names) &&
        config->IsGroupOpen(state.m_nResearchTier + 1, state.GetLastPassedLocation()))
    {
        ++state.m_nResearchTier;
        config->GetGroupButtons(state.m_nResearchTier, names);
    }
    return names;
}

void cGlobalPanel::RefreshUpgradeButtons()
{
    cGameState* state = cGameState::GetCurrent();
    if (!state)
    {
        // Without a player nothing is offered.
        for (cGameObject* button : m_upgradeButtons)
            button->SetVisible(false);
        return;
    }
    // Only the refresh may advance the tier; clicks and hovers read the names without advancing,
    // so their indexes match the buttons as last shown.
    const std::vector<std::string> names = CurrentGroupNames(*state, true);
    if (m_pBubble)
        m_pBubble->SetVisible(false);
    // The arrow pointed into the row as it was: after a purchase or on the map's return it would point at a button
    // that may no longer be what the closed location needs.
    if (m_pArrow)
        m_pArrow->SetVisible(false);
    const cBuildingConfig* config = cBuildingConfig::GetInstance();
    for (size_t i = 0; i < m_upgradeButtons.size(); ++i)
    {
        cGameObject* button = m_upgradeButtons[i];
        // Buttons beyond the group's names have nothing to offer.
        const int32_t level = i < names.size() ? state->GetResearchLevel(names[i]) : -1;
        if (level < -1)
        {
            LOG_ERROR("The research \"%s\" has the level %d, outside -1 to 3: its button is hidden",
                      names[i].c_str(), level);
            button->SetVisible(false);
            continue;
        }
        if (i >= names.size())
        {
            button->SetVisible(false);
            continue;
        }
        const bool complete = level >= GameLimits::kTopResearchLevel;
        // The price is for the next level, with -1 priced as level 0. A complete research costs 0,
        // which also blanks its cost text.
        const int32_t price = complete ? 0 : config->GetMoneyTime(names[i], std::max(level, 0));
        const bool affordable = complete || state->GetPurse().GetResearchPoints() >= price;
        // A level of -1 hides the button, but its texture, marks and texts are still set.
        ShowUpgradeButton(button, "upg_" + names[i], level != -1, complete, affordable, level);
        SetUpgradeTexts(button, names[i], price);
    }
}

void cGlobalPanel::ShowUpgradeButton(cGameObject* button, const std::string& texture, bool shown, bool complete,
                                     bool affordable, int32_t level)
{
    SetButtonTexture(button, texture);
    button->SetVisible(shown);
    SetPanelChildVisible(button, "done", complete);
    // The button is clickable only when it is affordable and not complete, and "no_stars" marks
    // one that cannot be afforded.
    button->SetEnabled(affordable && !complete);
    SetPanelChildVisible(button, "no_stars", !affordable);
    if (cGameObject* star = Child(button, "star"))
    {
        star->PlayMotion("progress");
        star->StopMotion();
        // The stars' motion time is set to the level itself, while the bar uses a fraction. With a
        // top level of 3, for example, level 2 sets the bar to 2/3, and -1 is clamped to an empty
        // bar.
        star->SetMotionTimeByName("progress", float(level));
    }
    if (cGameObject* bar = Child(button, "progress_bar"))
    {
        bar->PlayAnimation("upgrade_progress");
        bar->ResumeAnimation();
        bar->SetAnimationTimeNormalizedByName("upgrade_progress",
                                              float(std::max(level, 0)) / float(GameLimits::kTopResearchLevel));
    }
}

void cGlobalPanel::SetUpgradeTexts(cGameObject* button, const std::string& name, int32_t price)
{
    if (cGameObject* title = Child(button, "title"))
        title->SetProperty("text_id", name);
    SetPanelText(Child(button, "cost"), price == 0 ? std::string() : std::to_string(price));
}

int cGlobalPanel::ButtonIndex(const cGameObject* button) const
{
    const auto found = std::find(m_upgradeButtons.begin(), m_upgradeButtons.end(), button);
    // -1 for an object that is not one of the upgrade buttons; every handler ignores that case.
    return found == m_upgradeButtons.end() ? -1 : int(found - m_upgradeButtons.begin());
}

void cGlobalPanel::OnUpgradeClick(cGameObject* button)
{
    cGameState* state = cGameState::GetCurrent();
    const int index = ButtonIndex(button);
    if (!state || index < 0)
        return;
    const std::vector<std::string> names = CurrentGroupNames(*state, false);
    if (size_t(index) >= names.size())
        return;
    // The balance of this moment counts, not the one the button was last refreshed with.
    if (!BuyResearchLevel(*state, names[size_t(index)]))
    {
        RefreshUpgradeButtons();
        return;
    }
    if (m_pResearchEffect)
    {
        // The effect and the buttons share the line, so the button's local translation places the
        // effect on it.
        m_pResearchEffect->GetNode().SetLocalMatrix(
            MakeTranslationMatrix(button->GetNode().GetLocalMatrix().GetTranslation()));
        m_pResearchEffect->SetVisible(true);
        m_pResearchEffect->PlayAnimation("research_buy");
        m_pResearchEffect->PlayMotion("research_buy");
    }
    RefreshUpgradeButtons();
    // A purchase fires the same entry as an income payment.
    FireEntry(m_onIncreaseIncome);
}

void cGlobalPanel::OnUpgradeOver(cGameObject* button)
{
    cGameState* state = cGameState::GetCurrent();
    const int index = ButtonIndex(button);
    if (!state || !m_pBubble || index < 0)
        return;
    const std::vector<std::string> names = CurrentGroupNames(*state, false);
    if (size_t(index) >= names.size())
        return;
    if (cGameObject* title = m_pBubble->FindChild("title"))
        title->SetProperty("text_id", names[size_t(index)]);
    // The hierarchy is updated first so the bubble's world matrix is current. Only x and y come
    // from the button, so the bubble keeps its own depth and orientation.
    GetSceneManager()->UpdateHierarchy(m_pBubble);
    cMatrix world = m_pBubble->GetNode().GetWorldMatrix();
    const cVector3 at = button->GetNode().GetWorldPosition();
    world.m[3][0] = at.x;
    world.m[3][1] = at.y;
    m_pBubble->GetNode().SetWorldMatrix(world);
    m_pBubble->SetVisible(true);
}

void cGlobalPanel::OnUpgradeOut(cGameObject*)
{
    if (m_pBubble)
        m_pBubble->SetVisible(false);
}

// --- the research scene and the award room

void cGlobalPanel::AttachResearchScene(cGameForm* scene)
{
    // A null scene detaches it, and OnOpenResearchScene then only logs.
    m_pResearchScene = scene;
    if (scene)
        scene->SetChildEventHandler("close", "on_click", MakeFunctor(this, &cGlobalPanel::OnCloseResearchScene));
}

bool cGlobalPanel::IsResearchSceneOpen()
{
    // False while no panel is current.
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

// Sets the open flag, hides the locations, the panel and the arrow, then shows the scene.
// OnCloseResearchScene reverses this, and its Show refreshes the row.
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
    if (m_pArrow)
        m_pArrow->SetVisible(false);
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
    cGameState* state = cGameState::GetCurrent();
    if (!marker || !state || !m_pLevelMap || !m_pArrow)
        return;
    // Only markers that name a described location are handled.
    if (!m_pLevelMap->GetDescriptions().contains(marker->GetName()))
        return;
    // The marker sits under "shadow"; the location of the same name is the shadow's sibling.
    cGameObject* shadow = marker->GetParent();
    cGameObject* container = shadow ? shadow->GetParent() : nullptr;
    cGameObject* location = container ? container->FindChild(marker->GetName()) : nullptr;
    if (!location)
        return;
    const std::vector<std::string> names = CurrentGroupNames(*state, false);
    // check1 is tried before check2, and the first requirement that needs a visible upgrade wins.
    // When none does, the arrow is left as it is.
    for (const char* check : {"check1", "check2"})
    {
        const std::string requirement = RequirementOf(location->GetPropertyString(check));
        if (cGameObject* button = FindNeededUpgrade(requirement, names))
        {
            LOG_INFO("The closed location \"%s\" points at the upgrade \"%s\" (%s)", location->GetName().c_str(),
                     requirement.c_str(), button->GetName().c_str());
            return PointArrowAt(*button);
        }
    }
}

cGameObject* cGlobalPanel::FindNeededUpgrade(const std::string& requirement,
                                             const std::vector<std::string>& names) const
{
    // An empty requirement or an already unlocked building needs no upgrade. The research name is
    // the part before '#': "mill#2" gives "mill", and a name without '#' is used whole.
    if (requirement.empty() || IsBuildingUnlocked(requirement))
        return nullptr;
    const std::string research = requirement.substr(0, requirement.find('#'));
    const auto found = std::find(names.begin(), names.end(), research);
    const size_t index = size_t(found - names.begin());
    // The research must be in the current group, with a button at the same index that is visible.
    if (found == names.end() || index >= m_upgradeButtons.size() || !m_upgradeButtons[index]->IsVisible())
        return nullptr;
    return m_upgradeButtons[index];
}

// The arrow and the buttons share the line: the button's place in it becomes the arrow's, at the arrow's own depth
// (a world pose would put it at the button's depth, among the button's own parts).
void cGlobalPanel::PointArrowAt(cGameObject& button)
{
    const cVector3 at = button.GetNode().GetLocalMatrix().GetTranslation();
    cMatrix local = m_pArrow->GetNode().GetLocalMatrix();
    local.m[3][0] = at.x;
    local.m[3][1] = at.y;
    m_pArrow->GetNode().SetLocalMatrix(local);
    // The hierarchy is updated before the motion base is captured, so the capture sees the arrow
    // at its new place.
    GetSceneManager()->UpdateHierarchy(m_pArrow);
    m_pArrow->CaptureMotionBase(true);
    m_pArrow->SetVisible(true);
    m_pArrow->PlayMotion("arrow");
}
