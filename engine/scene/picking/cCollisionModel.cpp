/*
 * Picks scene nodes with a ray against one of three sources: a collision part of a loaded scene
 * model, a mesh's vertex and index buffers, or a pick source. Each test first checks the ray's
 * segment against the source's bounds. It then passes the ray to the pick source, counts a
 * box-only part as hit, tests a polygon part as one polygon, or walks the triangles through
 * ForEachTriangle. RayHitsTriangle supplies the yes-or-no triangle test and RayTriangleDistance
 * the distance that the nearest search compares.
 */
#include "engine/scene/picking/cCollisionModel.h"

#include "engine/core/geometry/GeometryMath.h"
#include "engine/core/geometry/RayPolygon.h"
#include "engine/core/geometry/cRay.h"
#include "engine/graphics/device/cDirectXVertexBuffer.h"
#include "engine/graphics/models/cMesh.h"
#include "engine/graphics/models/cSceneData.h"
#include "engine/scene/picking/cPickSource.h"

#include <cmath>
#include <cstring>

namespace {

// kEpsilon bounds the normal's length, the plane-parallel check and the axis choice; kParallel
// bounds the determinant and the edge denominators.
constexpr float kEpsilon = 0.0001f;
constexpr float kParallel = 0.00001f;
// Where the nearest test starts looking, and where its point lies when nothing was hit.
constexpr float kFarDistance = 100000.0f;
constexpr uint32_t kLockReadOnly = 1;

// The two coordinates left when the axis of the normal's largest component is dropped.
void Project(const cVector3& v, int dropped, float& a, float& b)
{
    // Dropping x leaves (y, z), dropping y leaves (x, z), and dropping z leaves (x, y).
    a = dropped == 0 ? v.y : v.x;
    b = dropped == 2 ? v.y : v.z;
}

int DroppedAxis(const cVector3& n)
{
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    const float largest = std::fmax(ax, std::fmax(ay, az));
    // Ties within kEpsilon go to the lower axis: a normal of (1, 1, 0) drops x.
    if (largest - ax <= kEpsilon)
        return 0;
    if (largest - ay <= kEpsilon)
        return 1;
    return 2;
}

// The crossing of the ray's line with an edge's line in the x-y plane, counted when it lies within the edge's
// extent (x: lower end excluded, upper included; y: both included) and not behind the origin.
bool EdgeCrossing(const cRay& ray, const cVector3& a, const cVector3& b, float& t)
{
    const float ex = b.x - a.x, ey = b.y - a.y;
    // The 2D cross product of the direction and the edge; it is near zero when the two are
    // parallel in the x-y plane, and t comes out in units of the direction.
    const float denom = ray.m_direction.x * ey - ray.m_direction.y * ex;
    if (std::fabs(denom) < kParallel)
        return false;
    const float wx = a.x - ray.m_origin.x, wy = a.y - ray.m_origin.y;
    t = (wx * ey - wy * ex) / denom;
    const float x = ray.m_origin.x + ray.m_direction.x * t;
    const float y = ray.m_origin.y + ray.m_direction.y * t;
    const bool inX = std::fmin(a.x, b.x) < x && x <= std::fmax(a.x, b.x);
    const bool inY = std::fmin(a.y, b.y) <= y && y <= std::fmax(a.y, b.y);
    return inX && inY && t >= 0.0f;
}

} // namespace

