#include "engine/core/geometry/GeometryMath.h"

#include <algorithm>
#include <cmath>

namespace {

// Lengths at or below these are treated as no direction at all: dividing by them would turn rounding noise into
// huge values.
constexpr float kVectorNormalizeEpsilon = 0.00001f;
constexpr float kPlaneNormalizeEpsilon = 0.00001f;

} // namespace

float cVector3::Length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

void cVector3::Normalize()
{
    const float length = Length();
    if (length > kVectorNormalizeEpsilon)
        *this = *this / length;
}

float Sqrt(float x)
{
    return std::sqrt(x);
}

float VectorAngle(const cVector3& a, const cVector3& b)
{
    const float lengths = a.Length() * b.Length();
    if (lengths == 0.0f)
        return 0.0f;
    // Rounding can push the cosine of (anti)parallel vectors just past +-1, where acos has no value.
    return std::acos(std::clamp(DotProduct(a, b) / lengths, -1.0f, 1.0f));
}

cPlane& PlaneFromPoints(cPlane& out, const cVector3& p1, const cVector3& p2, const cVector3& p3)
{
    const cVector3 normal = CrossProduct(p2 - p1, p3 - p1);
    out = {normal.x, normal.y, normal.z, -DotProduct(normal, p1)};
    PlaneNormalize(out);
    return out;
}

void PlaneNormalize(cPlane& plane)
{
    const float length = plane.Normal().Length();
    if (length < kPlaneNormalizeEpsilon)
        return;
    plane = {plane.a / length, plane.b / length, plane.c / length, plane.d / length};
}

cVector3& ClosestPointOnSegment(cVector3& out, const cVector3& a, const cVector3& b, const cVector3& p)
{
    const float length = (b - a).Length();
    if (length == 0.0f)
    {
        out = a;
        return out;
    }
    const cVector3 u = (b - a) / length;
    const float t = DotProduct(u, p - a);
    if (t < 0.0f)
        out = a;
    else if (t > length)
        out = b;
    else
        out = a + u * t;
    return out;
}

bool IsPowerOfTwo(uint32_t n)
{
    return n != 0 && (n & (n - 1)) == 0;
}

uint32_t NextPowerOfTwo(uint32_t n)
{
    if (n > 0x80000000u)
        return 0;
    uint32_t power = 1;
    while (power < n)
        power <<= 1;
    return power;
}
