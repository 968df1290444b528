#pragma once

#include "engine/core/cMemoryStream.h"
#include "engine/particles/cAffectorRegistry.h"
#include "engine/particles/cParticleAffector.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

// Little-endian bytes written field by field, independently of the engine's stream writers, so that the readers
// are checked against the layout itself.
class ByteWriter
{
public:
    ByteWriter& U8(uint8_t value)
    {
        m_bytes.push_back(static_cast<char>(value));
        return *this;
    }
    ByteWriter& U32(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        return *this;
    }
    ByteWriter& F32(float value)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof(bits));
        return U32(bits);
    }
    ByteWriter& Floats(std::initializer_list<float> values)
    {
        for (float value : values)
            F32(value);
        return *this;
    }
    ByteWriter& Raw(const std::string& bytes)
    {
        m_bytes += bytes;
        return *this;
    }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

inline std::unique_ptr<cParticleAffector> CreateAffector(AffectorKind kind, AffectorParameter parameter,
                                                         bool alternative = false)
{
    return cAffectorRegistry::GetInstance()->CreateAffector(ToInt(kind), ToInt(parameter), alternative);
}
