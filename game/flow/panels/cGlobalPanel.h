#pragma once

#include "engine/forms/cGameForm.h"
#include "game/flow/panels/cIncomeTick.h"
#include "game/flow/panels/cPanelCharacters.h"
#include "game/flow/panels/cUpgradeRow.h"
#include "game/progress/cPurse.h"
#include "game/services/cServiceSlot.h"

#include <string>
#include <vector>

class cGameState;
class cLevelMap;

// The status and progression strip of the map screen ("global_panel", scene "global_panel"): it shows the player's
// money, income per period, the time left until the money target and the research points, and holds the strip's
// parts: the income tick that pays the income every period (cIncomeTick), the character portraits beside which
// quest dialogs show (cPanelCharacters), the row of upgrade buttons on which research points are spent
// (cUpgradeRow), and the buttons that open the research scene and the award room.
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
    static constexpr float kPortraitDepth = -500.0f;
    static constexpr float kDialogDepth = -50.0f;

    explicit cGlobalPanel(cGameObject* parent = nullptr);
    ~cGlobalPanel() override;

    // The attached panel the game ticks, or null.
    static cGlobalPanel* GetCurrent() { return s_current.Find(); }

    // Every frame, after the scene's input and before its update, shown or not: the texts follow the game state
    // (the money and the research points as soon as the purse tells of a change) and the income tick runs; each
    // payment fires "on_increase_income".
    void Tick(float dt);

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

    // --- upgrades, the research scene and the award room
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
    // Every purchase in the row fires "on_increase_income".
    cUpgradeRow& GetUpgradeRow() { return m_upgrades; }
    // The income tick the panel runs, with the money target the time text counts down to.
    const cIncomeTick& GetIncomeTick() const { return m_income; }
    const std::vector<cGameObject*>& GetArranged() const { return m_characters.GetArranged(); }
    size_t GetPendingCount() const { return m_characters.GetPendingCount(); }

private:
    cGameObject* FindUnderLine(std::string_view path) const;
    void FindParts(cUpgradeRow::sParts& upgrades);
    void BuildPortraits();
    cGameObject* BuildResearchEffect();
    void OnAttached(cGameObject*);

    // A text shows a number once it changed.
    static void ShowNumber(cGameObject* text, int32_t value, int32_t& shown);
    // Follows the purse of the current game state (null: none), showing both numbers when it starts to.
    cGameState* WatchPurse();
    void ShowPurseItem(cPurse::eItem item, int32_t value);
    void ShowTimeLeft(const cGameState& state);
    // The increase text leaves once its effect has played and it stood long enough to be read.
    void EndIncreaseEffect(float dt);
    void OnOpenResearchScene(cGameObject*);
    void OnCloseResearchScene(cGameObject*);
    void OnOpenAwardRoom(cGameObject*);
    // The research scene covers the map's locations and their line while it is open.
    void ShowMapLocations(bool shown);

    cFunctorRef& m_onIncreaseIncome;
    cGameObject* m_pLine = nullptr;
    cGameObject* m_pIncomeText = nullptr;
    cGameObject* m_pMoneyText = nullptr;
    cGameObject* m_pTimeText = nullptr;
    cGameObject* m_pResearchText = nullptr;
    cGameForm* m_pResearchScene = nullptr;
    cGameForm* m_pAwardRoom = nullptr;
    cLevelMap* m_pLevelMap = nullptr;
    // The holder of the portraits ("line/chars").
    cGameObject* m_pPortraits = nullptr;
    cPanelCharacters m_characters;
    cUpgradeRow m_upgrades;
    cIncomeTick m_income;
    const cGameState* m_pLastState = nullptr;
    float m_shownTimeLeft = -1.0f;
    int32_t m_incomeBaseline = 0;
    float m_increaseShownFor = 0.0f;
    int32_t m_shownIncome = -1;
    int32_t m_shownMoney = -1;
    int32_t m_shownResearchPoints = -1;
    cPurse::cSubscription m_purseSubscription;
    bool m_researchSceneOpen = false;

    static constinit inline cServiceSlot<cGlobalPanel> s_current{"global panel"};
};
