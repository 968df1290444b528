/*
 * Reads and writes an emitter effect file in a fixed order: a 32-bit description count, each
 * description, the texture name, the effect name, then a loop byte. Reading builds everything into
 * locals and hands it to the effect only once the whole file has been read, so a refused file
 * leaves the effect as it was. The count is checked against a maximum and against the bytes left
 * before anything is reserved.
 */
#include "engine/particles/cEmitterEffect.h"

#include "engine/core/io/StreamHelpers.h"
#include "engine/core/cLogger.h"
#include "engine/core/io/cStream.h"
#include "engine/graphics/textures/cTextureResource.h"
#include "engine/particles/cEmitterDesc.h"

namespace {

// Two empty affector lists.
constexpr uint32_t kSmallestDescriptionBytes = 8;

bool ReadDescriptions(cStream& stream, std::vector<std::unique_ptr<cEmitterDesc>>& descriptions,
                      const std::string& fileName)
{
    uint32_t count = 0;
    if (!StreamReadU32(stream, count))
    {
        LOG_ERROR("Emitter file \"%s\" refused: it ends before its description count", fileName.c_str());
        return false;
    }
    const uint32_t left = stream.BytesLeft();
    // Each description takes at least 8 bytes, so 40 bytes left allow at most 5 descriptions. A
    // larger claim is refused before reserve allocates for it.
    if (count > cEmitterEffect::kMaxDescriptions || count > left / kSmallestDescriptionBytes)
    {
        LOG_ERROR("Emitter file \"%s\" refused: %u descriptions claimed (at most %u, and %u bytes are left)",
                  fileName.c_str(), count, cEmitterEffect::kMaxDescriptions, left);
        return false;
    }
    // Only reached once count is bounded, so this allocation stays in proportion to the file.
    descriptions.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        auto description = std::make_unique<cEmitterDesc>();
        if (!description->Read(stream))
        {
            LOG_ERROR("Emitter file \"%s\" refused: description %u of %u is damaged", fileName.c_str(), i, count);
            return false;
        }
        descriptions.push_back(std::move(description));
    }
    return true;
}

} // namespace

cEmitterEffect::cEmitterEffect() = default;
cEmitterEffect::~cEmitterEffect() = default;

void cEmitterEffect::SetTextureName(const std::string& name)
{
    m_textureName = name;
    m_texture.AssignString(name);
}

cTextureResource* cEmitterEffect::GetTexture() const
{
    cTextureResource* texture = m_texture.Get();
    // The caller receives an acquired reference and releases it, as cEmitter::SetEffect does.
    if (texture)
        texture->Acquire();
    return texture;
}

bool ReadEmitterEffect(cStream& stream, cEmitterEffect& effect, const std::string& fileName)
{
    std::vector<std::unique_ptr<cEmitterDesc>> descriptions;
    std::string textureName;
    std::string name;
    uint8_t loop = 0;
    if (!ReadDescriptions(stream, descriptions, fileName))
        return false;
    if (!SaveReadString(stream, textureName) || !SaveReadString(stream, name) || !StreamReadU8(stream, loop))
    {
        LOG_ERROR("Emitter file \"%s\" refused: its texture name, effect name or loop flag is cut short",
                  fileName.c_str());
        return false;
    }
    // Committed only after every field has been read.
    effect.GetDescriptions() = std::move(descriptions);
    effect.SetTextureName(textureName);
    effect.SetName(name);
    effect.SetLooping(loop != 0);
    return true;
}

bool WriteEmitterEffect(cStream& stream, const cEmitterEffect& effect)
{
    // The write order is the order ReadEmitterEffect reads.
    if (!StreamWriteU32(stream, static_cast<uint32_t>(effect.GetDescriptions().size())))
        return false;
    for (const auto& description : effect.GetDescriptions())
        if (!description->Write(stream))
            return false;
    SaveWriteString(stream, effect.GetTextureName());
    SaveWriteString(stream, effect.GetName());
    return StreamWriteU8(stream, effect.IsLooping() ? 1 : 0);
}
