#include "game/level/cLevelWalkers.h"

#include "game/level/cWalkingHuman.h"

// A level without a work cell has nowhere for them to start.
void cLevelWalkers::Update(float dt)
{
    if (m_timer.Advance(dt))
        cWalkingHuman::Spawn(&m_level, m_ground);
}
