/*
 * Holds an emitter's two affector lists and the data derived from them. Read replaces both lists
 * from the stream, and any failure leaves the description empty. Finalize then rebuilds the
 * parameter mask, the duration from the emitter-level end times, the random slots and the
 * per-parameter alternative lists. ApplyDefaults and ResetFrameValues consult only that mask, so
 * their answers match the current lists only after Finalize has run on them.
 */
#include "engine/particles/cEmitterDesc.h"

#include "engine/core/cLogger.h"
#include "engine/particles/AffectorEntries.h"
#include "engine/particles/cEmitterParticle.h"
#include "engine/particles/cParticleAffector.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Zeroes the components of a vector quantity that neither the vector parameter nor the component's own
// parameter drives.
void ZeroUndriven(const cEmitterDesc& desc, cVector3& value, AffectorParameter whole,
                  std::initializer_list<AffectorParameter> components)
{
    // A driven whole vector keeps all three components as they are, even those whose own parameter
    // has no affector.
    if (desc.HasParameter(whole))
        return;
    // The listed parameters pair with x, y and z in the order given; each call here passes exactly
    // three.
    float* parts[3] = {&value.x, &value.y, &value.z};
    int i = 0;
    for (AffectorParameter component : components)
    {
        if (!desc.HasParameter(component))
            *parts[i] = 0.0f;
        ++i;
    }
}

} // namespace

cEmitterDesc::cEmitterDesc() = default;
cEmitterDesc::~cEmitterDesc() = default;

void cEmitterDesc::Clear()
{
    // Finalize on the emptied lists clears the mask, the alternatives and the duration, so an
    // empty description drives nothing.
    m_emitterAffectors.clear();
    m_particleAffectors.clear();
    Finalize();
}

bool cEmitterDesc::Read(cStream& stream)
{
    // Clearing first means nothing of the previous lists survives a read, whether it succeeds or
    // fails.
    Clear();
    if (!ReadAffectorList(stream, m_emitterAffectors) || !ReadAffectorList(stream, m_particleAffectors))
    {
        LOG_ERROR("Emitter description refused: an affector list is damaged");
        // The list that did read is dropped too, so a refused description is empty rather than
        // half loaded.
        Clear();
        return false;
    }
    Finalize();
    return true;
}

bool cEmitterDesc::Write(cStream& stream) const
{
    // Same order as Read, emitter-level list first, and stops at the first list that fails to
    // write.
    return WriteAffectorList(stream, m_emitterAffectors) && WriteAffectorList(stream, m_particleAffectors);
}

void cEmitterDesc::Finalize()
{
    // Everything derived is rebuilt from scratch, so Finalize may run again after the lists
    // change.
    m_mask.fill(false);
    for (auto& list : m_alternatives)
        list.clear();
    m_duration = 0.0f;
    // Slots number the emitter-level stored-blend affectors in list order. For example, kinds
    // [EmitterTimeStoredBlend, other, KeyCrossedStoredBlend] get slots 0 and 1.
    int32_t emitterSlot = 0;
    for (const auto& affector : m_emitterAffectors)
    {
        // Both lists set the mask, but only emitter-level affectors set the duration.
        m_mask[ToInt(affector->GetParameter())] = true;
        // A NaN end time never becomes the duration.
        m_duration = std::max(m_duration, affector->GetEndTime());
        const AffectorKind kind = affector->GetKind();
        if (kind == AffectorKind::EmitterTimeStoredBlend || kind == AffectorKind::KeyCrossedStoredBlend)
            affector->SetRandomSlot(emitterSlot++);
    }
    // A separate count, again from 0, over the particle-level ParticleLifeStoredBlend affectors
    // only.
    int32_t particleSlot = 0;
    for (const auto& affector : m_particleAffectors)
    {
        const int32_t parameter = ToInt(affector->GetParameter());
        m_mask[parameter] = true;
        if (affector->IsAlternative())
        {
            // The position is the affector's index in its parameter's list: the first alternative
            // of a parameter gets 0, the next 1.
            affector->SetAlternativePosition(static_cast<int32_t>(m_alternatives[parameter].size()));
            m_alternatives[parameter].push_back(affector.get());
        }
        if (affector->GetKind() == AffectorKind::ParticleLifeStoredBlend)
            affector->SetRandomSlot(particleSlot++);
    }
}

bool cEmitterDesc::HasAny(std::initializer_list<AffectorParameter> parameters) const
{
    return std::any_of(parameters.begin(), parameters.end(), [this](AffectorParameter p) { return HasParameter(p); });
}

void cEmitterDesc::ApplyDefaults(cEmitterParticle& base) const
{
    // In the functions only: a batch of the library's sources must not see the parameters' names as its own.
    using enum AffectorParameter;
    // A driven parameter keeps whatever the caller's base held; only undriven ones receive these
    // constants.
    if (!HasParameter(AccelerationFactor))
        base.accelerationFactor = 1.0f;
    if (!HasParameter(Size))
        base.size = 100.0f;
    if (!HasParameter(Lifetime))
        base.life = 1.0f;
    ZeroUndriven(*this, base.positionOffset, PositionOffset, {PositionOffsetX, PositionOffsetY, PositionOffsetZ});
    ZeroUndriven(*this, base.velocity, Velocity, {VelocityX, VelocityY, VelocityZ});
    ZeroUndriven(*this, base.acceleration, Acceleration, {AccelerationX, AccelerationY, AccelerationZ});
    if (!HasParameter(Angle))
        base.angle = 0.0f;
    if (!HasParameter(AngularVelocity))
        base.angularVelocity = 0.0f;
    if (!HasParameter(AngularAcceleration))
        base.angularAcceleration = 0.0f;
    if (!HasParameter(Color))
        base.color = {1.0f, 1.0f, 1.0f, 1.0f};
}

void cEmitterDesc::ResetFrameValues(cEmitterParticle& base, float& emissionAccumulator, float step,
                                    const cColor& objectColor) const
{
    using enum AffectorParameter;
    // Cleared whole when the vector or any one component is driven. With only VelocityY driven, x
    // and z are reset too, and ApplyDefaults had already left them at 0.
    if (HasAny({PositionOffset, PositionOffsetX, PositionOffsetY, PositionOffsetZ}))
        base.positionOffset = {};
    if (HasAny({Velocity, VelocityX, VelocityY, VelocityZ}))
        base.velocity = {};
    if (HasAny({Acceleration, AccelerationX, AccelerationY, AccelerationZ}))
        base.acceleration = {};
    for (auto [parameter, value] : {std::pair{Angle, &base.angle}, std::pair{AngularVelocity, &base.angularVelocity},
                                    std::pair{AngularAcceleration, &base.angularAcceleration},
                                    std::pair{AccelerationFactor, &base.accelerationFactor},
                                    std::pair{Size, &base.size}, std::pair{Lifetime, &base.life}})
    {
        if (HasParameter(parameter))
            *value = 0.0f;
    }
    // For example, a 0.05 s step adds 5 to the accumulator.
    if (!HasParameter(EmissionRate))
        emissionAccumulator += step * 100.0f;
    // Replaced on every call, whether or not a Color affector exists.
    base.color = objectColor;
}
