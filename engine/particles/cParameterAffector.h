#pragma once

#include "engine/core/Random.h"
#include "engine/particles/cColorAffector.h"
#include "engine/particles/cEmitterInstance.h"
#include "engine/particles/cScalarAffector.h"
#include "engine/particles/cVectorAffector.h"

#include <cmath>
#include <type_traits>

// The affector of one (parameter, kind): its family by the parameter, its Apply by both. Only the registry
// instantiates it (all 189 pairs); everyone else holds a cParticleAffector.
//
// Write rules. Emitter-level kinds (0 to 5) write the instance's base values, particle-level kinds (6 to 8) each
// selected particle. Most quantities add (so several affectors of one quantity, and a component affector with its
// vector affector, sum up); the colour and the base life are replaced; the emission rate adds to the emission
// accumulator (value x step for the time kinds, the value once for the key-crossed kinds); the spawn box
// extent sets the box half extents to the absolute values and switches to box spawning. The emission rate, the
// life and the spawn box are emitter quantities: particle-level affectors of them write nothing.

template <AffectorParameter P>
using tAffectorFamily =
    std::conditional_t<FamilyOfParameter(P) == eAffectorFamily::Colour, cColorAffector,
                       std::conditional_t<FamilyOfParameter(P) == eAffectorFamily::Vector, cVectorAffector,
                                          cScalarAffector>>;

template <AffectorParameter P>
constexpr bool IsEmitterQuantity()
{
    return P == AffectorParameter::EmissionRate || P == AffectorParameter::Lifetime ||
           P == AffectorParameter::SpawnBoxExtent;
}

// Adds to (or, for the colour, replaces) the record's quantity of P.
template <AffectorParameter P, class Value>
void WriteRecordValue(cEmitterParticle& record, const Value& value)
{
    using enum AffectorParameter;
    static_assert(!IsEmitterQuantity<P>());
    if constexpr (P == PositionOffset)
        record.positionOffset += value;
    else if constexpr (P == Velocity)
        record.velocity += value;
    else if constexpr (P == Acceleration)
        record.acceleration += value;
    else if constexpr (P == Angle)
        record.angle += value;
    else if constexpr (P == AngularVelocity)
        record.angularVelocity += value;
    else if constexpr (P == AngularAcceleration)
        record.angularAcceleration += value;
    else if constexpr (P == AccelerationFactor)
        record.accelerationFactor += value;
    else if constexpr (P == Size)
        record.size += value;
    else if constexpr (P == Color)
        record.color = value;
    else if constexpr (P == PositionOffsetX)
        record.positionOffset.x += value;
    else if constexpr (P == PositionOffsetY)
        record.positionOffset.y += value;
    else if constexpr (P == PositionOffsetZ)
        record.positionOffset.z += value;
    else if constexpr (P == VelocityX)
        record.velocity.x += value;
    else if constexpr (P == VelocityY)
        record.velocity.y += value;
    else if constexpr (P == VelocityZ)
        record.velocity.z += value;
    else if constexpr (P == AccelerationX)
        record.acceleration.x += value;
    else if constexpr (P == AccelerationY)
        record.acceleration.y += value;
    else
    {
        static_assert(P == AccelerationZ);
        record.acceleration.z += value;
    }
}

template <AffectorParameter P, AffectorKind K, class Value>
void WriteEmitterValue(cEmitterInstance& instance, const Value& value)
{
    if constexpr (P == AffectorParameter::EmissionRate)
        instance.AddEmission(ToInt(K) < ToInt(AffectorKind::KeyCrossed) ? value * instance.GetStep() : value);
    else if constexpr (P == AffectorParameter::Lifetime)
        instance.GetBaseValues().life = value;
    else if constexpr (P == AffectorParameter::SpawnBoxExtent)
        instance.SetSpawnBox({std::fabs(value.x), std::fabs(value.y), std::fabs(value.z)});
    else
        WriteRecordValue<P>(instance.GetBaseValues(), value);
}

template <AffectorParameter P, AffectorKind K>
class cParameterAffector final : public tAffectorFamily<P>
{
public:
    using tFamily = tAffectorFamily<P>;
    using tValue = tKeyValue<typename tFamily::tCurve::value_type>;

    explicit cParameterAffector(bool alternative) : tFamily(P, K, alternative) {}

    void Apply(cEmitterInstance& instance) const override
    {
        if (!this->CurveFitsKind())
            return;
        if constexpr (IsParticleLevelKind(K))
            ApplyToParticles(instance);
        else
            ApplyToEmitter(instance);
    }

private:
    static constexpr bool kFreshBlend = K == AffectorKind::EmitterTimeFreshBlend ||
                                        K == AffectorKind::KeyCrossedFreshBlend ||
                                        K == AffectorKind::ParticleLifeFreshBlend;
    static constexpr bool kStoredBlend = K == AffectorKind::EmitterTimeStoredBlend ||
                                         K == AffectorKind::KeyCrossedStoredBlend ||
                                         K == AffectorKind::ParticleLifeStoredBlend;

    // The fresh kinds draw before anything else, so the generator advances once per call (per particle for the
    // particle kinds) whatever the curve yields.
    float BlendFactor(const cEmitterParticle& record) const
    {
        if constexpr (kFreshBlend)
            return CosmeticRandomFloat();
        else if constexpr (kStoredBlend)
            return record.GetRandomSample(this->GetRandomSlot());
        else
            return 0.0f;
    }

    tValue Sample(float t, float c) const
    {
        if constexpr (IsPairKind(K))
            return EvaluatePair(this->m_curve, t, c);
        else
            return EvaluateSingle(this->m_curve, t);
    }

    void ApplyToEmitter(cEmitterInstance& instance) const
    {
        const float c = BlendFactor(instance.GetBaseValues());
        const float t = instance.GetTime();
        if constexpr (ToInt(K) < ToInt(AffectorKind::KeyCrossed))
        {
            WriteEmitterValue<P, K>(instance, Sample(t, c));
        }
        else
        {
            const auto& curve = this->m_curve;
            const size_t crossed = FindCrossedKey(curve, t, instance.GetStep());
            if (crossed == kNoKey)
                return;
            if constexpr (IsPairKind(K))
            {
                // The crossed key is the lower key of its pair; keys out of order can leave it without a partner.
                const size_t partner = crossed + 1 < curve.size() ? crossed + 1 : crossed;
                WriteEmitterValue<P, K>(instance, InterpolateValue(c, curve[crossed].value, curve[partner].value));
            }
            else
            {
                WriteEmitterValue<P, K>(instance, curve[crossed].value);
            }
        }
    }

    void ApplyToParticles(cEmitterInstance& instance) const
    {
        // Without a fresh draw to keep in step, an emitter quantity's particle affector has nothing to do.
        if constexpr (IsEmitterQuantity<P>() && !kFreshBlend)
            return;
        const int32_t position = this->GetAlternativePosition();
        for (cEmitterParticle& particle : instance.GetParticles())
        {
            if (!(particle.life > 0.0f) || particle.alternatives[ToInt(P)] != position)
                continue;
            [[maybe_unused]] const tValue value = Sample(particle.age / particle.life, BlendFactor(particle));
            if constexpr (!IsEmitterQuantity<P>())
                WriteRecordValue<P>(particle, value);
        }
    }
};
