#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/forms/cModalForm.h"
#include "game/progress/awards/cAwardBubble.h"

#include <string>
#include <vector>

// The award room (modal form "award_room" over the scene "room_awards"): the awards the player holds on their
// places among the children of "podlogka", an info bubble over each award's button ("<award>_button..."), and the
// flight of a just received award from the award window onto its place. "ok" closes the room and fires its
// "on_close" (the level's continuation after an award at level completion) once no award is in flight.
class cAwardRoom : public cModalForm
{
public:
    static constexpr const char* kName = "award_room";
    static constexpr const char* kScene = "room_awards";
    static constexpr float kFlightTime = 0.8f;
    static constexpr float kArcHeight = 100.0f;
    static constexpr float kArcFactor = 1.0f;

    // Attached under the parent through the scene's queue.
    explicit cAwardRoom(cGameObject* parent);

    // Shows the room with exactly the held awards visible; the close handler is cleared.
    void Show() override;
    void Update(float dt) override;

    // The award's place stays empty until its flight lands: an award the player has not confirmed yet is not on
    // the shelf behind the window that presents it.
    void KeepOffShelf(const std::string& award);
    // Flies a copy of the window's award object onto the room's object of the same name.
    void FlyAward(cGameObject* windowAward);
    void OnOkClick(cGameObject*);
    void OnButtonOver(cGameObject* button);
    void OnButtonOut(cGameObject* button);

    const std::vector<cGameObject*>& GetAwardObjects() const { return m_awards; }
    cGameObject* FindAwardObject(const std::string& name) const;
    cAwardBubble& GetBubble() { return m_bubble; }
    bool IsFlying() const { return m_bFlying; }
    // The flight ended this frame or earlier and its award is on its place again.
    bool HasLanded() const { return m_pFlying && !m_bFlying; }
    cGameObject* GetFlyingObject() const { return m_pFlying; }

private:
    void BindButtons(cGameObject* podlogka);
    void StartFlight(const cVector3& target);
    void StepFlight(float dt);
    void Land();
    void OnButtonClick(cGameObject*) {}

    std::vector<cGameObject*> m_awards;
    cAwardBubble m_bubble;
    cGameObject* m_pFlying = nullptr;
    cVector3 m_start{};
    cVector3 m_target{};
    cVector3 m_velocity{};
    float m_speed = 0.0f;
    float m_distance = 0.0f;
    float m_elapsed = 0.0f;
    bool m_bFlying = false;
    bool m_bLanded = false;
};
