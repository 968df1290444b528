/*
 * Reads and writes psys particle effects. ReadParticleEffectDesc copies the stream's remaining
 * bytes and passes them to a bounded field reader. It fills a scratch description with the fixed
 * fields, then the texture name, colour keys and sequences, and moves it into the caller's
 * description only when no read failed, so a refused file leaves the old one untouched. The reader
 * turns any overrun into a lasting failure, after which every read yields zero or empty, so the
 * read steps need no checks of their own. Writing follows the same field order through the stream
 * helpers.
 */
#include "engine/particles/cParticleEffectDesc.h"

#include "engine/core/io/StreamBytes.h"
#include "engine/core/io/StreamHelpers.h"
#include "engine/core/cLogger.h"
#include "engine/core/io/cStream.h"

#include <cstring>
#include <string_view>

namespace {

// Five floats per key: time, r, g, b, a.
constexpr uint32_t kKeyBytes = 20;
// The smallest sequence is a 4-byte name length with no name, a 4-byte duration and a loop byte: 4
// + 4 + 1.
constexpr uint32_t kMinSequenceBytes = 9;

// Reads fields from a byte range; once a read fails every later one fails too, so a reader can check at the end.
class cFieldReader
{
public:
    explicit cFieldReader(std::string_view bytes) : m_bytes(bytes) {}

    bool Ok() const { return m_ok; }
    // Cannot underflow: the position advances only after Need confirms the bytes, and Fail moves
    // it exactly to the end.
    size_t Left() const { return m_bytes.size() - m_position; }

