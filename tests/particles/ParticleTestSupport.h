#pragma once

#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResource.h"
#include "engine/core/resources/cResourceInfo.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/particles/cAffectorRegistry.h"
#include "engine/particles/cColorAffector.h"
#include "engine/particles/cParticleAffector.h"
#include "engine/particles/cScalarAffector.h"
#include "engine/particles/cVectorAffector.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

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

// Keys as rows of floats: time first, then the family's values (scalar: value; vector: x, y, z; colour: r, g, b, a).
using KeyRows = std::vector<std::vector<float>>;

// A registry affector holding the given keys.
inline std::unique_ptr<cParticleAffector> MakeAffector(AffectorKind kind, AffectorParameter parameter,
                                                       const KeyRows& keys, bool alternative = false)
{
    std::unique_ptr<cParticleAffector> affector = CreateAffector(kind, parameter, alternative);
    if (auto* scalar = dynamic_cast<cScalarAffector*>(affector.get()))
    {
        cScalarCurve curve;
        for (const auto& key : keys)
            curve.push_back({key.at(0), key.at(1)});
        scalar->SetCurve(curve);
    }
    else if (auto* vector = dynamic_cast<cVectorAffector*>(affector.get()))
    {
        cVectorCurve curve;
        for (const auto& key : keys)
            curve.push_back({key.at(0), {key.at(1), key.at(2), key.at(3)}});
        vector->SetCurve(curve);
    }
    else if (auto* colour = dynamic_cast<cColorAffector*>(affector.get()))
    {
        cColorCurve curve;
        for (const auto& key : keys)
            curve.push_back({{key.at(1), key.at(2), key.at(3), key.at(4)}, key.at(0)});
        colour->SetCurve(curve);
    }
    return affector;
}

// Resources registered by name from bytes, as a content source registers its files; unregistered and deleted by
// Clear (or at the end of the set's life).
class cResourceSet
{
public:
    ~cResourceSet() { Clear(); }

    cResource* Add(const std::string& extension, const std::string& name, const std::string& bytes)
    {
        cResourceInfo info;
        auto* stream = new cMemoryStream();
        if (!bytes.empty())
            stream->Write(bytes.data(), uint32_t(bytes.size()));
        info.SetStream(stream);
        cResource* made = cResourceManager::GetInstance()->CreateResourceByExtension(extension, name, info);
        m_resources.emplace_back(made);
        made->RegisterName();
        return made;
    }
    void Clear()
    {
        for (auto& resource : m_resources)
            resource->UnregisterName();
        m_resources.clear();
    }

private:
    std::vector<std::unique_ptr<cResource>> m_resources;
};
