#pragma once

#include "engine/core/GeometryTypes.h"
#include "engine/particles/AffectorTypes.h"

#include <cstdint>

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
};
