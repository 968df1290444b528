#pragma once

#include "engine/core/cFunctor.h"
#include "engine/core/script/cScriptObjectRegistry.h"
#include "game/buildings/cBuildingVisual.h"
#include "game/buildings/cFootprintPick.h"

#include <cstdint>
#include <string>

class cCostPopup;
class cHintController;
class cSceneTreeResource;

// A building on a level's field: a scene object built from its type's model, joined to its type record, with a
// footprint and progress bar (cBuildingVisual). What every building shares lives here: the owner flag, the timed
// processes performed by workers (construction, sale to the level, demolition; the derived buildings add repair
// and upgrade through the same machinery), the sale offer through which the level offers an unowned building,
// selection and hover with the game panel's context menu, and the level script's callbacks at the end of each
// process ("OnBuildComplete", "OnSellComplete", "OnDemolishComplete", and "OnForSale" when an offer starts), each
// with the building's script handle.
//
// Processes: StartProcess makes the bar, records the workers the process needs and queues the building with the
// level; the level calls TryStartProcess every frame while the building waits, which starts the bar once the
// workers have arrived (AddArrivedWorker, one per work car); the bar's end completes the process
// (OnProcessComplete). A cancel (the context menu's cancel button) drops the bar and returns to WORKING.
//
// The level is reached through cBuildingHost and the panel through cGamePanelService; both have silent stand-ins,
// so a building works (without sounds, script or workers) before either exists.
class cBuilding : public cBuildingVisual
{
public:
    // BUILDING while under construction; WORKING standing (repairs and upgrades run in it too); SELLING and
    // DEMOLISHING while those processes run. 2 is never used.
    enum eBuildingState : int32_t
    {
        BUILDING = 0,
        WORKING = 1,
        SELLING = 3,
        DEMOLISHING = 4,
    };

    static constexpr int32_t kDefaultMinCost = 1000;
    static constexpr int32_t kDefaultMaxCost = 10000;

    cBuilding(const std::string& typeName, cGameObject* parent);
    // Lets go of the selection, the context menu and the work cars still bound to the building.
    ~cBuilding() override;

    // Hides the parts a standing building does not show, snaps the footprint, wires the sale sign and makes the
    // building owned.
    void OnLoaded() override;
    // The hover flag, from the pick ray over the building's collision model.
    void PrepareInput() override;
    // Clicks: selection, the context menu's buttons, the owner's click.
    bool OnInput() override;
    void Update(float dt) override;
    void OnProcessComplete() override;

    // The object the building was created under (the running level).
    cGameObject* GetLevel() const { return m_level; }
    eBuildingState GetState() const { return m_buildingState; }
    bool IsOwned() const { return m_owned; }
    // Stores the flag ("player_own"); the child "not_owned" shows exactly while the building is not owned, and
    // the income indicator follows it.
    virtual void SetOwned(bool owned);
    // Shows or hides "income" in the first pose of its "income" animation.
    void ShowIncomeIndicator(bool show);
    bool IsHovered() const { return m_hover; }
    // A left press over the building: a building in a process is selected to show its cancel button; a working
    // one, unless the cursor demolishes, is selected with its context menu (owned) or its offer (not owned).
    void Click();

    // --- construction and processes
    // Starts the construction of a building the player placed: materials are taken, the site shows, and the
    // process waits for the type's workers over the type's building time scaled by the level. Nothing without a
    // type record.
    void StartBuild();
    // A new bar from the scene, lasting `duration`, waiting for `workers` workers; the building joins the level's
    // workers queue.
    void StartProcess(const cSceneTreeResource* bars, int32_t workers, float duration);
    // True once the process has started (the building then leaves the level's workers queue).
    bool TryStartProcess();
    void AddArrivedWorker() { ++m_workersArrived; }
    // A work car found no way here: the workers counted so far go back with it.
    void ClearArrivedWorkers() { m_workersArrived = 0; }
    int32_t GetWorkersNeeded() const { return m_workersNeeded; }
    int32_t GetWorkersArrived() const { return m_workersArrived; }
    // The sale to the level ("sell"): the type's building time with no workers. Nothing without a type record.
    void StartSelling(cGameObject* = nullptr);
    // The cancel button: the process stops, nothing is paid or refunded, the building works again.
    void CancelProcess(cGameObject* = nullptr);
    // The context-menu button that cancels the running process; empty when none.
    const std::string& GetCancelButton() const { return m_cancelButton; }
    const std::string& GetProcessSound() const { return m_processSound; }

    // --- demolition
    // For an owned building that may be demolished, asks the player; "yes" starts the demolition. False when
    // nothing was asked.
    virtual bool AskDemolish();
    // The demolition process, with the type's demolish workers and time. Nothing without a type record.
    void StartDemolish(cGameObject* = nullptr);
    // The demolition animation runs (the workers are done).
    bool IsDemolished() const { return m_demolished; }

