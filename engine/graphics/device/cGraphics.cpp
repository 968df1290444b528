/*
 * Owns the render device, created through a platform layer, and keeps cached render state that
 * mirrors the device. CreateDevice makes the device windowed and then calls Reset with the
 * requested mode. Reset releases device-bound resources, fits the mode to the desktop or work area
 * (window size, letterbox offsets and game viewport), resets the device, and rebuilds targets,
 * caches and default states. BeginFrame and EndFrame bracket each frame: BeginFrame throttles on
 * an event query, zeroes the draw counters, clears the screen and applies the game viewport.
 * Nearly every device call is skipped while no device exists.
 */
#include "engine/graphics/device/cGraphics.h"

#include "engine/core/geometry/cBoundingBox.h"
#include "engine/core/cConfig.h"
#include "engine/core/cLogger.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/graphics/device/cDirectXVertexBuffer.h"
#include "engine/graphics/models/cSceneResource.h"
#include "engine/graphics/effects/cShaderResource.h"
#include "engine/graphics/textures/TextureResourceKinds.h"
#include "engine/graphics/text/cFontResource.h"
#include "engine/graphics/device/DefaultWindowSize.h"
#include "engine/graphics/device/cSdlGraphicsPlatform.h"
#include "engine/graphics/textures/cTextureResource.h"
#include "platform/gpu/cRenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
// The source name the log gives for the device's messages (see LOG_AT).
constexpr const char* kSourceName = "source\\directx\\cDirectXGraphics";
constexpr int32_t kDefaultWidth = 1024;
constexpr int32_t kDefaultHeight = 768;

// Only the fullscreen back buffer format depends on the colour depth. Unknown depths give
// D3DFMT_UNKNOWN.
uint32_t BackBufferFormat(int32_t bpp)
{
    switch (bpp)
    {
    case 16: return D3DFMT_R5G6B5;
    case 24: return D3DFMT_R8G8B8;
    case 32: return D3DFMT_A8R8G8B8;
    default: return D3DFMT_UNKNOWN;
    }
}

// A mode without a usable size (a damaged configuration) would leave no back buffer at all.
cVideoMode Sanitized(const cVideoMode& mode)
{
    // For example, 0 x 600 becomes 1024 x 768, and the position, depth and flags are kept.
    if (mode.width > 0 && mode.height > 0)
        return mode;
    LOG_WARNING("video mode %d x %d has no size; using %d x %d", int(mode.width), int(mode.height),
                int(kDefaultWidth), int(kDefaultHeight));
    cVideoMode fixed = mode;
    fixed.width = kDefaultWidth;
    fixed.height = kDefaultHeight;
    return fixed;
}
} // namespace

cGraphics::cGraphics() : m_pPlatform(std::make_unique<cSdlGraphicsPlatform>())
{
    SetDevice(this);
    // The desktop and work area are read first because the default window size depends on the work
    // area.
    RefreshDesktop();
    // The mode when the configuration holds none yet: a window of the default size, the mode a new player's profile
    // asks for, so a first start shows one mode from its first frame instead of the whole desktop (the logical
    // screen stretched over it) until the player is made. A stored choice replaces it when bound.
    const sWindowSize size = DefaultWindowSize(m_workArea);
    m_configuredMode = cVideoMode{0, 0, size.width, size.height, 32, 0, true, false};
    m_currentViewport.maxZ = 1.0f;
    RegisterTextureResourceKinds();
    RegisterSceneResourceKind();
    RegisterShaderResourceKinds();
    cResourceManager::GetInstance()->RegisterType("font", CreateFontResource);
    BindSettings();
    m_pPlatform->SubscribeActivation(this);
    // A threshold of 0 means any reported texture memory above zero allows the high-quality
    // format.
    m_textureMemoryThreshold = 0;
    m_defaultTextureFilter = D3DTEXF_POINT;
    m_primitiveType = D3DPT_TRIANGLELIST;
    m_supportedFormats[ENGINE_FORMAT_DXT5] = true;
    m_supportedFormats[ENGINE_FORMAT_DXT3] = true;
    m_supportedFormats[ENGINE_FORMAT_DXT1] = true;
}

