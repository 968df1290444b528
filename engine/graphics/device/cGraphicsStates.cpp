// Transform state, the shared blend and sampler states, the stage and texture caches and the render-target stack
// of cGraphics.
#include "engine/core/geometry/Color.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/graphics/device/cGraphics.h"
#include "platform/gpu/cRenderDevice.h"

#include <map>
#include <memory>
#include <mutex>

namespace
{
// Every factor and operation of a disabled blend state is set to this before interning, so all
// disabled requests share one map key.
constexpr uint32_t kDisabledFactor = 0x0fffffffu;

// One shared instance per value, made on the first request, so that later comparisons are by address.
template <class State>
const State* Intern(std::map<State, std::unique_ptr<State>>& cache, const State& value)
{
    // Lookup is by value; the unique_ptr keeps each state's address fixed as the map grows, so a
    // repeated value returns the same pointer for as long as the cache lives.
    auto it = cache.find(value);
    if (it == cache.end())
        it = cache.emplace(value, std::make_unique<State>(value)).first;
    return it->second.get();
}

bool UsesTextureFactor(const cTextureStageState& s)
{
    return s.colorArg1 == D3DTA_TFACTOR || s.colorArg2 == D3DTA_TFACTOR || s.alphaArg1 == D3DTA_TFACTOR ||
           s.alphaArg2 == D3DTA_TFACTOR;
}

// Off as unbinding leaves a stage, and without the constant colour that a write of its state would send again.
bool IsStageOff(const cTextureStageState& s)
{
    return s.colorOp == D3DTOP_DISABLE && s.alphaOp == D3DTOP_DISABLE && !UsesTextureFactor(s);
}
} // namespace

void cGraphics::SetWorldMatrix(const cMatrix& m)
{
    m_world = m;
    m_worldChanged = true;
    SetWorldTransform(m);
}

void cGraphics::SetViewMatrix(const cMatrix& m)
{
    m_view = m;
    m_viewProjectionChanged = true;
    SetViewTransform(m);
}

void cGraphics::SetProjectionMatrix(const cMatrix& m)
{
    m_projection = m;
    m_viewProjectionChanged = true;
    // The device gets the projection times the orientation adjustment, while m_projection keeps
    // the matrix as given.
    m_deviceProjection = m_projection * m_adjustment;
    SetProjectionTransform(m_deviceProjection);
}

const cBlendState* cGraphics::GetBlendState(const cBlendState& state)
{
    // Every disabled state is one shared instance whatever its factors; normalising before the lookup keeps a
    // disabled request from finding an enabled state with the same factors (the order ignores the enabled byte).
    cBlendState key = state;
    if (!key.enabled)
        key.op = key.src = key.dest = key.alphaOp = key.alphaSrc = key.alphaDest = kDisabledFactor;
    // The lock covers find and emplace together, so two threads asking for one new value cannot
    // both insert it.
    std::lock_guard<std::mutex> guard(m_stateInternLock);
    return Intern(m_blendStates, key);
}

const cBlendState* cGraphics::GetDisabledBlendState()
{
    // The pointer is cached outside the lock; only the first call goes through GetBlendState.
    if (!m_pDisabledBlendState)
    {
        cBlendState off;
        off.enabled = false;
        m_pDisabledBlendState = GetBlendState(off);
    }
    return m_pDisabledBlendState;
}

const cSamplerState* cGraphics::GetSamplerState(const cSamplerState& state)
{
    std::lock_guard<std::mutex> guard(m_stateInternLock);
    return Intern(m_samplerStates, state);
}