    // --- the sale offer
    // The level offers the unowned building for `offerTime` seconds at a price between "min_cost" and
    // "max_cost". Nothing for a model without the sale sign "parent/sales" and the cost label "cost".
    virtual void PutOnSale(float offerTime);
    // Buys the offered building (the sign's "buy" or the menu's "buy"). The money is checked now: without enough
    // nothing happens but the price showing in the shortage colour. A purchase tells the level, whose field numbers
    // the building after every one before it (cBuildingHost::OnBought).
    virtual void Buy(cGameObject* = nullptr);
    bool IsOnSale() const;
    bool IsOfferExpired() const { return m_offerExpired; }
    int32_t GetSalePrice() const { return m_salePrice; }
    float GetOfferTime() const { return m_offerTime; }
    int32_t GetMinCost() const { return m_minCost; }
    int32_t GetMaxCost() const { return m_maxCost; }
    void SetMinCost(int32_t cost) { m_minCost = cost; }
    void SetMaxCost(int32_t cost) { m_maxCost = cost; }
    // Enables the sign's "buy" exactly while the money covers the price.
    void UpdateBuyButton();
    // Shows the price in the menu's buy pop-up and returns from the context page (nothing of it stays shown).
    void UpdateSalePopup();
    cCostPopup* GetSalePopup() const { return m_pSalePopup; }

    // --- selection and the context menu
    // Shows the cancel button of the running process on the context page.
    void RefreshProcessMenu();
    void ShowSelectionMarker(bool show);
    // Closes the building's own hover pop-up.
    void CloseHint();
    void SetClickSound(const std::string& name) { m_clickSound = name; }
    const std::string& GetClickSound() const { return m_clickSound; }
    // Hover pop-ups of the building itself, and of secondary targets the derived buildings register.
    cHintController* GetHints() const { return m_pHints; }
    cHintController* GetSupportHints() const { return m_pSupportHints; }

    // --- what the derived buildings answer
    // The type's materials, 0 without a type.
    virtual int32_t GetMaterialsCost() const;
    // The type's upgrade cost 0, 0 without a type.
    virtual int32_t GetSellPrice() const;
    // The refund of a demolition: four fifths of the materials cost, rounded down.
    int32_t GetDemolishRefund() const;
    virtual bool IsBroken() const { return false; }
    virtual bool CanBePutOnSale() const;
    virtual bool CanBeDemolished() const { return true; }
    // The order of the level's opening fall (ascending); 0 stays out of it. Hotels, income and rating buildings
    // answer their button number plus 0, 10 and 20.
    virtual int32_t GetKindIndex() const { return -1; }
    // The field grid hands over the cell type of every covered cell that has one.
    virtual void AddCellBonus(const std::string& /*cellType*/) {}
    virtual void ShowRangeMarker() {}
    virtual void HideRangeMarker() {}
    virtual void HideUpgradeMarker() {}
    virtual void OnOwnerClick() {}
    // Fills the context menu of the selected owned building.
    virtual void RefreshContextMenu() {}
    virtual void OnProcessStarted() {}
    virtual void OnSelected() {}
    virtual void OnDeselected() {}
    virtual bool MeetsRequirement(const std::string& /*action*/, int32_t /*number*/) const { return true; }

    // The award its placement earned, shown when its construction ends; 0 for none.
    void SetPendingAward(int32_t award) { m_pendingAward = award; }

protected:
    // Calls the level script's global with the building's handle.
    void CallScript(const char* function);
    // The level sound that plays while the workers of the next process work.
    void SetProcessSound(const std::string& sound) { m_processSound = sound; }
    // Buys the offer at this moment when it can: not owned, on sale and paid whole by the money now (not the money
    // of the last refresh). When not, nothing is paid and the price shows again in the shortage colour where it is
    // shown.
    bool PayForOffer();
    // An offer at a fixed price that never runs out (the ground plots): the sign and the label show the price.
    void ShowEndlessOffer(int32_t price);
    // The game panel lets the level run on (its "start" sign hides).
    static void Unfreeze();
    // A construction, upgrade or repair takes its materials from the ledger (all there are when they fall short,
    // never fewer than none) and the open page refreshes.
    static void TakeMaterials(int32_t count);

private:
    void ShowChild(const char* path, bool show);
    void WireSaleSign();
    void FinishProcess();
    void FinishConstruction();
    void PresentPendingAward();
    void FinishSale();
    void StartDemolitionAnimation();
    void FinishDemolition();
    void UpdateSelected();
    void UpdateOffer(float dt);
    void EndOffer();

    cFunctorRef m_sellHandler;
    cFunctorRef m_cancelHandler;
    cFunctorRef m_demolishHandler;
    cFunctorRef m_buyHandler;
    std::string m_processSound;
    std::string m_clickSound;
    std::string m_cancelButton;
    cHintController* m_pSupportHints = nullptr;
    cHintController* m_pHints = nullptr;
    cCostPopup* m_pSalePopup = nullptr;
    cGameObject* m_level;
    cGameObject* m_pGlow = nullptr;
    cGameObject* m_pInfo = nullptr;
    cGameObject* m_pLight = nullptr;
    cGameObject* m_workersIndicator = nullptr;
    cGameObject* m_pSaleSign = nullptr;
    cGameObject* m_pCostLabel = nullptr;
    float m_offerTime = 0.0f;
    int32_t m_minCost = kDefaultMinCost;
    int32_t m_maxCost = kDefaultMaxCost;
    int32_t m_salePrice = 0;
    int32_t m_workersNeeded = -1;
    int32_t m_workersArrived = -1;
    int32_t m_pendingAward = 0;
    eBuildingState m_buildingState = WORKING;
    bool m_owned = false;
    bool m_demolished = false;
    // The demolition has ended and the building waits for its deletion.
    bool m_removed = false;
    bool m_hover = false;
    bool m_offerExpired = false;
    cFootprintPick m_footprintPick{*this};
    cScriptObjectGuard m_scriptGuard{this};
};
