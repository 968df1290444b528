/*
 * Drives the global panel's row of upgrade buttons. Attach takes the scene parts and hooks the
 * click and hover handlers; Refresh fills button i from the i-th research name of the current
 * group with its texture, visibility, star, progress bar, label ink and price. A click resolves
 * the button through OfferedResearch, buys through BuyResearchLevel, refreshes and calls the
 * onBought callback. Hovering shows the bubble with the research's title, and PointAtNeededUpgrade
 * moves the arrow onto the button of a closed location's first requirement that has one. Of the
 * calls to CurrentGroupNames here, only Refresh's may move the research tier on.
 */
#include "game/flow/panels/cUpgradeRow.h"

#include "engine/core/cLogger.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/graphics/models/cMesh.h"
#include "engine/graphics/textures/cTextureResource.h"
#include "engine/scene/cDrawable.h"
#include "engine/scene/cSceneManager.h"
#include "game/buildings/cBuildingConfig.h"
#include "game/flow/panels/cGlobalPanel.h"
#include "game/flow/research/ResearchRules.h"
#include "game/flow/research/ResearchScreens.h"
#include "game/progress/GameLimits.h"
#include "game/progress/ResearchKey.h"
#include "game/progress/cGameState.h"

#include <algorithm>
#include <utility>

namespace {

// Each button's expected children; a missing one is only logged, and every use looks it up and
// skips it when absent.
const char* const kButtonChildren[] = {"done", "no_stars", "star", "progress_bar", "title", "cost"};
// The labels recoloured between the bright ink and the dim ink.
const char* const kTileLabels[] = {"title", "cost"};
// A tile the player cannot click now (short of points, or complete) shows the buttons' dim look, a grey face under
// the grey "no_stars" shade: the tiles' dark ink read as grey on grey there, the panels' light text reads.
constexpr cColor kInkOnDimTile(0.93f, 0.95f, 1.0f, 1.0f);

// The texture becomes the first layer of the button's model; a name no texture has leaves the model's own.
void SetButtonTexture(cGameObject* button, const std::string& name)
{
    const cTextureHandle texture(name);
    cDrawable* drawable = button->GetDrawable();
    cMesh* mesh = drawable ? drawable->GetMesh() : nullptr;
    // Only layer 0 of the first material controller is changed.
    if (!texture || !mesh || mesh->GetMaterialControllers().empty())
        return;
    mesh->GetMaterialControllers().front().SetLayerTextureResource(0, texture.Get());
}

} // namespace

void cUpgradeRow::Attach(sParts parts, std::function<void()> onBought)
{
    m_parts = std::move(parts);
    // Called after each successful purchase, once the row has been refreshed.
    m_onBought = std::move(onBought);
    HideArrow();
    if (m_parts.bubble)
        m_parts.bubble->SetVisible(false);
    // The first button's title colour becomes the ink of every enabled tile; with no buttons or no
    // title m_tileInk keeps the value it had.
    if (cGameObject* title = m_parts.buttons.empty() ? nullptr : m_parts.buttons.front()->FindChild("title"))
        m_tileInk = title->GetNode().GetLocalColor();
    for (cGameObject* button : m_parts.buttons)
    {
        button->PrepareTree();
        for (const char* child : kButtonChildren)
            if (!button->FindChild(child))
                LOG_ERROR("The global panel's scene \"%s\" has no \"line/%s/%s\": the button goes without it",
                          cGlobalPanel::kScene, button->GetName().c_str(), child);
        // The handlers call back into this row, which receives the button that raised the event.
        button->SetEventHandler("on_click", MakeFunctor(this, &cUpgradeRow::OnClick));
        button->SetEventHandler("on_mouse_over", MakeFunctor(this, &cUpgradeRow::OnOver));
        button->SetEventHandler("on_mouse_out", MakeFunctor(this, &cUpgradeRow::OnOut));
    }
}

std::vector<std::string> cUpgradeRow::CurrentGroupNames(cGameState& state, bool mayAdvance)
{
    const cBuildingConfig* config = cBuildingConfig::GetInstance();
    std::vector<std::string> names;
    config->GetGroupButtons(state.m_nResearchTier, names);
    // Moves on at most one tier per call: with tier 2 fully researched and group 3 open for the
    // last passed location, the tier becomes 3 and group 3's names are returned; otherwise the
    // current group's names stay.
    if (mayAdvance && state.AreAllResearched(names) &&
        config->IsGroupOpen(state.m_nResearchTier + 1, state.GetLastPassedLocation()))
    {
        ++state.m_nResearchTier;
        config->GetGroupButtons(state.m_nResearchTier, names);
    }
    return names;
}

