#pragma once

#include "engine/app/cGameInterface.h"

// The game object the frame loop drives. The game's frame and drawing arrive with the services they need.
class cGame : public cGameInterface
{
public:
    bool CanRender() override;
    bool Update(float dt) override;
    void Render() override;
};
