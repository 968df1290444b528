/*
 * Runs the shared life of a placed building: hover and clicks, the timed processes its workers
 * perform, the sale offer of an unowned building, and its demolition. StartBuild, StartSelling and
 * StartDemolish each set m_buildingState and hand over to StartProcess. TryStartProcess waits
 * until enough workers have arrived, then runs the progress bar. OnProcessComplete picks the
 * ending from the state it finds. A demolition then waits in Update until its animation ends,
 * refunds materials and deletes the building. The question box reaches the building only through
 * g_askedToDemolish, which the destructor clears.
 */
#include "game/buildings/cBuilding.h"

#include "engine/core/NumberCast.h"
#include "engine/core/Random.h"
#include "engine/core/cLogger.h"
#include "engine/core/geometry/cRay.h"
#include "engine/core/properties/PropertyText.h"
#include "engine/core/script/cScriptInterface.h"
#include "engine/core/text/cTextManager.h"
#include "engine/forms/boxes/MessageBoxes.h"
#include "engine/forms/boxes/cEditMessageBox.h"
#include "engine/forms/boxes/cOkMessageBox.h"
#include "engine/forms/boxes/cYesNoMessageBox.h"
#include "engine/forms/popups/cHintController.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/picking/cCollisionModel.h"
#include "engine/scene/input/InputEdges.h"
#include "engine/scene/neighbours/cSoundService.h"
#include "game/buildings/BuildingSelection.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/cBuildingType.h"
#include "game/buildings/cGamePanelService.h"
#include "game/buildings/cBuildingHost.h"
#include "game/buildings/panel/cBuildingContextMenuPart.h"
#include "game/buildings/panel/cPlacementCursorPart.h"
#include "game/buildings/panel/cResourcePanelPart.h"
#include "game/buildings/popups/cCostPopup.h"
#include "game/progress/awards/cAwardWindow.h"
#include "game/progress/cGameState.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Show delays of the building's own hover pop-ups and of the secondary ones; the secondary pop-ups
// open in half the time.
constexpr float kHintDelay = 1.0f;
constexpr float kSupportHintDelay = 0.5f;
// A sale to the level raises the building's next offer by a tenth of its sell price.
constexpr double kResaleFactor = 1.1;
// A demolition gives back four fifths of the materials.
constexpr double kRefundFactor = 0.8;

// The parts of a standing building that show only on their occasions; "ghost" is the look of the type while it is
// being placed (the placement cursor shows the library's hidden copy of the model), never part of a placed building.
constexpr const char* kHiddenAtLoad[] = {"builds", "lux",          "light",       "info",  "workers",
                                         "cost",   "parent/sales", "parent/glow", "ghost"};

// The building the demolition question is about; cleared when it goes, so a late answer demolishes nothing.
constinit cServiceSlot<cBuilding> g_askedToDemolish("building asked to demolish");

// The slot is read before it is reset, so one answer acts at most once. If the building was
// destroyed while the question was open, its destructor has already emptied the slot and nothing
// is demolished.
void OnDemolishAnswered(uintptr_t)
{
    cBuilding* building = g_askedToDemolish.Find();
    g_askedToDemolish.Reset();
    if (building)
        building->StartDemolish();
}

// A "no" only empties the slot, so the building is no longer tied to the closed question.
void OnDemolishDeclined(uintptr_t)
{
    g_askedToDemolish.Reset();
}

// Rounds down in double, so a large value times 1.1 cannot overflow int arithmetic before
// SaturateToInt32 converts it. Example: 1234 × 0.8 = 987.2 → 987; 1234 × 1.1 = 1357.4 → 1357.
int32_t Scaled(int32_t value, double factor)
{
    return SaturateToInt32(std::floor(double(value) * factor));
}

// The game panel's single context menu, which every building shares and rewires on each click.
cBuildingContextMenuPart& Menu()
{
    return GetGamePanelService().GetContextMenu();
}

} // namespace

