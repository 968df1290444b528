/*
 * Carries an unstable building's upgrade level from 0 to the top research level. The constructor
 * reads each level's costs from the type, OnLoaded gathers the level signs and looks, and SetLevel
 * shows them. The menu's "upgrade" button, bound on each owner click, calls StartUpgrade, which
 * pays the materials and starts a process with m_upgrading set. OnProcessComplete then raises the
 * level by one unless the building is broken. RefreshContextMenu fills the upgrade pop-up and
 * enables the button from the current ledger, and the level also feeds the materials cost, the
 * sell price and MeetsRequirement.
 */
#include "game/buildings/kinds/cUpgradableBuilding.h"

#include "engine/core/cLogger.h"
#include "engine/core/properties/PropertyBinders.h"
#include "game/buildings/BuildingSelection.h"
#include "game/buildings/cBuildingHost.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/cGamePanelService.h"
#include "game/buildings/kinds/KindFigures.h"
#include "game/buildings/panel/cBuildingContextMenuPart.h"
#include "game/buildings/panel/cResourcePanelPart.h"
#include "game/buildings/popups/cCostPopup.h"
#include "game/progress/Counters.h"
#include "game/progress/cGameState.h"

#include <algorithm>

namespace {

const char* const kLevelSigns[] = {"level_1", "level_2", "level_3"};

} // namespace

cUpgradableBuilding::cUpgradableBuilding(const std::string& typeName, cGameObject* parent)
    : cUnstableBuilding(typeName, parent), m_upgradeHandler(MakeFunctor(this, &cUpgradableBuilding::StartUpgrade))
{
    // Level k reads "materials_k" and "worker_k", falling back to k itself, so by default level 2
    // costs 2 materials and 2 workers.
    for (int32_t k = 1; k <= GameLimits::kTopResearchLevel; ++k)
    {
        m_upgradeMaterials[Index(k)] = AttributeInt(GetType(), "materials_" + std::to_string(k), k);
        m_upgradeWorkers[Index(k)] = AttributeInt(GetType(), "worker_" + std::to_string(k), k);
    }
    // Setting the property "upgrade" goes through SetLevel, so a level set before loading is shown
    // by the ShowLevelLook call in OnLoaded.
    GetProperties().AddBinder<cIntText>("upgrade", this, nullptr, &cUpgradableBuilding::SetLevel);
}

size_t cUpgradableBuilding::Index(int32_t k)
{
    // Maps level k to its array slot, clamping first: 0 and 1 both give slot 0, and 5 gives the
    // top slot.
    return size_t(std::clamp(k, 1, GameLimits::kTopResearchLevel) - 1);
}

void cUpgradableBuilding::OnLoaded()
{
    cUnstableBuilding::OnLoaded();
    cGameObject* info = FindChild("info");
    if (info)
        info->SetVisible(true);
    // Every sign starts hidden; ShowLevelSigns shows them once a level is set.
    for (size_t i = 0; i < std::size(kLevelSigns); ++i)
    {
        m_levelSigns[i] = info ? info->FindChild(kLevelSigns[i]) : nullptr;
        if (m_levelSigns[i])
            m_levelSigns[i]->SetVisible(false);
    }
    if (!m_levelSigns[0])
        LOG_INFO("Missing level_1 : %s", GetName().c_str());
    cGameObject* parent = FindChild("parent");
    for (int32_t level = 0; level <= GameLimits::kTopResearchLevel; ++level)
        m_levelLooks[level] = parent ? parent->FindChild("look_" + std::to_string(level)) : nullptr;
    // The look follows the level already held, which the "upgrade" property may have set before
    // loading.
    ShowLevelLook(m_upgradeLevel);
    PlayMotion("show");
    PlayAnimation("show");
}

// --- levels

void cUpgradableBuilding::SetLevel(int32_t level)
{
    HideRangeMarker();
    m_upgradeLevel = std::clamp(level, 0, GameLimits::kTopResearchLevel);
    ShowLevelSigns(m_upgradeLevel);
    ShowLevelLook(m_upgradeLevel);
    // Cleared after the signs are shown, so only the SetLevel that follows a started upgrade
    // animates its new sign.
    m_animateLevel = false;
}

void cUpgradableBuilding::ShowLevelLook(int32_t level)
{
    int32_t shown = level;
    // Falls back to the highest look that exists: with only look_0 and look_2 present, level 3
    // shows look_2. With no looks at all, the shown look is null.
    while (shown > 0 && !m_levelLooks[shown])
        --shown;
    m_shownLook = m_levelLooks[shown];
    for (int32_t i = 0; i <= GameLimits::kTopResearchLevel; ++i)
        if (m_levelLooks[i])
            m_levelLooks[i]->SetVisible(i == shown);
}

void cUpgradableBuilding::ShowLevelSigns(int32_t level)
{
    for (int32_t i = 0; i < GameLimits::kTopResearchLevel; ++i)
    {
        cGameObject* sign = m_levelSigns[i];
        if (!sign)
            continue;
        // Sign i stands for level i+1: at level 2, level_1 and level_2 show and level_3 hides.
        const bool show = level > i;
        if (m_animateLevel && show && !sign->IsVisible())
        {
            sign->PlayAnimation("appear");
            sign->PlayMotion("appear");
        }
        sign->SetVisible(show);
    }
}