void cGraphics::BindSettings()
{
    // The mode's fields hold the defaults when they are bound; a stored value replaces them.
    cConfig* config = cConfig::GetInstance();
    config->BindInt("video.x", &m_configuredMode.x);
    config->BindInt("video.y", &m_configuredMode.y);
    config->BindInt("video.width", &m_configuredMode.width);
    config->BindInt("video.height", &m_configuredMode.height);
    config->BindInt("video.bpp", &m_configuredMode.bpp);
    config->BindBool("video.window", &m_configuredMode.window);
    config->BindBool("video.widescreen", &m_configuredMode.widescreen);
}

cGraphics::~cGraphics()
{
    // Whatever only the device holds (the pixels of uploaded textures) comes back before the device goes.
    cDeviceResource::NotifyDeviceLost();
    ReleaseRenderTargetStack();
    for (cDirectXTexture* texture : m_renderTargetPool)
        delete texture;
    m_renderTargetPool.clear();
    m_pMissingTexture.reset();
    m_pPlatform->UnsubscribeActivation(this);
    m_pQuery.reset();
    m_pRenderDevice.reset();
}

GpuMatrix cGraphics::ToGpu(const cMatrix& m)
{
    static_assert(sizeof(GpuMatrix::m) == sizeof(cMatrix::m));
    GpuMatrix out;
    // The raw copy depends on the two matrix types having equal size, which the static_assert
    // checks.
    std::memcpy(out.m, m.m, sizeof out.m);
    return out;
}

cRenderDevice* cGraphics::GetRenderDevice()
{
    // Returns null before the singleton exists, so callers can test this result instead of the
    // instance.
    return IsCreated() ? GetInstance()->m_pRenderDevice.get() : nullptr;
}

void cGraphics::SetPlatform(std::unique_ptr<cGraphicsPlatform> platform)
{
    // The old platform is unsubscribed before it is replaced, so it cannot call back into this
    // object. The desktop is then read again from the new platform.
    m_pPlatform->UnsubscribeActivation(this);
    m_pPlatform = std::move(platform);
    m_pPlatform->SubscribeActivation(this);
    RefreshDesktop();
}

cDirectXTexture* cGraphics::GetMissingTexture()
{
    if (!m_pMissingTexture)
        m_pMissingTexture.reset(CreateMissingTextureChecker());
    return m_pMissingTexture.get();
}

void cGraphics::RefreshDesktop()
{
    m_pPlatform->GetDesktopSize(&m_desktopWidth, &m_desktopHeight);
    m_desktopAspect = cAspectRatio::FindNearestAspect(m_desktopWidth, m_desktopHeight);
    m_workArea = m_pPlatform->GetWorkArea();
}

void cGraphics::SetScreenRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    m_screenX0 = x0;
    m_screenY0 = y0;
    m_screenX1 = x1;
    m_screenY1 = y1;
}

void cGraphics::FillQuadIndexBuffer()
{
    // Each of the kQuadCount quads takes six indices forming two triangles, (v, v+1, v+2) and
    // (v+2, v+3, v). For example, quad 1 gives 4,5,6,6,7,4. DrawQuads moves the base vertex, so
    // this one buffer serves any run of quads.
    std::vector<uint16_t> indices(size_t(kQuadCount) * 6);
    for (uint32_t q = 0; q < kQuadCount; ++q)
    {
        const uint16_t v = uint16_t(q * 4);
        uint16_t* i = &indices[size_t(q) * 6];
        i[0] = v;
        i[1] = uint16_t(v + 1);
        i[2] = uint16_t(v + 2);
        i[3] = uint16_t(v + 2);
        i[4] = uint16_t(v + 3);
        i[5] = v;
    }
    m_quadIndexBuffer.SetData(indices.data(), uint32_t(indices.size()));
}

