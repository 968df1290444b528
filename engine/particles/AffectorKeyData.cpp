/*
 * Reads and writes the key curves stored after each affector entry. For each of the three key
 * types there is a pair of ReadKey and WriteKey overloads that fix the float order on the stream,
 * and a KeyBytes value that gives the matching size. ReadCurve first bounds the claimed count with
 * ReadBoundedKeyCount, then resizes the curve and reads the keys into it; WriteCurve writes the
 * count and then the keys. The public ReadKeyCurve and WriteKeyCurve overloads only forward to
 * these templates. ReadBoundedKeyCount is also usable on its own with another key size.
 */
#include "engine/particles/AffectorKeyData.h"

#include "engine/core/io/StreamHelpers.h"
#include "engine/core/cLogger.h"
#include "engine/core/io/cStream.h"
#include "engine/particles/EmitterCurves.h"

namespace {

// Overloads picked by a null pointer of the key type; each returns 4 bytes per float that the
// matching ReadKey reads (2, 4 and 5 floats).
constexpr uint32_t KeyBytes(const cScalarKey*) { return 8; }
constexpr uint32_t KeyBytes(const cVectorKey*) { return 16; }
constexpr uint32_t KeyBytes(const cColorKey*) { return 20; }

bool ReadKey(cStream& stream, cScalarKey& key)
{
    return StreamReadFloat(stream, key.time) && StreamReadFloat(stream, key.value);
}

bool ReadKey(cStream& stream, cVectorKey& key)
{
    return StreamReadFloat(stream, key.time) && StreamReadFloat(stream, key.value.x) &&
           StreamReadFloat(stream, key.value.y) && StreamReadFloat(stream, key.value.z);
}

bool ReadKey(cStream& stream, cColorKey& key)
{
    // Stream order is time, alpha, red, green, blue; WriteKey below uses the same order.
    return StreamReadFloat(stream, key.time) && StreamReadFloat(stream, key.value.a) &&
           StreamReadFloat(stream, key.value.r) && StreamReadFloat(stream, key.value.g) &&
           StreamReadFloat(stream, key.value.b);
}

bool WriteKey(cStream& stream, const cScalarKey& key)
{
    return StreamWriteFloat(stream, key.time) && StreamWriteFloat(stream, key.value);
}

bool WriteKey(cStream& stream, const cVectorKey& key)
{
    return StreamWriteFloat(stream, key.time) && StreamWriteFloat(stream, key.value.x) &&
           StreamWriteFloat(stream, key.value.y) && StreamWriteFloat(stream, key.value.z);
}

bool WriteKey(cStream& stream, const cColorKey& key)
{
    return StreamWriteFloat(stream, key.time) && StreamWriteFloat(stream, key.value.a) &&
           StreamWriteFloat(stream, key.value.r) && StreamWriteFloat(stream, key.value.g) &&
           StreamWriteFloat(stream, key.value.b);
}

template <class Key>
bool ReadCurve(cStream& stream, std::vector<Key>& curve)
{
    // Cleared before anything is read, so a failed count also leaves the curve empty.
    curve.clear();
    uint32_t count = 0;
    if (!ReadBoundedKeyCount(stream, KeyBytes(static_cast<const Key*>(nullptr)), count))
        return false;
    // The count was bounded by the bytes left, so this resize is at most the stream's remaining
    // size divided by the key size.
    curve.resize(count);
    for (Key& key : curve)
    {
        if (!ReadKey(stream, key))
        {
            // The whole curve is dropped rather than kept partly filled.
            LOG_ERROR("Affector keys refused: the stream ended inside a key; the affector gets no keys");
            curve.clear();
            return false;
        }
    }
    return true;
}

template <class Key>
bool WriteCurve(cStream& stream, const std::vector<Key>& curve)
{
    // Writes the count as the vector's size, then the keys back to back with no padding.
    if (!StreamWriteU32(stream, static_cast<uint32_t>(curve.size())))
        return false;
    for (const Key& key : curve)
        if (!WriteKey(stream, key))
            return false;
    return true;
}

} // namespace

bool ReadBoundedKeyCount(cStream& stream, uint32_t keyBytes, uint32_t& count)
{
    // Zeroed first so every false return gives a count of 0.
    count = 0;
    uint32_t claimed = 0;
    if (!StreamReadU32(stream, claimed))
    {
        LOG_ERROR("Affector keys refused: the stream ends before the key count; the affector gets no keys");
        return false;
    }
    // Division avoids the overflow that claimed * keyBytes could cause. Every call shown passes a
    // non-zero keyBytes (8, 16 or 20). For example, 100 bytes left and 16-byte keys allow 6 keys,
    // so a claim of 7 is refused.
    const uint32_t left = stream.BytesLeft();
    if (claimed > left / keyBytes)
    {
        LOG_ERROR("Affector keys refused: %u keys of %u bytes claimed but only %u bytes are left; the affector gets "
                  "no keys",
                  claimed, keyBytes, left);
        return false;
    }
    count = claimed;
    return true;
}

// Forwards to the template, which is instantiated only in this file for the three key types.
bool ReadKeyCurve(cStream& stream, std::vector<cScalarKey>& curve)
{
    return ReadCurve(stream, curve);
}

bool ReadKeyCurve(cStream& stream, std::vector<cVectorKey>& curve)
{
    return ReadCurve(stream, curve);
}

bool ReadKeyCurve(cStream& stream, std::vector<cColorKey>& curve)
{
    return ReadCurve(stream, curve);
}

bool WriteKeyCurve(cStream& stream, const std::vector<cScalarKey>& curve)
{
    return WriteCurve(stream, curve);
}

bool WriteKeyCurve(cStream& stream, const std::vector<cVectorKey>& curve)
{
    return WriteCurve(stream, curve);
}

bool WriteKeyCurve(cStream& stream, const std::vector<cColorKey>& curve)
{
    return WriteCurve(stream, curve);
}