bool cUpgradableBuilding::MeetsRequirement(const std::string& action, int32_t number) const
{
    // Only "upgrade" is checked: "upgrade" with number 2 fails at level 1 and passes at level 2,
    // and any other action passes.
    return action != "upgrade" || m_upgradeLevel >= number;
}

int32_t cUpgradableBuilding::GetMaterialsCost() const
{
    int32_t cost = cUnstableBuilding::GetMaterialsCost();
    // Adds the materials of every upgrade done; with the defaults at level 2 that is the base plus
    // 1 plus 2.
    for (int32_t k = 1; k <= m_upgradeLevel; ++k)
        cost = SaturatingAdd(cost, m_upgradeMaterials[Index(k)]);
    return cost;
}

int32_t cUpgradableBuilding::GetSellPrice() const
{
    return GetType() ? GetType()->m_upgradeCost[m_upgradeLevel] : 0;
}

void cUpgradableBuilding::HideUpgradeMarker()
{
    if (cGameObject* info = FindChild("info"))
        info->SetVisible(false);
}

// --- the upgrade

void cUpgradableBuilding::StartUpgrade(cGameObject*)
{
    const cBuildingType* type = GetType();
    // GetProgress being set means a process such as a repair is already running, so no upgrade
    // starts over it.
    if (!type || m_upgradeLevel >= GameLimits::kTopResearchLevel || GetProgress())
    {
        LOG_INFO("Building \"%s\" cannot be upgraded past level %d or during a process", GetName().c_str(),
                 m_upgradeLevel);
        return;
    }
    const int32_t next = m_upgradeLevel + 1;
    DeselectBuilding();
    SetProcessSound("upgrade_process");
    PlayMotion("upgrade_prepare");
    PlayAnimation("upgrade_prepare");
    // The materials are taken here, while the workers go to StartProcess with the process itself.
    TakeMaterials(GetUpgradeMaterials(next));
    StartProcess(cBuildingLibrary::GetInstance()->GetUpgradingBars(), GetUpgradeWorkers(next),
                 type->m_buildingTime * GetBuildingHost().GetUpgradeTimeFactor());
    // This marks the running process as an upgrade, so OnProcessComplete knows to raise the level;
    // m_animateLevel makes the new sign appear animated.
    m_upgrading = true;
    m_animateLevel = true;
    GetGamePanelService().SetFrozen(false);
}

void cUpgradableBuilding::OnProcessComplete()
{
    cUnstableBuilding::OnProcessComplete();
    // A process that ends while the building is broken leaves m_upgrading set, so the level rises
    // at a later completion once the building works again.
    if (!m_upgrading || IsBroken())
        return;
    PlayMotion("done");
    PlayAnimation("done");
    SetLevel(m_upgradeLevel + 1);
    m_upgrading = false;
    CallScript("OnUpgradeComplete");
    GetBuildingHost().PlaySound("process_done");
}

// --- the context menu

void cUpgradableBuilding::OnOwnerClick()
{
    // The button is bound to this building before the base class handles the click.
    GetGamePanelService().GetContextMenu().SetButtonHandler("upgrade", m_upgradeHandler);
    cUnstableBuilding::OnOwnerClick();
}

void cUpgradableBuilding::RefreshContextMenu()
{
    if (IsBroken())
        return;
    cBuildingContextMenuPart& menu = GetGamePanelService().GetContextMenu();
    const int32_t next = m_upgradeLevel + 1;
    cCostPopup* popup = menu.GetPopup(cBuildingContextMenuPart::POPUP_UPGRADE);
    // The pop-up shows the next level's costs only for the selected building below the top level.
    if (popup && GetSelectedBuilding() == this && m_upgradeLevel < GameLimits::kTopResearchLevel)
    {
        popup->SetUpgradeMaterials(GetUpgradeMaterials(next));
        popup->SetUpgradeWorkers(GetUpgradeWorkers(next));
    }
    const cLedger* ledger = cGameState::GetCurrentLedger();
    const bool below = m_upgradeLevel < GameLimits::kTopResearchLevel;
    // Without a ledger, or at the top level, the button stays disabled.
    const bool enough = ledger && below && ledger->GetMaterials() >= GetUpgradeMaterials(next) &&
                        ledger->GetWorkers() >= GetUpgradeWorkers(next);
    menu.HideSubPages();
    // The sub-pages are hidden for any building, but only the menu's own building fills its
    // buttons.
    if (menu.GetBuilding() != this)
        return;
    const int32_t research = cBuildingLibrary::GetInstance()->GetResearchLevel(GetName());
    // The upgrade's costs stand over the upgrade button, as the menu anchors them, never at the building's x,
    // which for a building on the right of the field is over the panel's building card.
    menu.SetButton("upgrade", m_upgradeLevel < research, enough);
    OpenSaleButtons(menu);
}