void cGraphics::ChooseDefaultTextureFormat(bool allowHighQuality)
{
    // The uncompressed format is chosen only if it is allowed and the available texture memory
    // exceeds the threshold. Otherwise DXT3 is used.
    const uint32_t format = allowHighQuality && m_textureMemoryThreshold < m_availableTextureMemory
                                ? ENGINE_FORMAT_A8R8G8B8
                                : ENGINE_FORMAT_DXT3;
    // Every texture is reloaded only when the default format actually changes.
    if (format == s_defaultTextureFormat)
        return;
    s_defaultTextureFormat = format;
    cTextureResource::ReloadAll();
}

bool cGraphics::CreateDevice(const cVideoMode& requested)
{
    const cVideoMode mode = Sanitized(requested);
    m_configuredMode = mode;
    // The device is always made windowed first; Reset then applies the requested mode.
    cVideoMode windowed = mode;
    windowed.window = true;
    const D3DPRESENT_PARAMETERS params = BuildPresentParameters(windowed);
    std::string error;
    m_pRenderDevice = m_pPlatform->CreateDevice(params, &error);
    if (!m_pRenderDevice)
    {
        LOG_ERROR("render device: %s", error.c_str());
        LOG_AT(cLogger::LEVEL_FATAL, kSourceName, 488, "Unable create 3d device. Error: %x", unsigned(E_FAIL));
        return false;
    }
    // The present parameters are stored only after the device exists.
    m_presentParams = params;
    m_pQuery = m_pRenderDevice->CreateEventQuery();
    if (!m_pQuery)
        LOG_AT(cLogger::LEVEL_INFO, kSourceName, 494, "querry creation failed");
    m_caps = m_pRenderDevice->GetDeviceCaps();
    // Hardware indexed vertex blending is never used: every skinned model takes the software path.
    m_caps.MaxVertexBlendMatrices = 0;
    m_caps.MaxVertexBlendMatrixIndex = 0;
    m_availableTextureMemory = m_pRenderDevice->GetAvailableTextureMem();
    ChooseDefaultTextureFormat(true);
    m_pPlatform->SubscribeActivation(this);
    // A logical screen rectangle that is still all zero takes the mode's size.
    if (m_screenX0 == 0 && m_screenY0 == 0 && m_screenX1 == 0 && m_screenY1 == 0)
    {
        m_screenX1 = mode.width;
        m_screenY1 = mode.height;
    }
    FillQuadIndexBuffer();
    // Each filter is anisotropic when the device supports it for that direction, and linear
    // otherwise.
    m_bestMinFilter = (m_caps.TextureFilterCaps & D3DPTFILTERCAPS_MINFANISOTROPIC) ? D3DTEXF_ANISOTROPIC : D3DTEXF_LINEAR;
    m_bestMagFilter = (m_caps.TextureFilterCaps & D3DPTFILTERCAPS_MAGFANISOTROPIC) ? D3DTEXF_ANISOTROPIC : D3DTEXF_LINEAR;
    // CreateDevice succeeds only if applying the real mode succeeds.
    return Reset(mode);
}

