/*
 * Tests hover by meeting the object's local pick ray with its node's local box; an empty box is
 * never hovered.
 */
#include "engine/scene/input/PointerOver.h"

#include "engine/core/geometry/cRay.h"
#include "engine/scene/cGameObject.h"

bool IsPointerOver(cGameObject& object)
{
    const cBoundingBox& box = object.GetNode().GetLocalBox();
    return !box.IsEmpty() && box.IntersectsSegment(object.GetLocalPickRay());
}
