#include "game/buildings/cFootprintPick.h"

#include "engine/scene/picking/cCollisionModel.h"
#include "game/buildings/cBuildingVisual.h"

cBoundingBox cFootprintPick::GetBounds()
{
    return m_building.GetSnappedBox();
}

bool cFootprintPick::IntersectsSegment(const cRay& ray)
{
    return m_building.GetSnappedBox().IntersectsSegment(ray);
}

bool cFootprintPick::IntersectRay(const cRay& ray, cVector3& point)
{
    return RayBoxPoint(m_building.GetSnappedBox(), ray, point);
}