cVideoMode cGraphics::FitVideoMode(const cVideoMode& mode)
{
    cVideoMode out = mode;
    // Letterbox offsets and the game viewport are recomputed on every call, so a windowed mode
    // never keeps old letterbox bars.
    m_letterboxX = m_letterboxY = 0;
    m_gameViewport = cGameViewport{};
    if (mode.window)
    {
        const int64_t W = m_workArea.right - m_workArea.left;
        const int64_t H = m_workArea.bottom - m_workArea.top;
        int64_t Lw = m_screenX1 - m_screenX0;
        int64_t Lh = m_screenY1 - m_screenY0;
        if (Lw <= 0 || Lh <= 0)
        {
            // No logical screen yet: keep the mode's own shape instead of dividing by zero.
            Lw = std::max<int64_t>(mode.width, 1);
            Lh = std::max<int64_t>(mode.height, 1);
        }
        int64_t width = mode.width, height = mode.height;
        // A window that does not fit shrinks to three quarters of the work area in that dimension,
        // keeping the logical screen's shape. For example, with a 1920 x 1040 work area, a 1024 x
        // 768 logical screen and a 1920 x 1080 mode: width becomes 1440 and height 1080, then
        // height becomes 780 and width 1040. The window is centred at (440, 130) relative to the
        // work area.
        if (width >= W)
        {
            width = int64_t(double(W) * 0.75);
            height = width * Lh / Lw;
        }
        if (height >= H)
        {
            height = int64_t(double(H) * 0.75);
            width = height * Lw / Lh;
        }
        out.width = int32_t(width);
        out.height = int32_t(height);
        out.x = int32_t((W - width) / 2 + m_workArea.left);
        out.y = int32_t((H - height) / 2 + m_workArea.top);
        m_gameViewport.width = uint32_t(std::max<int64_t>(width, 0));
        m_gameViewport.height = uint32_t(std::max<int64_t>(height, 0));
        return out;
    }
    // In fullscreen the back buffer always has the desktop's size, and only the viewport takes the
    // mode's shape.
    const int64_t dw = m_desktopWidth, dh = m_desktopHeight;
    out.width = int32_t(dw);
    out.height = int32_t(dh);
    if (m_fillDesktop || mode.width <= 0 || mode.height <= 0)
    {
        m_gameViewport.width = uint32_t(dw);
        m_gameViewport.height = uint32_t(dh);
        return out;
    }
    const float aspect = float(mode.width) / float(mode.height);
    // A mode at least as wide as the desktop, within 0.01, gets bars above and below; a narrower
    // one gets bars at the sides. For example, on 1920 x 1080 with a desktop ratio of 1.78, a 1024
    // x 768 mode gives a 1440-wide viewport with letterboxX 240. A 2560 x 1080 mode gives an
    // 810-high viewport with letterboxY 135.
    if (aspect + 0.01f > m_desktopAspect.ratio)
    {
        const int64_t h = int64_t(mode.height) * dw / mode.width;
        m_gameViewport.width = uint32_t(dw);
        m_gameViewport.height = uint32_t(h);
        m_letterboxY = int32_t((dh - h) / 2);
    }
    else
    {
        const int64_t w = int64_t(mode.width) * dh / mode.height;
        m_gameViewport.width = uint32_t(w);
        m_gameViewport.height = uint32_t(dh);
        m_letterboxX = int32_t((dw - w) / 2);
    }
    return out;
}

D3DPRESENT_PARAMETERS cGraphics::BuildPresentParameters(const cVideoMode& mode)
{
    // This call also sets the letterbox offsets and the game viewport, and it places the window.
    const cVideoMode fitted = FitVideoMode(mode);
    D3DPRESENT_PARAMETERS params;
    params.BackBufferWidth = uint32_t(std::max(fitted.width, 0));
    params.BackBufferHeight = uint32_t(std::max(fitted.height, 0));
    params.EnableAutoDepthStencil = true;
    params.AutoDepthStencilFormat = D3DFMT_D24S8;
    params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    params.PresentationInterval = mode.vsync ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
    params.Windowed = mode.window;
    // A windowed back buffer uses D3DFMT_UNKNOWN, which takes the desktop's format.
    params.BackBufferFormat = mode.window ? D3DFMT_UNKNOWN : BackBufferFormat(mode.bpp);
    m_pPlatform->PlaceWindow(fitted.x, fitted.y, fitted.width, fitted.height, !mode.window);
    return params;
}

void cGraphics::ReleaseSurfaces()
{
    m_pQuery.reset();
}

