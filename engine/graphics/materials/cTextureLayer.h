#pragma once

#include "engine/core/geometry/GeometryTypes.h"

#include <cstdint>

class cDirectXTexture;
class cTextureResource;
struct cSamplerState;

// One texture stage's worth of a material: the texture resource (one reference held), the texture object drawn
// (the resource's, or one set directly without a reference), the shared sampler state and the texture matrix.
// Copies take their own reference to the resource.
class cTextureLayer
{
public:
    // No texture, identity matrix, wrap / wrap with the device's default filter.
    cTextureLayer();
    cTextureLayer(const cTextureLayer& other);
    cTextureLayer& operator=(const cTextureLayer& other);
    ~cTextureLayer();

    // Takes one reference of the resource (may be null), releases the one held, and draws its texture object.
    void SetTextureResource(cTextureResource* resource);
    // The picture this layer was made for could not be found: the layer draws the missing-texture checker until a
    // texture is set.
    void SetMissing() { m_bMissing = true; }
    bool IsMissing() const { return m_bMissing; }
    // Draws this texture object; no reference is taken and the resource stays as it was.
    void SetTexture(cDirectXTexture* texture)
    {
        m_pTexture = texture;
        m_bMissing = false;
    }
    // The shared sampler state with these address modes and the layer's filter.
    const cSamplerState* SetAddressMode(uint32_t u, uint32_t v);
    // The shared sampler state with this filter and the layer's address modes.
    const cSamplerState* SetFilter(uint32_t filter);

    cTextureResource* GetTextureResource() const { return m_pResource; }
    cDirectXTexture* GetTexture() const { return m_pTexture; }
    const cSamplerState* GetSamplerState() const { return m_pSamplerState; }

    cMatrix m_matrix;

private:
    cTextureResource* m_pResource = nullptr;
    cDirectXTexture* m_pTexture = nullptr;
    const cSamplerState* m_pSamplerState = nullptr;
    bool m_bMissing = false;
};