// The four handlers call back into this building, so the menu and the sign can route their buttons
// to it.
cBuilding::cBuilding(const std::string& typeName, cGameObject* parent)
    : cBuildingVisual(typeName, parent)
    , m_sellHandler(MakeFunctor(this, &cBuilding::StartSelling))
    , m_cancelHandler(MakeFunctor(this, &cBuilding::CancelProcess))
    , m_demolishHandler(MakeFunctor(this, &cBuilding::StartDemolish))
    , m_buyHandler(MakeFunctor(this, &cBuilding::Buy))
    , m_level(parent)
{
    m_pHints = new cHintController("hints", this);
    m_pHints->SetShowDelay(kHintDelay);
    m_pSupportHints = new cHintController("support_hints", this);
    m_pSupportHints->SetShowDelay(kSupportHintDelay);
    // The sale pop-up hangs on m_pHints and becomes the fixed pop-up of the sign's "buy" target in
    // WireSaleSign.
    m_pSalePopup = new cCostPopup(cCostPopup::BUY, "sell_hint", m_pHints);
    m_pSalePopup->SetAnchorKind(cPopupForm::ANCHOR_MIN_Y);
    m_pSalePopup->SetFlip(false);
    // "min_cost" and "max_cost" can be read and written; "player_own" and "click_snd" have no
    // getter and are write-only.
    GetProperties().AddBinder<cIntText>("min_cost", this, &cBuilding::GetMinCost, &cBuilding::SetMinCost);
    GetProperties().AddBinder<cIntText>("max_cost", this, &cBuilding::GetMaxCost, &cBuilding::SetMaxCost);
    GetProperties().AddBinder<cBoolText>("player_own", this, nullptr, &cBuilding::SetOwned);
    GetProperties().AddBinder<cStringText>("click_snd", this, nullptr, &cBuilding::SetClickSound);
}

// Drops every outside reference to the building (selection, menu, host, work cars, the pending
// question), so nothing calls into it after deletion.
cBuilding::~cBuilding()
{
    if (GetSelectedBuilding() == this)
        DeselectBuilding();
    Menu().ForgetBuilding(this);
    GetBuildingHost().ForgetBuilding(this);
    PanelResources().OnCarDone(this);
    g_askedToDemolish.ResetIf(this);
}

void cBuilding::OnLoaded()
{
    cBuildingVisual::OnLoaded();
    // Parts the model lacks are skipped, because ShowChild ignores paths that find nothing.
    for (const char* part : kHiddenAtLoad)
        ShowChild(part, false);
    // Each cached part stays null when the model lacks it. The sale-sign users reach m_pSaleSign
    // only after a null check or after IsOnSale, which checks it.
    m_pLight = FindChild("light");
    m_pInfo = FindChild("info");
    m_workersIndicator = FindByPath("workers");
    m_pCostLabel = FindChild("cost");
    m_pGlow = FindByPath("parent/glow");
    m_pSaleSign = FindByPath("parent/sales");
    // Must run after m_pSaleSign is found, since it looks for the sign's "buy" child.
    WireSaleSign();
    m_pHints->SetHintPlacement(this, GetSnappedBox());
    // A model without a collision mesh is picked by its footprint, by its hint as well as by the pointer's hover.
    cCollisionModel& collision = GetNode().GetCollisionModel();
    if (!collision.HasData())
        collision.SetPickSource(&m_footprintPick);
    // A loaded building starts owned: "not_owned" hides and the income indicator shows.
    SetOwned(true);
}

// Makes the sign's "buy" child a hint target that shows the sale pop-up, and routes its click to
// Buy; without a sign or "buy" nothing is wired.
void cBuilding::WireSaleSign()
{
    cGameObject* buy = m_pSaleSign ? m_pSaleSign->FindChild("buy") : nullptr;
    if (!buy)
        return;
    cHintEntry entry;
    entry.target = buy;
    entry.fixedPopup = m_pSalePopup;
    m_pHints->AddTarget(entry);
    buy->SetEventHandler("on_click", m_buyHandler);
}