bool RayHitsTriangle(const cRay& ray, const cVector3& k0, const cVector3& k1, const cVector3& k2)
{
    // The normal is normalised only when it has length; for a zero-area triangle it stays near
    // zero, so the parallel check below rejects it.
    cVector3 n = CrossProduct(k1 - k0, k2 - k0);
    float d = -DotProduct(n, k0);
    const float length = n.Length();
    if (length > kEpsilon)
    {
        n = n / length;
        d /= length;
    }
    const float denom = DotProduct(n, ray.m_direction);
    if (std::fabs(denom) < kEpsilon)
        return false;
    // t solves n·(origin + t·direction) + d = 0; requiring t > 0 rejects a hit at the origin
    // itself, and a NaN fails as well.
    const float t = -(DotProduct(n, ray.m_origin) + d) / denom;
    if (!(t > 0.0f))
        return false;
    // Projecting onto the plane of the two coordinates kept turns the inside test into solving p =
    // u·e1 + v·e2 in 2D.
    const int dropped = DroppedAxis(n);
    float e1a, e1b, e2a, e2b, pa, pb;
    Project(k1 - k0, dropped, e1a, e1b);
    Project(k2 - k0, dropped, e2a, e2b);
    Project(ray.PointAt(t) - k0, dropped, pa, pb);
    float u, v;
    // A degenerate triangle (a zero denominator below) has no inside.
    if (std::fabs(e1a) >= kEpsilon)
    {
        const float denomV = e2b * e1a - e2a * e1b;
        if (denomV == 0.0f)
            return false;
        v = (e1a * pb - pa * e1b) / denomV;
        if (!(v >= 0.0f && v <= 1.0f))
            return false;
        u = (pa - v * e2a) / e1a;
    }
    else
    {
        if (e2a == 0.0f || e1b == 0.0f)
            return false;
        v = pa / e2a;
        if (!(v >= 0.0f && v <= 1.0f))
            return false;
        u = (pb - v * e2b) / e1b;
    }
    // u ≥ 0, v ≥ 0 and u + v ≤ 1 put the point inside the triangle, edges included.
    return u >= 0.0f && u + v <= 1.0f;
}

bool RayBoxPoint(const cBoundingBox& box, const cRay& ray, cVector3& point)
{
    float distance = 0.0f;
    if (!box.IntersectRay(ray, distance))
        return false;
    cVector3 direction = ray.m_direction;
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // A zero direction is left unscaled, so the point is then the zero vector.
    if (length > 0.0f)
        direction = direction * (1.0f / length);
    point = direction * distance;
    return true;
}

bool RayTriangleDistance(const cRay& ray, const cVector3& k0, const cVector3& k1, const cVector3& k2, float& distance)
{
    const cVector3 e1 = k1 - k0;
    const cVector3 e2 = k2 - k0;
    const cVector3 p = CrossProduct(ray.m_direction, e2);
    const float det = DotProduct(e1, p);
    // A determinant near zero means the ray runs along the triangle's plane. The fallback keeps
    // the smallest edge crossing below kFarDistance, so a crossing farther than 100000 is not
    // counted.
    if (-kParallel < det && det < kParallel)
    {
        bool hit = false;
        distance = kFarDistance;
        // k0 is repeated so that edge i runs from corners[i] to corners[i + 1]: k0–k1, k1–k2,
        // k2–k0.
        const cVector3* corners[] = {&k0, &k1, &k2, &k0};
        for (int edge = 0; edge < 3; ++edge)
        {
            float t;
            if (EdgeCrossing(ray, *corners[edge], *corners[edge + 1], t) && t < distance)
            {
                distance = t;
                hit = true;
            }
        }
        return hit;
    }
    // u and v are the hit's barycentric coordinates from the scaled triple products; the final
    // distance is in units of the direction, and a negative one lies behind the origin.
    const float f = 1.0f / det;
    const cVector3 s = ray.m_origin - k0;
    const float u = f * DotProduct(s, p);
    if (!(u >= 0.0f && u <= 1.0f))
        return false;
    const cVector3 q = CrossProduct(s, e1);
    const float v = f * DotProduct(ray.m_direction, q);
    if (!(v >= 0.0f && u + v <= 1.0f))
        return false;
    distance = f * DotProduct(e2, q);
    return distance >= 0.0f;
}

// --- the model

