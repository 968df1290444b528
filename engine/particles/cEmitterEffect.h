#pragma once

#include "engine/core/resources/cResourceHandle.h"

#include <memory>
#include <string>
#include <vector>

class cEmitterDesc;
class cStream;
class cTextureResource;

// An emitter effect as one ".emitter" file holds it: emitter descriptions that play together, the texture all
// their particles show, the name that playback requests use, and whether it loops.
//
// The file, little-endian (a string is a u32 length and that many bytes, a bool one byte, non-zero true):
//   u32 description count N, N descriptions (AffectorEntries.h: the emitter-level affector list, then the
//   particle-level affector list), the texture name, the effect name, the loop byte.
//
// Limits the reader enforces: at most kMaxDescriptions descriptions, and N no larger than the bytes left allow
// (8 bytes for the smallest description); every affector list and key count is bounded as AffectorEntries.h
// says; each string is bounded by the bytes left. A file that breaks any of them, or ends early, is refused with
// a log line and the effect is left as it was; bytes after the loop byte are ignored.
class cEmitterEffect
{
public:
    // Every description becomes an instance with its own particle array: a few are real effects, thousands are a
    // damaged or hostile file.
    static constexpr uint32_t kMaxDescriptions = 32;

    cEmitterEffect();
    ~cEmitterEffect();
    cEmitterEffect(const cEmitterEffect&) = delete;
    cEmitterEffect& operator=(const cEmitterEffect&) = delete;

    const std::vector<std::unique_ptr<cEmitterDesc>>& GetDescriptions() const { return m_descriptions; }
    std::vector<std::unique_ptr<cEmitterDesc>>& GetDescriptions() { return m_descriptions; }
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    bool IsLooping() const { return m_bLoop; }
    void SetLooping(bool loop) { m_bLoop = loop; }
    const std::string& GetTextureName() const { return m_textureName; }
    // Finds the texture resource of that name; a name no texture has leaves the particles untextured.
    void SetTextureName(const std::string& name);
    // The texture resource with one more reference (the caller releases it), or null.
    cTextureResource* GetTexture() const;

private:
    std::vector<std::unique_ptr<cEmitterDesc>> m_descriptions;
    cResourceHandle<cTextureResource> m_texture;
    std::string m_textureName;
    std::string m_name;
    bool m_bLoop = false;
};

// Reads a whole effect file into `effect`. False, logged with the file name given, when the file is refused;
// `effect` is then unchanged.
bool ReadEmitterEffect(cStream& stream, cEmitterEffect& effect, const std::string& fileName);
bool WriteEmitterEffect(cStream& stream, const cEmitterEffect& effect);