bool cGraphics::Reset(const cVideoMode& requested)
{
    if (!m_pRenderDevice)
        return false;
    m_currentMode = Sanitized(requested);
    // A desktop of 800 x 600 or smaller always runs fullscreen.
    if (!IsDesktopAbove800x600())
        m_currentMode.window = false;
    // Without widescreen the picture is stretched over the whole desktop.
    SetFillDesktop(!m_currentMode.widescreen);

    // Targets, bound textures, resources and the query are released before the device is reset,
    // because Direct3D 9 refuses a reset while default-pool resources remain.
    ReleaseRenderTargetStack();
    for (uint32_t stage = 0; stage < kStageCount; ++stage)
        SetTexture(stage, nullptr);
    cDeviceResource::NotifyDeviceLost();
    ReleaseSurfaces();

    const D3DPRESENT_PARAMETERS params = BuildPresentParameters(m_currentMode);
    const HRESULT hr = m_pRenderDevice->Reset(params);
    if (!GpuSucceeded(hr))
    {
        LOG_AT(cLogger::LEVEL_ERROR, kSourceName, 590, "Reset error: %x\n", unsigned(hr));
        return false;
    }
    m_presentParams = params;
    if (!m_currentMode.window)
        m_pPlatform->PlaceWindow(m_letterboxX, m_letterboxY, int32_t(m_gameViewport.width),
                                 int32_t(m_gameViewport.height), true);

    m_pQuery = m_pRenderDevice->CreateEventQuery();
    // Depth testing follows whether a depth buffer exists, and depth writing follows the test.
    m_depthTest = m_depthBufferPresent;
    m_pRenderDevice->SetRenderState(D3DRS_ZENABLE, m_depthTest);
    SetDepthWrite(m_depthTest);
    // The fill setting is reapplied so the viewport matches the newly fitted game viewport.
    SetFillDesktop(m_fillDesktop);
    cDeviceResource::NotifyDeviceReset();
    // Each pooled render target is replaced in place with one made for the new device.
    for (cDirectXTexture*& target : m_renderTargetPool)
    {
        delete target;
        target = CreateScreenRenderTarget();
    }
    InvalidateStageCache();
    m_pRenderDevice->SetRenderState(D3DRS_LIGHTING, m_lighting);
    m_pRenderDevice->SetRenderState(D3DRS_AMBIENT, m_ambientColor);
    SetRenderTarget(nullptr);
    // The device is back at its defaults: a cached sampler state would skip writing the same state again.
    m_samplerCache.fill(nullptr);
    for (uint32_t sampler = 0; sampler < kStageCount; ++sampler)
    {
        m_textureCache[sampler] = nullptr;
        m_pRenderDevice->SetSamplerState(sampler, D3DSAMP_MINFILTER, m_defaultTextureFilter);
        m_pRenderDevice->SetSamplerState(sampler, D3DSAMP_MAGFILTER, m_defaultTextureFilter);
        m_pRenderDevice->SetSamplerState(sampler, D3DSAMP_MAXANISOTROPY, 4);
    }
    // Vertex blending is forced off here, because a reset device starts with its defaults.
    m_vertexBlend = false;
    m_pRenderDevice->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, 0);
    m_pRenderDevice->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
    m_pRenderDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    m_pPlatform->ActivateWindow();
    LogScreenMode();
    return true;
}

// Each mode the game turns to, so that a run's log (and the whole-program tests) tell which one the player saw.
void cGraphics::LogScreenMode() const
{
    if (m_currentMode.window)
    {
        LOG_INFO("The screen mode is a window of %u x %u", m_presentParams.BackBufferWidth,
                 m_presentParams.BackBufferHeight);
        return;
    }
    LOG_INFO("The screen mode is full screen %u x %u, the game's picture %s", m_presentParams.BackBufferWidth,
             m_presentParams.BackBufferHeight, m_fillDesktop ? "stretched over it" : "letterboxed in its shape");
}

void cGraphics::OnActivate(bool activated)
{
    // Activating the window with a lost device resets it to the current mode.
    if (activated && m_pRenderDevice && !GpuSucceeded(m_pRenderDevice->TestCooperativeLevel()))
        Reset(m_currentMode);
}

bool cGraphics::IsDeviceReady() const
{
    return m_pRenderDevice && GpuSucceeded(m_pRenderDevice->TestCooperativeLevel());
}

