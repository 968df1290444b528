#include "game/flow/cFramePacer.h"

#include <thread>

cFramePacer::cFramePacer(cGameInterface& game, double framesPerSecond)
    : m_game(game),
      m_period(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond)))
{
}

void cFramePacer::Render()
{
    m_game.Render();
    const Clock::time_point now = Clock::now();
    // A frame that came late starts the count again from now: a stall is not made up with frames in a row.
    if (now >= m_nextFrame)
    {
        m_nextFrame = now + m_period;
        return;
    }
    std::this_thread::sleep_until(m_nextFrame);
    m_nextFrame += m_period;
}
