#pragma once

#include "engine/core/cPeriodicTimer.h"
#include "game/buildings/panel/cResourcePanelPart.h"
#include "game/progress/cLedger.h"

#include <cstdint>
#include <string>
#include <vector>

class cGameObject;
class cWorkCar;
struct cWalkerGround;

// The money, workers, materials and tourists of the running level on the in-game control panel, its income cycle
// and its medal line, and the work cars that carry the level's workers to buildings.
//
// Money, materials and workers are the current game state's ledger's (cLedger): the panel shows every change the
// ledger tells it of and asks the open page for a refresh, whoever made it; the tourist count and capacity live
// here. The panel owns no scene objects but the cars: it drives objects of the control panel's scene ("interface")
// that it finds by name when it is made; a missing one is logged with the scene and its path, and what it would
// show is skipped. All timing comes from the animations of those objects: the income is paid at the end of each
// cycle as long as the "income" animation of "income_progress" (a scene without one is logged and pays at the
// shipped period); the time past a cycle's end counts toward the next, so the frame rate never changes what a
// level earns.
//
// Cars: one per worker the level owns (SetWorkers), children of the control panel, destroyed by the panel. Busy
// workers count the cars sent and not yet released.
//
// Main thread only. The level sets the income receiver and its walker ground while it exists and clears both when
// it goes.
class cResourcePanel : public cResourcePanelPart
{
public:
    static constexpr const char* kScene = "interface";
    static constexpr float kCarInterval = 0.25f;
    // The income period of the shipped control panel ("income" on "income_progress"), for a scene without one.
    static constexpr float kShippedIncomePeriod = 10.0f;
    // Level time at or past which a time text hides.
    static constexpr float kHiddenTime = 3600.0f;
    // Medal numbers.
    static constexpr int32_t kNoMedal = 0;
    static constexpr int32_t kGold = 1;
    static constexpr int32_t kSilver = 2;
    static constexpr int32_t kBronze = 3;
    // Money popup states.
    enum ePopupState : int32_t
    {
        POPUP_IDLE = 0,
        POPUP_APPEAR = 1,
        POPUP_WORKING = 2,
        POPUP_DISAPPEAR = 3,
    };
    struct cMedalTimes
    {
        float gold = 0.0f;
        float silver = 0.0f;
        float bronze = 0.0f;
    };

    // The resources part of the installed game panel; null while the silent panel or a test's own part answers.
    static cResourcePanel* GetInstalled();

    // Finds the panel's objects below `owner` (the control panel) and starts the no-material signs.
    explicit cResourcePanel(cGameObject& owner);
    ~cResourcePanel() override;
    cResourcePanel(const cResourcePanel&) = delete;
    cResourcePanel& operator=(const cResourcePanel&) = delete;

    // --- cResourcePanelPart
    void Update(float dt) override;
    void Reset() override;
    void PlayIncome() override;
    bool IsResourcesChanged() const override { return m_bResourcesChanged; }
    void ClearResourcesChanged() override { m_bResourcesChanged = false; }
    void MarkResourcesChanged() override { m_bResourcesChanged = true; }
    void AddMoney(int32_t amount, bool silent) override;
    bool SpendMoney(int32_t price) override;
    void SetWorkers(int32_t total, int32_t busy) override;
    bool SendCars(int32_t count, cBuilding* building) override;
    bool OnCarDone(cBuilding* building) override;
    // Warns (the minus sign, the income in the warning colour) while the owned hotels have more free places than
    // tourists wait for, or a building waits for its repair.
    void UpdateShortage() override;
    // Saturates at the 32-bit limits.
    void AddIncome(int32_t amount) override;

    void SetMoneyText(int32_t money);
    // Both material texts.
    void SetMaterials(int32_t count);
    // Tourists now in the resort (never below 0); a positive count also queues that many arrival animations.
    void AddArrivals(int32_t count) override;
    // The tourists the resort draws, never below 0.
    void AddCapacity(int32_t count) override;
    void SetCapacity(int32_t capacity) { m_capacity = capacity < 0 ? 0 : capacity; }
    // Both waiting texts: callers pass capacity minus tourists.
    void SetPairText(int32_t value) override;
    void SetIncomeText();
    // 1 gold, 2 silver, 3 bronze, 0 none, from the level time and the medal times, each truncated to whole
    // seconds; equality still earns the medal.
    int32_t GetMedal() const;
    // Starts "plus_hide" or "minus_hide" on an indicator whose current animation or motion is its "_show".
    void HideIndicators();
    // Shows the current game state's money, workers and materials.
    void SyncFromGameState();
    // Shows the current game state's ledger and follows its changes from now.
    void ShowLedger();

