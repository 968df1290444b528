/*
 * Stores the affector's parameter, kind and alternative flag; slot and position keep their
 * defaults.
 */
#include "engine/particles/cParticleAffector.h"

cParticleAffector::cParticleAffector(AffectorParameter parameter, AffectorKind kind, bool alternative)
    : m_parameter(parameter), m_kind(kind), m_bAlternative(alternative)
{
}