void cBuilding::ShowChild(const char* path, bool show)
{
    if (cGameObject* child = FindByPath(path))
        child->SetVisible(show);
}

void cBuilding::SetOwned(bool owned)
{
    m_owned = owned;
    ShowChild("not_owned", !owned);
    ShowIncomeIndicator(owned);
}

// Returns early when the indicator already matches, so a repeated call does not replay the
// animation. Playing and then stopping at once leaves "income" posed without running it.
void cBuilding::ShowIncomeIndicator(bool show)
{
    cGameObject* income = FindChild("income");
    if (!income || income->IsVisible() == show)
        return;
    income->SetVisible(show);
    income->PlayAnimation("income");
    income->PlayMotion("income");
    income->StopAnimation();
    income->StopMotion();
}

int32_t cBuilding::GetMaterialsCost() const
{
    return GetType() ? GetType()->m_materials : 0;
}

// The sale price paid to the player is entry 0 of the type's upgrade costs.
int32_t cBuilding::GetSellPrice() const
{
    return GetType() ? GetType()->m_upgradeCost[0] : 0;
}

int32_t cBuilding::GetDemolishRefund() const
{
    return Scaled(GetMaterialsCost(), kRefundFactor);
}

// A building without a sign also counts as ready for sale, although PutOnSale then only logs a
// warning.
bool cBuilding::CanBePutOnSale() const
{
    return !m_owned && (!m_pSaleSign || !m_pSaleSign->IsVisible());
}

void cBuilding::CallScript(const char* function)
{
    // Without a level script nothing is called. Otherwise the building is registered with the
    // script registry and its handle is passed as the function's single int argument.
    cScriptInterface* script = GetBuildingHost().GetScript();
    if (!script)
        return;
    script->AddIntArg(cScriptObjectRegistry::GetInstance()->Register(this));
    script->CallFunction(function);
}

void cBuilding::Unfreeze()
{
    GetGamePanelService().SetFrozen(false);
}

// --- hover and clicks

void cBuilding::PrepareInput()
{
    // Hover and glow are reset every frame. While a message box is open or the demolition
    // animation runs, the building cannot be hovered.
    m_hover = false;
    if (m_pGlow)
        m_pGlow->SetVisible(false);
    if (IsMessageBoxShown() || m_demolished)
        return;
    m_hover = GetNode().GetCollisionModel().IntersectRay(GetLocalPickRay());
}

bool cBuilding::OnInput()
{
    // The glow follows the m_hover that PrepareInput set this frame.
    if (m_pGlow)
        m_pGlow->SetVisible(m_hover);
    if (!IsMessageBoxShown() && m_hover && InputEdges::WasMousePressed(InputEdges::kLeftButton))
        Click();
    return cBuildingVisual::OnInput();
}

void cBuilding::Click()
{
    // A building in a process, or an owned one whose offer expired, is only selected, and only
    // when it has a cancel button. Example: during a sale m_cancelButton is "cancel_sell", so a
    // click selects it; construction sets no cancel button, so a click does nothing.
    if (m_buildingState != WORKING || GetProgress() || (m_offerExpired && m_owned))
    {
        if (!m_cancelButton.empty() && !m_demolished)
            SelectBuilding(this);
        return;
    }
    // The demolish cursor gets no context menu from a click.
    if (GetGamePanelService().GetPlacementCursor().GetMode() == cPlacementCursorPart::kDemolish)
        return;
    cBuildingContextMenuPart& menu = Menu();
    // An unowned working building shows its offer: range marker, the "buy" handler, the price
    // pop-up and the buy button's money check.
    if (!m_owned)
    {
        SelectBuilding(this);
        ShowRangeMarker();
        menu.SetButtonHandler("buy", m_buyHandler);
        UpdateSalePopup();
        UpdateBuyButton();
        return;
    }
    if (!m_clickSound.empty() && !IsBroken())
        GetSceneManager()->GetSound().PlaySound(m_clickSound, false, 0.0f, 1.0f);
    menu.SetButtonHandler("sell", m_sellHandler);
    menu.SetButtonHandler("remove", m_demolishHandler);
    // The demolish pop-up shows the refund; for example, materials 500 give 400.
    if (cCostPopup* popup = menu.GetPopup(cBuildingContextMenuPart::POPUP_DEMOLISH))
        popup->SetValue(GetDemolishRefund());
    SelectBuilding(this);
    OnOwnerClick();
    if (cCostPopup* popup = menu.GetPopup(cBuildingContextMenuPart::POPUP_SELL))
        popup->SetValue(GetSellPrice());
}

