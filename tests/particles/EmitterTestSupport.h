#pragma once

#include "ParticleTestSupport.h"

#include "engine/particles/cEmitterDesc.h"
#include "engine/particles/cEmitterEffect.h"

#include <memory>
#include <string>
#include <vector>

// Descriptions and effects built from affectors, for the instance, emitter and object tests.

struct AffectorSpec
{
    AffectorKind kind;
    AffectorParameter parameter;
    KeyRows keys;
    bool alternative = false;
};

inline std::unique_ptr<cEmitterDesc> MakeDesc(const std::vector<AffectorSpec>& emitterLevel,
                                              const std::vector<AffectorSpec>& particleLevel = {})
{
    auto desc = std::make_unique<cEmitterDesc>();
    for (const AffectorSpec& spec : emitterLevel)
        desc->GetEmitterAffectors().push_back(MakeAffector(spec.kind, spec.parameter, spec.keys, spec.alternative));
    for (const AffectorSpec& spec : particleLevel)
        desc->GetParticleAffectors().push_back(MakeAffector(spec.kind, spec.parameter, spec.keys, spec.alternative));
    desc->Finalize();
    return desc;
}

// An emitter-level affector that changes nothing (angular acceleration 0) but makes the duration `seconds`.
inline AffectorSpec Lasting(float seconds)
{
    return {AffectorKind::EmitterTime, AffectorParameter::AngularAcceleration, {{0, 0}, {seconds, 0}}};
}

// A constant emission rate (particles per second) over `seconds`.
inline AffectorSpec EmitPerSecond(float rate, float seconds)
{
    return {AffectorKind::EmitterTime, AffectorParameter::EmissionRate, {{0, rate}, {seconds, rate}}};
}

// A constant base colour (it replaces the object colour) over `seconds`.
inline AffectorSpec Tinted(float r, float g, float b, float seconds)
{
    return {AffectorKind::EmitterTime, AffectorParameter::Color, {{0, r, g, b, 1}, {seconds, r, g, b, 1}}};
}

// Spawns in a box of these half extents.
inline AffectorSpec SpawnBox(float x, float y, float z, float seconds)
{
    return {AffectorKind::EmitterTime, AffectorParameter::SpawnBoxExtent, {{0, x, y, z}, {seconds, x, y, z}}};
}

inline std::unique_ptr<cEmitterEffect> MakeEffect(std::vector<std::unique_ptr<cEmitterDesc>> descriptions,
                                                  const std::string& name = "fx", bool loop = false)
{
    auto effect = std::make_unique<cEmitterEffect>();
    effect->GetDescriptions() = std::move(descriptions);
    effect->SetName(name);
    effect->SetLooping(loop);
    return effect;
}

template <class... Descs>
std::vector<std::unique_ptr<cEmitterDesc>> Descriptions(Descs... descs)
{
    std::vector<std::unique_ptr<cEmitterDesc>> list;
    (list.push_back(std::move(descs)), ...);
    return list;
}

