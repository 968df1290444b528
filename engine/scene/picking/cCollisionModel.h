#pragma once

#include "engine/core/geometry/cBoundingBox.h"
#include "engine/graphics/models/cSceneResource.h"

#include <string>

class cMesh;
class cPickSource;
struct CollisionRecord;
struct cRay;
struct cVector3;

// What a scene node is picked by: a named collision part of a "gscene" model ("file.part"; "file" alone names the
// part "dummy"), the mesh its drawable draws, or a shape the drawable supplies (cPickSource). At most one source
// is set; each setter replaces the previous one and lets go of the model it held.
//
// Tests: a box pretest of the ray's segment (origin .. origin + direction) against the source's bounds, then the
// source's own geometry. A part of the box shape (shape 3) is tested as one flat polygon through its positions, or,
// with fewer than three positions, is its box alone. A part of any other shape and a mesh are triangle lists.
// A triangle behind the ray's origin never counts as a hit.
class cCollisionModel
{
public:
    cCollisionModel() = default;
    cCollisionModel(const cCollisionModel&) = delete;
    cCollisionModel& operator=(const cCollisionModel&) = delete;

    // An empty name empties the model. A missing file or part leaves it without a part (every test false).
    void SetCollisionMesh(const std::string& reference);
    void SetSource(cMesh* mesh);
    void SetPickSource(cPickSource* source);

    // Something to test against: a part, a mesh with a loaded record or a pick source.
    bool HasData() const;
    // The pick source's box, else the part's box, else the mesh's model box; empty without data.
    cBoundingBox GetBounds() const;
    // Does the ray hit (stops at the first triangle hit).
    bool IntersectRay(const cRay& ray) const;
    // The nearest hit in front of the origin and its point. Without a triangle hit the point is origin + 100000 x
    // the normalised direction and the result false.
    bool IntersectRayNearest(const cRay& ray, cVector3& point) const;

    const CollisionRecord* GetPart() const { return m_pPart; }
    cMesh* GetMeshSource() const { return m_pMesh; }
    cPickSource* GetPickSource() const { return m_pPickSource; }

private:
    // Calls visit(k0, k1, k2) for each triangle of the part or the mesh until it returns true; true when one did.
    template <class Visit>
    bool ForEachTriangle(const Visit& visit) const;
    bool IsPolygonPart() const;
    bool IsBoxAlonePart() const;

    cSceneResourceRef m_resource;
    const CollisionRecord* m_pPart = nullptr;
    cMesh* m_pMesh = nullptr;
    cPickSource* m_pPickSource = nullptr;
};

// low <= value <= high.
inline bool IsInRange(float value, float low, float high)
{
    return low <= value && value <= high;
}

// The plain triangle test: the ray's line beyond the origin (t > 0, no upper bound) through the triangle.
bool RayHitsTriangle(const cRay& ray, const cVector3& k0, const cVector3& k1, const cVector3& k2);
// The distance test (in units of the direction): true with the distance when the triangle is hit in front of the
// origin. A ray along the triangle's plane is decided by the edges' crossings in the x-y plane.
bool RayTriangleDistance(const cRay& ray, const cVector3& k0, const cVector3& k1, const cVector3& k2, float& distance);
// The box pick of the pick sources that are boxes: true when the ray meets the box, with the point that lies the
// hit's distance along the ray's unit direction.
bool RayBoxPoint(const cBoundingBox& box, const cRay& ray, cVector3& point);
