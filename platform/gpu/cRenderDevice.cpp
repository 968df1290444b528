/*
 * Keeps the device-independent half of a Direct3D 9-style device. It mirrors every state in plain
 * tables, checks arguments, logs calls and then passes each accepted change to an On* hook that a
 * backend implements. Most setters record the call first, so even refused or out-of-range calls
 * show in the log. Created objects join through Track and leave through Forget, which clears any
 * binding that still points at them, and the destructor detaches those still alive. A lost device
 * still takes state changes and logs calls, but it skips clears and draws and fails Present until
 * a Reset succeeds, which restores every default state.
 */
#include "platform/gpu/cRenderDevice.h"

#include <algorithm>
#include <cstring>

namespace
{
// Per-unit state tables (stages, samplers): writes and reads outside the table are ignored.
template <size_t kUnits, size_t kTypes>
bool StoreState(std::array<std::array<uint32_t, kTypes>, kUnits>& table, uint32_t unit, uint32_t type, uint32_t value)
{
    // Returning false tells the caller to skip the backend hook for a write that landed nowhere.
    if (unit >= kUnits || type >= kTypes)
        return false;
    table[unit][type] = value;
    return true;
}

template <size_t kUnits, size_t kTypes>
uint32_t LoadState(const std::array<std::array<uint32_t, kTypes>, kUnits>& table, uint32_t unit, uint32_t type)
{
    return unit < kUnits && type < kTypes ? table[unit][type] : 0;
}

uint32_t FloatBits(float f)
{
    uint32_t bits;
    // memcpy copies the float's bits without breaking aliasing rules, so Clear's depth value can
    // travel in the integer call log.
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}
} // namespace

cRenderDevice::cRenderDevice()
{
    // The defaults are taken again on each successful Reset, and from then on m_params holds the
    // real back-buffer size.
    RestoreDefaultState();
}

cRenderDevice::~cRenderDevice()
{
    // Objects that outlive the device must not reach back into it.
    for (cGpuObject* object : m_objects)
        object->m_pDevice = nullptr;
}

void cRenderDevice::Track(cGpuObject* object)
{
    // Objects join this set so the destructor can detach them and CountDefaultPoolObjects can
    // count them.
    m_objects.insert(object);
}

void cRenderDevice::Forget(cGpuObject* object)
{
    m_objects.erase(object);
    // A buffer made later at the same address must not find this one's indices.
    if (m_indexScan.buffer == object)
        m_indexScan = sIndexScan();
    // Every stage holding the object is cleared, because one texture can be bound to several
    // stages.
    for (cGpuTexture*& t : m_textures)
        if (t == object)
            t = nullptr;
    if (m_pRenderTarget == object)
    {
        m_pRenderTarget = nullptr;
        OnRenderTarget();
    }
    if (m_pStream == object)
        m_pStream = nullptr;
    if (m_pIndices == object)
        m_pIndices = nullptr;
    if (m_pDeclaration == object)
        m_pDeclaration = nullptr;
}

size_t cRenderDevice::CountDefaultPoolObjects() const
{
    // Counts only the objects in the default pool, the ones Direct3D requires to be released
    // before a Reset.
    return size_t(std::count_if(m_objects.begin(), m_objects.end(),
                                [](const cGpuObject* o) { return o->GetPool() == D3DPOOL_DEFAULT; }));
}

void cRenderDevice::Record(eGpuCall kind, uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    // Nothing is stored while logging is off, so CountCalls covers only the calls made while it
    // was on.
    if (m_logCalls)
        m_log.push_back(cGpuCall{kind, a, b, c, d});
}

size_t cRenderDevice::CountCalls(eGpuCall kind) const
{
    return size_t(std::count_if(m_log.begin(), m_log.end(), [kind](const cGpuCall& c) { return c.kind == kind; }));
}

