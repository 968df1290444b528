#pragma once

#include "engine/core/geometry/GeometryTypes.h"

// A ray from an origin along a direction that need not have unit length. The box tests also read it as the segment
// from the origin to origin + direction, so a pick ray's length is its reach; distances along it are in units of the
// direction.
struct cRay
{
    cVector3 m_origin;
    cVector3 m_direction;

    constexpr cRay() = default;
    constexpr cRay(const cVector3& origin, const cVector3& direction) : m_origin(origin), m_direction(direction) {}

    constexpr cVector3 PointAt(float t) const { return m_origin + m_direction * t; }
};
