/*
 * Keeps a texture layer's resource reference, its drawn texture and its sampler state consistent.
 * Sampler states come from the device's shared states, looked up by address modes and filter.
 * Changing either the filter or the address modes keeps the other part of the current state. Every
 * change to the resource acquires the new reference before releasing the old one.
 */
#include "engine/graphics/materials/cTextureLayer.h"

#include "engine/graphics/device/cGraphics.h"
#include "engine/graphics/textures/cTextureResource.h"

namespace
{
// Returns the device's shared state object for these values, which layers compare and keep by
// pointer.
const cSamplerState* SharedSampler(uint32_t u, uint32_t v, uint32_t filter)
{
    cSamplerState state;
    state.addressU = u;
    state.addressV = v;
    state.filter = filter;
    return cGraphics::GetInstance()->GetSamplerState(state);
}
} // namespace

cTextureLayer::cTextureLayer()
{
    // No sampler exists yet, so SetAddressMode uses the device's default filter.
    SetAddressMode(D3DTADDRESS_WRAP, D3DTADDRESS_WRAP);
}

cTextureLayer::cTextureLayer(const cTextureLayer& other)
    : m_matrix(other.m_matrix), m_pTexture(other.m_pTexture), m_pSamplerState(other.m_pSamplerState),
      m_bMissing(other.m_bMissing)
{
    // The copy takes its own reference, while the texture object is copied without one.
    if (other.m_pResource)
        other.m_pResource->Acquire();
    m_pResource = other.m_pResource;
}

cTextureLayer& cTextureLayer::operator=(const cTextureLayer& other)
{
    // The new reference is taken first, so assigning a layer to itself keeps its texture loaded.
    SetTextureResource(other.m_pResource);
    // These fields are copied after SetTextureResource because the other layer's texture or
    // missing flag may have been set directly and can differ from what its resource would give.
    m_pTexture = other.m_pTexture;
    m_pSamplerState = other.m_pSamplerState;
    m_matrix = other.m_matrix;
    m_bMissing = other.m_bMissing;
    return *this;
}

cTextureLayer::~cTextureLayer()
{
    ReleaseResource(m_pResource);
}

void cTextureLayer::SetTextureResource(cTextureResource* resource)
{
    if (resource)
        resource->Acquire();
    cTextureResource* old = m_pResource;
    m_pResource = resource;
    // Setting a resource replaces any texture set directly, and the missing flag is cleared.
    m_pTexture = resource ? resource->GetTexture() : nullptr;
    m_bMissing = false;
    ReleaseResource(old);
}

const cSamplerState* cTextureLayer::SetAddressMode(uint32_t u, uint32_t v)
{
    // The current filter is kept; when no sampler is set yet, the device default is used.
    const uint32_t filter =
        m_pSamplerState ? m_pSamplerState->filter : cGraphics::GetInstance()->GetDefaultTextureFilter();
    m_pSamplerState = SharedSampler(u, v, filter);
    return m_pSamplerState;
}

const cSamplerState* cTextureLayer::SetFilter(uint32_t filter)
{
    // The current address modes are kept; when no sampler is set yet, wrap/wrap is used.
    m_pSamplerState = m_pSamplerState ? SharedSampler(m_pSamplerState->addressU, m_pSamplerState->addressV, filter)
                                      : SharedSampler(D3DTADDRESS_WRAP, D3DTADDRESS_WRAP, filter);
    return m_pSamplerState;
}