void cGraphics::SetBlendState(const cBlendState* state)
{
    cRenderDevice* device = m_pRenderDevice.get();
    // Interned states compare by address, so the same pointer means the device already holds these
    // values; a null state or a missing device leaves even the cache unchanged.
    if (!state || state == m_pCurrentBlendState || !device)
        return;
    const cBlendState* current = m_pCurrentBlendState;
    auto differs = [current](uint32_t cBlendState::*field, const cBlendState* s) {
        return !current || current->*field != s->*field;
    };
    if (!current || current->enabled != state->enabled)
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, state->enabled);
    // A disabled state writes no factors, yet it becomes the cached state with kDisabledFactor
    // fields, so the next enabled state compares its factors against those and writes each one
    // that differs.
    if (state->enabled)
    {
        if (differs(&cBlendState::op, state))
            device->SetRenderState(D3DRS_BLENDOP, state->op);
        if (differs(&cBlendState::src, state))
            device->SetRenderState(D3DRS_SRCBLEND, state->src);
        if (differs(&cBlendState::dest, state))
            device->SetRenderState(D3DRS_DESTBLEND, state->dest);
        const bool sameAlpha =
            state->alphaOp == state->op && state->alphaSrc == state->src && state->alphaDest == state->dest;
        // Written on every enabled change without comparing. Example: op, src and dest equal to
        // the alpha three give 0 and skip the alpha factors; an alpha dest that differs gives 1
        // and writes the differing alpha fields.
        device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, sameAlpha ? 0 : 1);
        if (!sameAlpha)
        {
            if (differs(&cBlendState::alphaOp, state))
                device->SetRenderState(D3DRS_BLENDOPALPHA, state->alphaOp);
            if (differs(&cBlendState::alphaSrc, state))
                device->SetRenderState(D3DRS_SRCBLENDALPHA, state->alphaSrc);
            if (differs(&cBlendState::alphaDest, state))
                device->SetRenderState(D3DRS_DESTBLENDALPHA, state->alphaDest);
        }
    }
    m_pCurrentBlendState = state;
}

void cGraphics::SetSamplerState(uint32_t sampler, const cSamplerState* state)
{
    cRenderDevice* device = m_pRenderDevice.get();
    // Sampler indices past the 16 cached slots are ignored; an equal pointer skips every write.
    if (!state || sampler >= m_samplerCache.size() || m_samplerCache[sampler] == state || !device)
        return;
    device->SetSamplerState(sampler, D3DSAMP_ADDRESSU, state->addressU);
    device->SetSamplerState(sampler, D3DSAMP_ADDRESSV, state->addressV);
    auto filters = [device, sampler](uint32_t min, uint32_t mag, uint32_t mip) {
        device->SetSamplerState(sampler, D3DSAMP_MINFILTER, min);
        device->SetSamplerState(sampler, D3DSAMP_MAGFILTER, mag);
        device->SetSamplerState(sampler, D3DSAMP_MIPFILTER, mip);
    };
    // Filter codes: 0 point everywhere, 1 linear without mip blending, 2 linear with linear mips,
    // 3 the m_bestMinFilter and m_bestMagFilter pair with point mips.
    switch (state->filter)
    {
    case 0: filters(D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_POINT); break;
    case 1: filters(D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_POINT); break;
    case 2: filters(D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR); break;
    case 3: filters(m_bestMinFilter, m_bestMagFilter, D3DTEXF_POINT); break;
    default: break; // address modes only
    }
    // Cached even when the code matched no filter case, so repeating that state writes nothing.
    m_samplerCache[sampler] = state;
}

void cGraphics::SetTexture(uint32_t stage, cDirectXTexture* texture)
{
    cRenderDevice* device = m_pRenderDevice.get();
    if (stage >= kStageCount || !device)
        return;
    if (texture)
    {
        device->SetTexture(stage, texture->GetGpuTexture());
        m_textureCache[stage] = texture;
        return;
    }
    // Every material unbinds the stages it does not use at every draw: a stage that holds nothing and is off
    // already would be written the same states again.
    if (IsStageIdle(stage))
        return;
    // Texture and transform flags are cleared only when a texture was recorded for the stage.
    if (m_textureCache[stage])
    {
        device->SetTexture(stage, nullptr);
        device->SetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    }
    // Stage 0 keeps its operations; later stages keep their cached arguments and coordinates, so
    // SetTextureStageState writes only the two operations, plus the constant colour if an argument
    // reads it.
    if (stage != 0)
    {
        cTextureStageState disabled = m_stageCache[stage];
        disabled.colorOp = D3DTOP_DISABLE;
        disabled.alphaOp = D3DTOP_DISABLE;
        SetTextureStageState(stage, disabled);
    }
    m_textureCache[stage] = nullptr;
}

bool cGraphics::IsStageIdle(uint32_t stage) const
{
    // Example: stage 3 with no texture, both operations disabled and no TFACTOR argument is idle;
    // with a TFACTOR argument it is not, so each unbind sends its state and constant colour again.
    return !m_textureCache[stage] && (stage == 0 || IsStageOff(m_stageCache[stage]));
}