void cUpgradeRow::Refresh()
{
    cGameState* state = cGameState::GetCurrent();
    if (!state)
    {
        // Without a player nothing is offered.
        for (cGameObject* button : m_parts.buttons)
            button->SetVisible(false);
        return;
    }
    // The only call here that may advance the tier, so clicks and hovers never change the group.
    const std::vector<std::string> names = CurrentGroupNames(*state, true);
    if (m_parts.bubble)
        m_parts.bubble->SetVisible(false);
    // The arrow pointed into the row as it was: after a purchase or on the map's return it would point at a button
    // that may no longer be what the closed location needs.
    HideArrow();
    const cBuildingConfig* config = cBuildingConfig::GetInstance();
    for (size_t i = 0; i < m_parts.buttons.size(); ++i)
    {
        cGameObject* button = m_parts.buttons[i];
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
        // The price of the next level, read at level 0 for -1; a complete research costs 0 and
        // counts as affordable so it shows no "no_stars" shade.
        const int32_t price = complete ? 0 : config->GetMoneyTime(names[i], std::max(level, 0));
        const bool affordable = complete || state->GetPurse().GetResearchPoints() >= price;
        // Example: level 1 at price 40 with 30 points gives a shown, disabled button under
        // "no_stars" with the dim ink.
        ShowButton(button, "upg_" + names[i], level != -1, complete, affordable, level);
        SetTexts(button, names[i], price);
    }
}

void cUpgradeRow::ShowButton(cGameObject* button, const std::string& texture, bool shown, bool complete,
                             bool affordable, int32_t level) const
{
    SetButtonTexture(button, texture);
    button->SetVisible(shown);
    SetChildVisible(button, "done", complete);
    // Enabled is set before InkLabels, which picks the ink from IsEnabled.
    button->SetEnabled(affordable && !complete);
    SetChildVisible(button, "no_stars", !affordable);
    InkLabels(button);
    if (cGameObject* star = button->FindChild("star"))
    {
        // Playing then stopping selects the "progress" motion, then its time is set to the level
        // so the star holds the frame for that level.
        star->PlayMotion("progress");
        star->StopMotion();
        star->SetMotionTimeByName("progress", float(level));
    }
    if (cGameObject* bar = button->FindChild("progress_bar"))
    {
        bar->PlayAnimation("upgrade_progress");
        bar->ResumeAnimation();
        // Level -1 counts as 0; if kTopResearchLevel is 3, level 2 sets the bar at about 0.67 of
        // its animation.
        bar->SetAnimationTimeNormalizedByName("upgrade_progress",
                                              float(std::max(level, 0)) / float(GameLimits::kTopResearchLevel));
    }
}

void cUpgradeRow::InkLabels(cGameObject* button) const
{
    const cColor& ink = button->IsEnabled() ? m_tileInk : kInkOnDimTile;
    for (const char* name : kTileLabels)
        if (cGameObject* label = button->FindChild(name))
            label->GetNode().SetLocalColor(ink);
}

void cUpgradeRow::SetTexts(cGameObject* button, const std::string& name, int32_t price)
{
    if (cGameObject* title = button->FindChild("title"))
        title->SetProperty("text_id", name);
    // A price of 0, a complete research, leaves the cost text empty.
    SetObjectText(button->FindChild("cost"), price == 0 ? std::string() : std::to_string(price));
}

std::optional<std::string> cUpgradeRow::OfferedResearch(const cGameObject* button) const
{
    cGameState* state = cGameState::GetCurrent();
    const auto found = std::find(m_parts.buttons.begin(), m_parts.buttons.end(), button);
    if (!state || found == m_parts.buttons.end())
        return std::nullopt;
    const std::vector<std::string> names = CurrentGroupNames(*state, false);
    const size_t index = size_t(found - m_parts.buttons.begin());
    // A button past the group's names, like one not in the row, offers nothing.
    if (index >= names.size())
        return std::nullopt;
    return names[index];
}

