#pragma once

#include "engine/core/geometry/Color.h"
#include "engine/forms/cGameForm.h"
#include "game/buildings/cGamePanelService.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class cAwardWindow;
class cBuildingContextMenuPart;
class cGoalsWindowPart;
class cHintController;
class cInGameMenu;
class cLocationDesc;
class cPlacementCursorPart;
class cPopupForm;
class cResourcePanelPart;
class cScriptStack;

// The control panel of a running level ("game_panel", scene "interface"): the construction pages with their page
// buttons and tabs, the building buttons with their hint pop-ups, the in-game menu, the demolish button and the
// "start" sign that releases a frozen level, and the freeze test the level and the buildings consult.
//
// Built once by the start screen on the loading thread (only the new objects and the scene's re-parent queue are
// touched there); it queues itself under the default camera and, once the main thread has attached it, installs
// itself as the level's and the buildings' panel (GetGamePanelService). Everything else runs on the main thread.
//
// Parts that other subsystems build are held through their narrow interfaces. The resources panel (game/level), the
// placement cursor (over the building library's ghosts) and the building context menu (game/buildings) are made
// with the panel over its scene; for the goals window a silent one stands in until its subsystem hands it over. The
// award window and the game's effect form count for the freeze test once handed over.
//
// A child the panel looks up and does not find is logged with the scene and its path, and its feature is skipped.
class cGamePanel : public cGameForm, public cGamePanelService
{
public:
    static constexpr const char* kName = "game_panel";
    static constexpr const char* kScene = "interface";
    static constexpr const char* kSpareScene = "hotel_button_0";
    static constexpr float kHintDelay = 0.1f;
    // The pages whose deliveries go on while another page shows.
    static constexpr int kMaterialPage = 4;
    static constexpr int kWorkerPage = 5;
    // The page buttons the disabled building buttons point at.
    static constexpr int kWorkerButton = 5;
    static constexpr int kMaterialButton = 4;
    static constexpr int kColourCount = 3;

    cGamePanel();
    ~cGamePanel() override;

    // The panel installed in GamePanelSlot once attached; null before, after, and while a test's fake is installed.
    static cGamePanel* GetInstalled();

    // --- cGameForm
    void Show() override;
    void Hide() override;
    void Update(float dt) override;
    bool OnInput() override;

    // --- cGamePanelService
    bool IsBlocking() const override;
    bool IsFrozen() const override { return m_bFrozen; }
    bool IsMenuShown() const override;
    bool IsStoryWindowOpen() const override;
    void SetFrozen(bool frozen) override;
    void SetDialogShown(bool shown) override;
    void Reset() override;
    void ResetPages() override;
    void ShowPageButtons() override;
    void SelectPage(int page, bool exclusive) override;
    int GetCurrentPage() const override { return m_currentPage; }
    const cBuildingType* GetSelectedBuildingType() const override;
    bool IsTypeLocked(const std::string& type) const override { return m_lockedTypes.count(type) != 0; }
    cHintController* GetHintManager() const override { return m_pHintManager; }
    cGameObject* GetSpareObject() const override { return m_pSpare; }
    // Colour 1 to 3 (index 0 to 2), set by the script function "setupColor"; the resources panel shows a shortage
    // in the second and its normal state in the third.
    const cColor& GetColour(int index) const override { return m_colours[size_t(index)]; }
    bool IsHiddenByScript(const cGameObject* object) const override;
    cResourcePanelPart& GetResources() override { return *m_pResources; }
    cPlacementCursorPart& GetPlacementCursor() override { return *m_pCursor; }
    cBuildingContextMenuPart& GetContextMenu() override { return *m_pContextMenu; }

    // The location that starts: its goals window shows the research points each result earns.
    void SetLocation(const cLocationDesc& location);

    // --- the locked construction types
    void SetTypeLocked(const std::string& type, bool locked);

    // --- parts handed over by their subsystems (null puts the silent one back)
    void SetResourcePanel(std::unique_ptr<cResourcePanelPart> part);
    void SetPlacementCursor(std::unique_ptr<cPlacementCursorPart> part);
    void SetContextMenu(std::unique_ptr<cBuildingContextMenuPart> part);
    void SetGoalsWindow(std::unique_ptr<cGoalsWindowPart> part);
    // Windows over the level that freeze it while visible: the award window counts with the award room it presents
    // into, which stays over the level after the award's "OK" until its own.
    void SetAwardWindow(const cAwardWindow* window) { m_pAwardWindow = window; }
    void SetEffectForm(cGameObject* form) { m_pEffectForm = form; }

