#pragma once

#include "engine/app/shell/cGameInterface.h"

#include <chrono>

// Drives the game object and rests after each frame it draws, so that no more than the given frames a second are
// drawn: a test hook's cap for whole-program tests, whose software-rendered game would otherwise draw frames as
// fast as the processor allows while a test only waits for a state. The game's steps follow the clock as before.
class cFramePacer : public cGameInterface
{
public:
    cFramePacer(cGameInterface& game, double framesPerSecond);

    bool CanRender() override { return m_game.CanRender(); }
    bool Update(float dt) override { return m_game.Update(dt); }
    void PausedTick() override { m_game.PausedTick(); }
    void Render() override;

private:
    using Clock = std::chrono::steady_clock;

    cGameInterface& m_game;
    Clock::duration m_period;
    Clock::time_point m_nextFrame;
};