void cBuilding::ShowSelectionMarker(bool show)
{
    if (m_pLight)
        m_pLight->SetVisible(show);
}

void cBuilding::CloseHint()
{
    m_pHints->ShowHintFor(this, false);
}

// --- construction and processes

void cBuilding::TakeMaterials(int32_t count)
{
    // Negative counts are clamped to 0, so this can never add materials. Without a ledger only the
    // panel refreshes.
    if (cLedger* ledger = cGameState::GetCurrentLedger())
        ledger->AddMaterials(-std::max(0, count));
    PanelResources().MarkResourcesChanged();
}

void cBuilding::StartBuild()
{
    const cBuildingType* type = GetType();
    if (!type)
        return;
    // The state is set before StartProcess, so OnProcessComplete later finishes a construction.
    m_buildingState = BUILDING;
    // Placement checked the materials; a script's placement may not have, and the count never goes below zero.
    TakeMaterials(type->m_materials);
    ShowChild("builds", true);
    ShowChild("parent", false);
    // One scaled time drives the motion, the animation speed and the bar. Example: a building time
    // of 20 with factor 1.5 gives 30.
    const float time = type->m_buildingTime * GetBuildingHost().GetBuildTimeFactor();
    SetMotionDuration("build_process", time);
    SetAnimationSpeed("build_process", time);
    PlayMotion("build_prepare");
    PlayAnimation("build_prepare");
    m_processSound = "building_process";
    ShowIncomeIndicator(false);
    StartProcess(cBuildingLibrary::GetInstance()->GetBuildingBars(), type->m_worker, time);
}

void cBuilding::StartProcess(const cSceneTreeResource* bars, int32_t workers, float duration)
{
    // The count starts at 0 for the new process, and any work cars still bound to the building are
    // released first.
    m_workersArrived = 0;
    PanelResources().OnCarDone(this);
    StartProgress(bars, duration);
    m_workersNeeded = workers;
    m_pHints->SetHintEnabled(this, false);
    // A process that replaces one still waiting (a demolition asked during a sale) queues the building once.
    GetBuildingHost().RemoveFromWorkersQueue(this);
    GetBuildingHost().AddToWorkersQueue(this);
    OnProcessStarted();
}

// Called repeatedly while the building waits. Each call shows the arrived count and, while it is
// short, asks for cars again. A process needing 0 workers (a sale) starts on the first call.
bool cBuilding::TryStartProcess()
{
    if (m_workersIndicator)
    {
        m_workersIndicator->SetVisible(true);
        m_workersIndicator->SetProperty("tourists", std::to_string(m_workersArrived));
    }
    if (m_workersArrived < m_workersNeeded)
    {
        PanelResources().SendCars(m_workersNeeded, this);
        return false;
    }
    if (!m_processSound.empty())
        GetBuildingHost().PlaySound(m_processSound);
    // Only construction has the "build_process" motion; sale and demolition show just the bar.
    if (m_buildingState == BUILDING)
    {
        PlayMotion("build_process");
        PlayAnimation("build_process");
    }
    PlayProgress();
    return true;
}

// Shared cleanup of every process end, cancellation included: cancel button, workers indicator,
// count, cars, looping sound and the hover hint.
void cBuilding::FinishProcess()
{
    m_cancelButton.clear();
    if (m_workersIndicator)
        m_workersIndicator->SetVisible(false);
    m_workersArrived = 0;
    PanelResources().OnCarDone(this);
    if (!m_processSound.empty())
    {
        GetBuildingHost().StopSound(m_processSound);
        m_processSound.clear();
    }
    m_pHints->SetHintEnabled(this, true);
}

