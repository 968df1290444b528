#pragma once

#include "engine/forms/cGameForm.h"
#include "game/flow/panels/cPanelCharacters.h"
#include "game/progress/cPurse.h"
#include "game/services/cServiceSlot.h"

#include <string>
#include <vector>

class cGameState;
class cLevelMap;

// The status and progression strip of the map screen ("global_panel", scene "global_panel"): the player's money,
// income per period, the time left until the money target and the research points; the income tick that pays the
// income every period; the character portraits beside which quest dialogs show; the row of upgrade buttons on
// which research points are spent; the buttons that open the research scene and the award room.
//
// Built once by the start screen on the loading thread, queued under its parent; once attached (main thread) it
// becomes the panel the game ticks every frame (GetCurrent). The numbers are the current game state's.
//
// A child the panel looks up and does not find is logged with the scene and its path, and its feature is skipped.
class cGlobalPanel : public cGameForm
{
public:
    static constexpr const char* kName = "global_panel";
    static constexpr const char* kScene = "global_panel";
    static constexpr float kIncomePeriod = 30.0f;
    // The money target when the content names none ("levels_desc": "money_target", its "value").
    static constexpr int32_t kMoneyTarget = 10000000;
    static constexpr float kPortraitDepth = -500.0f;
    static constexpr float kDialogDepth = -50.0f;

    explicit cGlobalPanel(cGameObject* parent = nullptr);
    ~cGlobalPanel() override;

    // The attached panel the game ticks, or null.
    static cGlobalPanel* GetCurrent() { return s_current.Find(); }

    // Every frame, after the scene's input and before its update, shown or not: the texts follow the game state
    // (the money and the research points as soon as the purse tells of a change) and the income is paid once per
    // period.
    void Tick(float dt);
    // "h:mm:ss" of a number of seconds, the seconds truncated; a negative time (or NaN) shows as "0:00:00", one
    // past 99,999 hours as that many.
    static std::string FormatTimeLeft(float seconds);
    // The saved game's income clock: advances the timer by dt and, past the period, pays the income total into the
    // wealth (saturating) and starts the next period with the overshoot; true when it paid. A timer that is no
    // number starts again at 0 (logged).
    static bool AdvanceIncome(cGameState& state, float dt);
    // Seconds until the wealth reaches the target at the current income; NaN while there is no income.
    static float TimeLeft(const cGameState& state, int32_t target = kMoneyTarget);
    // The money the map's time counts down to: the content's, or kMoneyTarget.
    int32_t GetMoneyTarget() const { return m_moneyTarget; }

    // --- cGameForm
    void Show() override;
    void Update(float dt) override;
    bool OnInput() override;
    void OnStateChanged(uint32_t state) override;

    // --- characters
    // Places the portraits of the game state's characters in its order on the character slots.
    void ArrangeCharacters();
    // "_r" for one of the first three arranged characters, "_l" for a later one, "" for one not arranged.
    std::string GetCharacterSide(const std::string& character) const;
    // Shows the quest dialog beside the character's portrait; before the panel works the request waits.
    void ShowCharacter(cGameForm* form, const std::string& character);

    // --- upgrades
    void RefreshUpgradeButtons();
    // The research scene that "build" opens; its "close" brings the panel back.
    void AttachResearchScene(cGameForm* scene);
    // Set while the current panel has its research scene open instead of itself; the level map reads it.
    static bool IsResearchSceneOpen();
    // The award room that "cab" opens.
    void SetAwardRoom(cGameForm* room) { m_pAwardRoom = room; }
    // The level map whose locations the research scene covers and whose closed locations point at upgrades.
    void SetLevelMap(cLevelMap* map) { m_pLevelMap = map; }
    // The map's "on_click_disabled_level" (a closed location's shadow marker): the arrow points at the upgrade
    // button of the first research the location still needs, when that button shows in the current group.
    void OnClickDisabledLevel(cGameObject* marker);

    // --- parts others read
    const std::vector<cGameObject*>& GetUpgradeButtons() const { return m_upgradeButtons; }
    const std::vector<cGameObject*>& GetArranged() const { return m_characters.GetArranged(); }
    cGameObject* GetBubble() const { return m_pBubble; }
    cGameObject* GetResearchEffect() const { return m_pResearchEffect; }
    size_t GetPendingCount() const { return m_characters.GetPendingCount(); }

private:
    cGameObject* FindUnderLine(std::string_view path) const;
    void FindParts();
    void ReadMoneyTarget();
    void SetupUpgradeButtons();
    void BuildPortraits();
    void BuildResearchEffect();
    void OnAttached(cGameObject*);

    // A text shows a number once it changed.
    static void ShowNumber(cGameObject* text, int32_t value, int32_t& shown);
    // Follows the purse of the current game state (null: none), showing both numbers when it starts to.
    cGameState* WatchPurse();
    void ShowPurseItem(cPurse::eItem item, int32_t value);
    void ShowTimeLeft(const cGameState& state);
    void PayIncome(cGameState& state, float dt);
    // The increase text leaves once its effect has played and it stood long enough to be read.
    void EndIncreaseEffect(float dt);
    // The current group's research names; the group moves on once it is complete and the next one has opened.
    std::vector<std::string> CurrentGroupNames(cGameState& state, bool mayAdvance) const;
    void ShowUpgradeButton(cGameObject* button, const std::string& texture, bool shown, bool complete,
                           bool affordable, int32_t level);
    static void SetUpgradeTexts(cGameObject* button, const std::string& name, int32_t price);
    int ButtonIndex(const cGameObject* button) const;
    void OnUpgradeClick(cGameObject* button);
    void OnUpgradeOver(cGameObject* button);
    void OnUpgradeOut(cGameObject* button);
    void OnOpenResearchScene(cGameObject*);
    void OnCloseResearchScene(cGameObject*);
    void OnOpenAwardRoom(cGameObject*);
    // The upgrade button of the research a requirement names, when it shows in the current group; else null.
    cGameObject* FindNeededUpgrade(const std::string& requirement, const std::vector<std::string>& names) const;
    void PointArrowAt(cGameObject& button);
    // The research scene covers the map's locations and their line while it is open.
    void ShowMapLocations(bool shown);

    cFunctorRef& m_onIncreaseIncome;
    cGameObject* m_pLine = nullptr;
    cGameObject* m_pIncomeText = nullptr;
    cGameObject* m_pMoneyText = nullptr;
    cGameObject* m_pTimeText = nullptr;
    cGameObject* m_pResearchText = nullptr;
    cGameObject* m_pArrow = nullptr;
    cGameObject* m_pBubble = nullptr;
    cGameObject* m_pResearchEffect = nullptr;
    cGameForm* m_pResearchScene = nullptr;
    cGameForm* m_pAwardRoom = nullptr;
    cLevelMap* m_pLevelMap = nullptr;
    // The holder of the portraits ("line/chars").
    cGameObject* m_pPortraits = nullptr;
    cPanelCharacters m_characters;
    std::vector<cGameObject*> m_upgradeButtons;
    const cGameState* m_pLastState = nullptr;
    float m_shownTimeLeft = -1.0f;
    int32_t m_moneyTarget = kMoneyTarget;
    int32_t m_incomeBaseline = 0;
    float m_increaseShownFor = 0.0f;
    int32_t m_shownIncome = -1;
    int32_t m_shownMoney = -1;
    int32_t m_shownResearchPoints = -1;
    cPurse::cSubscription m_purseSubscription;
    bool m_researchSceneOpen = false;

    static constinit inline cServiceSlot<cGlobalPanel> s_current{"global panel"};
};
