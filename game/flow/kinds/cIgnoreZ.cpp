/*
 * Runs the base render with depth testing switched off, then restores whatever depth-test setting
 * was on before.
 */
#include "game/flow/kinds/cIgnoreZ.h"

#include "engine/graphics/device/cGraphics.h"

void cIgnoreZ::Render()
{
    cGraphics* graphics = cGraphics::GetInstance();
    const bool depthTest = graphics->IsDepthTest();
    graphics->SetDepthTest(false);
    cGameObject::Render();
    graphics->SetDepthTest(depthTest);
}
