#pragma once

#include "engine/particles/cParticleSystem.h"
#include "engine/scene/picking/cCollisionModel.h"

class cMesh;

// Spreads particles over a mesh: the surface answers through a collision model bound to the mesh, so its bounds
// are the mesh's model box and its rays meet the mesh's triangles. The mesh must outlive the binding.
class cParticleMeshSurface final : public cParticleSurface
{
public:
    // Null lets go of the mesh (the surface is then empty and no ray meets it).
    void Bind(cMesh* mesh) { m_model.SetSource(mesh); }
    bool HasData() const { return m_model.HasData(); }

    cBoundingBox GetBounds() const override { return m_model.GetBounds(); }
    bool IntersectRayNearest(const cRay& ray, cVector3& point) const override
    {
        return m_model.IntersectRayNearest(ray, point);
    }

private:
    cCollisionModel m_model;
};
