#pragma once

#include "engine/core/cPeriodicTimer.h"
#include "game/buildings/cBuildingVisual.h"

#include <array>
#include <cstdint>

class cFieldGrid;
class cLevelSounds;
class cGameObject;
class cLevel;
class cPropertyMap;

// The rescue: four drowning tourists (the first child of each of the scenes "tourist", "tourist_1" to "_3"), the
// helicopter and the floating reward "income". A tourist drowns when the scenario asks (DrownTourist) or when the
// drowning check's draw falls under "drown_probability"; it sinks unless the player clicks it, when the
// helicopter flies in, picks it up, pays the reward once, climbs and flies off the logical screen. One rescue at a
// time: a drowning asked for while a tourist is in the water or the helicopter is out waits its turn, and a
// drowning check then passes. The drowning's draws are the simulation's. Main thread only.
class cLevelRescue
{
public:
    static constexpr int kTouristCount = 4;
    static constexpr int32_t kRescueReward[kTouristCount] = {1500, 2000, 2500, 3000};
    // Where the rescue helicopter comes in from, and its speed in units per second.
    static constexpr float kHelicopterStartX = 1200.0f;
    static constexpr float kHelicopterStartY = 384.0f;
    static constexpr float kHelicopterSpeed = 400.0f;
    // The depth a drowning tourist is shown at.
    static constexpr float kTouristDepth = -1000.0f;

    // The rescue of a drowning tourist (GetState).
    enum eRescue
    {
        RESCUE_IDLE,
        RESCUE_FLYING_IN,
        RESCUE_PICKING_UP,
        RESCUE_CLIMBING,
        RESCUE_FLYING_OFF,
    };

    cLevelRescue(cLevel& level, cFieldGrid& grid, const cLevelSounds& sounds)
        : m_level(level), m_grid(grid), m_sounds(sounds)
    {
    }

    // Builds the helicopter, the reward and the tourists under the level, each hidden.
    void Create();
    // The level variable "drown_probability", the percent chance of each drowning check.
    void BindVariables(cPropertyMap& properties);
    // A start or restart: everything hidden, no rescue under way, nobody waiting.
    void Reset();
    // The research "tour_1..3": how many of the tourists may drown (1 to 4).
    void SetTouristKinds(int32_t kinds) { m_touristKinds = kinds; }
    int32_t GetTouristKinds() const { return m_touristKinds; }
    // The research "heliport_1..3" (0 to 3 levels done): each level adds a quarter of kHelicopterSpeed to the
    // flight in and the flight off.
    void SetHeliportLevel(int32_t level);
    float GetHelicopterSpeed() const { return m_helicopterSpeed; }
    // "allow_drow": false makes every drowning asked for do nothing.
    void SetDrowningAllowed(bool allowed) { m_drowningAllowed = allowed; }
    bool IsDrowningAllowed() const { return m_drowningAllowed; }

    // The scenario's drowning: a random water cell, the sound, the tourist, the script's "OnTouristDrow".
    void Drown();
    // The check's clock runs on the paused step; a check comes once a period while the random events run.
    void AdvanceCheckClock(float dt) { m_drownTimer.Add(dt); }
    void RestartCheckClock() { m_drownTimer.Restart(); }
    void CheckDrowning(float period);
    // The tourist sinking, the helicopter's flight and the reward floating up; paused: the helicopter only flies
    // off.
    void Update(float dt, bool paused);
    // "stop_level": the drowning tourist's struggle stops while the level is held and goes on after.
    void HoldTourist(bool held);
    void HideTourist();

    // The rescue click: the helicopter sets off for the drowning tourist. False (nothing happens) unless a tourist
    // is in the water and no rescue is under way.
    bool Start();
    // A press on the drowning tourist's click area starts the rescue.
    bool TryStartAtPointer();
    int32_t GetState() const { return m_state; }
    int32_t GetDrowningIndex() const { return m_drowningIndex; }
    const cBuildingVisual::cCellRect& GetDrownRect() const { return m_drownRect; }
    cGameObject* GetHelicopter() const { return m_pHelicopter; }
    cGameObject* GetIncomeTourist() const { return m_pIncomeTourist; }
    cGameObject* GetDrowningTourist(int index) const { return m_tourists[size_t(index)]; }

private:
    // As the helicopter flies off, the saved tourist counts once for the awards.
    void CountSavedTourist();
    cGameObject* CurrentTourist() const { return m_tourists[size_t(m_drowningIndex)]; }
    void ShowDrowningTourist(int32_t cell);
    void UpdateAway(float dt);
    void UpdateSinking(cGameObject& tourist);
    void UpdateFlyingIn(cGameObject& tourist, float dt);
    void UpdatePickUp(cGameObject& tourist);
    void UpdateIncomeEffect();

    cLevel& m_level;
    cFieldGrid& m_grid;
    const cLevelSounds& m_sounds;
    std::array<cGameObject*, kTouristCount> m_tourists = {};
    cGameObject* m_pIncomeTourist = nullptr;
    cGameObject* m_pHelicopter = nullptr;
    cPeriodicTimer m_drownTimer;
    float m_drownProbability = 0.0f;
    int32_t m_touristKinds = 1;
    float m_helicopterSpeed = kHelicopterSpeed;
    bool m_drowningAllowed = true;
    int32_t m_drowningIndex = 0;
    int32_t m_state = RESCUE_IDLE;
    bool m_touristSinking = false;
    // The saved tourist of this rescue was counted for the awards.
    bool m_rescueCounted = false;
    cBuildingVisual::cCellRect m_drownRect{};
    // Drownings asked for while a rescue was under way; each takes its turn once the water is clear.
    int32_t m_waitingDrownings = 0;
};
