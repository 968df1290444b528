/*
 * A building that earns each frame while the level runs and it is owned and working, and that can
 * break down and be repaired. Break marks it broken, shows the repair sign and marker, and swaps
 * the building's hover pop-up for the repair cost pop-up. A click while the ledger covers the cost
 * starts a timed repair. When that repair, or an upgrade, completes, FinishRepair mends the
 * building and restores its earlier hover hint. The income is the type's income plus the truncated
 * cell bonus share of it, and each distinct cell type adds its value once.
 */
#include "game/buildings/kinds/cUnstableBuilding.h"

#include "engine/core/cLogger.h"
#include "engine/forms/popups/cHintController.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/neighbours/cSoundService.h"
#include "game/buildings/BuildingSelection.h"
#include "game/buildings/cBuildingHost.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/cGamePanelService.h"
#include "game/buildings/kinds/KindFigures.h"
#include "game/buildings/kinds/cRepairMarker.h"
#include "game/buildings/panel/cResourcePanelPart.h"
#include "game/buildings/popups/cCostPopup.h"
#include "game/progress/cGameState.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr const char* kRepairSign = "parent/repair";

// The sign's box counted from the sign's own position, which is what the pop-up adds it to: the pop-up then stands
// beside the sign, where the pointer that rests on the sign leaves it in view. (The box in field coordinates threw
// the pop-up off by the sign's whole position; a sign not yet placed had no box, and the pop-up covered it.)
cBoundingBox BoxAroundPosition(cGameObject& object)
{
    // The tree is prepared and the hierarchy updated first, so the world box and position are
    // current.
    object.PrepareTree();
    object.UpdateHierarchy(true, false);
    cBoundingBox box = object.GetNode().GetWorldBox();
    if (box.IsEmpty())
        return box;
    const cVector3 position = object.GetNode().GetWorldPosition();
    // For example, a world box of 90..110 in x around a sign at x 100 becomes -10..10.
    box.m_min = box.m_min - position;
    box.m_max = box.m_max - position;
    return box;
}

} // namespace

cUnstableBuilding::cUnstableBuilding(const std::string& typeName, cGameObject* parent) : cBuilding(typeName, parent)
{
    // The repair costs and time come from the type's attributes, falling back to the default
    // constants.
    m_repairMaterials = AttributeInt(GetType(), "repair_mat", kDefaultRepairMaterials);
    m_repairWorkers = AttributeInt(GetType(), "repair_wor", kDefaultRepairWorkers);
    m_repairTime = AttributeFloat(GetType(), "repair_time", kDefaultRepairTime);
    m_repairPopup = new cCostPopup(cCostPopup::REPAIR, "repair", GetSupportHints());
    // The marker keeps references to the support hints and the pop-up, which are both built here
    // beforehand.
    m_repairMarker = std::make_unique<cRepairMarker>(*this, *GetSupportHints(), *m_repairPopup);
}

cUnstableBuilding::~cUnstableBuilding() = default;

void cUnstableBuilding::OnLoaded()
{
    PrepareTree();
    cBuilding::OnLoaded();
    cGameObject* sign = FindByPath(kRepairSign);
    if (!sign)
    {
        LOG_INFO("Building missing repair: %s", GetName().c_str());
        return;
    }
    sign->SetVisible(false);
}

// --- income and cell bonus

int32_t cUnstableBuilding::GetIncome() const
{
    const int64_t income = GetType() ? GetType()->m_income : 0;
    // For example, income 10 with cell bonus 0.25 gives 10 + trunc(2.5) = 12.
    return ClampedIncome(double(income) + std::trunc(double(m_cellBonus) * double(income)));
}

bool cUnstableBuilding::IsEarning() const
{
    return GetBuildingHost().IsLevelRunning() && IsOwned() && IsWorking();
}

void cUnstableBuilding::AddCellBonus(const std::string& cellType)
{
    // A cell type already recorded is ignored, so its bonus is counted once.
    if (std::find(m_cellBonusNames.begin(), m_cellBonusNames.end(), cellType) != m_cellBonusNames.end())
        return;
    m_cellBonusNames.push_back(cellType);
    if (cGameObject* child = FindChild(cellType))
        child->SetVisible(true);
    // A cell type without a value still shows its child but adds nothing to the bonus.
    if (const std::optional<float> value = cBuildingLibrary::GetInstance()->GetCellTypeValue(cellType))
        m_cellBonus += *value;
}

void cUnstableBuilding::ShowCellBonusChildren(bool show)
{
    for (const std::string& name : m_cellBonusNames)
        if (cGameObject* child = FindChild(name))
            child->SetVisible(show);
}

void cUnstableBuilding::OnProcessStarted()
{
    // The cell bonus children hide while the building is under construction; OnProcessComplete
    // shows them again.
    if (GetState() == BUILDING)
        ShowCellBonusChildren(false);
}

// --- the frame

void cUnstableBuilding::Update(float dt)
{
    m_breakTimer -= dt;
    // The marker's phases advance before the base update.
    m_repairMarker->Step();
    // While broken and earning, the costs are written to the pop-up again every frame.
    if (IsEarning() && m_broken)
        RefreshRepairCosts();
    cBuilding::Update(dt);
    // The income is added after the base update, once per earning frame.
    if (IsEarning())
        PanelResources().AddIncome(GetIncome());
}

