#pragma once

// The client the frame loop drives: the game object.
class cGameInterface
{
public:
    virtual bool CanRender() = 0;
    virtual ~cGameInterface() = default;
    // Advances the game by dt seconds; false ends the loop.
    virtual bool Update(float dt) = 0;
    // Runs in place of Update while the window is inactive.
    virtual void PausedTick() {}
    virtual void Render() = 0;
};
