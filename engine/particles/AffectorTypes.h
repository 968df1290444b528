#pragma once

#include <cstdint>

// What an affector drives (its parameter) and how it samples its curve (its kind). Both numbers are stored in
// emitter files, so the values never change.

enum class AffectorParameter : int32_t
{
    PositionOffset = 0,
    Velocity = 1,
    Acceleration = 2,
    Angle = 3,
    AngularVelocity = 4,
    AngularAcceleration = 5,
    AccelerationFactor = 6,
    Size = 7,
    Color = 8,
    EmissionRate = 9,
    Lifetime = 10,
    PositionOffsetX = 11,
    PositionOffsetY = 12,
    PositionOffsetZ = 13,
    VelocityX = 14,
    VelocityY = 15,
    VelocityZ = 16,
    AccelerationX = 17,
    AccelerationY = 18,
    AccelerationZ = 19,
    SpawnBoxExtent = 20,
};

enum class AffectorKind : int32_t
{
    EmitterTime = 0,
    EmitterTimeStoredBlend = 1,
    EmitterTimeFreshBlend = 2,
    KeyCrossed = 3,
    KeyCrossedStoredBlend = 4,
    KeyCrossedFreshBlend = 5,
    ParticleLife = 6,
    ParticleLifeStoredBlend = 7,
    ParticleLifeFreshBlend = 8,
};

constexpr int32_t kAffectorParameterCount = 21;
constexpr int32_t kAffectorKindCount = 9;
// The alternative position of an affector that is in no alternative list, and the alternative index of a
// particle whose parameter has no alternatives.
constexpr int32_t kNoAlternative = 255;

// The three kinds of key data; the parameter alone decides which one an affector holds.
enum class eAffectorFamily
{
    Scalar,
    Vector,
    Colour,
};

constexpr int32_t ToInt(AffectorParameter parameter) { return static_cast<int32_t>(parameter); }
constexpr int32_t ToInt(AffectorKind kind) { return static_cast<int32_t>(kind); }

constexpr bool IsKnownParameter(int32_t parameter) { return parameter >= 0 && parameter < kAffectorParameterCount; }
constexpr bool IsKnownKind(int32_t kind) { return kind >= 0 && kind < kAffectorKindCount; }

constexpr eAffectorFamily FamilyOfParameter(AffectorParameter parameter)
{
    switch (parameter)
    {
    case AffectorParameter::Color:
        return eAffectorFamily::Colour;
    case AffectorParameter::PositionOffset:
    case AffectorParameter::Velocity:
    case AffectorParameter::Acceleration:
    case AffectorParameter::SpawnBoxExtent:
        return eAffectorFamily::Vector;
    default:
        return eAffectorFamily::Scalar;
    }
}

// Kinds 0 to 5 act on an emitter instance as a whole, kinds 6 to 8 on each of its particles.
constexpr bool IsParticleLevelKind(AffectorKind kind) { return ToInt(kind) >= ToInt(AffectorKind::ParticleLife); }

// Pair kinds sample a band between a lower and an upper curve; the others sample one value per key time.
constexpr bool IsPairKind(AffectorKind kind)
{
    return kind != AffectorKind::EmitterTime && kind != AffectorKind::KeyCrossed && kind != AffectorKind::ParticleLife;
}
