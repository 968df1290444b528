#include "engine/scene/drawables/cClearZDrawable.h"

#include "engine/graphics/cDepthStencilSurface.h"

void cClearZDrawable::Draw()
{
    ClearDepthStencil();
}