// FinishProcess always runs first. CancelProcess sets WORKING before calling, so a cancel falls to
// the default branch and gets only the cleanup, with no payout or refund.
void cBuilding::OnProcessComplete()
{
    FinishProcess();
    switch (m_buildingState)
    {
    case BUILDING:
        FinishConstruction();
        break;
    case SELLING:
        FinishSale();
        break;
    case DEMOLISHING:
        StartDemolitionAnimation();
        break;
    default:
        break;
    }
}

void cBuilding::FinishConstruction()
{
    ShowChild("builds", false);
    ShowChild("parent", true);
    PlayMotion("done");
    PlayAnimation("done");
    m_buildingState = WORKING;
    CallScript("OnBuildComplete");
    ShowIncomeIndicator(m_owned);
    GetBuildingHost().PlaySound("process_done");
    PanelResources().UpdateShortage();
    PresentPendingAward();
}

// The award counted when the building was placed shows once it stands.
void cBuilding::PresentPendingAward()
{
    // Zeroed as it is read, so the award shows only once even if construction finishes again.
    const int32_t award = std::exchange(m_pendingAward, 0);
    cAwardWindow* window = GetAwardWindow();
    if (award == 0 || !window)
        return;
    window->FillAward(award);
    LOG_INFO("\"%s\" is built: award %d shows", GetName().c_str(), award);
}

// The next offer's range collapses to floor(price × 1.1). Example: a sale for 5000 makes min and
// max 5500, so PutOnSale offers exactly 5500 with no rounding.
void cBuilding::FinishSale()
{
    m_buildingState = WORKING;
    CallScript("OnSellComplete");
    const int32_t price = GetSellPrice();
    m_minCost = m_maxCost = Scaled(price, kResaleFactor);
    SetOwned(false);
    PanelResources().AddMoney(price, false);
    PlayMotion("sale_sfx");
    PlayAnimation("sale_sfx");
    if (cGameObject* money = FindByPath("pb/sfx/income/money"))
        money->SetProperty("text", '+' + std::to_string(price));
}

void cBuilding::StartDemolitionAnimation()
{
    HideUpgradeMarker();
    // From here Update waits for "demolish_process" to end, and PrepareInput ignores hover.
    m_demolished = true;
    PlayMotion("build_prepare");
    PlayAnimation("build_prepare");
    PlayMotion("demolish_process");
    PlayAnimation("demolish_process");
    GetBuildingHost().PlaySound("demolish_process");
    if (GetSelectedBuilding() == this)
        DeselectBuilding();
}

// No workers are needed, so the bar starts at the first TryStartProcess.
void cBuilding::StartSelling(cGameObject*)
{
    const cBuildingType* type = GetType();
    if (!type)
        return;
    GetBuildingHost().PlaySound("money");
    m_buildingState = SELLING;
    StartProcess(cBuildingLibrary::GetInstance()->GetSellBars(), 0, type->m_buildingTime);
    Unfreeze();
    m_cancelButton = "cancel_sell";
}

// Leaves the workers queue and drops the bar. Materials taken at StartBuild are not given back.
void cBuilding::CancelProcess(cGameObject*)
{
    GetBuildingHost().RemoveFromWorkersQueue(this);
    ClearProcess();
    m_buildingState = WORKING;
    OnProcessComplete();
    m_cancelButton.clear();
}

// Sub-pages hide for any building; the cancel page opens only when the menu belongs to this
// building.
void cBuilding::RefreshProcessMenu()
{
    cBuildingContextMenuPart& menu = Menu();
    menu.HideSubPages();
    if (menu.GetBuilding() != this)
        return;
    menu.SetButtonHandler(m_cancelButton, m_cancelHandler);
    menu.SetButton(m_cancelButton, true, true);
    menu.OpenPage();
}

