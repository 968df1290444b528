/*
 * Reads a colour affector's alternate key layout, which is 8 bytes per key: a float time and a
 * packed 32-bit 0xAARRGGBB colour unpacked by ColorFromARGB. The count is bounded with that 8-byte
 * size, and damaged data leaves the curve empty.
 */
#include "engine/particles/cColorAffector.h"

#include "engine/core/geometry/Color.h"
#include "engine/core/io/StreamHelpers.h"
#include "engine/core/cLogger.h"
#include "engine/particles/AffectorKeyData.h"

namespace {

constexpr uint32_t kPackedKeyBytes = 8;

} // namespace

bool cColorAffector::LoadAlternate(cStream& stream)
{
    m_curve.clear();
    uint32_t count = 0;
    if (!ReadBoundedKeyCount(stream, kPackedKeyBytes, count))
        return false;
    // The reserve is bounded, because the count was checked against the bytes left.
    m_curve.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        cColorKey key;
        uint32_t packed = 0;
        if (!StreamReadFloat(stream, key.time) || !StreamReadU32(stream, packed))
        {
            LOG_ERROR("Affector keys refused: the stream ended inside a key; the affector gets no keys");
            m_curve.clear();
            return false;
        }
        // The unpacked floats come from byte channels, so they hold only 1/255 steps.
        key.value = ColorFromARGB(packed);
        m_curve.push_back(key);
    }
    return true;
}
