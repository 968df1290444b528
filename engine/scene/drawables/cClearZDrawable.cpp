/*
 * Drawing clears the current target's depth and stencil; it does nothing else.
 */
#include "engine/scene/drawables/cClearZDrawable.h"

#include "engine/graphics/device/cDepthStencilSurface.h"

void cClearZDrawable::Draw()
{
    ClearDepthStencil();
}
