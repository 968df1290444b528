#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/core/geometry/cBoundingBox.h"
#include "game/buildings/panel/cBuildingContextMenuPart.h"
#include "game/buildings/cGamePanelService.h"
#include "game/buildings/panel/cPlacementCursorPart.h"
#include "game/buildings/panel/cResourcePanelPart.h"
#include "game/progress/cGoalsWindowPart.h"

// The stand-ins of the control panel's parts until their subsystems build them, and of the panel itself until it
// is attached: each answers as a panel without that part would (nothing changed, nothing placed, nothing shown)
// and does nothing.
class cSilentResourcePanel : public cResourcePanelPart
{
public:
    void Update(float) override {}
    void Reset() override {}
    void PlayIncome() override {}
    bool IsResourcesChanged() const override { return false; }
    void ClearResourcesChanged() override {}
    void AddMoney(int32_t, bool) override {}
    bool SpendMoney(int32_t) override { return false; }
    void SetWorkers(int32_t, int32_t) override {}
    // No cars leave, so SendCars reports failure; OnCarDone still answers true.
    bool SendCars(int32_t, cBuilding*) override { return false; }
    bool OnCarDone(cBuilding*) override { return true; }
};

class cSilentPlacementCursor : public cPlacementCursorPart
{
public:
    // The cursor is always idle and holds no type, ghost or pushed object, so placement code finds
    // nothing to place.
    int GetMode() const override { return kIdle; }
    const cBuildingType* GetType() const override { return nullptr; }
    // Returns a default-built box kept as a member, so the reference stays valid as long as the
    // cursor does.
    const cBoundingBox& GetBox() const override { return m_box; }
    cGameObject* GetGhost() const override { return nullptr; }
    cGameObject* GetPushed() const override { return nullptr; }
    void Begin(cGameObject*, int) override {}
    void BeginDemolish() override {}
    void End() override {}
    void Clear() override {}
    void MoveTo(float, float) override {}

private:
    cBoundingBox m_box;
};

// Without a menu nothing is selected through it; the building selection itself still works (BuildingSelection.h).
class cSilentContextMenu : public cBuildingContextMenuPart
{
public:
    void DeselectBuilding() override {}
    cBuilding* GetBuilding() const override { return nullptr; }
    void SetBuilding(cBuilding*) override {}
    void ForgetBuilding(const cBuilding*) override {}
    void SetButtonHandler(const std::string&, const cFunctorRef&) override {}
    void SetButton(const std::string&, bool, bool) override {}
    void SetButtonHint(cPopupForm*, const std::string&) override {}
    void OpenPage() override {}
    void ClosePage() override {}
    void HideSubPages() override {}
    void HideInfoPages() override {}
    // With no pop-ups, callers such as RefreshContextMenu skip their pop-up updates.
    cCostPopup* GetPopup(ePopup) const override { return nullptr; }
    bool IsPagePicked() const override { return false; }
};

class cSilentGoalsWindow : public cGoalsWindowPart
{
public:
    void Update(float) override {}
    bool IsFormVisible() const override { return false; }
    void ShowMedalTimes() override {}
    void SetBlankShown(bool) override {}
};

class cSilentGamePanel : public cGamePanelService
{
public:
    bool IsBlocking() const override { return false; }
    bool IsFrozen() const override { return false; }
    bool IsMenuShown() const override { return false; }
    bool IsStoryWindowOpen() const override { return false; }
    void SetFrozen(bool) override {}
    void SetDialogShown(bool) override {}
    void Reset() override {}
    void ResetPages() override {}
    void ShowPageButtons() override {}
    void SelectPage(int, bool) override {}
    int GetCurrentPage() const override { return 0; }
    const cBuildingType* GetSelectedBuildingType() const override { return nullptr; }
    // No type is held back, so CanAffordBuilding judges a type only by its opening and its
    // supplies.
    bool IsTypeLocked(const std::string&) const override { return false; }
    cHintController* GetHintManager() const override { return nullptr; }
    cGameObject* GetSpareObject() const override { return nullptr; }
    // Opaque white for any index.
    const cColor& GetColour(int) const override { return m_colour; }
    bool IsHiddenByScript(const cGameObject*) const override { return false; }
    cResourcePanelPart& GetResources() override { return m_resources; }
    cPlacementCursorPart& GetPlacementCursor() override { return m_cursor; }
    cBuildingContextMenuPart& GetContextMenu() override { return m_menu; }

private:
    cColor m_colour{1.0f, 1.0f, 1.0f, 1.0f};
    cSilentResourcePanel m_resources;
    cSilentPlacementCursor m_cursor;
    cSilentContextMenu m_menu;
};