void cCollisionModel::SetCollisionMesh(const std::string& reference)
{
    // Every source is cleared first, so a file or part that is not found leaves the model with
    // none.
    m_pMesh = nullptr;
    m_pPickSource = nullptr;
    m_pPart = nullptr;
    if (reference.empty())
    {
        m_resource.SetByName("");
        return;
    }
    const size_t dot = reference.find('.');
    m_resource.SetByName(reference.substr(0, dot));
    // "rocks.wall" loads "rocks" and looks up part "wall"; "rocks" alone gives the whole name to
    // the resource (substr up to npos) and looks up "dummy".
    const std::string part = dot == std::string::npos ? "dummy" : reference.substr(dot + 1);
    const cSceneData* data = m_resource ? m_resource->GetData() : nullptr;
    // The part points into the data of the resource that m_resource now holds.
    m_pPart = data ? data->FindCollision(part) : nullptr;
}

void cCollisionModel::SetSource(cMesh* mesh)
{
    // Setting an empty name lets go of any model that a part came from.
    m_resource.SetByName("");
    m_pPart = nullptr;
    m_pMesh = mesh;
    m_pPickSource = nullptr;
}

void cCollisionModel::SetPickSource(cPickSource* source)
{
    m_resource.SetByName("");
    m_pPart = nullptr;
    m_pMesh = nullptr;
    m_pPickSource = source;
}

bool cCollisionModel::HasData() const
{
    // A mesh counts only with its record, since its bounds and its index count come from that
    // record.
    return m_pPickSource || m_pPart || (m_pMesh && m_pMesh->GetMeshRecord());
}

cBoundingBox cCollisionModel::GetBounds() const
{
    cBoundingBox box;
    if (m_pPickSource)
        return m_pPickSource->GetBounds();
    if (m_pPart)
        box.SetFromPoints(m_pPart->boxMin, m_pPart->boxMax);
    else if (m_pMesh && m_pMesh->GetMeshRecord())
        box.SetFromPoints(m_pMesh->GetMeshRecord()->boxMin, m_pMesh->GetMeshRecord()->boxMax);
    return box;
}

bool cCollisionModel::IsPolygonPart() const
{
    return m_pPart && m_pPart->shape == kGSceneShapeBox && m_pPart->vertices.Count() >= 3;
}

bool cCollisionModel::IsBoxAlonePart() const
{
    return m_pPart && m_pPart->shape == kGSceneShapeBox && m_pPart->vertices.Count() < 3;
}

template <class Visit>
bool cCollisionModel::ForEachTriangle(const Visit& visit) const
{
    if (m_pPart)
    {
        const GSceneSections& s = m_pPart->pScene->GetSections();
        // The part's positions are a slice of the scene's shared values3 section, starting at its
        // first vertex; its indices count from that start.
        const cVector3* positions = s.values3.data() + m_pPart->vertices.first;
        const uint32_t vertexCount = m_pPart->vertices.Count();
        if (m_pPart->triangles.Count() == 0)
        {
            // Without indices, the positions are read as consecutive triples and a remainder is
            // ignored: 7 positions give the triangles 0–2 and 3–5.
            for (uint32_t i = 0; i + 2 < vertexCount; i += 3)
                if (visit(positions[i], positions[i + 1], positions[i + 2]))
                    return true;
            return false;
        }
        // The reader checked every index against the part's vertex count.
        const uint16_t* indices = s.collisionIndices.data() + m_pPart->triangles.first;
        for (uint32_t i = 0; i + 2 < m_pPart->triangles.Count(); i += 3)
            if (visit(positions[indices[i]], positions[indices[i + 1]], positions[indices[i + 2]]))
                return true;
        return false;
    }
    if (!m_pMesh || !m_pMesh->GetMeshRecord())
        return false;
    const cDirectXVertexBuffer* buffer = m_pMesh->GetVertexBuffer();
    const uint32_t stride = buffer->GetStride();
    const uint32_t offset = buffer->GetElementOffset(D3DFVF_XYZ);
    const uint32_t vertexCount = m_pMesh->GetEndVertex() - m_pMesh->GetFirstVertex();
    // The position element must fit inside one vertex's stride, or no triangle is read.
    if (offset + sizeof(cVector3) > stride)
        return false;
    // Indices are locked only after the vertices lock succeeds, and each buffer is unlocked only
    // if its lock succeeded.
    const auto* vertices = static_cast<const uint8_t*>(m_pMesh->LockVertices(kLockReadOnly));
    const uint16_t* indices = vertices ? m_pMesh->LockIndices(kLockReadOnly) : nullptr;
    bool hit = false;
    if (indices)
    {
        const auto position = [&](uint16_t index) {
            cVector3 p;
            // The position sits at a byte offset within the vertex, so it is copied out rather
            // than read in place.
            std::memcpy(&p, vertices + size_t(index) * stride + offset, sizeof p);
            return p;
        };
        // The index count comes from the mesh record. A triangle with any index at or past the
        // mesh's vertex count (end minus first) is skipped rather than read.
        const uint32_t indexCount = m_pMesh->GetMeshRecord()->indices.Count();
        for (uint32_t i = 0; i + 2 < indexCount && !hit; i += 3)
        {
            if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount)
                continue;
            hit = visit(position(indices[i]), position(indices[i + 1]), position(indices[i + 2]));
        }
        m_pMesh->UnlockIndices();
    }
    if (vertices)
        m_pMesh->UnlockVertices();
    return hit;
}

