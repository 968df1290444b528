#pragma once

#include "engine/particles/AffectorTypes.h"

#include <cstdint>

class cEmitterInstance;
class cStream;

// An affector drives one quantity of an emitter effect (its parameter) from one key curve, sampled in one of nine
// ways (its kind). An emitter description owns two lists of them, read from its file: emitter-level affectors
// (kinds 0 to 5, applied to the instance's base values) and particle-level affectors (kinds 6 to 8, applied to each
// particle). After loading, the description numbers each affector once (random slot, alternative position);
// afterwards an affector never changes, and Apply writes only into the instance it is given.
//
// The class tree: this base; one family per curve type that reads, writes and measures the curve
// (cScalarAffector, cVectorAffector, cColorAffector, all built on cCurveAffector); and one class per
// (parameter, kind) that supplies Apply (cParameterAffector). The registry creates them by number.
class cParticleAffector
{
public:
    cParticleAffector(AffectorParameter parameter, AffectorKind kind, bool alternative);
    virtual ~cParticleAffector() = default;
    cParticleAffector(const cParticleAffector&) = delete;
    cParticleAffector& operator=(const cParticleAffector&) = delete;

    // Writes this update's value into the instance: its base values, its emission accumulator or spawn box
    // (kinds 0 to 5), or its selected particles (kinds 6 to 8). Allocates nothing. An affector whose curve does
    // not have the shape its kind samples writes nothing.
    virtual void Apply(cEmitterInstance& instance) const = 0;
    // Reads the key count and the keys in the family's layout from the stream's position and makes them the
    // curve. Damaged data is logged and leaves the curve empty; the result is then false.
    virtual bool Load(cStream& stream) = 0;
    // Writes the curve in the layout Load reads.
    virtual bool Save(cStream& stream) const = 0;
    // Reads the family's alternate form of the curve (no file reader of the engine uses it).
    virtual bool LoadAlternate(cStream& stream) = 0;
    // The largest key time: the span the curve covers.
    virtual float GetEndTime() const = 0;

    AffectorParameter GetParameter() const { return m_parameter; }
    AffectorKind GetKind() const { return m_kind; }
    bool IsAlternative() const { return m_bAlternative; }

    // Where the stored-blend kinds read the affector random table; numbered by the emitter description.
    int32_t GetRandomSlot() const { return m_randomSlot; }
    void SetRandomSlot(int32_t slot) { m_randomSlot = slot; }
    // The position in the parameter's alternative list, or kNoAlternative. A particle-level affector drives only
    // the particles whose alternative index for its parameter equals it.
    int32_t GetAlternativePosition() const { return m_alternativePosition; }
    void SetAlternativePosition(int32_t position) { m_alternativePosition = position; }

private:
    int32_t m_randomSlot = 0;
    int32_t m_alternativePosition = kNoAlternative;
    AffectorParameter m_parameter;
    AffectorKind m_kind;
    bool m_bAlternative;
};