    uint32_t U32()
    {
        if (!Need(4))
            return 0;
        const uint32_t value = ReadU32LE(reinterpret_cast<const uint8_t*>(m_bytes.data() + m_position));
        m_position += 4;
        return value;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float Float()
    {
        const uint32_t bits = U32();
        float value;
        // The bits are copied as they stand, so NaNs and infinities pass through unchecked.
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
    bool Bool()
    {
        if (!Need(1))
            return false;
        return m_bytes[m_position++] != 0;
    }
    cVector3 Vector()
    {
        cVector3 v;
        v.x = Float();
        v.y = Float();
        v.z = Float();
        return v;
    }
    std::string String()
    {
        const uint32_t length = U32();
        // A length over the name limit, or past the bytes left, fails the reader and yields an
        // empty string.
        if (length > kParticleEffectMaxName || !Need(length))
            return Fail();
        std::string text(m_bytes.substr(m_position, length));
        m_position += length;
        return text;
    }
    // A count of items of at least itemBytes each, bounded by the bytes left and by the limit.
    uint32_t Count(uint32_t itemBytes, uint32_t limit)
    {
        const uint32_t count = U32();
        // Dividing the bytes left by the item size bounds the count before any resize, with no
        // product to overflow. With 100 bytes left, a key count of 6 is refused because 100 / 20 =
        // 5.
        if (count > limit || count > Left() / itemBytes)
        {
            Fail();
            return 0;
        }
        return count;
    }

private:
    bool Need(size_t n)
    {
        // Once the reader has failed, every later Need fails, even for zero bytes.
        if (m_ok && n <= Left())
            return true;
        Fail();
        return false;
    }
    std::string Fail()
    {
        m_ok = false;
        // Jumping to the end makes Left report 0 after any failure.
        m_position = m_bytes.size();
        return {};
    }

    std::string_view m_bytes;
    size_t m_position = 0;
    bool m_ok = true;
};

void ReadFixedFields(cFieldReader& in, cParticleEffectDesc& d)
{
    // After a failure the remaining fields read as zero, but they are thrown away with the scratch
    // description.
    d.emissionCount = in.I32();
    d.reserved0 = in.U32();
    d.emissionInterval = in.Float();
    d.rotationScale = in.Float();
    d.windowStart = in.Float();
    d.windowLength = in.Float();
    d.life = in.Float();
    d.lifeVariation = in.Float();
    d.speed = in.Float();
    d.speedVariation = in.Float();
    d.size = in.Float();
    d.sizeVariation = in.Float();
    d.rotationPeriod = in.I32();
    d.rotationPeriodVariation = in.Float();
    d.angle = in.Float();
    d.angleVariation = in.Float();
    d.directionMode = in.U32();
    // Six floats held and written back unchanged.
    for (float& value : d.reservedPairs)
        value = in.Float();
    d.polarAngle = in.Float();
    d.polarVariation = in.Float();
    d.azimuth = in.Float();
    d.azimuthVariation = in.Float();
    d.direction = in.Vector();
    d.acceleration = in.Vector();
    d.cone = in.Float();
    d.growTime = in.Float();
    d.shrinkTime = in.Float();
}

void ReadLists(cFieldReader& in, cParticleEffectDesc& d)
{
    d.textureName = in.String();
    // The count is checked before the resize, so a damaged count resizes to 0 and the loop reads
    // nothing.
    d.colorKeys.resize(in.Count(kKeyBytes, kParticleEffectMaxKeys));
    for (cParticleColorKey& key : d.colorKeys)
    {
        key.time = in.Float();
        key.r = in.Float();
        key.g = in.Float();
        key.b = in.Float();
        key.a = in.Float();
    }
    // Sequences are bounded here at their 9-byte minimum; each name is checked again as it is
    // read.
    d.sequences.resize(in.Count(kMinSequenceBytes, kParticleEffectMaxSequences));
    for (cParticleSequence& sequence : d.sequences)
    {
        sequence.name = in.String();
        sequence.duration = in.Float();
        // Any nonzero byte loops.
        sequence.loop = in.Bool();
    }
}

void WriteVector(cStream& stream, const cVector3& v)
{
    StreamWriteFloat(stream, v.x);
    StreamWriteFloat(stream, v.y);
    StreamWriteFloat(stream, v.z);
}

// The lists keep the floats in read order, with the i32 rotation period and the u32 direction mode
// between them as in ReadFixedFields.
void WriteFixedFields(cStream& s, const cParticleEffectDesc& d)
{
    StreamWriteI32(s, d.emissionCount);
    StreamWriteU32(s, d.reserved0);
    for (float value : {d.emissionInterval, d.rotationScale, d.windowStart, d.windowLength, d.life, d.lifeVariation,
                        d.speed, d.speedVariation, d.size, d.sizeVariation})
        StreamWriteFloat(s, value);
    StreamWriteI32(s, d.rotationPeriod);
    for (float value : {d.rotationPeriodVariation, d.angle, d.angleVariation})
        StreamWriteFloat(s, value);
    StreamWriteU32(s, d.directionMode);
    for (float value : d.reservedPairs)
        StreamWriteFloat(s, value);
    for (float value : {d.polarAngle, d.polarVariation, d.azimuth, d.azimuthVariation})
        StreamWriteFloat(s, value);
    WriteVector(s, d.direction);
    WriteVector(s, d.acceleration);
    for (float value : {d.cone, d.growTime, d.shrinkTime})
        StreamWriteFloat(s, value);
}

} // namespace

bool ReadParticleEffectDesc(cStream& stream, cParticleEffectDesc& desc, const std::string& fileName)
{
    std::string storage;
    // storage holds the copied bytes that the reader's view points into, so it must outlive the
    // reader.
    cFieldReader in(RemainingBytes(stream, storage));
    // Reading into a fresh description keeps desc untouched until every read has succeeded.
    cParticleEffectDesc read;
    ReadFixedFields(in, read);
    ReadLists(in, read);
    if (!in.Ok())
    {
        LOG_ERROR("Particle effect \"%s\" is damaged or cut short; keeping the effect it had", fileName.c_str());
        return false;
    }
    // Trailing bytes are left out of the description, but the file is still accepted.
    if (in.Left() > 0)
        LOG_WARNING("Particle effect \"%s\" has %u bytes after its last sequence; they are ignored", fileName.c_str(),
                    static_cast<unsigned>(in.Left()));
    // Moved in whole: on success every field of desc is replaced, including lists that shrink.
    desc = std::move(read);
    return true;
}

void WriteParticleEffectDesc(cStream& stream, const cParticleEffectDesc& desc)
{
    WriteFixedFields(stream, desc);
    SaveWriteString(stream, desc.textureName);
    StreamWriteU32(stream, static_cast<uint32_t>(desc.colorKeys.size()));
    for (const cParticleColorKey& key : desc.colorKeys)
        for (float value : {key.time, key.r, key.g, key.b, key.a})
            StreamWriteFloat(stream, value);
    StreamWriteU32(stream, static_cast<uint32_t>(desc.sequences.size()));
    for (const cParticleSequence& sequence : desc.sequences)
    {
        SaveWriteString(stream, sequence.name);
        StreamWriteFloat(stream, sequence.duration);
        // The loop flag is written as exactly 0 or 1.
        StreamWriteU8(stream, sequence.loop ? 1 : 0);
    }
}
