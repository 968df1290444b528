#pragma once

#include "engine/scene/drawables/cGameGeometry.h"
#include "game/buildings/panel/cPanelPage.h"
#include "game/level/cDeliveryLot.h"
#include "engine/core/CheckedNumbers.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class cScriptStack;

// What the material and worker pages of the game panel share: a row of lot buttons, one delivery at a time with
// its progress objects, and the level's money. A click on a lot pays its price at once (the money is checked at
// the click), hides the buttons and starts the delivery; the delivery advances on the page's update, also while the
// page is hidden (the panel updates both pages then), and adds the lot's count when it ends. A negative update step
// refreshes the page. The per-level reset stops a delivery without delivering it (the money paid stays paid).
//
// The derived page says which lots are offered, how long a lot takes, what its end adds and which objects show
// the progress. Main thread only.
class cDeliveryPage : public cGameGeometry, public cPanelPage
{
public:
    cDeliveryPage(std::string name, cGameObject* parent, std::string startSound);
    // Takes back the page's script function while it is still the page's own.
    ~cDeliveryPage() override;

    void Update(float dt) override;
    void ResetPage() override;
    bool IsPageAvailable() const override { return true; }

    void OnLotClick(cGameObject* button);

    const std::vector<cGameObject*>& GetButtons() const { return m_buttons; }
    const std::vector<cGameObject*>& GetProgressObjects() const { return m_progress; }
    // The lot being delivered, -1 when idle.
    int32_t GetDelivery() const { return m_delivery; }
    float GetElapsed() const { return m_elapsed; }

protected:
    static constexpr const char* kEndSound = "delivery_complete";

    // The lots the buttons offer now, one per button.
    virtual const std::vector<cDeliveryLot>& GetCurrentLots() const = 0;
    // The seconds the lot takes.
    virtual float GetDuration(const cDeliveryLot& lot) const { return lot.time; }
    // The delivery reached its end: false while it still has to wait (it is asked again next frame).
    virtual bool FinishDelivery(const cDeliveryLot& lot) = 0;

    // Registers the script function that configures the lots; a later page registering the name takes it over.
    void RegisterConfigFunction(const char* name, const cFunctorRef& handler);
    // The buttons: the children `prefix` followed by 0, 1, ... until a number is missing; the progress objects are
    // forgotten, for the page to find again.
    void CollectButtons(const char* prefix);
    // Binds every button's "on_click" to the page.
    void BindButtons();
    // A progress object found at `path`; a missing one is logged and left out.
    void AddProgress(cGameObject* object, const char* path);
    // Buttons enabled exactly when the money covers their lot.
    void EnableAffordableButtons() const;
    void ShowButtons(bool show) const;
    void ShowProgress(bool show) const;
    // Back to idle: the buttons come back, the progress objects hide.
    virtual void EndDelivery();
    struct cLotConfig
    {
        size_t index = 0;
        cDeliveryLot lot;
    };
    // What a configuration call gives: the button's index at 1, and count, price and seconds at 2, 3 and 4. Empty
    // when the index lies outside the buttons, and, logged, when a number lies outside what a level serves (the
    // count in `counts`, the price in money, the seconds in a level's time).
    std::optional<cLotConfig> ReadLotConfig(const cScriptStack& stack, const cIntRange& counts) const;
    // The button's "lot" and "price" texts.
    static void WriteLotTexts(cGameObject& button, const cDeliveryLot& lot);
    static void PlayPageSound(const std::string& sound);

    std::vector<cGameObject*> m_buttons;
    std::vector<cGameObject*> m_progress;
    int32_t m_delivery = -1;
    float m_elapsed = 0.0f;

private:
    void AdvanceDelivery(float dt);

    std::string m_startSound;
    std::string m_configFunction;
};
