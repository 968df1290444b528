/*
 * Test doubles for the game panel's resource, placement-cursor, context-menu and goals parts, plus
 * a page object, so panel tests can drive the panel without its real parts. Each double holds a
 * reference to one cPanelCalls, so doubles sharing a log interleave their entries in the order the
 * panel calls them, and that log must outlive them. Per-frame Update calls never go into the log;
 * they are counted or stored in fields, so the log shows only one-off actions.
 */
#pragma once

#include "game/buildings/panel/cBuildingContextMenuPart.h"
#include "game/buildings/panel/cPanelPage.h"
#include "game/buildings/panel/cPlacementCursorPart.h"
#include "game/buildings/panel/SilentPanelParts.h"
#include "game/buildings/panel/cResourcePanelPart.h"
#include "game/progress/cGoalsWindowPart.h"
#include "engine/scene/cGameObject.h"

#include <string>
#include <vector>

// Recording stand-ins for the parts of the game panel: every call goes into the shared `calls` in order, the
// answers are fields a test sets.
struct cPanelCalls
{
    // Fixed strings such as "cursor begin" or "blank hidden", appended as each call arrives.
    std::vector<std::string> calls;
};

class cRecordingResources : public cResourcePanelPart
{
public:
    explicit cRecordingResources(cPanelCalls& log) : m_log(log) {}
    // Counted and remembered, not logged, so frame steps do not flood the call list.
    void Update(float dt) override
    {
        ++updates;
        lastStep = dt;
    }
    void Reset() override { m_log.calls.push_back("resources reset"); }
    void PlayIncome() override { m_log.calls.push_back("resources income"); }
    bool IsResourcesChanged() const override { return changed; }
    void ClearResourcesChanged() override { changed = false; }
    // Money and car calls are not logged: SpendMoney and SendCars always answer false and
    // OnCarDone true, whatever the arguments.
    void AddMoney(int32_t, bool) override {}
    bool SpendMoney(int32_t) override { return false; }
    void SetWorkers(int32_t, int32_t) override {}
    bool SendCars(int32_t, cBuilding*) override { return false; }
    bool OnCarDone(cBuilding*) override { return true; }

    bool changed = false;
    int updates = 0;
    // Stays -1 until the first Update.
    float lastStep = -1.0f;

private:
    cPanelCalls& m_log;
};

class cRecordingCursor : public cPlacementCursorPart
{
public:
    explicit cRecordingCursor(cPanelCalls& log) : m_log(log) {}
    int GetMode() const override { return mode; }
    const cBuildingType* GetType() const override { return nullptr; }
    const cBoundingBox& GetBox() const override { return m_box; }
    cGameObject* GetGhost() const override { return nullptr; }
    cGameObject* GetPushed() const override { return nullptr; }
    void Begin(cGameObject*, int) override { m_log.calls.push_back("cursor begin"); }
    void BeginDemolish() override { m_log.calls.push_back("cursor demolish"); }
    void End() override { m_log.calls.push_back("cursor end"); }
    void Clear() override { m_log.calls.push_back("cursor clear"); }
    void MoveTo(float, float) override {}

    // Starts idle; GetMode answers whatever a test sets here.
    int mode = kIdle;

private:
    // Default-constructed and returned by reference from GetBox.
    cBoundingBox m_box;
    cPanelCalls& m_log;
};

// Every other context-menu call goes to cSilentContextMenu; only deselection is logged here.
class cRecordingContextMenu : public cSilentContextMenu
{
public:
    explicit cRecordingContextMenu(cPanelCalls& log) : m_log(log) {}
    void DeselectBuilding() override { m_log.calls.push_back("deselect"); }

private:
    cPanelCalls& m_log;
};

class cRecordingGoals : public cGoalsWindowPart
{
public:
    explicit cRecordingGoals(cPanelCalls& log) : m_log(log) {}
    // Each step is kept in order, so a test can check how many frames the goals window saw and
    // their lengths.
    void Update(float dt) override { steps.push_back(dt); }
    bool IsFormVisible() const override { return formVisible; }
    void ShowMedalTimes() override { m_log.calls.push_back("medal times"); }
    void SetBlankShown(bool shown) override { m_log.calls.push_back(shown ? "blank shown" : "blank hidden"); }

    bool formVisible = false;
    std::vector<float> steps;

private:
    cPanelCalls& m_log;
};

// A page of a page kind ("test_page" in the scenes): whether it offers something, and what the panel asked of it.
class cTestPage : public cGameObject, public cPanelPage
{
public:
    cTestPage(std::string name, cGameObject* parent) : cGameObject(std::move(name), parent) {}
    void Update(float dt) override
    {
        // A negative step counts as a refresh; any other step is recorded as a frame.
        if (dt < 0.0f)
            ++refreshes;
        else
            steps.push_back(dt);
    }
    void RefreshPage() override { ++pageRefreshes; }
    bool IsPageAvailable() const override { return available; }
    void ResetPage() override { ++resets; }

    // True by default, so a page offers something unless a test clears it.
    bool available = true;
    int refreshes = 0;
    int pageRefreshes = 0;
    int resets = 0;
    std::vector<float> steps;
};
