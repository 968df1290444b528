#pragma once

#include "engine/core/geometry/GeometryTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Key curves: every value an emitter effect changes over time is a list of keys, searched by time and
// interpolated linearly between keys.
//
// A curve has one of two shapes, decided by the kind of the affector that owns it, never by the data:
// - a single curve holds one key per time and at least one key;
// - a pair curve holds keys in consecutive pairs that share one time, lower value first, upper value second (an
//   even number of keys, at least two). A blend factor c in [0, 1] picks a value in the band between them.
// Keys are kept in the order they were stored in; nothing sorts them. Files can break the shape or the order, so
// every operation here stays inside the key array whatever the data: an empty curve yields the key type's default
// value, and a pair curve with an odd key count ignores its last key. Callers that want to skip such curves
// check FitsSingleShape / FitsPairShape first. No operation allocates.
//
// Colours are interpolated through the packed 0xAARRGGBB form, so every interpolated or blended colour is
// quantised to 1/255 steps (truncated), while a colour taken straight from a key keeps its stored floats.

struct cScalarKey
{
    float time = 0.0f;
    float value = 0.0f;

    bool operator==(const cScalarKey&) const = default;
};

struct cVectorKey
{
    float time = 0.0f;
    cVector3 value;

    bool operator==(const cVectorKey&) const = default;
};

// Colour first, time last: the first four floats form a colour (red, green, blue, alpha).
struct cColorKey
{
    cColor value{1.0f, 1.0f, 1.0f, 1.0f};
    float time = 0.0f;

    bool operator==(const cColorKey&) const = default;
};

using cScalarCurve = std::vector<cScalarKey>;
using cVectorCurve = std::vector<cVectorKey>;
using cColorCurve = std::vector<cColorKey>;

// The value type a key holds: float, cVector3 or cColor.
template <class Key>
using tKeyValue = decltype(Key::value);

// What FindCrossedKey returns when no key was crossed.
constexpr size_t kNoKey = static_cast<size_t>(-1);

// (1 - f) * a + f * b.
float InterpolateValue(float f, float a, float b);
cVector3 InterpolateValue(float f, const cVector3& a, const cVector3& b);
// The colour of LerpColor, unpacked.
cColor InterpolateValue(float f, const cColor& a, const cColor& b);

// (1 - f) * a + f * b per component.
cVector3 LerpVector(float f, const cVector3& a, const cVector3& b);
// a + f * (b - a) per channel, packed as 0xAARRGGBB (each channel scaled by 255, truncated and clamped to a byte).
uint32_t LerpColor(float f, const cColor& a, const cColor& b);

template <class Key>
bool FitsSingleShape(const std::vector<Key>& curve)
{
    return !curve.empty();
}

template <class Key>
bool FitsPairShape(const std::vector<Key>& curve)
{
    return curve.size() >= 2 && curve.size() % 2 == 0;
}

// Binary search from key `first` on: the position of the first key whose time is strictly greater than t, or
// the curve's size. Whatever the key order, the key found has a time above t and the key before it (when the
// search moved past `first`) a time not above t.
template <class Key>
size_t UpperBound(const std::vector<Key>& curve, float t, size_t first = 0);

// A single curve at time t: the one key of a one-key curve; before the first key the first value, after the last
// the last value; in between the interpolation of the two keys around t. Two keys of one time make a step.
template <class Key>
tKeyValue<Key> EvaluateSingle(const std::vector<Key>& curve, float t);

// A pair curve at time t blended with c: the lower and upper curves are each evaluated as single curves, then
// blended. Before the first pair and after the last, that pair is blended.
template <class Key>
tKeyValue<Key> EvaluatePair(const std::vector<Key>& curve, float t, float c);

// The first key whose time lies in the window (t - dt, t], or kNoKey. On a pair curve it is the lower key of the
// crossed pair.
template <class Key>
size_t FindCrossedKey(const std::vector<Key>& curve, float t, float dt);

// The largest key time (stored order does not matter); 0 for an empty curve.
template <class Key>
float GetEndTime(const std::vector<Key>& curve);