void cGraphics::BeginFrame()
{
    if (!m_pRenderDevice)
        return;
    m_effectMode = false; // the effects switch is off
    ++m_framesSinceWait;
    if (m_pQuery && m_framesSinceWait >= 1)
    {
        // Wait until the card has finished everything submitted before the previous frame began.
        m_pQuery->GetData(D3DGETDATA_FLUSH);
        m_framesSinceWait = 0;
        // Yielding keeps this wait from taking a whole core. Issuing afterwards marks the point
        // the next BeginFrame waits for.
        while (m_pQuery->GetData(D3DGETDATA_FLUSH) == S_FALSE)
            std::this_thread::yield();
        m_pQuery->Issue();
    }
    m_pCurrentCamera = nullptr;
    // These counters cover exactly one frame and are read by the statistics overlay.
    s_primitiveCount = 0;
    s_drawCallCount = 0;
    // The full back buffer viewport is set before Clear so the letterbox bars are cleared black as
    // well. The game viewport is applied afterwards.
    m_pRenderDevice->SetViewport(
        D3DVIEWPORT9{0, 0, m_presentParams.BackBufferWidth, m_presentParams.BackBufferHeight, 0.0f, 1.0f});
    m_scissorTest = false;
    m_pRenderDevice->SetRenderState(D3DRS_SCISSORTESTENABLE, 0);
    // The bind caches are emptied so each buffer's first bind in a frame reaches the device.
    cDirectXVertexBuffer::ClearBindCache();
    cDirectXIndexBuffer::ClearBindCache();
    m_pRenderDevice->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xff000000u, 1.0f, 0);
    m_currentViewport = m_gameViewport;
    ApplyDeviceViewport(m_currentViewport, true);
    m_pRenderDevice->BeginScene();
    m_pRenderDevice->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    m_pRenderDevice->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    ResetFrameState();
}

HRESULT cGraphics::EndFrame()
{
    if (!m_pRenderDevice)
        return D3DERR_INVALIDCALL;
    m_pRenderDevice->EndScene();
    const HRESULT hr = m_pRenderDevice->Present();
    // The result is passed back so the caller can see a failed present, such as a lost device.
    if (GpuSucceeded(hr))
        m_pPlatform->FramePresented();
    return hr;
}

void cGraphics::PresentClearedFrame()
{
    BeginFrame();
    EndFrame();
}

void cGraphics::DrawIndexed(int32_t baseVertex, uint32_t vertexCount, uint32_t startIndex, uint32_t primitiveCount)
{
    if (!m_pRenderDevice)
        return;
    // Every indexed draw takes its diffuse colour from the vertex colour.
    m_pRenderDevice->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
    s_primitiveCount += primitiveCount;
    s_drawCallCount += 1;
    const HRESULT hr = m_pRenderDevice->DrawIndexedPrimitive(m_primitiveType, baseVertex, 0, vertexCount, startIndex,
                                                             primitiveCount);
    if (!GpuSucceeded(hr))
        LOG_AT(cLogger::LEVEL_ERROR, kSourceName, 767, "cGraphics::DrawIndexed:\tFailed to draw indexed primitive");
}

void cGraphics::DrawQuads(uint32_t firstVertex, uint32_t quadCount)
{
    m_quadIndexBuffer.Bind();
    for (uint32_t done = 0; done < quadCount;)
    {
        // Quads are drawn in batches of at most kQuadCount, each moving the base vertex on by four
        // per quad already drawn. For example, kQuadCount + 5 quads make one full batch, then 5
        // quads starting at firstVertex + 4 * kQuadCount, with 20 vertices and 10 triangles.
        const uint32_t n = std::min(quadCount - done, kQuadCount);
        DrawIndexed(int32_t(firstVertex + done * 4), n * 4, 0, n * 2);
        done += n;
    }
}

void cGraphics::Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil)
{
    if (m_pRenderDevice)
        m_pRenderDevice->Clear(flags, color, z, stencil);
}

