#pragma once

#include "engine/core/geometry/GeometryTypes.h"

#include <cstdint>

// Vector and plane helpers on top of the geometry types.

float Sqrt(float x);

// Angle between a and b in radians (0 to pi). A zero vector has no direction: the angle is then 0.
float VectorAngle(const cVector3& a, const cVector3& b);

// The plane through three points, normal (p2 - p1) x (p3 - p1), normalised by PlaneNormalize.
cPlane& PlaneFromPoints(cPlane& out, const cVector3& p1, const cVector3& p2, const cVector3& p3);
// Divides a, b, c and d by the normal's length unless that length is below 0.00001.
void PlaneNormalize(cPlane& plane);

// The point of the segment a..b nearest to p; a segment of length 0 is the point a.
cVector3& ClosestPointOnSegment(cVector3& out, const cVector3& a, const cVector3& b, const cVector3& p);

// The smallest power of two not below n; 1 for 0, and 0 when n is above 2^31 (no 32-bit power of two is that
// large).
uint32_t NextPowerOfTwo(uint32_t n);
// Whether n is a power of two; 0 is not.
bool IsPowerOfTwo(uint32_t n);