bool cCollisionModel::IntersectRay(const cRay& ray) const
{
    // The pretest uses the segment from origin to origin + direction, so the direction's length
    // limits picking even though the triangle tests run past it.
    if (!HasData() || !GetBounds().IntersectsSegment(ray))
        return false;
    if (m_pPickSource)
        return m_pPickSource->IntersectsSegment(ray);
    // A part with fewer than three positions is hit whenever its box is.
    if (IsBoxAlonePart())
        return true;
    if (IsPolygonPart())
    {
        const GSceneSections& s = m_pPart->pScene->GetSections();
        float t;
        return IntersectRayPolygon(s.values3.data() + m_pPart->vertices.first, int(m_pPart->vertices.Count()), ray, t);
    }
    return ForEachTriangle([&](const cVector3& k0, const cVector3& k1, const cVector3& k2) {
        return RayHitsTriangle(ray, k0, k1, k2);
    });
}

bool cCollisionModel::IntersectRayNearest(const cRay& ray, cVector3& point) const
{
    // The point is set before any early return, so a caller always gets one; only a copy of the
    // direction is normalised.
    cVector3 unit = ray.m_direction;
    unit.Normalize();
    point = ray.m_origin + unit * kFarDistance;
    if (!HasData() || !GetBounds().IntersectsSegment(ray))
        return false;
    if (m_pPickSource)
        return m_pPickSource->IntersectRay(ray, point);
    float nearest = 0.0f;
    bool hit = false;
    if (IsBoxAlonePart())
        hit = GetBounds().IntersectRay(ray, nearest) && nearest >= 0.0f;
    else if (IsPolygonPart())
    {
        const GSceneSections& s = m_pPart->pScene->GetSections();
        hit = IntersectRayPolygon(s.values3.data() + m_pPart->vertices.first, int(m_pPart->vertices.Count()), ray,
                                  nearest);
    }
    else
    {
        // The visitor always returns false, so every triangle is tested and the smallest distance
        // is kept.
        ForEachTriangle([&](const cVector3& k0, const cVector3& k1, const cVector3& k2) {
            float distance;
            if (RayTriangleDistance(ray, k0, k1, k2, distance) && (!hit || distance < nearest))
            {
                nearest = distance;
                hit = true;
            }
            return false;
        });
    }
    // Distances are in units of the direction, so the point follows the direction itself.
    if (hit)
        point = ray.PointAt(nearest);
    return hit;
}
