#pragma once

#include "engine/app/cGameInterface.h"

// The game object the frame loop drives. The game's frame and drawing arrive with the services they need.
class cGame : public cGameInterface
{
public:
    bool CanRender() override;
    bool Update(float dt) override;
    // While the window is inactive: finished sounds are still given back.
    void PausedTick() override;
    void Render() override;
};
