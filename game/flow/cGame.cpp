#include "game/flow/cGame.h"

bool cGame::CanRender()
{
    return true; // nothing is drawn yet, so there is no device that could be lost
}

bool cGame::Update(float)
{
    return true;
}

void cGame::Render()
{
}
