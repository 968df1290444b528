/*
 * Builds a vector curve out of three scalar curves read in the scalar layout. Their key times are
 * merged into one sorted list. Each component is evaluated on its own curve at every merged time,
 * once for single kinds and twice for pair kinds.
 */
#include "engine/particles/cVectorAffector.h"

#include "engine/particles/AffectorKeyData.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kSameTime = 0.00001f;

// Sorted key times of the three curves, near-duplicates dropped.
std::vector<float> MergedTimes(const cScalarCurve (&components)[3])
{
    std::vector<float> times;
    for (const cScalarCurve& curve : components)
        for (const cScalarKey& key : curve)
            if (!std::isnan(key.time))
                times.push_back(key.time);
    std::sort(times.begin(), times.end());
    std::vector<float> kept;
    // Each time is compared with the last time kept, not the first of its run. For 0, 0.000008 and
    // 0.000016, the middle time is dropped (0.000008 from 0) but 0.000016 is kept (0.000016 from
    // 0).
    for (float time : times)
        if (kept.empty() || !(time - kept.back() < kSameTime))
            kept.push_back(time);
    return kept;
}

// A pair curve's lower keys (0, 2, 4, ...) and upper keys (1, 3, 5, ...) as two single curves.
void SplitPairCurve(const cScalarCurve& pairs, cScalarCurve& lower, cScalarCurve& upper)
{
    for (size_t i = 0; i < pairs.size(); ++i)
        (i % 2 == 0 ? lower : upper).push_back(pairs[i]);
}

cVectorKey KeyAt(float time, const cScalarCurve& x, const cScalarCurve& y, const cScalarCurve& z)
{
    return {time, {EvaluateSingle(x, time), EvaluateSingle(y, time), EvaluateSingle(z, time)}};
}

} // namespace

bool cVectorAffector::LoadAlternate(cStream& stream)
{
    // When any component fails to read, the method returns with the curve left empty.
    m_curve.clear();
    cScalarCurve components[3];
    for (cScalarCurve& component : components)
        if (!ReadKeyCurve(stream, component))
            return false;
    const std::vector<float> times = MergedTimes(components);
    if (!IsPairKind(GetKind()))
    {
        for (float time : times)
            m_curve.push_back(KeyAt(time, components[0], components[1], components[2]));
        return true;
    }
    cScalarCurve lower[3];
    cScalarCurve upper[3];
    // With an odd key count, the lower curve gets the extra key.
    for (int axis = 0; axis < 3; ++axis)
        SplitPairCurve(components[axis], lower[axis], upper[axis]);
    for (float time : times)
    {
        m_curve.push_back(KeyAt(time, lower[0], lower[1], lower[2]));
        m_curve.push_back(KeyAt(time, upper[0], upper[1], upper[2]));
    }
    return true;
}