// --- demolition

bool cBuilding::AskDemolish()
{
    // There is a single slot, so a second question before an answer replaces the building the
    // first one was about.
    if (!m_owned || !CanBeDemolished())
        return false;
    GetGamePanelService().GetPlacementCursor().End();
    g_askedToDemolish.Set(this);
    const cTextManager* texts = cTextManager::GetInstance();
    ShowQuestionBox(texts->GetText("demolish_title"), texts->GetText("demolish_ask"),
                    MakeFunctor(&OnDemolishAnswered), MakeFunctor(&OnDemolishDeclined));
    DeselectBuilding();
    return true;
}

void cBuilding::StartDemolish(cGameObject*)
{
    const cBuildingType* type = GetType();
    // Refused once the demolition animation runs, so a second "yes" cannot restart it.
    if (!type || m_demolished)
        return;
    m_buildingState = DEMOLISHING;
    ShowIncomeIndicator(false);
    StartProcess(cBuildingLibrary::GetInstance()->GetDemolishingBars(), type->m_demolishWorkers,
                 type->m_demolishTime);
    Unfreeze();
    m_cancelButton = "cancel_demolish";
}

void cBuilding::FinishDemolition()
{
    // Set before the building is removed, so Update does nothing more while deletion is pending.
    m_removed = true;
    CallScript("OnDemolishComplete");
    SetVisible(false);
    GetBuildingHost().RemoveBuilding(this);
    if (cLedger* ledger = cGameState::GetCurrentLedger())
        ledger->AddMaterials(std::max(0, GetDemolishRefund()));
    PanelResources().MarkResourcesChanged();
    RequestDelete();
}

// --- the frame

void cBuilding::Update(float dt)
{
    // Order matters: a removed building does nothing, and a demolished one only polls its
    // animation. Once the level has ended, hints, selection and offers stop updating.
    cBuildingVisual::Update(dt);
    if (m_removed)
        return;
    if (m_demolished)
    {
        if (!IsMotionPlayingByName("demolish_process") && !IsAnimationPlaying("demolish_process"))
            FinishDemolition();
        return;
    }
    if (GetBuildingHost().IsLevelEnded())
        return;
    m_pHints->SetEnabled(GetGamePanelService().GetPlacementCursor().GetMode() == cPlacementCursorPart::kIdle);
    if (GetSelectedBuilding() == this)
        UpdateSelected();
    if (IsOnSale())
        UpdateOffer(dt);
}

// A selected building in a process keeps its cancel page if it has one and is deselected otherwise
// (construction). An owned one refreshes its menu; an unowned one refreshes the buy handler and
// price.
void cBuilding::UpdateSelected()
{
    if (GetProgress())
    {
        if (!m_cancelButton.empty())
            RefreshProcessMenu();
        else
            DeselectBuilding();
        return;
    }
    if (m_owned)
    {
        RefreshContextMenu();
        return;
    }
    Menu().SetButtonHandler("buy", m_buyHandler);
    UpdateSalePopup();
}

// --- the sale offer

bool cBuilding::IsOnSale() const
{
    return m_pSaleSign && m_pSaleSign->IsVisible();
}

void cBuilding::PutOnSale(float offerTime)
{
    if (!m_pSaleSign || !m_pCostLabel)
    {
        LOG_WARNING("Building \"%s\" has no sale sign \"parent/sales\" or cost label \"cost\": it is not offered",
                    GetName().c_str());
        return;
    }
    // Signed: a "max_cost" below "min_cost" offers at "min_cost"; the range is taken wide so it never wraps.
    int64_t price = m_minCost;
    if (m_maxCost > m_minCost)
        price += int64_t(Random()) % (int64_t(m_maxCost) - int64_t(m_minCost));
    // Only a ranged price above 100 is rounded; a fixed one, such as 5500 after a sale, is kept.
    if (m_minCost != m_maxCost && price > 100)
        price -= price % 100;
    // A negative price would pay the player for buying; the offer is free at worst.
    m_salePrice = int32_t(std::max<int64_t>(0, price));
    m_offerExpired = false;
    m_pSaleSign->SetVisible(true);
    m_pCostLabel->SetVisible(true);
    m_pCostLabel->SetProperty("text", std::to_string(m_salePrice));
    m_offerTime = offerTime;
    CallScript("OnForSale");
}

