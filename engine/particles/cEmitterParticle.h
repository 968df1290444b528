#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/particles/AffectorTypes.h"

#include <cstdint>

struct cEmitterCamera;

// One corner of a particle's square as it is drawn.
struct cEmitterVertex
{
    cVector3 position;
    uint32_t color = 0xFFFFFFFF;
    float u = 0.0f;
    float v = 0.0f;
};

// One particle of an emitter instance; an instance's base values use the same record, and the affectors write
// both. Each frame the values below are cleared and rebuilt by the affectors; only the age accumulates. The
// record is copied by value (particles move inside their array when one dies).
struct cEmitterParticle
{
    cVector3 positionOffset;
    cVector3 velocity;
    cVector3 acceleration;
    // Spawn point.
    cVector3 origin;
    // Radians based.
    float angle = 0.0f;
    float angularVelocity = 0.0f;
    float angularAcceleration = 0.0f;
    // Edge length of the square.
    float size = 0.0f;
    // Multiplies the acceleration.
    float accelerationFactor = 0.0f;
    // Seconds; the particle dies when its age reaches its life.
    float life = 0.0f;
    float age = 0.0f;
    cColor color{1.0f, 1.0f, 1.0f, 1.0f};
    // Per parameter: which entry of its alternative list drives this particle; kNoAlternative when the list is
    // empty.
    uint8_t alternatives[kAffectorParameterCount] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                                     255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    cEmitterVertex vertices[4];
    // Sort key for drawing.
    float depth = 0.0f;
    // Selects the record's entries in the affector random table.
    int32_t serial = 0;

    // The random table entry of (slot + serial): the stored blend factor of the affector with that slot.
    float GetRandomSample(int32_t slot) const;

    // An instance's base values at creation: nothing moves, size 0, life 3, opaque white.
    void InitBase();
    // A new particle at the spawn point with the given life; serial and alternatives are left to the caller.
    void Init(const cVector3& spawnPoint, float particleLife);
    // Clears what the affectors rebuild every update; origin, life, age, alternatives and serial stay.
    void ResetValues();
    // Ages the particle by dt and places its square from the summed base and own values in closed form (nothing
    // but the age carries over between updates). False once the particle has lived its life.
    bool Integrate(const cEmitterParticle& base, const cEmitterCamera& camera, float dt);
};

static_assert(sizeof(cEmitterVertex) == 24, "the vertex buffer holds the vertices as they are");
