#pragma once

#include "engine/core/cPeriodicTimer.h"

#include <vector>

class cFieldGrid;
class cBuilding;
class cGameObject;
class cLevel;

// The opening fall: at the start every owned building but the first kind waits at the first frame of its "fall";
// once the goals window closes (or the script's "set_fall") they drop one by one, by kind, in the order they were
// placed, and when the last has landed and the level's own "fall" is over, play begins: the script hears
// "on_game_started" and the level clock starts from 0 unless the panel is frozen. Runs on the frame's own step.
// Main thread only.
class cOpeningFall
{
public:
    // Seconds between two buildings.
    static constexpr float kFallInterval = 0.3f;

    cOpeningFall(cLevel& level, cFieldGrid& grid)
        : m_level(level), m_grid(grid)
    {
    }

    // The start sequence: the owned buildings of the grid wait for their fall; play has not begun.
    void Build();
    void Update(float dt);
    // The building is going: it leaves the queue.
    void Forget(const cBuilding* building);
    // The goals window's close handler: the fall may drop.
    void OnGoalClosed(cGameObject* window);

    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }
    bool IsGameStarted() const { return m_gameStarted; }
    const std::vector<cBuilding*>& GetQueue() const { return m_queue; }

private:
    cLevel& m_level;
    cFieldGrid& m_grid;
    std::vector<cBuilding*> m_queue;
    cPeriodicTimer m_timer{kFallInterval};
    bool m_enabled = false;
    bool m_gameStarted = false;
};
