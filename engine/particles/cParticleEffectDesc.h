#pragma once

#include "engine/core/geometry/GeometryTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class cStream;

// One colour over a particle's life: time is a fraction of the life (0 to 1), the channels 0 to 1.
struct cParticleColorKey
{
    float time = 0.0f;
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

// A named sequence the system can play: its clock length and whether it repeats.
struct cParticleSequence
{
    std::string name;
    float duration = 0.0f;
    bool loop = false;
};

// A "psys" particle effect: fixed numbers, the texture every particle shows, colour keys and named sequences.
// Times are seconds and angles radians. A variation is relative (the drawn value is base x (1 + variation x u),
// u uniform in [-1, 1]) except for the polar and azimuth variations, which are added as they stand. A description
// that never read a file is all zeros: its emission count of 0 emits nothing.
struct cParticleEffectDesc
{
    int32_t emissionCount = 0;
    uint32_t reserved0 = 0;
    float emissionInterval = 0.0f;
    float rotationScale = 0.0f;
    float windowStart = 0.0f;
    float windowLength = 0.0f;
    float life = 0.0f;
    float lifeVariation = 0.0f;
    float speed = 0.0f; // scaled by 10 at spawn
    float speedVariation = 0.0f;
    float size = 0.0f;
    float sizeVariation = 0.0f;
    int32_t rotationPeriod = 0;
    float rotationPeriodVariation = 0.0f;
    float angle = 0.0f;
    float angleVariation = 0.0f;
    uint32_t directionMode = 0; // 2: the fixed direction with its cone
    float reservedPairs[6] = {};
    float polarAngle = 0.0f;
    float polarVariation = 0.0f;
    float azimuth = 0.0f;
    float azimuthVariation = 0.0f;
    cVector3 direction;
    cVector3 acceleration;
    float cone = 0.0f; // fraction of a half turn
    float growTime = 0.0f;
    float shrinkTime = 0.0f;
    std::string textureName;
    std::vector<cParticleColorKey> colorKeys;
    std::vector<cParticleSequence> sequences;
};

// The "psys" file: little-endian fixed fields in the order of cParticleEffectDesc (144 bytes: i32 count, u32, four
// floats, five base/variation pairs of which the rotation period base is an i32, u32 direction mode, six floats,
// two pairs, two vectors, three floats), then the texture name (u32 length and its bytes), a u32 key count and
// 20 bytes per key (time, r, g, b, a), a u32 sequence count and per sequence its name, a float duration and a loop
// byte (any value but 0 loops). Nothing follows.
//
// Limits the reader enforces (a file past them is refused with a log line naming it, and `desc` keeps what it
// held before):
// - every length and count is bounded by the bytes left: a string by 1 byte per character, a key by 20 bytes, a
//   sequence by 9; a file that ends inside a field is refused;
// - at most 4096 colour keys, 4096 sequences and names of at most 4096 bytes (real effects have a handful);
// - bytes after the last sequence are ignored with a warning.
// The numbers themselves are not checked here: the runtime guards what it divides by (emission interval) and
// bounds what it allocates.
inline constexpr uint32_t kParticleEffectMaxKeys = 4096;
inline constexpr uint32_t kParticleEffectMaxSequences = 4096;
inline constexpr uint32_t kParticleEffectMaxName = 4096;

bool ReadParticleEffectDesc(cStream& stream, cParticleEffectDesc& desc, const std::string& fileName);
void WriteParticleEffectDesc(cStream& stream, const cParticleEffectDesc& desc);