void cGraphics::UnbindStagesFrom(uint32_t first)
{
    if (!m_pRenderDevice)
        return;
    for (uint32_t stage = first; stage < kStageCount; ++stage)
        if (!IsStageIdle(stage))
            SetTexture(stage, nullptr);
}

void cGraphics::SetTextureStageState(uint32_t stage, const cTextureStageState& requested)
{
    cRenderDevice* device = m_pRenderDevice.get();
    if (stage >= kStageCount || !device)
        return;
    // The constant colour is sent on every call whose arguments read it, even when the stage cache
    // already matches.
    if (UsesTextureFactor(requested))
    {
        const cColor& c = m_constantColor;
        if (m_lighting)
        {
            // Lit drawing carries the constant colour through the material's diffuse colour.
            D3DMATERIAL9 material;
            material.Diffuse = material.Ambient = D3DCOLORVALUE{c.r, c.g, c.b, c.a};
            material.Emissive = D3DCOLORVALUE{0, 0, 0, 0};
            material.Power = 0.0f;
            device->SetMaterial(material);
            device->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
        }
        else
        {
            // Unlit drawing packs the same four floats, alpha first, into the texture factor.
            device->SetRenderState(D3DRS_TEXTUREFACTOR, PackColor(c.a, c.r, c.g, c.b));
        }
    }
    cTextureStageState& cache = m_stageCache[stage];
    cTextureStageState state = requested;
    auto write = [device, stage](uint32_t type, uint32_t wanted, uint32_t cached) {
        if (wanted != cached)
            device->SetTextureStageState(stage, type, wanted);
    };
    write(D3DTSS_COLOROP, state.colorOp, cache.colorOp);
    write(D3DTSS_COLORARG1, state.colorArg1, cache.colorArg1);
    write(D3DTSS_ALPHAOP, state.alphaOp, cache.alphaOp);
    write(D3DTSS_ALPHAARG1, state.alphaArg1, cache.alphaArg1);
    // Index and generation go out as one value, so a change in either rewrites it and later
    // re-applies the texture transform, which reads the updated cache.
    const bool coordinatesChanged =
        state.texCoordIndex != cache.texCoordIndex || state.texCoordGen != cache.texCoordGen;
    if (coordinatesChanged)
    {
        // A generation of -1 uses the stage number. Example: stage 2, index 0, generation -1
        // writes 0 | 2 = 2.
        const uint32_t generation = state.texCoordGen == -1 ? stage : uint32_t(state.texCoordGen);
        device->SetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, state.texCoordIndex | generation);
    }
    // With lighting, stage 0's second arguments become the diffuse colour whatever was requested,
    // and the cache stores that substituted value, matching what the device holds.
    if (m_lighting && stage == 0)
        state.colorArg2 = state.alphaArg2 = D3DTA_DIFFUSE;
    write(D3DTSS_COLORARG2, state.colorArg2, cache.colorArg2);
    write(D3DTSS_ALPHAARG2, state.alphaArg2, cache.alphaArg2);
    cache = state;
    if (coordinatesChanged)
        ApplyTextureTransform(stage);
}

void cGraphics::SetTextureTransform(uint32_t stage, const cMatrix& m)
{
    if (stage >= kStageCount)
        return;
    m_textureMatrices[stage] = m;
    ApplyTextureTransform(stage);
}

void cGraphics::ApplyTextureTransform(uint32_t stage)
{
    cRenderDevice* device = m_pRenderDevice.get();
    if (stage >= kStageCount || !device)
        return;
    cMatrix m = m_textureMatrices[stage];
    // Only for coordinate index 0. Example: a translation of (0.5, 0.25) in row 3 is copied into
    // row 2's first two entries, so (u, v, 1) picks up that offset.
    if (m_stageCache[stage].texCoordIndex == 0)
    {
        // Two-component coordinates take the translation from the third row.
        m.m[2][0] = m.m[3][0];
        m.m[2][1] = m.m[3][1];
    }
    device->SetTransform(D3DTS_TEXTURE0 + stage, ToGpu(m));
    // Every applied transform turns on two-component output; unbinding in SetTexture turns it off
    // again.
    device->SetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
}

