#pragma once

#include "engine/core/geometry/GeometryTypes.h"

struct cRay;

// Picking against planes and flat polygons.

// Writes the hit distance t (in units of the ray's direction) unless the ray is parallel to the plane
// (|normal . direction| < 0.0001); true only for hits in front of the origin (t > 0).
bool IntersectRayPlane(const cPlane& plane, const cRay& ray, float& t);

// The ray against the plane of the first three vertices, then the hit point against the polygon of all of them
// (PointInPolygon, boundary counting as outside). Fewer than three vertices make no plane: false.
bool IntersectRayPolygon(const cVector3* vertices, int count, const cRay& ray, float& t);

// Crossing count in the x-y plane along a horizontal ray from the point towards +x; z only matters for the test
// against each vertex. A point on a vertex or on a non-horizontal edge gives the boundary flag.
bool PointInPolygon(const cVector3* vertices, int count, const cVector3& point, bool boundary);