void cGraphics::ApplyDeviceViewport(const cGameViewport& viewport, bool moveByLetterbox)
{
    if (!m_pRenderDevice)
        return;
    // The letterbox offset applies only when drawing to the back buffer.
    const int32_t dx = moveByLetterbox ? m_letterboxX : 0;
    const int32_t dy = moveByLetterbox ? m_letterboxY : 0;
    m_pRenderDevice->SetViewport(D3DVIEWPORT9{uint32_t(int32_t(viewport.x) + dx), uint32_t(int32_t(viewport.y) + dy),
                                              viewport.width, viewport.height, viewport.minZ, viewport.maxZ});
}

void cGraphics::SetViewport(const cGameViewport& viewport)
{
    m_currentViewport = viewport;
    // A viewport on an off-screen render target is not moved by the letterbox.
    ApplyDeviceViewport(viewport, m_pCurrentRenderTarget == nullptr);
}

void cGraphics::GetViewportBox(cBoundingBox& box) const
{
    if (!m_pRenderDevice)
    {
        box.Reset();
        return;
    }
    const D3DVIEWPORT9& vp = m_pRenderDevice->GetViewport();
    box.SetFromPoints(cVector3(float(vp.X), float(vp.Y), vp.MinZ),
                      cVector3(float(vp.X + vp.Width), float(vp.Y + vp.Height), vp.MaxZ));
}

cGameViewport cGraphics::GetScreenViewport() const
{
    cGameViewport viewport = m_gameViewport;
    // Adding the letterbox offset gives the game viewport's position on the physical screen.
    viewport.x = uint32_t(int32_t(viewport.x) + m_letterboxX);
    viewport.y = uint32_t(int32_t(viewport.y) + m_letterboxY);
    return viewport;
}

void cGraphics::SetFillDesktop(bool fill)
{
    m_fillDesktop = fill;
    m_currentViewport = m_gameViewport;
    if (!m_pCurrentRenderTarget)
        ApplyDeviceViewport(m_gameViewport, true);
}

void cGraphics::SetDepthTest(bool enabled)
{
    // The depth test cannot be enabled without a depth buffer. An unchanged effective value makes
    // no device call, and depth writing is switched with the test.
    const bool effective = enabled && m_depthBufferPresent;
    if (effective == m_depthTest)
        return;
    m_depthTest = effective;
    if (m_pRenderDevice)
        m_pRenderDevice->SetRenderState(D3DRS_ZENABLE, effective);
    SetDepthWrite(effective);
}

void cGraphics::SetDepthWrite(bool enabled)
{
    // Every write of the depth-write state updates the cached flag, so SetDepthWriteCached never skips a write
    // that the depth test changed behind its back.
    m_depthWrite = enabled;
    if (m_pRenderDevice)
        m_pRenderDevice->SetRenderState(D3DRS_ZWRITEENABLE, enabled);
}

void cGraphics::SetLighting(bool enabled)
{
    m_lighting = enabled;
    if (m_pRenderDevice)
        m_pRenderDevice->SetRenderState(D3DRS_LIGHTING, enabled);
}

void cGraphics::SetVertexBlend(bool enabled)
{
    m_vertexBlend = enabled;
    if (!m_pRenderDevice)
        return;
    m_pRenderDevice->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, enabled);
    // Enabling blending uses three weights per vertex.
    m_pRenderDevice->SetRenderState(D3DRS_VERTEXBLEND, enabled ? D3DVBF_3WEIGHTS : D3DVBF_DISABLE);
}

void cGraphics::SetScissorTest(bool enabled)
{
    m_scissorTest = enabled;
    if (m_pRenderDevice)
        m_pRenderDevice->SetRenderState(D3DRS_SCISSORTESTENABLE, enabled);
}

uint32_t cGraphics::TargetWidth() const
{
    return m_pCurrentRenderTarget ? m_pCurrentRenderTarget->GetWidth() : m_presentParams.BackBufferWidth;
}

uint32_t cGraphics::TargetHeight() const
{
    return m_pCurrentRenderTarget ? m_pCurrentRenderTarget->GetHeight() : m_presentParams.BackBufferHeight;
}