void cGraphics::SetRenderTarget(cDirectXTexture* texture)
{
    if (texture)
    {
        m_pCurrentRenderTarget = texture;
        BindRenderTarget(texture);
        ApplyDeviceViewport(cGameViewport{0, 0, texture->GetWidth(), texture->GetHeight(), 0.0f, 1.0f}, false);
    }
    else
    {
        // Unsetting falls back to the stack's top target, or to the back buffer (null) when the
        // stack is empty; the game viewport is moved by the letterbox origin only for the back
        // buffer.
        m_pCurrentRenderTarget = m_renderTargetStack.empty() ? nullptr : m_renderTargetStack.back().texture;
        BindRenderTarget(m_pCurrentRenderTarget);
        ApplyDeviceViewport(m_gameViewport, m_pCurrentRenderTarget == nullptr);
    }
    // The view-projection product is marked stale, which also makes the world product recompute.
    m_viewProjectionChanged = true;
    SetProjectionTransform(m_deviceProjection);
}

void cGraphics::PushRenderTarget(cDirectXTexture* texture)
{
    // A null texture takes a pooled screen target; the pool grows by one only when empty, and the
    // pooled mark makes popping return the texture to it.
    const bool pooled = texture == nullptr;
    if (pooled)
    {
        if (m_renderTargetPool.empty())
            m_renderTargetPool.push_back(CreateScreenRenderTarget());
        texture = m_renderTargetPool.back();
        m_renderTargetPool.pop_back();
    }
    m_renderTargetStack.push_back(cRenderTargetEntry{texture, pooled});
    SetRenderTarget(texture);
}

cDirectXTexture* cGraphics::PopRenderTarget()
{
    if (m_renderTargetStack.empty())
        return nullptr;
    const cRenderTargetEntry top = m_renderTargetStack.back();
    m_renderTargetStack.pop_back();
    if (top.pooled)
        m_renderTargetPool.push_back(top.texture);
    SetRenderTarget(nullptr);
    // A pooled texture returned here is back in the pool, and the next null push takes that same
    // texture again.
    return top.texture;
}

void cGraphics::ReleaseRenderTargetStack()
{
    // Pooled targets go back to the pool and the stack empties without rebinding, so the current
    // target and viewport stay until SetRenderTarget runs.
    for (const cRenderTargetEntry& entry : m_renderTargetStack)
        if (entry.pooled)
            m_renderTargetPool.push_back(entry.texture);
    m_renderTargetStack.clear();
}

void cGraphics::ResetFrameState()
{
    SetViewport(m_gameViewport);
    SetDepthTest(m_depthBufferPresent);
    SetDepthWriteCached(true);
    // The cached pointer is set to the interned default without a device write, so the
    // SetBlendState below writes only the fields that differ from it.
    m_pCurrentBlendState = GetBlendState(cBlendState{});
    cBlendState blending;
    blending.enabled = true;
    SetBlendState(GetBlendState(blending));
    for (uint32_t stage = 0; stage < kStageCount; ++stage)
    {
        // Clearing the sampler pointers of stages 0 to 7 makes their next SetSamplerState write
        // again; samplers 8 to 15 keep theirs.
        SetTexture(stage, nullptr);
        m_samplerCache[stage] = nullptr;
    }
    // Stage 0 modulates the texture by the texture factor, which also sends the constant colour.
    cTextureStageState first;
    first.colorOp = first.alphaOp = D3DTOP_MODULATE;
    first.colorArg1 = first.alphaArg1 = D3DTA_TEXTURE;
    first.colorArg2 = first.alphaArg2 = D3DTA_TFACTOR;
    SetTextureStageState(0, first);
    for (uint32_t stage = 1; stage < kStageCount; ++stage)
    {
        cTextureStageState off;
        off.colorOp = off.alphaOp = D3DTOP_DISABLE;
        SetTextureStageState(stage, off);
    }
}

void cGraphics::ForgetTexture(cDirectXTexture* texture)
{
    // Only stage entries holding this texture are cleared; the render-target stack and pool are
    // left alone.
    for (cDirectXTexture*& cached : m_textureCache)
        if (cached == texture)
            cached = nullptr;
}