    // --- what the level sets while it exists
    void SetIncomeReceiver(cGameObject* receiver) { m_pIncomeReceiver = receiver; }
    cGameObject* GetIncomeReceiver() const { return m_pIncomeReceiver; }
    void SetGround(const cWalkerGround* ground) { m_pGround = ground; }
    const cWalkerGround* GetGround() const { return m_pGround; }
    // The speed of cars made from now on (the script function "worker_speed"); 100 at start.
    void SetWorkCarSpeed(float speed) { m_workCarSpeed = speed; }
    float GetWorkCarSpeed() const { return m_workCarSpeed; }
    cMedalTimes& GetMedalTimes() { return m_medalTimes; }
    const cMedalTimes& GetMedalTimes() const { return m_medalTimes; }
    // Money added at the end of each income cycle.
    void SetIncome(int32_t income) { m_income = income; }
    int32_t GetIncome() const { return m_income; }
    void SetIncomeHidden(bool hidden) { m_bIncomeHidden = hidden; }

    // --- state for the level and the tests
    int32_t GetTourists() const override { return m_tourists; }
    int32_t GetCapacity() const override { return m_capacity; }
    int32_t GetQueuedArrivals() const { return m_queuedArrivals; }
    bool IsShortageShown() const { return m_bShortageShown; }
    void ClearQueuedArrivals() override { m_queuedArrivals = 0; }
    ePopupState GetPopupState() const { return m_popupState; }
    const std::vector<cWorkCar*>& GetCars() const { return m_cars; }
    // A car going away takes itself off the panel's list.
    void ForgetCar(cWorkCar* car);

private:
    static std::string SceneFileName();
    cGameObject* Find(const std::string& path, bool direct) const;
    // Follows the current game state's ledger (another player's game state may have become current); null
    // without one.
    cLedger* WatchLedger();
    void OnLedgerChanged(const cLedger& ledger, const cLedger::cChange& change);
    void ShowMoneyPopup(int32_t amount);
    void FindObjects();
    void CheckIncomeTimer();
    void DestroyCars();
    bool IsCandidate(const cWorkCar& car, const cBuilding& building) const;
    void UpdateArrivals();
    void UpdatePopup();
    void UpdateIncomeCycle(float dt);
    void ShowIncomePhase();
    void UpdateMedals();

    cGameObject& m_owner;
    cGameObject* m_pPopup = nullptr;
    cGameObject* m_pMoneyText = nullptr;
    cGameObject* m_pWorkerTexts[2] = {};
    cGameObject* m_pMaterialTexts[2] = {};
    cGameObject* m_pNoMaterialSigns[2] = {};
    cGameObject* m_pIncomeProgress = nullptr;
    cGameObject* m_pIncomeText = nullptr;
    cGameObject* m_pTouristTexts[2] = {};
    cGameObject* m_pWaitingTexts[2] = {};
    cGameObject* m_pArrivalAnimations[2] = {};
    cGameObject* m_pMedalLines[3] = {};
    cGameObject* m_pCurrentTime = nullptr;
    cGameObject* m_pGoalTime = nullptr;
    cGameObject* m_pPlus = nullptr;
    cGameObject* m_pMinus = nullptr;
    cGameObject* m_pIncomeReceiver = nullptr;
    const cWalkerGround* m_pGround = nullptr;
    std::vector<cWorkCar*> m_cars;
    cLedger::cSubscription m_ledgerSubscription;
    cMedalTimes m_medalTimes;
    float m_workCarSpeed;
    ePopupState m_popupState = POPUP_IDLE;
    int32_t m_income = 0;
    int32_t m_lastIncome = 0;
    // The income of the last cycle paid: the log states each change.
    int32_t m_paidIncome = 0;
    int32_t m_queuedArrivals = 0;
    int32_t m_tourists = 0;
    int32_t m_capacity = 0;
    bool m_bResourcesChanged = false;
    bool m_bIncomeHidden = false;
    bool m_bShortageShown = false;
    // Times the income cycle: its period is the longer of the "income" animation and motion of "income_progress"
    // (the shipped period without either). The bar shows the timer's phase rather than timing the cycle itself: a
    // cycle restarted when the bar had played out lost the rest of that frame, so the money earned depended on the
    // frame rate.
    cPeriodicTimer m_incomeTimer;
    float m_incomeAnimationLength = 0.0f;
    float m_incomeMotionLength = 0.0f;
};

// The time as minutes ":" seconds, two digits each at least (307 s reads 05:07), in the object's "text", which
// shows; at 3600 s or more the object hides. Nothing for a null object.
void SetTimeText(float seconds, cGameObject* object);