void cGraphics::SetScissorRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // While the scissor test is off, the call is ignored and the stored rectangle stays as it was.
    if (!m_scissorTest)
        return;
    m_scissorLeft = left;
    m_scissorTop = top;
    m_scissorRight = right;
    m_scissorBottom = bottom;
    const int32_t width = int32_t(TargetWidth()), height = int32_t(TargetHeight());
    // The rectangle is clamped to the current target and then moved by the letterbox on the back
    // buffer. For example, (-10, 20, 900, 700) on an 800 x 600 target becomes (0, 20, 800, 600),
    // and with letterboxX 240 it becomes (240, 20, 1040, 600).
    GpuRect r{std::clamp(left, 0, width), std::clamp(top, 0, height), std::clamp(right, 0, width),
              std::clamp(bottom, 0, height)};
    if (!m_pCurrentRenderTarget)
    {
        r.left += m_letterboxX;
        r.right += m_letterboxX;
        r.top += m_letterboxY;
        r.bottom += m_letterboxY;
    }
    m_scissorRect = r;
    if (m_pRenderDevice)
        m_pRenderDevice->SetScissorRect(r);
}

void cGraphics::SetWorldTransform(const cMatrix& m)
{
    if (m_pRenderDevice)
        m_pRenderDevice->SetTransform(D3DTS_WORLD, ToGpu(m));
}

void cGraphics::SetViewTransform(const cMatrix& m)
{
    if (m_pRenderDevice)
        m_pRenderDevice->SetTransform(D3DTS_VIEW, ToGpu(m));
}

void cGraphics::SetProjectionTransform(const cMatrix& m)
{
    if (m_pRenderDevice)
        m_pRenderDevice->SetTransform(D3DTS_PROJECTION, ToGpu(m));
}

void cGraphics::BeginEffectMode()
{
    if (m_effectMode)
        return;
    for (uint32_t stage = 0; stage < kStageCount; ++stage)
    {
        // Each stage reads the texture coordinate set with its own number. The stage cache skips
        // stages that are already set.
        if (m_stageCache[stage].texCoordIndex == stage)
            continue;
        m_stageCache[stage].texCoordIndex = stage;
        if (m_pRenderDevice)
            m_pRenderDevice->SetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, stage);
    }
    m_effectMode = true;
}

void cGraphics::EndEffectMode()
{
    // No shader programs exist in this build, so there is nothing to unbind.
    m_effectMode = false;
}

void cGraphics::BindRenderTarget(cDirectXTexture* texture)
{
    if (!m_pRenderDevice)
        return;
    // A texture with no GPU texture binds null, so drawing continues on the back buffer.
    cGpuTexture* target = texture ? texture->GetGpuTexture() : nullptr;
    if (texture && !target)
        LOG_ERROR("render target cannot be bound; drawing to the back buffer");
    m_pRenderDevice->SetRenderTarget(target);
}

void cGraphics::SetHighQualityTextures(bool allowed)
{
    ChooseDefaultTextureFormat(allowed);
}

bool cGraphics::ChooseAdapterMode(D3DDISPLAYMODE& requested) const
{
    const std::vector<D3DDISPLAYMODE> modes = m_pPlatform->GetDisplayModes();
    ChooseFullscreenMode(modes, m_desktopAspect, requested);
    // An empty mode list returns false, whatever ChooseFullscreenMode did with the request.
    return !modes.empty();
}

bool cGraphics::IsDesktopAbove800x600() const
{
    // Both sides must be strictly larger, so an 800 x 600 desktop does not qualify.
    return m_desktopWidth > 800 && m_desktopHeight > 600;
}

bool cGraphics::IsNativeAspect() const
{
    // A mode with no height never counts as native. Otherwise the mode's ratio must match the
    // desktop ratio within 0.0001.
    if (m_currentMode.height <= 0)
        return false;
    const float aspect = float(m_currentMode.width) / float(m_currentMode.height);
    return std::fabs(aspect - m_desktopAspect.ratio) < 0.0001f;
}