// --- breakdown and repair

void cUnstableBuilding::ShowRepairSign(bool show)
{
    if (cGameObject* sign = FindByPath(kRepairSign))
        sign->SetVisible(show);
}

void cUnstableBuilding::Break()
{
    // The building is deselected so the selection does not stay on a broken building.
    if (GetSelectedBuilding() == this)
        DeselectBuilding();
    ShowIncomeIndicator(false);
    GetBuildingHost().PlaySound("break");
    // A model without the sign still breaks down; the log line at loading named it.
    ShowRepairSign(true);
    RefreshRepairCosts();
    // Saves the building's current hover hint before swapping in the repair pop-up.
    ShowRepairOnHover(true);
    // The pop-up stands beside whichever it shows over, the sign or the building: each gets its own box.
    if (cGameObject* target = m_repairMarker->GetTarget())
    {
        const cBoundingBox box = BoxAroundPosition(*target);
        m_repairPopup->SetAnchorBox(box);
        GetSupportHints()->SetHintPlacement(target, box);
    }
    m_broken = true;
    m_repairMarker->Show();
    // Recomputed now that the building is broken.
    PanelResources().UpdateShortage();
    const cVector3 at = GetNode().GetWorldPosition();
    LOG_INFO("Building \"%s\" at (%.0f, %.0f) breaks down", GetName().c_str(), at.x, at.y);
}

void cUnstableBuilding::RefreshRepairCosts()
{
    m_repairPopup->SetRepairMaterials(m_repairMaterials);
    m_repairPopup->SetRepairWorkers(m_repairWorkers);
}

void cUnstableBuilding::ShowRepairOnHover(bool show)
{
    // Repeated calls with the same value do nothing, so a second show cannot save the repair
    // pop-up's own entry as the one to restore.
    if (show == m_hoverShowsRepair)
        return;
    m_hoverShowsRepair = show;
    cHintController& hints = *GetHints();
    if (show)
    {
        const std::vector<cHintEntry>& entries = hints.GetEntries();
        const auto own = std::find_if(entries.begin(), entries.end(),
                                      [this](const cHintEntry& entry) { return entry.target == this; });
        // The entry targeting this building keeps its fixed pop-up and factory so hiding can
        // restore them; without such an entry, hiding removes the target.
        m_hadHoverHint = own != entries.end();
        m_hoverPopup = m_hadHoverHint ? own->fixedPopup : nullptr;
        m_hoverFactory = m_hadHoverHint ? own->factory : cFunctorRef();
        hints.SetTargetPopup(this, m_repairPopup, cFunctorRef());
        return;
    }
    if (m_hadHoverHint)
        hints.SetTargetPopup(this, m_hoverPopup, m_hoverFactory);
    else
        hints.RemoveTarget(this);
    m_hoverPopup = nullptr;
    m_hoverFactory = cFunctorRef();
}

bool cUnstableBuilding::CanPayRepair() const
{
    const cLedger* ledger = cGameState::GetCurrentLedger();
    // For example, a repair needing 5 materials and 2 workers fails with 5 materials and 1 worker;
    // it also fails with no ledger or when the building is not broken.
    return m_broken && ledger && ledger->GetMaterials() >= m_repairMaterials &&
           ledger->GetWorkers() >= m_repairWorkers;
}

void cUnstableBuilding::OnOwnerClick()
{
    // Nothing happens unless the building can pay, and the base click is never called.
    if (!CanPayRepair())
        return;
    StartRepair();
    DeselectBuilding();
}

void cUnstableBuilding::StartRepair()
{
    // Deselects here as well, so the rule holds for callers other than the click.
    DeselectBuilding();
    SetProcessSound("upgrade_process");
    // The materials are taken now; the workers go to the process.
    TakeMaterials(m_repairMaterials);
    m_repairMarker->Hide();
    m_repairing = true;
    // The time is scaled by the host's factor: for example, 10 s with factor 0.5 gives 5 s.
    StartProcess(cBuildingLibrary::GetInstance()->GetRepairingBars(), m_repairWorkers,
                 m_repairTime * GetBuildingHost().GetRepairTimeFactor());
    GetGamePanelService().SetFrozen(false);
}

void cUnstableBuilding::OnProcessComplete()
{
    if (GetState() == BUILDING)
        ShowCellBonusChildren(true);
    cBuilding::OnProcessComplete();
    // Only a repair or an upgrade mends the building: a sale or demolition the player cancels leaves it broken.
    if (m_broken && (m_repairing || IsUpgradeRunning()))
        FinishRepair();
}

void cUnstableBuilding::FinishRepair()
{
    // The income indicator comes back only for an owned building.
    ShowIncomeIndicator(IsOwned());
    m_broken = false;
    m_repairing = false;
    // The break timer is reset together with the flags.
    m_breakTimer = 0.0f;
    ShowRepairOnHover(false);
    LOG_INFO("Building \"%s\" is repaired", GetName().c_str());
    CallScript("OnRepairComplete");
    ShowRepairSign(false);
    PlayMotion("repair_end");
    PlayAnimation("repair_end");
    GetSceneManager()->GetSound().PlaySound("remont_end", false, 0.0f, 1.0f);
    PanelResources().UpdateShortage();
}
