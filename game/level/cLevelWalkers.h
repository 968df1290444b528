#pragma once

#include "engine/core/cPeriodicTimer.h"

class cGameObject;
struct cWalkerGround;

// The walking people of a level: one sets off every two seconds from a work cell, while fewer than the most that
// may walk at once are out (cWalkingHuman). Looks only: they draw on the cosmetic stream. Runs on the frame's own
// step. Main thread only.
class cLevelWalkers
{
public:
    static constexpr float kWalkerInterval = 2.0f;

    cLevelWalkers(cGameObject& level, const cWalkerGround& ground) : m_level(level), m_ground(ground) {}

    void Update(float dt);

private:
    cGameObject& m_level;
    const cWalkerGround& m_ground;
    // Due at once: the first walker comes in the first frame.
    cPeriodicTimer m_timer = cPeriodicTimer::Due(kWalkerInterval);
};
