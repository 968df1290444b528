#pragma once

#include "ParticleTestSupport.h"

#include "engine/particles/cParticleEffectDesc.h"

#include <string>

// A psys file laid out by hand from a description, field by field in file order, independently of the engine's
// writer.
inline std::string PsysBytes(const cParticleEffectDesc& d)
{
    ByteWriter w;
    w.U32(uint32_t(d.emissionCount)).U32(d.reserved0);
    w.Floats({d.emissionInterval, d.rotationScale, d.windowStart, d.windowLength, d.life, d.lifeVariation, d.speed,
              d.speedVariation, d.size, d.sizeVariation});
    w.U32(uint32_t(d.rotationPeriod)).Floats({d.rotationPeriodVariation, d.angle, d.angleVariation});
    w.U32(d.directionMode);
    for (float value : d.reservedPairs)
        w.F32(value);
    w.Floats({d.polarAngle, d.polarVariation, d.azimuth, d.azimuthVariation});
    w.Floats({d.direction.x, d.direction.y, d.direction.z, d.acceleration.x, d.acceleration.y, d.acceleration.z});
    w.Floats({d.cone, d.growTime, d.shrinkTime});
    w.U32(uint32_t(d.textureName.size())).Raw(d.textureName);
    w.U32(uint32_t(d.colorKeys.size()));
    for (const cParticleColorKey& key : d.colorKeys)
        w.Floats({key.time, key.r, key.g, key.b, key.a});
    w.U32(uint32_t(d.sequences.size()));
    for (const cParticleSequence& sequence : d.sequences)
        w.U32(uint32_t(sequence.name.size())).Raw(sequence.name).F32(sequence.duration).U8(sequence.loop ? 1 : 0);
    return w.Bytes();
}

// A simple effect: `count` particles every `interval` seconds, living `life` seconds, straight up at speed 1 (10
// units a second), size 2, no variation, the window open over the whole of a 10-second looping sequence "loop" and
// a 10-second sequence "once".
inline cParticleEffectDesc SimpleEffect(int32_t count = 1, float interval = 0.1f, float life = 1.0f)
{
    cParticleEffectDesc d;
    d.emissionCount = count;
    d.emissionInterval = interval;
    d.rotationScale = 1.0f;
    d.windowStart = 0.0f;
    d.windowLength = 1000.0f;
    d.life = life;
    d.speed = 1.0f;
    d.size = 2.0f;
    d.sequences = {{"loop", 10.0f, true}, {"once", 10.0f, false}};
    return d;
}
