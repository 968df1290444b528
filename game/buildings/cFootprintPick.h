#pragma once

#include "engine/scene/picking/cPickSource.h"

class cBuildingVisual;

// What a building whose model has no collision mesh is picked by: its footprint, the visual's snapped box in the
// building's own space. Handed to the building's collision model, so that the pointer's hover, the click and the
// building's hint (which asks only the collision model) all answer to the same shape.
class cFootprintPick : public cPickSource
{
public:
    explicit cFootprintPick(const cBuildingVisual& building) : m_building(building) {}

    cBoundingBox GetBounds() override;
    bool IntersectsSegment(const cRay& ray) override;
    bool IntersectRay(const cRay& ray, cVector3& point) override;

private:
    const cBuildingVisual& m_building;
};
