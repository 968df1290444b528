/*
 * Drives the resource part of the in-game control panel from objects it finds by path under its
 * owner. Money, materials and workers come from the current ledger through a subscription that
 * WatchLedger renews whenever the ledger changes. The frame step plays queued tourist arrivals,
 * walks the money popup through its animations, rechecks the shortage warning when the income
 * changes, pays the income when the periodic timer ends a cycle and refreshes the medal line. The
 * panel creates, sends and destroys the work cars, one per worker, and counts busy workers in the
 * ledger as cars are sent and released.
 */
#include "game/level/cResourcePanel.h"

#include "engine/core/cLogger.h"
#include "engine/core/text/TextUtils.h"
#include "engine/scene/cGameObject.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneTreeResource.h"
#include "engine/scene/motion/cMotionPlayer.h"
#include "engine/scene/neighbours/cSoundService.h"
#include "game/buildings/cBuilding.h"
#include "game/buildings/cGamePanelService.h"
#include "game/buildings/kinds/cHotelBuilding.h"
#include "game/level/cFieldGrid.h"
#include "game/level/cWalkerGround.h"
#include "game/level/cWorkCar.h"
#include "game/progress/Counters.h"
#include "game/progress/cGameState.h"

#include <algorithm>
#include <cmath>

namespace {

// Played through the scene manager's sound service at each income payment.
const char* const kTurnSound = "turn_complete";
// Names both the bar's animation and motion, whose lengths set the cycle; it is also played on the
// income receiver at each payment.
const char* const kIncome = "income";
// What a gain plays on the money pop-up besides its own look: the scene's coins, where it has them.
const char* const kMoneyIn = "money_in";
// The game panel's colours of the income text: the normal state (the third) and the shortage warning (the second).
constexpr int kNormalColour = 2;
constexpr int kWarningColour = 1;
// The popup's fonts for a gain and a loss.
const char* const kGainFont = "39";
const char* const kLossFont = "40";

// A null object counts as idle; the arrival queue waits on this.
bool IsAnythingPlaying(const cGameObject* object)
{
    return object && (object->IsAnyAnimationPlaying() || object->IsMotionPlaying());
}

// Starts the animation and the motion of the same name, so a scene may carry either; a null object
// is skipped.
void Play(cGameObject* object, const std::string& name)
{
    if (!object)
        return;
    object->PlayAnimation(name);
    object->PlayMotion(name);
}

void SetText(cGameObject* object, const std::string& text)
{
    if (object)
        object->SetProperty("text", text);
}

// Most texts come in pairs (the "back_" and "page_" views); each one found gets the same text.
template <size_t N>
void SetTexts(cGameObject* const (&objects)[N], const std::string& text)
{
    for (cGameObject* object : objects)
        SetText(object, text);
}

void SetVisible(cGameObject* object, bool visible)
{
    if (object)
        object->SetVisible(visible);
}

// Pads to two digits: 7 gives "07", 12 stays "12".
std::string TwoDigits(int32_t value)
{
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

// The object must not be null; the name may match either its animation or its motion player's
// current entry.
bool IsCurrent(const cGameObject* object, const std::string& name)
{
    const cMotionPlayer* motion = object->GetMotionPlayer();
    return object->GetAnimationName() == name || (motion && motion->GetCurrentName() == name);
}

} // namespace

void SetTimeText(float seconds, cGameObject* object)
{
    if (!object)
        return;
    // Written as a negation so that a NaN time also hides the text.
    if (!(seconds < cResourcePanel::kHiddenTime))
    {
        object->SetVisible(false);
        return;
    }
    object->SetVisible(true);
    // A negative time shows as 00:00; seconds are truncated, not rounded, so 59.9 s reads 00:59.
    seconds = std::max(seconds, 0.0f);
    const int32_t minutes = int32_t(seconds / 60.0f);
    const int32_t rest = int32_t(seconds - 60.0f * float(minutes));
    object->SetProperty("text", TwoDigits(minutes) + ":" + TwoDigits(rest));
}

// The order matters: CheckIncomeTimer reads the income bar that FindObjects looks up, and
// WatchLedger subscribes before any ledger change can arrive.
cResourcePanel::cResourcePanel(cGameObject& owner) : m_owner(owner), m_workCarSpeed(cPathWalker::kDefaultSpeed)
{
    FindObjects();
    WatchLedger();
    for (cGameObject* sign : m_pNoMaterialSigns)
        Play(sign, "no_material");
    CheckIncomeTimer();
}

// The name a log line gives the panel's scene file: its path in a folder, else its name (an archive entry).
std::string cResourcePanel::SceneFileName()
{
    const cSceneTreeHandle scene(kScene);
    const std::string path = scene ? scene->GetResourceInfo().path : std::string();
    return path.empty() ? std::string(kScene) + ".rscene" : path;
}

// The cycle lasts as long as "income" plays. A scene without it would pay nothing, or every frame for one of no
// length: the level's income then follows the period the game ships with, and the log names the scene to mend.
void cResourcePanel::CheckIncomeTimer()
{
    if (m_pIncomeProgress)
    {
        m_incomeAnimationLength = m_pIncomeProgress->GetAnimationLengthByName(kIncome);
        m_incomeMotionLength = m_pIncomeProgress->GetMotionLengthByName(kIncome);
    }
    // The longer of the two lengths wins, e.g. an 8 s animation with a 10 s motion gives a 10 s
    // cycle; neither found (or no bar at all) falls back to the shipped period.
    const float period = std::max(m_incomeAnimationLength, m_incomeMotionLength);
    if (period > 0.0f)
    {
        m_incomeTimer = cPeriodicTimer(period);
        return;
    }
    LOG_ERROR("The resources panel's scene file \"%s\" has no \"income\" animation or motion on "
              "\"income_progress\": the income is paid every %g s",
              SceneFileName().c_str(), double(kShippedIncomePeriod));
    m_incomeTimer = cPeriodicTimer(kShippedIncomePeriod);
}

cResourcePanel::~cResourcePanel()
{
    DestroyCars();
}

cGameObject* cResourcePanel::Find(const std::string& path, bool direct) const
{
    // Direct lookups search only the owner's own children; the others follow a slash path through
    // the scene.
    cGameObject* object = direct ? m_owner.FindChild(path) : m_owner.FindByPath(path);
    if (!object)
        LOG_ERROR("The resources panel's scene \"%s\" has no \"%s\": what it shows is left out", kScene,
                  path.c_str());
    return object;
}

void cResourcePanel::FindObjects()
{
    m_pPopup = Find("small_money", true);
    m_pMoneyText = Find("money_icon/money", false);
    m_pWorkerTexts[0] = Find("back_5/worker_icon/worker", false);
    m_pWorkerTexts[1] = Find("page_5/worker_big_icon/worker", false);
    m_pMaterialTexts[0] = Find("back_4/material_icon/material", false);
    m_pMaterialTexts[1] = Find("page_4/material_big_icon/material", false);
    m_pNoMaterialSigns[0] = Find("back_4/no_material", false);
    m_pNoMaterialSigns[1] = Find("page_4/no_material", false);
    m_pIncomeProgress = Find("income_progress", true);
    m_pIncomeText = Find("income", true);
    m_pTouristTexts[0] = Find("back_0/tourist/tourist", false);
    m_pTouristTexts[1] = Find("page_0/tourist_big_icon/tourist", false);
    m_pWaitingTexts[0] = Find("back_1/bag_icon/bag", false);
    m_pWaitingTexts[1] = Find("page_1/bag_big_icon/bag", false);
    m_pArrivalAnimations[0] = Find("back_1/bag_animated", false);
    m_pArrivalAnimations[1] = Find("page_1/bag_animated", false);
    m_pMedalLines[0] = Find("line/gold", false);
    m_pMedalLines[1] = Find("line/silver", false);
    m_pMedalLines[2] = Find("line/bronze", false);
    m_pCurrentTime = Find("line/cur_time", false);
    m_pGoalTime = Find("line/goal_time", false);
    m_pPlus = Find("line/plus", false);
    m_pMinus = Find("line/minus", false);
}

// --- money, materials, tourists

void cResourcePanel::AddMoney(int32_t amount, bool silent)
{
    // The popup shows before the ledger changes; without a ledger the money text reads 0, and the
    // flag is set either way.
    if (!silent)
        ShowMoneyPopup(amount);
    if (cLedger* ledger = WatchLedger())
        ledger->AddMoney(amount);
    else
        SetMoneyText(0);
    m_bResourcesChanged = true;
}

bool cResourcePanel::SpendMoney(int32_t price)
{
    cLedger* ledger = WatchLedger();
    // A refused spend shows no popup and leaves the changed flag untouched.
    if (!ledger || !ledger->SpendMoney(price))
        return false;
    ShowMoneyPopup(-price);
    m_bResourcesChanged = true;
    return true;
}

void cResourcePanel::ShowMoneyPopup(int32_t amount)
{
    // A zero amount shows nothing; a new amount restarts the popup at "appear" even while it is
    // mid-cycle.
    if (amount == 0 || !m_pPopup)
        return;
    m_pPopup->SetVisible(true);
    m_pPopup->SetProperty("font_id", amount > 0 ? kGainFont : kLossFont);
    m_pPopup->SetProperty("text", SignedNumberText(amount));
    Play(m_pPopup, "appear");
    if (amount > 0)
        m_pPopup->PlayAnimation(kMoneyIn);
    // UpdatePopup takes the popup on from here through "working" and "disappear".
    m_popupState = POPUP_APPEAR;
}

void cResourcePanel::SetMoneyText(int32_t money)
{
    SetText(m_pMoneyText, std::to_string(money));
}

void cResourcePanel::SetMaterials(int32_t count)
{
    SetTexts(m_pMaterialTexts, std::to_string(count));
}

void cResourcePanel::AddArrivals(int32_t count)
{
    // Tourists never drop below 0: 3 tourists and a count of -5 leave 0, and only a positive count
    // queues arrival animations.
    m_tourists = std::max(0, SaturatingAdd(m_tourists, count));
    if (count <= 0)
        return;
    m_queuedArrivals = SaturatingAdd(m_queuedArrivals, count);
    LOG_INFO("%d tourists arrive: the resort has %d", count, m_tourists);
}

void cResourcePanel::AddCapacity(int32_t count)
{
    m_capacity = std::max(0, SaturatingAdd(m_capacity, count));
}

void cResourcePanel::AddIncome(int32_t amount)
{
    m_income = SaturatingAdd(m_income, amount);
}

// --- the shortage warning

namespace {

// Without a field (no level runs) there are no buildings to ask.
template <class T>
const std::vector<T*>& FieldBuildings(const cFieldGrid* field)
{
    // A static empty list, so the returned reference stays valid.
    static const std::vector<T*> none;
    return field ? field->BuildingsOf<T>() : none;
}

bool IsShort(const cFieldGrid* field, int64_t waiting)
{
    // Free places are summed in 64 bits over the owned hotels only.
    int64_t freePlaces = 0;
    for (const cHotelBuilding* hotel : FieldBuildings<cHotelBuilding>(field))
        if (hotel->IsOwned())
            freePlaces += hotel->GetFreePlaces();
    // Example: capacity 10 and 6 tourists leave 4 waiting; 5 free hotel places exceed that, so
    // there is a shortage; exactly 4 free places fall through to the repair check.
    if (freePlaces > waiting)
        return true;
    const std::vector<cUnstableBuilding*>& buildings = FieldBuildings<cUnstableBuilding>(field);
    return std::any_of(buildings.begin(), buildings.end(),
                       [](const cUnstableBuilding* building) { return building->IsAwaitingRepair(); });
}

} // namespace

void cResourcePanel::UpdateShortage()
{
    // The waiting count is negative when tourists exceed the capacity.
    const bool shortage = IsShort(m_pGround ? m_pGround->grid : nullptr, int64_t(m_capacity) - m_tourists);
    // Only a change of state touches the indicators, so "minus_show" is not restarted on every
    // call.
    if (shortage == m_bShortageShown)
        return;
    m_bShortageShown = shortage;
    // Any showing plus or minus is hidden first; entering a shortage then shows the minus, leaving
    // one just hides it.
    HideIndicators();
    if (shortage)
        Play(m_pMinus, "minus_show");
    if (m_pIncomeText)
        m_pIncomeText->GetNode().SetLocalColor(
            GetGamePanelService().GetColour(shortage ? kWarningColour : kNormalColour));
}

void cResourcePanel::SetPairText(int32_t value)
{
    SetTexts(m_pWaitingTexts, std::to_string(value));
}

void cResourcePanel::SetIncomeText()
{
    SetText(m_pIncomeText, std::to_string(m_income));
}

// --- workers and cars

void cResourcePanel::SetWorkers(int32_t total, int32_t busy)
{
    // The ledger keeps the workers within what a level serves: one car each.
    total = std::max(0, total);
    // Fewer workers than cars destroys every car and builds the list anew: going from 5 to 3
    // leaves three new hidden cars.
    const size_t cars = size_t(total);
    if (cars < m_cars.size())
        DestroyCars();
    while (m_cars.size() < cars)
    {
        // Appended before it is hidden: the car's constructor may log, never call back into the list.
        m_cars.push_back(new cWorkCar(&m_owner, *this));
        m_cars.back()->SetVisible(false);
    }
    // Free workers are computed in 64 bits with a negative busy count taken as 0: 4 workers and 1
    // busy read "3/4".
    const int64_t free = int64_t(total) - int64_t(std::max(0, busy));
    SetTexts(m_pWorkerTexts, std::to_string(free) + "/" + std::to_string(total));
}

// The cars go at once: the panel's own update never runs while this list shrinks (a car calls back only with its
// total unchanged), and a car being destroyed takes itself off the list.
void cResourcePanel::DestroyCars()
{
    while (!m_cars.empty())
        delete m_cars.back();
}

void cResourcePanel::ForgetCar(cWorkCar* car)
{
    // Removes every entry for the car; a car not in the list leaves it unchanged.
    m_cars.erase(std::remove(m_cars.begin(), m_cars.end(), car), m_cars.end());
}

// A fading car that has not driven onto the field knows no cell: it waits until it is hidden rather than being
// sent from a place it is not.
bool cResourcePanel::IsCandidate(const cWorkCar& car, const cBuilding& building) const
{
    // A busy car is never chosen and an idle hidden one always is; a visible one needs its cell
    // and a grid route to the building's cells.
    if (!car.IsIdle())
        return false;
    if (!car.IsVisible())
        return true;
    cWorkCar::cCellRect cell;
    if (!car.GetCellRect(cell) || !m_pGround || !m_pGround->grid)
        return false;
    return m_pGround->grid->IsReachable(cell, building.GetCellRect());
}

bool cResourcePanel::SendCars(int32_t count, cBuilding* building)
{
    cLedger* ledger = WatchLedger();
    if (!building || !ledger)
        return false;
    std::vector<cWorkCar*> chosen;
    for (cWorkCar* car : m_cars)
    {
        // A building already served by any car refuses the whole request, so it receives one group
        // at a time.
        if (car->GetTarget() == building)
            return false;
        if (int32_t(chosen.size()) < count && IsCandidate(*car, *building))
            chosen.push_back(car);
    }
    // All or nothing: with fewer candidates than asked, no car goes and no worker is occupied.
    if (int32_t(chosen.size()) < count)
        return false;
    // Departures are staggered: the first car at 0 s, the second at 0.25 s, the third at 0.5 s.
    float delay = 0.0f;
    for (cWorkCar* car : chosen)
    {
        // Each sent car marks one ledger worker busy, which the subscription then shows in the
        // worker texts.
        ledger->OccupyWorker();
        car->SendTo(building, delay);
        delay += kCarInterval;
    }
    return true;
}

bool cResourcePanel::OnCarDone(cBuilding* building)
{
    cLedger* ledger = WatchLedger();
    if (building)
        for (cWorkCar* car : std::vector<cWorkCar*>(m_cars))
        {
            if (car->GetTarget() != building)
                continue;
            if (ledger)
                ledger->FreeWorker();
            car->Release();
        }
    // The worker texts are refreshed from the ledger even without a building, and the call always
    // reports success.
    if (ledger)
        SetWorkers(ledger->GetWorkers(), ledger->GetBusyWorkers());
    return true;
}

// --- medals and indicators

int32_t cResourcePanel::GetMedal() const
{
    // Without a game state the time counts as 0, which earns gold whenever the gold time is not
    // negative.
    const cGameState* state = cGameState::GetCurrent();
    // Whole seconds compared as floats: a time past the integer range still compares, without an overflowing cast.
    const float time = std::trunc(state ? state->m_fLevelTime : 0.0f);
    // Example: a gold time of 90.7 s and a level time of 90.9 s both truncate to 90, so gold is
    // earned.
    if (time <= std::trunc(m_medalTimes.gold))
        return kGold;
    if (time <= std::trunc(m_medalTimes.silver))
        return kSilver;
    if (time <= std::trunc(m_medalTimes.bronze))
        return kBronze;
    return kNoMedal;
}

void cResourcePanel::HideIndicators()
{
    // Only an indicator still showing gets its hide, so a hidden one never replays "_hide".
    if (m_pPlus && IsCurrent(m_pPlus, "plus_show"))
        Play(m_pPlus, "plus_hide");
    if (m_pMinus && IsCurrent(m_pMinus, "minus_show"))
        Play(m_pMinus, "minus_hide");
}

// --- per level

void cResourcePanel::Reset()
{
    // The queued arrivals and the shown-shortage flag are not reset here.
    m_popupState = POPUP_IDLE;
    SetVisible(m_pPopup, false);
    m_tourists = 0;
    m_capacity = 0;
    m_income = 0;
    m_lastIncome = 0;
    m_paidIncome = 0;
    SetIncomeText();
    SetMoneyText(0);
    // Zero workers destroys every car.
    SetWorkers(0, 0);
    SetMaterials(0);
    WatchLedger();
    // The timer and the bar restart together, so the first cycle and its bar begin in step.
    m_incomeTimer.Restart();
    if (m_pIncomeProgress)
        m_pIncomeProgress->SetAnimationTimeNormalized(0.0f);
    HideIndicators();
    if (m_pIncomeText)
        m_pIncomeText->GetNode().SetLocalColor(GetGamePanelService().GetColour(kNormalColour));
}

void cResourcePanel::SyncFromGameState()
{
    // Clearing the flag lets the next shortage found be shown; a last income of 0 keeps the next
    // frame from rechecking at once.
    m_bShortageShown = false;
    m_lastIncome = 0;
    m_queuedArrivals = 0;
    ShowLedger();
}

void cResourcePanel::ShowLedger()
{
    const cLedger* ledger = WatchLedger();
    if (!ledger)
        return;
    SetMoneyText(ledger->GetMoney());
    SetWorkers(ledger->GetWorkers(), ledger->GetBusyWorkers());
    SetMaterials(ledger->GetMaterials());
}

cLedger* cResourcePanel::WatchLedger()
{
    cLedger* ledger = cGameState::GetCurrentLedger();
    if (!ledger)
        m_ledgerSubscription.Cancel();
    else if (!m_ledgerSubscription.Watches(*ledger))
        m_ledgerSubscription = ledger->Subscribe(
            [this](const cLedger& changed, const cLedger::cChange& change) { OnLedgerChanged(changed, change); });
    return ledger;
}

// Busy workers change as cars come and go, which no page shows: only the worker texts follow them.
void cResourcePanel::OnLedgerChanged(const cLedger& ledger, const cLedger::cChange& change)
{
    switch (change.item)
    {
    case cLedger::eItem::Money:
        // Money and materials take the changed value; the worker text needs both counts, so it
        // reads them from the ledger.
        SetMoneyText(change.after);
        break;
    case cLedger::eItem::Materials:
        SetMaterials(change.after);
        break;
    case cLedger::eItem::Workers:
    case cLedger::eItem::BusyWorkers:
        SetWorkers(ledger.GetWorkers(), ledger.GetBusyWorkers());
        break;
    }
    if (change.item != cLedger::eItem::BusyWorkers)
        m_bResourcesChanged = true;
}

void cResourcePanel::PlayIncome()
{
    // Each arrival object has "tourist_in" started and then stopped by name, so no arrival counts
    // as playing until UpdateArrivals starts one.
    m_bIncomeHidden = false;
    m_incomeTimer.Restart();
    Play(m_pIncomeProgress, kIncome);
    for (cGameObject* arrival : m_pArrivalAnimations)
    {
        if (!arrival)
            continue;
        Play(arrival, "tourist_in");
        arrival->StopAnimationByName("tourist_in");
        arrival->StopMotionByName("tourist_in");
    }
}

// --- the frame step

void cResourcePanel::Update(float dt)
{
    UpdateArrivals();
    UpdatePopup();
    SetVisible(m_pIncomeText, !m_bIncomeHidden);
    const cLedger* ledger = WatchLedger();
    // No ledger counts as no materials, so the signs show.
    const bool noMaterials = !ledger || ledger->GetMaterials() <= 0;
    for (cGameObject* sign : m_pNoMaterialSigns)
        SetVisible(sign, noMaterials);
    // The shortage is rechecked only when the income changed since the last frame and the previous
    // value was positive.
    if (m_lastIncome > 0 && m_lastIncome != m_income)
        UpdateShortage();
    m_lastIncome = m_income;
    UpdateIncomeCycle(dt);
    UpdateMedals();
    SetTexts(m_pTouristTexts, std::to_string(m_tourists));
}

void cResourcePanel::UpdateArrivals()
{
    // One queued arrival starts each time the first arrival object finishes: 3 queued play one
    // after another; without that object the queue never drains.
    if (m_queuedArrivals <= 0 || !m_pArrivalAnimations[0] || IsAnythingPlaying(m_pArrivalAnimations[0]))
        return;
    --m_queuedArrivals;
    for (cGameObject* arrival : m_pArrivalAnimations)
        Play(arrival, "tourist_in");
}

void cResourcePanel::UpdatePopup()
{
    if (!m_pPopup || m_popupState == POPUP_IDLE)
        return;
    // Indexed by the popup state; the empty entry stands for idle, which returns earlier.
    const char* const playing[] = {"", "appear", "working", "disappear"};
    const char* name = playing[m_popupState];
    if (m_pPopup->IsMotionPlayingByName(name) || m_pPopup->IsAnimationPlaying(name))
        return;
    switch (m_popupState)
    {
    case POPUP_APPEAR:
        Play(m_pPopup, "working");
        m_popupState = POPUP_WORKING;
        break;
    case POPUP_WORKING:
        Play(m_pPopup, "disappear");
        m_popupState = POPUP_DISAPPEAR;
        break;
    default:
        m_pPopup->SetVisible(false);
        m_popupState = POPUP_IDLE;
        break;
    }
}

void cResourcePanel::UpdateIncomeCycle(float dt)
{
    // Between payments only the bar is set to the timer's phase.
    if (!m_incomeTimer.Advance(dt))
    {
        ShowIncomePhase();
        return;
    }
    AddMoney(m_income, false);
    // The log names only an amount that differs from the previous payment.
    if (m_income != m_paidIncome)
        LOG_INFO("An income of %d is paid each cycle from now", m_income);
    m_paidIncome = m_income;
    // The bar restarts, and ShowIncomePhase then moves it on by the time carried into the new
    // cycle.
    Play(m_pIncomeProgress, kIncome);
    ShowIncomePhase();
    Play(&m_owner, "income_done");
    Play(m_pIncomeReceiver, kIncome);
    GetSceneManager()->GetSound().PlaySound(kTurnSound, false, 0.0f, 1.0f);
}

// The bar plays on its own between payments; setting it to the timer keeps the two from drifting apart, and starts
// a new cycle's bar as far along as the time carried into it.
void cResourcePanel::ShowIncomePhase()
{
    const float elapsed = m_incomeTimer.GetElapsed();
    // The lengths are above 0 only when the bar was found, so this never reaches a null bar.
    if (m_incomeAnimationLength > 0.0f)
        m_pIncomeProgress->SetAnimationTimeNormalizedByName(kIncome,
                                                            std::min(elapsed / m_incomeAnimationLength, 1.0f));
    if (m_incomeMotionLength > 0.0f)
        m_pIncomeProgress->SetMotionTimeByName(kIncome, std::min(elapsed, m_incomeMotionLength));
}

void cResourcePanel::UpdateMedals()
{
    const int32_t medal = GetMedal();
    const cGamePanelService& service = GetGamePanelService();
    for (int32_t i = 0; i < 3; ++i)
        SetVisible(m_pMedalLines[i], medal == i + 1 && !service.IsHiddenByScript(m_pMedalLines[i]));
    const cGameState* state = cGameState::GetCurrent();
    SetTimeText(state ? state->m_fLevelTime : 0.0f, m_pCurrentTime);
    // Indexed by medal: no medal gives a time past kHiddenTime, which hides the goal text;
    // otherwise the goal text shows the current medal's time.
    const float limits[] = {kHiddenTime + 1.0f, m_medalTimes.gold, m_medalTimes.silver, m_medalTimes.bronze};
    SetTimeText(limits[medal], m_pGoalTime);
}

cResourcePanel* cResourcePanel::GetInstalled()
{
    cGamePanelService* panel = GamePanelSlot().Find();
    // Null when no game panel is installed or its resources part is of another type.
    return panel ? dynamic_cast<cResourcePanel*>(&panel->GetResources()) : nullptr;
}