// The buy button is rechecked every frame. The countdown pauses while the panel blocks, and an
// endless offer stays at infinity, so it never ends.
void cBuilding::UpdateOffer(float dt)
{
    UpdateBuyButton();
    if (!GetGamePanelService().IsBlocking())
        m_offerTime -= dt;
    m_pSalePopup->SetPrice(m_salePrice);
    if (m_offerTime < 0.0f)
        EndOffer();
}

// The sign and label hide, the building is deselected, and m_offerExpired makes a later click on
// it (once owned) only a selection.
void cBuilding::EndOffer()
{
    m_pSupportHints->SetEnabled(false);
    m_offerExpired = true;
    m_pSaleSign->SetVisible(false);
    if (m_pCostLabel)
        m_pCostLabel->SetVisible(false);
    if (GetSelectedBuilding() == this)
        DeselectBuilding();
    m_pSupportHints->SetEnabled(true);
}

void cBuilding::UpdateBuyButton()
{
    cGameObject* buy = m_pSaleSign ? m_pSaleSign->FindChild("buy") : nullptr;
    if (!buy)
        return;
    const cLedger* ledger = cGameState::GetCurrentLedger();
    // Without a ledger the button stays disabled.
    buy->SetEnabled(ledger && ledger->GetMoney() >= m_salePrice);
}

void cBuilding::UpdateSalePopup()
{
    cBuildingContextMenuPart& menu = Menu();
    if (cCostPopup* popup = menu.GetPopup(cBuildingContextMenuPart::POPUP_BUY))
        popup->SetPrice(m_salePrice);
    menu.HideSubPages();
    // The page reopens only when the menu already belongs to this building.
    if (menu.GetBuilding() == this)
        menu.OpenPage();
}

bool cBuilding::PayForOffer()
{
    // The money is checked and spent at this moment by SpendMoney, not from the last button
    // refresh.
    if (!m_owned && IsOnSale() && PanelResources().SpendMoney(m_salePrice))
        return true;
    m_pSalePopup->SetPrice(m_salePrice);
    if (cCostPopup* popup = Menu().GetPopup(cBuildingContextMenuPart::POPUP_BUY))
        popup->SetPrice(m_salePrice);
    return false;
}

// Unlike PutOnSale, this calls no script and sets no timer; a negative price becomes 0.
void cBuilding::ShowEndlessOffer(int32_t price)
{
    if (!m_pSaleSign || !m_pCostLabel)
        return;
    m_salePrice = std::max(0, price);
    m_offerExpired = false;
    m_offerTime = std::numeric_limits<float>::infinity();
    m_pSaleSign->SetVisible(true);
    m_pCostLabel->SetVisible(true);
    m_pCostLabel->SetProperty("text", std::to_string(m_salePrice));
}

void cBuilding::Buy(cGameObject*)
{
    // Nothing changes unless the payment succeeded.
    if (!PayForOffer())
        return;
    cBuildingContextMenuPart& menu = Menu();
    // The menu switches to the owner's buttons at once.
    menu.SetButtonHandler("sell", m_sellHandler);
    menu.SetButtonHandler("remove", m_demolishHandler);
    GetBuildingHost().PlaySound("money");
    SetOwned(true);
    GetBuildingHost().OnBought(this);
    PlayMotion("buy");
    PlayAnimation("buy");
    if (m_pCostLabel)
        m_pCostLabel->SetVisible(false);
    m_pSaleSign->SetVisible(false);
    GetGamePanelService().ShowPageButtons();
    if (GetSelectedBuilding() == this)
        DeselectBuilding();
    Unfreeze();
    PanelResources().UpdateShortage();
}