void cRenderDevice::RestoreDefaultState()
{
    // Every render state not set below starts at zero.
    m_renderStates.fill(0);
    // Depth testing starts on only when the presentation parameters ask for an automatic depth
    // buffer.
    m_renderStates[D3DRS_ZENABLE] = m_params.EnableAutoDepthStencil ? 1 : 0;
    m_renderStates[D3DRS_FILLMODE] = 3; // solid
    m_renderStates[D3DRS_SHADEMODE] = 2; // Gouraud
    m_renderStates[D3DRS_ZWRITEENABLE] = 1;
    m_renderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    m_renderStates[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    m_renderStates[D3DRS_CULLMODE] = D3DCULL_CCW;
    m_renderStates[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    m_renderStates[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    m_renderStates[D3DRS_TEXTUREFACTOR] = 0xffffffffu;
    m_renderStates[D3DRS_LIGHTING] = 1;
    m_renderStates[D3DRS_COLORVERTEX] = 1;
    m_renderStates[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    m_renderStates[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    m_renderStates[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    m_renderStates[D3DRS_SRCBLENDALPHA] = D3DBLEND_ONE;
    m_renderStates[D3DRS_DESTBLENDALPHA] = D3DBLEND_ZERO;
    m_renderStates[D3DRS_BLENDOPALPHA] = D3DBLENDOP_ADD;
    // Only stage 0 combines anything by default: texture times current colour, with alpha from the
    // texture. Later stages start disabled, and each stage reads the texture coordinate set that
    // has its own number.
    for (uint32_t s = 0; s < kGpuStageCount; ++s)
    {
        auto& st = m_stageStates[s];
        st.fill(0);
        st[D3DTSS_COLOROP] = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        st[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        st[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        st[D3DTSS_ALPHAOP] = s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        st[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        st[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        st[D3DTSS_TEXCOORDINDEX] = s;
    }
    for (auto& sampler : m_samplerStates)
    {
        sampler.fill(0);
        sampler[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
        sampler[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        sampler[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
        sampler[D3DSAMP_MAXANISOTROPY] = 1;
    }
    m_world = m_view = m_projection = GpuMatrix{};
    m_textureTransforms.fill(GpuMatrix{});
    // Every light slot starts as a white directional light pointing along +z, and all of them are
    // disabled.
    for (D3DLIGHT9& light : m_lights)
    {
        light = D3DLIGHT9{};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = {1, 1, 1, 0};
        light.Direction = {0, 0, 1};
        light.Range = 1000.0f;
    }
    m_lightEnabled.fill(false);
    m_material = D3DMATERIAL9{};
    // Viewport and scissor cover the whole back buffer and all bindings are cleared.
    // OnStateRestored then hands this fresh state to the backend.
    m_viewport = D3DVIEWPORT9{0, 0, m_params.BackBufferWidth, m_params.BackBufferHeight, 0.0f, 1.0f};
    m_scissor = GpuRect{0, 0, int32_t(m_params.BackBufferWidth), int32_t(m_params.BackBufferHeight)};
    m_textures.fill(nullptr);
    m_pRenderTarget = nullptr;
    m_pStream = nullptr;
    m_streamOffset = m_streamStride = 0;
    m_fvf = 0;
    m_fvfLayout = LayoutFromFVF(0);
    m_pDeclaration = nullptr;
    m_pIndices = nullptr;
    OnStateRestored();
}

D3DCAPS9 cRenderDevice::StandardCaps()
{
    D3DCAPS9 caps;
    caps.TextureFilterCaps = D3DPTFILTERCAPS_MINFANISOTROPIC | D3DPTFILTERCAPS_MAGFANISOTROPIC;
    caps.MaxTextureWidth = caps.MaxTextureHeight = kGpuMaxTextureSize;
    caps.MaxSimultaneousTextures = kGpuStageCount;
    caps.MaxActiveLights = kGpuLightCount;
    return caps;
}

std::unique_ptr<cGpuVertexBuffer> cRenderDevice::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf,
                                                                    uint32_t pool)
{
    // Zero sizes and sizes above kGpuMaxBufferBytes are refused here, so no backend sees them. The
    // reason goes to the error text.
    if (length == 0 || length > kGpuMaxBufferBytes)
    {
        SetErrorText("vertex buffer size out of range");
        return nullptr;
    }
    return MakeVertexBuffer(length, usage, fvf, pool);
}

std::unique_ptr<cGpuIndexBuffer> cRenderDevice::CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t pool)
{
    if (length == 0 || length > kGpuMaxBufferBytes)
    {
        SetErrorText("index buffer size out of range");
        return nullptr;
    }
    return MakeIndexBuffer(length, usage, pool);
}

std::unique_ptr<cGpuTexture> cRenderDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t usage,
                                                          uint32_t format, uint32_t pool)
{
    // The checks run in order and the first failure names the reason: size and format, then the
    // power-of-two rule, then the render-target format. The backend hook runs only when all of
    // them pass.
    if (!cGpuTexture::CanHold(width, height, format) || !SupportsTextureFormat(format))
    {
        SetErrorText("texture size or format not supported");
        return nullptr;
    }
    // x & (x - 1) clears the lowest set bit, so the result is zero only for powers of two. For
    // example, 256 & 255 = 0 passes, while 384 & 383 = 256 fails.
    const bool powerOfTwo = (width & (width - 1)) == 0 && (height & (height - 1)) == 0;
    if ((m_caps.TextureCaps & D3DPTEXTURECAPS_POW2) && !powerOfTwo)
    {
        SetErrorText("texture sides must be powers of two");
        return nullptr;
    }
    if ((usage & D3DUSAGE_RENDERTARGET) && format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8)
    {
        SetErrorText("render targets must be 32-bit");
        return nullptr;
    }
    return MakeTexture(width, height, usage, format, pool);
}

std::unique_ptr<cGpuDepthSurface> cRenderDevice::CreateDepthStencilSurface(uint32_t width, uint32_t height,
                                                                          uint32_t format, uint32_t multiSample,
                                                                          uint32_t multiSampleQuality)
{
    // Uses the same kGpuMaxTextureSize limit as textures. The format and multisample settings are
    // passed through unchecked.
    if (width == 0 || height == 0 || width > kGpuMaxTextureSize || height > kGpuMaxTextureSize)
    {
        SetErrorText("depth surface size out of range");
        return nullptr;
    }
    return std::make_unique<cGpuDepthSurface>(this, width, height, format, multiSample, multiSampleQuality);
}

bool cRenderDevice::SupportsTextureFormat(uint32_t format) const
{
    // A format counts as supported only when PitchOf reports a positive row size for a width of 1.
    return cGpuTexture::PitchOf(format, 1) > 0;
}

std::unique_ptr<cGpuVertexDeclaration> cRenderDevice::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements)
{
    // Bounded: a declaration without its end marker would otherwise be read past its end.
    constexpr size_t kMaxElements = 64;
    std::vector<D3DVERTEXELEMENT9> list;
    // A Stream of 0xff is the end marker, as in D3DDECL_END, and the marker itself is not copied.
    // A list of 64 elements with no marker fails.
    for (size_t i = 0; i < kMaxElements; ++i)
    {
        if (elements[i].Stream == 0xff)
            return std::make_unique<cGpuVertexDeclaration>(this, std::move(list));
        list.push_back(elements[i]);
    }
    SetErrorText("vertex declaration without end marker");
    return nullptr;
}

void cRenderDevice::SetRenderState(uint32_t state, uint32_t value)
{
    Record(eGpuCall::RenderState, state, value);
    // The call is logged before the range check, so out-of-range states still appear in the log
    // but change nothing.
    if (state >= kGpuRenderStateCount)
        return;
    m_renderStates[state] = value;
    OnRenderState(state, value);
}

uint32_t cRenderDevice::GetRenderState(uint32_t state) const
{
    return state < kGpuRenderStateCount ? m_renderStates[state] : 0;
}

void cRenderDevice::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value)
{
    Record(eGpuCall::StageState, stage, type, value);
    // The backend hook runs only when the write landed in the table.
    if (StoreState(m_stageStates, stage, type, value))
        OnStageState(stage, type, value);
}

uint32_t cRenderDevice::GetTextureStageState(uint32_t stage, uint32_t type) const
{
    return LoadState(m_stageStates, stage, type);
}

void cRenderDevice::SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value)
{
    Record(eGpuCall::SamplerState, sampler, type, value);
    if (StoreState(m_samplerStates, sampler, type, value))
        OnSamplerState(sampler, type, value);
}

uint32_t cRenderDevice::GetSamplerState(uint32_t sampler, uint32_t type) const
{
    return LoadState(m_samplerStates, sampler, type);
}

void cRenderDevice::SetTransform(uint32_t slot, const GpuMatrix& matrix)
{
    Record(eGpuCall::Transform, slot);
    // Only world, view, projection and the per-stage texture slots are stored. Any other slot is
    // logged and then ignored without reaching OnTransform.
    if (slot == D3DTS_WORLD)
        m_world = matrix;
    else if (slot == D3DTS_VIEW)
        m_view = matrix;
    else if (slot == D3DTS_PROJECTION)
        m_projection = matrix;
    else if (slot >= D3DTS_TEXTURE0 && slot < D3DTS_TEXTURE0 + kGpuStageCount)
        m_textureTransforms[slot - D3DTS_TEXTURE0] = matrix;
    else
        return;
    OnTransform(slot);
}

const GpuMatrix& cRenderDevice::GetTransform(uint32_t slot) const
{
    static const GpuMatrix kIdentity;
    if (slot == D3DTS_WORLD)
        return m_world;
    if (slot == D3DTS_VIEW)
        return m_view;
    if (slot == D3DTS_PROJECTION)
        return m_projection;
    if (slot >= D3DTS_TEXTURE0 && slot < D3DTS_TEXTURE0 + kGpuStageCount)
        return m_textureTransforms[slot - D3DTS_TEXTURE0];
    // Unknown slots return a shared default matrix instead of failing.
    return kIdentity;
}

void cRenderDevice::SetLight(uint32_t index, const D3DLIGHT9& light)
{
    Record(eGpuCall::Light, index);
    if (index >= kGpuLightCount)
        return;
    m_lights[index] = light;
    OnLightsChanged();
}

void cRenderDevice::LightEnable(uint32_t index, bool enable)
{
    Record(eGpuCall::LightEnable, index, enable ? 1 : 0);
    if (index >= kGpuLightCount)
        return;
    m_lightEnabled[index] = enable;
    OnLightsChanged();
}

bool cRenderDevice::IsLightEnabled(uint32_t index) const
{
    return index < kGpuLightCount && m_lightEnabled[index];
}

const D3DLIGHT9& cRenderDevice::GetLight(uint32_t index) const
{
    // Indices past the end are clamped to the last light, so the call always returns a valid
    // reference.
    return m_lights[std::min<uint32_t>(index, kGpuLightCount - 1)];
}

void cRenderDevice::SetMaterial(const D3DMATERIAL9& material)
{
    Record(eGpuCall::Material);
    m_material = material;
    // Material changes go through the same lighting hook as the lights do.
    OnLightsChanged();
}

void cRenderDevice::SetViewport(const D3DVIEWPORT9& viewport)
{
    Record(eGpuCall::Viewport, viewport.X, viewport.Y, viewport.Width, viewport.Height);
    // The viewport is stored as given, without clamping it to the target.
    m_viewport = viewport;
    OnViewport();
}

void cRenderDevice::SetScissorRect(const GpuRect& rect)
{
    Record(eGpuCall::ScissorRect, uint32_t(rect.left), uint32_t(rect.top), uint32_t(rect.right),
           uint32_t(rect.bottom));
    m_scissor = rect;
    OnScissor();
}

void cRenderDevice::SetTexture(uint32_t stage, cGpuTexture* texture)
{
    Record(eGpuCall::Texture, stage, texture ? 1 : 0);
    if (stage >= kGpuStageCount)
        return;
    m_textures[stage] = texture;
    OnTexture(stage);
}

cGpuTexture* cRenderDevice::GetTexture(uint32_t stage) const
{
    return stage < kGpuStageCount ? m_textures[stage] : nullptr;
}

HRESULT cRenderDevice::SetRenderTarget(cGpuTexture* target)
{
    Record(eGpuCall::RenderTarget, 0, target ? 1 : 0);
    // A texture not made as a render target is refused and the old target stays bound. Null
    // returns drawing to the back buffer.
    if (target && !target->IsRenderTarget())
        return D3DERR_INVALIDCALL;
    m_pRenderTarget = target;
    // Direct3D resets the viewport to the whole new target.
    m_viewport = D3DVIEWPORT9{0, 0, GetTargetWidth(), GetTargetHeight(), 0.0f, 1.0f};
    // The backend switches target before it applies the new viewport, which was sized from the new
    // target. The target hook's result is returned only after both hooks have run.
    const HRESULT hr = OnRenderTarget();
    OnViewport();
    return hr;
}

uint32_t cRenderDevice::GetTargetWidth() const
{
    return m_pRenderTarget ? m_pRenderTarget->GetWidth() : m_params.BackBufferWidth;
}

uint32_t cRenderDevice::GetTargetHeight() const
{
    return m_pRenderTarget ? m_pRenderTarget->GetHeight() : m_params.BackBufferHeight;
}

void cRenderDevice::SetStreamSource(cGpuVertexBuffer* buffer, uint32_t offset, uint32_t stride)
{
    Record(eGpuCall::StreamSource, offset, stride);
    // Nothing is checked here. A null buffer or a zero stride is caught at draw time by
    // CheckDrawRange.
    m_pStream = buffer;
    m_streamOffset = offset;
    m_streamStride = stride;
}

void cRenderDevice::SetFVF(uint32_t fvf)
{
    Record(eGpuCall::FVF, fvf);
    m_fvf = fvf;
    m_fvfLayout = LayoutFromFVF(fvf);
    // FVF and declaration exclude each other. Setting an FVF unbinds the declaration, and binding
    // a non-null declaration clears the FVF, while binding null leaves the FVF as it was.
    m_pDeclaration = nullptr;
}

void cRenderDevice::SetVertexDeclaration(cGpuVertexDeclaration* declaration)
{
    Record(eGpuCall::Declaration);
    m_pDeclaration = declaration;
    if (declaration)
    {
        m_fvf = 0;
        m_fvfLayout = LayoutFromFVF(0);
    }
}

void cRenderDevice::SetIndices(cGpuIndexBuffer* buffer)
{
    Record(eGpuCall::Indices);
    m_pIndices = buffer;
}

HRESULT cRenderDevice::Clear(uint32_t flags, D3DCOLOR color, float z, uint32_t stencil)
{
    Record(eGpuCall::Clear, flags, color, FloatBits(z), stencil);
    // While lost, the call is logged and reported as a success, but nothing is cleared.
    if (m_lost)
        return S_OK;
    OnClear(flags, color, z, stencil);
    return S_OK;
}

HRESULT cRenderDevice::BeginScene()
{
    Record(eGpuCall::BeginScene);
    // A nested BeginScene and an unmatched EndScene are refused. DrawIndexedPrimitive also
    // requires being inside a scene.
    if (m_inScene)
        return D3DERR_INVALIDCALL;
    m_inScene = true;
    return S_OK;
}

HRESULT cRenderDevice::EndScene()
{
    Record(eGpuCall::EndScene);
    if (!m_inScene)
        return D3DERR_INVALIDCALL;
    m_inScene = false;
    return S_OK;
}

HRESULT cRenderDevice::Present()
{
    Record(eGpuCall::Present);
    if (m_lost)
        return D3DERR_DEVICELOST;
    return OnPresent();
}

bool cRenderDevice::CheckDrawRange(int32_t baseVertex, uint32_t startIndex, uint32_t indexCount)
{
    if (!m_pStream || !m_pIndices || m_streamStride == 0)
    {
        SetErrorText("draw without vertex buffer, index buffer or stride");
        return false;
    }
    // Indices are 2 bytes each, so startIndex 10 with 30 indices needs bytes up to (10 + 30) * 2 =
    // 80. The 64-bit math keeps large values from wrapping.
    const uint64_t indexEnd = (uint64_t(startIndex) + indexCount) * 2;
    if (indexCount == 0 || indexEnd > m_pIndices->GetSize())
    {
        SetErrorText("draw reads past the index buffer");
        return false;
    }
    const uint32_t maxIndex = HighestIndex(startIndex, indexCount);
    // A negative base vertex would wrap in the unsigned math below, so it is refused.
    if (baseVertex < 0)
    {
        SetErrorText("draw reads past the vertex buffer");
        return false;
    }
    // The last vertex drawn must fit whole: its elements may reach beyond the stride (a declaration's offsets, or
    // a format larger than the stream's stride).
    const uint64_t vertexBytes = std::max<uint64_t>(m_streamStride, CurrentLayout().stride);
    // With offset 0, stride 32, base vertex 4, highest index 5 and a layout stride of 32, the
    // buffer must hold 0 + 9 * 32 + 32 = 320 bytes.
    const uint64_t lastVertexEnd =
        uint64_t(m_streamOffset) + (uint64_t(baseVertex) + maxIndex) * m_streamStride + vertexBytes;
    if (lastVertexEnd > m_pStream->GetSize())
    {
        SetErrorText("draw reads past the vertex buffer");
        return false;
    }
    return true;
}

uint32_t cRenderDevice::HighestIndex(uint32_t startIndex, uint32_t indexCount)
{
    sIndexScan& scan = m_indexScan;
    // Reuses the last scan when the buffer, range and lock count all match and the buffer is not
    // locked. Any later lock changes the count and forces a new scan.
    if (scan.buffer == m_pIndices && !m_pIndices->IsLocked() && scan.locks == m_pIndices->GetLockCount() &&
        scan.start == startIndex && scan.count == indexCount)
        return scan.highest;
    const uint8_t* bytes = m_pIndices->GetBytes() + size_t(startIndex) * 2;
    uint32_t highest = 0;
    // Each index is read as a little-endian 16-bit value, so the bytes 0x34 then 0x12 give 0x1234.
    for (uint32_t i = 0; i < indexCount; ++i)
        highest = std::max<uint32_t>(highest, uint32_t(bytes[2 * i]) | (uint32_t(bytes[2 * i + 1]) << 8));
    scan = {m_pIndices, m_pIndices->GetLockCount(), startIndex, indexCount, highest};
    return highest;
}

HRESULT cRenderDevice::DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t /*minIndex*/,
                                            uint32_t /*numVertices*/, uint32_t startIndex, uint32_t primitiveCount)
{
    Record(eGpuCall::Draw, uint32_t(baseVertex), startIndex, primitiveCount, type);
    // The primitive count becomes an index count. minIndex and numVertices are ignored because the
    // range check scans the indices itself.
    const uint32_t indexCount = IndexCountForPrimitives(type, primitiveCount);
    // Validation runs even while lost, so a bad draw fails with D3DERR_INVALIDCALL in either
    // state. A valid draw while lost returns S_OK without drawing.
    if (!m_inScene || !CheckDrawRange(baseVertex, startIndex, indexCount))
        return D3DERR_INVALIDCALL;
    if (m_lost)
        return S_OK;
    OnDraw(type, baseVertex, startIndex, indexCount);
    return S_OK;
}

HRESULT cRenderDevice::Reset(const D3DPRESENT_PARAMETERS& params)
{
    HRESULT hr = S_OK;
    // Each pending simulated failure makes one Reset report device lost without calling OnReset.
    if (m_failResets > 0)
    {
        --m_failResets;
        hr = D3DERR_DEVICELOST;
    }
    else
    {
        hr = OnReset(params);
    }
    Record(eGpuCall::Reset, params.BackBufferWidth, params.BackBufferHeight, uint32_t(hr));
    // A failed Reset leaves the device lost and keeps the old parameters and states. A successful
    // one stores the parameters before RestoreDefaultState, which sizes the viewport and scissor
    // from them.
    if (!GpuSucceeded(hr))
    {
        m_lost = true;
        return hr;
    }
    m_params = params;
    m_lost = false;
    m_inScene = false;
    RestoreDefaultState();
    return S_OK;
}

HRESULT cRenderDevice::TestCooperativeLevel() const
{
    // A lost device reports DEVICENOTRESET until a Reset succeeds.
    return m_lost ? D3DERR_DEVICENOTRESET : S_OK;
}

void cRenderDevice::SimulateDeviceLost()
{
    // Only the flag changes: bound objects and states remain, and the next successful Reset clears
    // it.
    m_lost = true;
}
