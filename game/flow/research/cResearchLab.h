#pragma once

#include "engine/forms/cModalForm.h"

#include <string>
#include <vector>

class cHintController;
class cResearchPopup;
struct cResearchInfo;

// The research lab ("research_lab", scene "research_lab"): the researches of "building_config" as items of "back",
// each started with research points; a timed one runs (its picture, name, time left and progress show) and can be
// finished at once with "buy" for its second price. The level map's route buttons are bought here too
// (OnBuyRoute). The rules, and what the player may not do, are ResearchRules.h's; the lab shows them.
//
// Built once by the start screen on the loading thread and queued under its parent; the global panel's
// "line/bonus/research" opens it (Show) and "back/back" closes it, after which the "on_back" handler (the level map
// and the global panel showing again) runs. Both go through the game's fade (SetEffectForm). Main thread only
// after construction.
class cResearchLab : public cModalForm
{
public:
    static constexpr const char* kName = "research_lab";
    static constexpr const char* kScene = "research_lab";
    static constexpr float kDepth = -700.0f;
    // An item's caption is its sibling in "back" named after it with this suffix (a child would take the button's
    // colour); it shows exactly when its item does.
    static constexpr const char* kCaptionSuffix = "_title";

    explicit cResearchLab(cGameObject* parent = nullptr);

    bool OnInput() override;
    void Update(float dt) override;
    void Show() override;
    void Hide() override;
    // The lab comes and goes under the game's fade: unseen while the screen darkens, it hides the fade (and the
    // global panel, which it covers) once dark.
    bool UpdateAppear(float dt) override;
    bool UpdateDisappear(float dt) override;

    // The game's fade between screens; null: none.
    void SetEffectForm(cGameForm* form) { m_pEffectForm = form; }

    // Shows each item by the player's research state and points.
    void Refresh();
    void OnResearchClick(cGameObject* item);
    void OnBuyClick(cGameObject* button);
    // The level map's "on_buy_route": the object is named after the route.
    void OnBuyRoute(cGameObject* route);
    void OnBackClick(cGameObject* button);

    cHintController* GetHints() const { return m_pHints; }
    cResearchPopup* GetPriceBubble() const { return m_pPriceBubble; }
    cGameObject* GetItem(const std::string& key) const;

private:
    void SetupParts();
    void SetupItems();
    void SetupItem(cGameObject& item);
    void RefreshItem(cGameObject& item, const cResearchInfo& research, bool running);
    void ShowRunning(const std::string& key);
    void HideRunning();
    void ShowPictures(const std::string& key);
    // True while the fade darkens the screen; once dark, the fade is hidden.
    bool IsFading();

    cGameObject* m_pBack = nullptr;
    cGameObject* m_pLeft = nullptr;
    cGameObject* m_pTime = nullptr;
    cGameObject* m_pPoints = nullptr;
    cGameObject* m_pName = nullptr;
    cGameObject* m_pBuy = nullptr;
    cGameObject* m_pProgress = nullptr;
    cHintController* m_pHints = nullptr;
    cResearchPopup* m_pPriceBubble = nullptr;
    // The lower edge of the header, which the items' pop-ups stay under; below 0: the screen's top.
    float m_headerBottom = -1.0f;
    int32_t m_shownPoints = -1;
    bool m_bProgressShown = false;
    std::string m_shownResearch;
    std::vector<cGameObject*> m_pictures;
    cGameForm* m_pEffectForm = nullptr;
};
