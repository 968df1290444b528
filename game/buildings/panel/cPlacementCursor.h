#pragma once

#include "engine/core/cFunctor.h"
#include "game/buildings/panel/cPlacementCursorPart.h"

#include <string>
#include <vector>

// The placement cursor of the game panel: idle, building (a construction button chose a type; its half-transparent
// ghost follows the mouse over the field) or demolish (the panel's demolish button; a second press goes back to
// idle). Beginning a mode fires the panel's "on_build", ending it "on_cancel_build"; the entries are the panel's
// own slots, so a handler bound to them later is the one fired.
//
// The ghosts are the hidden model copies of the building library's container, one per type, taken when the panel
// is built. A ghost not in use waits hidden at (-1000, -1000, 1000). Beginning another mode parks the
// ghost already shown, and a button whose type has no ghost leaves no type or box chosen, so the next click on the
// field never places the type chosen before.
class cPlacementCursor : public cPlacementCursorPart
{
public:
    static constexpr float kGhostDepth = -1200.0f;
    static constexpr float kGhostAlpha = 0.5f;

    cPlacementCursor(cGameObject& panel, std::vector<cGameObject*> ghosts);

    int GetMode() const override { return m_mode; }
    const cBuildingType* GetType() const override { return m_type; }
    const cBoundingBox& GetBox() const override { return m_box; }
    cGameObject* GetGhost() const override { return m_ghost; }
    cGameObject* GetPushed() const override { return m_pushed; }
    void Begin(cGameObject* button, int mode) override;
    void BeginDemolish() override { Begin(nullptr, kDemolish); }
    void End() override;
    void Clear() override;
    void MoveTo(float x, float y) override;

    // Shows the button as pushed (its "push" child, its page disabled) and the previous one as released.
    void SetPushed(cGameObject* button);

private:
    void BeginBuilding(const std::string& typeName);
    cGameObject* FindGhost(const std::string& typeName) const;
    void ParkGhost();
    static void RequestCursor(const char* name);

    cGameObject& m_panel;
    cFunctorRef& m_beginHandler;
    cFunctorRef& m_endHandler;
    std::vector<cGameObject*> m_ghosts;
    int m_mode = kIdle;
    cBoundingBox m_box;
    const cBuildingType* m_type = nullptr;
    cGameObject* m_ghost = nullptr;
    cGameObject* m_pushed = nullptr;
};
