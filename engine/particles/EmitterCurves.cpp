/*
 * Implements the key curve operations. UpperBound is the binary search all the others rely on:
 * EvaluateSingle uses it to find the two keys around t, EvaluatePair to find the pair around t,
 * and FindCrossedKey runs it twice to test a time window. Colour interpolation goes through the
 * packed LerpColor form. The macro at the end instantiates every template for the three key types,
 * which lets the declarations in the header link.
 */
#include "engine/particles/EmitterCurves.h"

#include "engine/core/geometry/Color.h"

float InterpolateValue(float f, float a, float b)
{
    return (1.0f - f) * a + f * b;
}

cVector3 InterpolateValue(float f, const cVector3& a, const cVector3& b)
{
    return LerpVector(f, a, b);
}

cColor InterpolateValue(float f, const cColor& a, const cColor& b)
{
    // Packing and unpacking here is what quantises every blended colour to 1/255 steps.
    return ColorFromARGB(LerpColor(f, a, b));
}

cVector3 LerpVector(float f, const cVector3& a, const cVector3& b)
{
    return {InterpolateValue(f, a.x, b.x), InterpolateValue(f, a.y, b.y), InterpolateValue(f, a.z, b.z)};
}

uint32_t LerpColor(float f, const cColor& a, const cColor& b)
{
    return PackColor(a.a + f * (b.a - a.a), a.r + f * (b.r - a.r), a.g + f * (b.g - a.g), a.b + f * (b.b - a.b));
}

template <class Key>
size_t UpperBound(const std::vector<Key>& curve, float t, size_t first)
{
    size_t low = first;
    size_t high = curve.size();
    // Moving low past a key happens only when that key's time is not above t, and moving high onto
    // a key only when its time is above t. That holds whatever the key order, which is what gives
    // the header's guarantee.
    while (low < high)
    {
        const size_t middle = low + (high - low) / 2;
        if (t < curve[middle].time)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

template <class Key>
tKeyValue<Key> EvaluateSingle(const std::vector<Key>& curve, float t)
{
    const size_t count = curve.size();
    if (count == 0)
        return Key{}.value;
    if (count == 1)
        return curve[0].value;
    // After the checks below, upper lies in 1..count-1. The key before it has a time not above t
    // and the key at upper a time above t, so the divisor is never zero. For example, times 0, 1,
    // 3 with t = 2 give upper 2 and f = (2 - 1) / (3 - 1) = 0.5.
    const size_t upper = UpperBound(curve, t);
    if (upper == count)
        return curve[count - 1].value;
    if (upper == 0)
        return curve[0].value;
    const Key& before = curve[upper - 1];
    const Key& after = curve[upper];
    const float f = (t - before.time) / (after.time - before.time);
    return InterpolateValue(f, before.value, after.value);
}

template <class Key>
tKeyValue<Key> EvaluatePair(const std::vector<Key>& curve, float t, float c)
{
    // Only whole pairs take part: a trailing key without its partner is ignored.
    const size_t count = curve.size() & ~static_cast<size_t>(1);
    if (count == 0)
        return curve.empty() ? Key{}.value : curve[0].value;
    if (count == 2)
        return InterpolateValue(c, curve[0].value, curve[1].value);
    // Pairs share their time, so the search lands on the lower key of a pair, or past the last one.
    const size_t upper = UpperBound(curve, t);
    // t is at or past the last pair's time; that pair is blended.
    if (upper >= count - 1)
        return InterpolateValue(c, curve[count - 2].value, curve[count - 1].value);
    // t is before the second pair's time, so the first pair is used.
    if (upper <= 1)
        return InterpolateValue(c, curve[0].value, curve[1].value);
    // Worked example with pairs at times 0, 2 and 4 (6 keys) and t = 3: upper is 4, f = (3 - 2) /
    // (4 - 2) = 0.5. The lower keys 2 and 4 are interpolated, as are the upper keys 3 and 5, and
    // the two results are then blended with c.
    const float f = (t - curve[upper - 1].time) / (curve[upper].time - curve[upper - 1].time);
    const tKeyValue<Key> lower = InterpolateValue(f, curve[upper - 2].value, curve[upper].value);
    const tKeyValue<Key> higher = InterpolateValue(f, curve[upper - 1].value, curve[upper + 1].value);
    return InterpolateValue(c, lower, higher);
}

template <class Key>
size_t FindCrossedKey(const std::vector<Key>& curve, float t, float dt)
{
    // Window (t - dt, t]. With times 0, 1, 2, t = 1.5 and dt = 0.6, the window starts at 0.9, so
    // first is 1, and the second search moves past it, so key 1 is returned. A dt of 0 gives an
    // empty window and kNoKey.
    const float windowStart = t - dt;
    const size_t first = UpperBound(curve, windowStart);
    if (first == curve.size())
        return kNoKey;
    // The second search starts at first; if it stays there, the key at first lies after t, so no
    // key lies inside the window.
    if (UpperBound(curve, t, first) == first)
        return kNoKey;
    return first;
}

template <class Key>
float GetEndTime(const std::vector<Key>& curve)
{
    if (curve.empty())
        return 0.0f;
    // Starting from the first key rather than 0 gives the right maximum even when every time is
    // negative.
    float end = curve[0].time;
    for (const Key& key : curve)
        if (key.time > end)
            end = key.time;
    return end;
}

#define FM_INSTANTIATE_CURVE_OPERATIONS(Key)                                                                        \
    template size_t UpperBound(const std::vector<Key>&, float, size_t);                                             \
    template tKeyValue<Key> EvaluateSingle(const std::vector<Key>&, float);                                          \
    template tKeyValue<Key> EvaluatePair(const std::vector<Key>&, float, float);                                     \
    template size_t FindCrossedKey(const std::vector<Key>&, float, float);                                           \
    template float GetEndTime(const std::vector<Key>&);

FM_INSTANTIATE_CURVE_OPERATIONS(cScalarKey)
FM_INSTANTIATE_CURVE_OPERATIONS(cVectorKey)
FM_INSTANTIATE_CURVE_OPERATIONS(cColorKey)
