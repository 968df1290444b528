/*
 * Reads and writes an affector's curve with the shared key-curve routines, and instantiates the
 * template for scalar, vector and colour keys.
 */
#include "engine/particles/cCurveAffector.h"

#include "engine/particles/AffectorKeyData.h"

template <class Key>
bool cCurveAffector<Key>::Load(cStream& stream)
{
    return ReadKeyCurve(stream, m_curve);
}

template <class Key>
bool cCurveAffector<Key>::Save(cStream& stream) const
{
    return WriteKeyCurve(stream, m_curve);
}

template class cCurveAffector<cScalarKey>;
template class cCurveAffector<cVectorKey>;
template class cCurveAffector<cColorKey>;
