#pragma once

#include "engine/core/resources/cResourceHandle.h"
#include "engine/graphics/materials/cTextureLayer.h"
#include "engine/graphics/device/cTextureStageState.h"

#include <cstdint>
#include <vector>

class cMaterialPtr;
class cShaderResource;
class cTextureResource;
struct cBlendState;

using cTextureHandle = cResourceHandle<cTextureResource>;

// How a mesh, a text or a quad is drawn with the fixed-function pipeline: texture layers (one per stage, at most
// eight used), the stage combiners, a shared blend state, an optional effect and the "opaque" bit. Shared through
// cMaterialPtr and duplicated with Clone, never copied by value. Main thread for Apply; the loading thread may
// build materials.
class cMaterial
{
public:
    static constexpr uint8_t kOpaque = 1;
    static constexpr uint32_t kMaxStages = 8;

    // No layers; blending on with source alpha over inverse source alpha.
    cMaterial();
    // One layer of the texture (its own reference) modulated by the constant colour; the handle is released when
    // the constructor ends.
    explicit cMaterial(cTextureHandle texture);
    ~cMaterial() { Clear(); }
    cMaterial(const cMaterial&) = delete;
    cMaterial& operator=(const cMaterial&) = delete;

    // A new material sharing nothing changeable with this one; out holds it with count 1.
    void Clone(cMaterialPtr& out) const;
    // Releases the effect, the stage states and the layers with their textures.
    void Clear();
    // Texture offset (u, v) in every layer's matrix.
    void SetUvOffset(float u, float v);
    void SetFilter(uint32_t filter);
    // 0 blending off, 2 additive (destination one), any other value alpha blending.
    void SetBlendMode(int mode);
    // Gives the material its own reference to the effect (null for none) and releases the one it held.
    void SetEffect(cShaderResource* effect);
    // Makes the material current on the graphics device; drawables call it right before their draw call.
    void Apply() const;
    // Feeds the effect; only while effects run, which this build never does.
    void UpdateEffectVariables() const;

    bool IsOpaque() const { return (m_flags & kOpaque) != 0; }
    void SetOpaque(bool opaque) { m_flags = uint8_t(opaque ? (m_flags | kOpaque) : (m_flags & ~kOpaque)); }

    const cBlendState* m_pBlendState = nullptr;
    std::vector<cTextureLayer> m_layers;
    std::vector<cTextureStageState> m_stageStates;
    cShaderResource* m_pEffect = nullptr;
    uint8_t m_flags = 0;
};
