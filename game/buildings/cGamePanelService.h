#pragma once

#include "game/services/cServiceSlot.h"

#include <string>

class cGameForm;
class cGameObject;
class cHintController;
class cBuildingContextMenuPart;
class cPlacementCursorPart;
class cResourcePanelPart;
struct cColor;
struct cBuildingType;

// What the level, the field grid and the buildings ask of the in-game control panel. The panel lives above them
// (game/flow), so they reach it through this interface: the panel installs itself in `GamePanelSlot` once it is
// attached to the scene and takes itself back when it goes; until then a silent panel answers (nothing blocks,
// nothing is placed, no hints). Main thread only.
class cGamePanelService
{
public:
    virtual ~cGamePanelService() = default;

    // The level stands still: frozen until "start", a level dialog shown, or a window over the level.
    virtual bool IsBlocking() const = 0;
    virtual bool IsFrozen() const = 0;
    // The in-game menu, or an award's window or the award room behind it, shows: the level's buildings and walkers
    // stand still.
    virtual bool IsMenuShown() const = 0;
    // A story window (dialog, document, mini-game) is open: clicks on the level's field do nothing.
    virtual bool IsStoryWindowOpen() const = 0;
    // The "start" sign shows exactly while frozen.
    virtual void SetFrozen(bool frozen) = 0;
    // A level dialog shows: it freezes the level and stops the panel's "income_done" effect.
    virtual void SetDialogShown(bool shown) = 0;

    // The per-level reset of the panel and of its parts.
    virtual void Reset() = 0;
    // Back to the first page, the page buttons refreshed.
    virtual void ResetPages() = 0;
    virtual void ShowPageButtons() = 0;
    // Makes the page current, hiding the others when exclusive, refreshes it and the page buttons.
    virtual void SelectPage(int page, bool exclusive) = 0;
    virtual int GetCurrentPage() const = 0;

    // The building type being placed (null when nothing is).
    virtual const cBuildingType* GetSelectedBuildingType() const = 0;

    // A construction type the panel holds back whatever the player can afford.
    virtual bool IsTypeLocked(const std::string& type) const = 0;

    // The panel's hint controller ("hint_manager") and its spare hidden object ("asdf"): null while the panel or
    // that part is missing.
    virtual cHintController* GetHintManager() const = 0;
    virtual cGameObject* GetSpareObject() const = 0;

    // Colour 1 to 3 (index 0 to 2) set by the level script; white until then.
    virtual const cColor& GetColour(int index) const = 0;
    // The object was hidden by the level script (the script function "panel_hide") and stays hidden until the panel
    // hides.
    virtual bool IsHiddenByScript(const cGameObject* object) const = 0;
    // The resources panel: the silent one while the panel or its part is missing.
    virtual cResourcePanelPart& GetResources() = 0;
    // The placement cursor and the building context menu: the silent ones while the panel or the part is missing.
    virtual cPlacementCursorPart& GetPlacementCursor() = 0;
    virtual cBuildingContextMenuPart& GetContextMenu() = 0;
};

// Where the panel installs itself (game/services/README.md).
cServiceSlot<cGamePanelService>& GamePanelSlot();
// The installed panel, or the silent one.
cGamePanelService& GetGamePanelService();
// The installed panel's resources part, through which buildings pay, earn and count people.
cResourcePanelPart& PanelResources();
// The installed panel as a scene form (the level enables, hides and binds events on it, buildings fill its pages);
// null while the silent panel answers.
cGameForm* GamePanelForm();
