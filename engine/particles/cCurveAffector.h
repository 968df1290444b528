#pragma once

#include "engine/particles/EmitterCurves.h"
#include "engine/particles/cParticleAffector.h"

#include <utility>
#include <vector>

// What the three families share: one owned curve of Key, read, written and measured in the family's key layout
// (AffectorKeyData.h). The families add their alternate form; the (parameter, kind) classes add Apply.
template <class Key>
class cCurveAffector : public cParticleAffector
{
public:
    using tCurve = std::vector<Key>;

    using cParticleAffector::cParticleAffector;

    bool Load(cStream& stream) override;
    bool Save(cStream& stream) const override;
    float GetEndTime() const override { return ::GetEndTime(m_curve); }

    const tCurve& GetCurve() const { return m_curve; }
    // For writers that build effects in code.
    void SetCurve(tCurve curve) { m_curve = std::move(curve); }
    // Whether the curve has the shape the kind samples: a single curve (kinds 0, 3, 6) needs a key, a pair curve
    // (the other kinds) whole pairs.
    bool CurveFitsKind() const { return IsPairKind(GetKind()) ? FitsPairShape(m_curve) : FitsSingleShape(m_curve); }

protected:
    tCurve m_curve;
};

extern template class cCurveAffector<cScalarKey>;
extern template class cCurveAffector<cVectorKey>;
extern template class cCurveAffector<cColorKey>;