    // --- fields others read
    cInGameMenu* GetInGameMenu() const { return m_pInGameMenu; }
    const std::vector<cGameObject*>& GetPages() const { return m_pages; }
    const std::vector<cGameObject*>& GetPageButtons() const { return m_pageButtons; }
    const std::vector<cGameObject*>& GetPageTabs() const { return m_pageTabs; }
    const std::vector<cGameObject*>& GetBuildingButtons() const { return m_buildingButtons; }
    const std::vector<cGameObject*>& GetHiddenObjects() const { return m_hiddenObjects; }
    cGameObject* GetStartButton() const { return m_pStart; }
    cPopupForm* GetCloudsBubble() const { return m_pCloudsBubble; }
    bool IsDialogShown() const { return m_bDialogShown; }

    // --- script functions
    // "panel_hide"(path, ...): every named descendant is hidden until the panel hides.
    void OnPanelHide(cScriptStack* stack);
    // "setupColor"(c1, c2, c3): each "%f %f %f %f" as alpha, red, green, blue.
    void OnSetupColor(cScriptStack* stack);
    // "setFreeze"(on).
    void OnSetFreeze(cScriptStack* stack);
    // "hide_awards"(): the goals window's blank covers the awards.
    void OnHideAwards(cScriptStack* stack);

    // A left press on a disabled building button: the arrows point at the pages the missing workers, materials or
    // money come from.
    void PointAtShortage(cGameObject* button);

private:
    void FindParts();
    cGameObject* FindRequired(std::string_view path) const;
    void BindPageButtons();
    void CreateHintManager();
    void CreateSpareObject();
    void CreateButtonPopups();
    void CollectBuildingButtons();
    // The placement cursor over the building library's ghosts and the building context menu on page 6.
    void CreateBuildingParts();
    // The page's numbered building buttons, each with a pop-up of the class when the library knows its type.
    template <class tPopup>
    void CollectButtons(const char* page, const char* prefix, int count, const char* info);
    void BindButton(const char* name, void (cGamePanel::*handler)(cGameObject*));
    void RegisterScriptFunctions(bool on);
    void OnAttached(cGameObject*);

    void OnPageButtonClick(cGameObject* button);
    void OnRemoveClick(cGameObject*);
    void OnMenuClick(cGameObject*);
    void OnStartClick(cGameObject*);

    // The page's update with a negative step, for pages of a page kind.
    static void RefreshPage(cGameObject* page);
    void ShowOnlyPage(int page);
    void UpdateFrozenParts(float dt);
    // The left press over a page button or a disabled building button.
    void OnLeftPress();
    // The arrows at the workers' and materials' pages go once the player holds what they were shown for.
    void HideMetShortages();
    void LogStartSign();

    std::vector<cGameObject*> m_pages;
    cInGameMenu* m_pInGameMenu = nullptr;
    std::unique_ptr<cResourcePanelPart> m_pResources;
    std::unique_ptr<cBuildingContextMenuPart> m_pContextMenu;
    std::unique_ptr<cPlacementCursorPart> m_pCursor;
    std::unique_ptr<cGoalsWindowPart> m_pGoals;
    cFunctorRef& m_onBuild;
    cFunctorRef& m_onCancelBuild;
    std::vector<cGameObject*> m_pageButtons;
    cGameObject* m_pSpare = nullptr;
    std::vector<cGameObject*> m_buildingButtons;
    std::vector<cGameObject*> m_hiddenObjects;
    // One sound name per page button, empty when the button names none.
    std::vector<std::string> m_clickSounds;
    std::vector<cGameObject*> m_pageTabs;
    cGameObject* m_pStart = nullptr;
    cColor m_colours[kColourCount];
    cHintController* m_pHintManager = nullptr;
    cPopupForm* m_pCloudsBubble = nullptr;
    int m_currentPage = 0;
    bool m_bDialogShown = false;
    bool m_bFrozen = false;
    // Whether the last line about the start sign said it shows.
    bool m_bStartShown = false;
    bool m_bPageRefreshPending = false;
    // What the arrows at the workers' and materials' pages wait for; 0 while no arrow shows.
    int32_t m_workersShort = 0;
    int32_t m_materialsShort = 0;
    std::set<std::string> m_lockedTypes;
    const cAwardWindow* m_pAwardWindow = nullptr;
    cGameObject* m_pEffectForm = nullptr;
};
