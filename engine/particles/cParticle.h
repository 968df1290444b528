#pragma once

#include "engine/core/geometry/GeometryTypes.h"

#include <cstdint>

struct cEmitterCamera;
struct cParticleEffectDesc;

// One corner of a particle's square as the vertex buffer takes it (XYZ | DIFFUSE | TEX1, 24 bytes).
struct cParticleVertex
{
    cVector3 position;
    uint32_t color = 0xFFFFFFFF;
    float u = 0.0f;
    float v = 0.0f;
};

// One camera-facing square of a psys effect. It moves from its spawn point along its velocity (turned by the
// spawn matrix's rotation and scale), spins in the screen plane, grows in and shrinks out, and takes its colour
// from the effect's colour keys over its life. The description must outlive it.
class cParticle
{
public:
    // Draws life, smear, angle, spin, direction, size and speed from the engine's generator, in that order.
    // movement: how far the owner moved since the previous burst (zero for none).
    void Spawn(const cParticleEffectDesc& desc, const cMatrix& spawn, const cVector3& movement);
    // Advances by dt; the corners are placed only with a camera to face. False once the particle is dead.
    bool Update(float dt, const cEmitterCamera* camera);
    // The size factor 0..1 at the particle's age: growing in, full, shrinking out.
    float GetSizeEnvelope() const;

    const cParticleVertex* GetVertices() const { return m_vertices; }
    uint32_t GetColor() const { return m_color; }
    const cVector3& GetOrigin() const { return m_origin; }
    const cVector3& GetOffset() const { return m_offset; }
    const cVector3& GetVelocity() const { return m_velocity; }
    float GetAge() const { return m_age; }
    float GetLife() const { return m_life; }
    float GetSize() const { return m_size; }
    float GetSpeed() const { return m_speed; }
    float GetAngle() const { return m_angle; }
    float GetAngularSpeed() const { return m_angularSpeed; }

private:
    void PlaceCorners(const cEmitterCamera& camera, float halfEdge);
    void UpdateColor();

    const cParticleEffectDesc* m_pDesc = nullptr;
    cMatrix m_rotation;
    cVector3 m_origin;
    cVector3 m_offset;
    cVector3 m_velocity;
    cParticleVertex m_vertices[4];
    uint32_t m_color = 0xFFFFFFFF;
    // Positions in the description's colour keys.
    uint32_t m_key = 0;
    uint32_t m_previousKey = 0;
    float m_angle = 0.0f;
    float m_angularSpeed = 0.0f;
    float m_speed = 0.0f;
    float m_size = 0.0f;
    float m_age = 0.0f;
    float m_life = 0.0f;
};

// The fixed direction of direction mode 2 turned by a random angle within the cone (a fraction of a half turn)
// about a random axis: four draws of the generator.
cVector3 RandomConeDeviation(const cVector3& direction, float cone);
