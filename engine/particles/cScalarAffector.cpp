#include "engine/particles/cScalarAffector.h"

namespace {

// The degree-to-radian factor of the alternate form, as the data was made with it.
constexpr float kRadiansPerDegree = 0.017453292f;

bool IsAngleParameter(AffectorParameter parameter)
{
    return parameter == AffectorParameter::Angle || parameter == AffectorParameter::AngularVelocity ||
           parameter == AffectorParameter::AngularAcceleration;
}

} // namespace

bool cScalarAffector::LoadAlternate(cStream& stream)
{
    if (!Load(stream))
        return false;
    if (IsAngleParameter(GetParameter()))
        for (cScalarKey& key : m_curve)
            key.value *= kRadiansPerDegree;
    return true;
}