void cUpgradeRow::OnClick(cGameObject* button)
{
    const std::optional<std::string> research = OfferedResearch(button);
    if (!research)
        return;
    // The balance of this moment counts, not the one the button was last refreshed with.
    if (!BuyResearchLevel(*cGameState::GetCurrent(), *research))
    {
        // After a refused purchase the row is redrawn with the balance of now.
        Refresh();
        return;
    }
    PlayBoughtEffect(*button);
    Refresh();
    if (m_onBought)
        m_onBought();
}

void cUpgradeRow::PlayBoughtEffect(const cGameObject& button)
{
    cGameObject* effect = m_parts.effect;
    if (!effect)
        return;
    // Only the button's local translation is taken; the plain translation matrix drops the
    // effect's own rotation and scale.
    effect->GetNode().SetLocalMatrix(MakeTranslationMatrix(button.GetNode().GetLocalMatrix().GetTranslation()));
    effect->SetVisible(true);
    effect->PlayAnimation("research_buy");
    effect->PlayMotion("research_buy");
}

void cUpgradeRow::OnOver(cGameObject* button)
{
    cGameObject* bubble = m_parts.bubble;
    // Without a bubble the offered research is not even looked up.
    const std::optional<std::string> research = bubble ? OfferedResearch(button) : std::nullopt;
    if (!research)
        return;
    if (cGameObject* title = bubble->FindChild("title"))
        title->SetProperty("text_id", *research);
    GetSceneManager()->UpdateHierarchy(bubble);
    cMatrix world = bubble->GetNode().GetWorldMatrix();
    const cVector3 at = button->GetNode().GetWorldPosition();
    // Only x and y follow the button's world position; the bubble keeps its own depth and
    // orientation.
    world.m[3][0] = at.x;
    world.m[3][1] = at.y;
    bubble->GetNode().SetWorldMatrix(world);
    bubble->SetVisible(true);
}

void cUpgradeRow::OnOut(cGameObject*)
{
    if (m_parts.bubble)
        m_parts.bubble->SetVisible(false);
}

void cUpgradeRow::HideArrow()
{
    if (m_parts.arrow)
        m_parts.arrow->SetVisible(false);
}

void cUpgradeRow::PointAtNeededUpgrade(const std::string& location, const std::vector<std::string>& requirements)
{
    cGameState* state = cGameState::GetCurrent();
    if (!state || !m_parts.arrow)
        return;
    const std::vector<std::string> names = CurrentGroupNames(*state, false);
    // Requirements are tried in order; when none has a shown button in the current group the arrow
    // stays as Refresh or Attach left it, hidden.
    for (const std::string& requirement : requirements)
    {
        if (cGameObject* button = FindNeededButton(requirement, names))
        {
            LOG_INFO("The closed location \"%s\" points at the upgrade \"%s\" (%s)", location.c_str(),
                     requirement.c_str(), button->GetName().c_str());
            return PointArrowAt(*button);
        }
    }
}

cGameObject* cUpgradeRow::FindNeededButton(const std::string& requirement,
                                           const std::vector<std::string>& names) const
{
    // A requirement that names no research level (none at all, or one the key reader refuses) needs no upgrade.
    const std::optional<cResearchKey> key = ParseResearchKey(requirement);
    // A requirement that IsBuildingUnlocked accepts needs no upgrade either.
    if (!key || IsBuildingUnlocked(requirement))
        return nullptr;
    const auto found = std::find(names.begin(), names.end(), key->name);
    const size_t index = size_t(found - names.begin());
    // A hidden button, a research at level -1, is never pointed at.
    if (found == names.end() || index >= m_parts.buttons.size() || !m_parts.buttons[index]->IsVisible())
        return nullptr;
    return m_parts.buttons[index];
}

// The arrow and the buttons share the line: the button's place in it becomes the arrow's, at the arrow's own depth
// (a world pose would put it at the button's depth, among the button's own parts).
void cUpgradeRow::PointArrowAt(cGameObject& button)
{
    cGameObject* arrow = m_parts.arrow;
    const cVector3 at = button.GetNode().GetLocalMatrix().GetTranslation();
    cMatrix local = arrow->GetNode().GetLocalMatrix();
    local.m[3][0] = at.x;
    local.m[3][1] = at.y;
    arrow->GetNode().SetLocalMatrix(local);
    // The hierarchy is updated before CaptureMotionBase, so the "arrow" motion plays around the
    // arrow's new place.
    GetSceneManager()->UpdateHierarchy(arrow);
    arrow->CaptureMotionBase(true);
    arrow->SetVisible(true);
    arrow->PlayMotion("arrow");
}
