#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/particles/AffectorTypes.h"

#include <array>
#include <memory>
#include <vector>

class cParticleAffector;
class cStream;
struct cEmitterParticle;

// One emitter of an effect: the affectors that drive it, and what the loader derives from them. Emitter-level
// affectors act on an instance as a whole (emission, spawn box, base values), particle-level ones on each particle.
// After reading, Finalize numbers the affectors (random slots, alternative positions) and measures the duration;
// from then on the description is only read, so any number of instances can play it.
class cEmitterDesc
{
public:
    using tAffectorList = std::vector<std::unique_ptr<cParticleAffector>>;

    cEmitterDesc();
    ~cEmitterDesc();
    cEmitterDesc(const cEmitterDesc&) = delete;
    cEmitterDesc& operator=(const cEmitterDesc&) = delete;

    // Replaces both lists with the ones on the stream (emitter-level list, then particle-level list) and
    // finalizes. False, logged, when a list is damaged; the description is then left empty.
    bool Read(cStream& stream);
    bool Write(cStream& stream) const;

    // Takes affectors made by a writer or a test; Finalize must follow.
    tAffectorList& GetEmitterAffectors() { return m_emitterAffectors; }
    tAffectorList& GetParticleAffectors() { return m_particleAffectors; }
    const tAffectorList& GetEmitterAffectors() const { return m_emitterAffectors; }
    const tAffectorList& GetParticleAffectors() const { return m_particleAffectors; }
    // Derives the parameter mask, the duration, the random slots and the alternative lists from the two lists.
    void Finalize();

    // Seconds the emitter-level curves cover; never negative.
    float GetDuration() const { return m_duration; }
    // Some affector of either list drives the parameter.
    bool HasParameter(AffectorParameter parameter) const { return m_mask[ToInt(parameter)]; }
    // How many particle-level affectors of the parameter are alternatives; a new particle picks one of them.
    size_t GetAlternativeCount(AffectorParameter parameter) const { return m_alternatives[ToInt(parameter)].size(); }

    // The base values of a parameter no affector drives.
    void ApplyDefaults(cEmitterParticle& base) const;
    // Clears what the affectors rebuild every update; without an emission-rate affector the emitter emits 100
    // particles a second. The base colour becomes the object colour.
    void ResetFrameValues(cEmitterParticle& base, float& emissionAccumulator, float step,
                          const cColor& objectColor) const;

private:
    void Clear();
    // One of the parameter or any of the listed component parameters has an affector.
    bool HasAny(std::initializer_list<AffectorParameter> parameters) const;

    tAffectorList m_emitterAffectors;
    tAffectorList m_particleAffectors;
    float m_duration = 0.0f;
    std::array<bool, kAffectorParameterCount> m_mask{};
    std::array<std::vector<const cParticleAffector*>, kAffectorParameterCount> m_alternatives;
};
