#pragma once

#include "engine/core/cSingleton.h"
#include "engine/graphics/device/cDeviceResource.h"
#include "engine/graphics/device/GraphicsVideoMode.h"
#include "engine/graphics/device/cDirectXIndexBuffer.h"
#include "engine/graphics/device/cGraphicsBase.h"
#include "engine/graphics/device/cVideoMode.h"
#include "platform/gpu/GpuTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>

class cBoundingBox;
class cCamera;
class cGpuQuery;
class cGraphicsPlatform;
class cRenderDevice;

// The one graphics device of the program: fits the 1024 x 768 logical screen into the window or the desktop,
// paces frames (at most one in flight), resets the device on mode changes and after a loss, and offers the cached
// state setters and the indexed draw that every drawing part uses.
class cGraphics : public cGraphicsBase,
                  public cDeviceResource,
                  public cSingleton<cGraphics>,
                  public GraphicsVideoMode
{
    friend class cSingleton<cGraphics>;

public:
    // Indices of the shared quad index buffer: (v, v+1, v+2) and (v+2, v+3, v) per quad. It holds as many quads
    // as 16-bit indices can reach, so no index wraps; DrawQuads splits longer runs with a base vertex.
    static constexpr uint32_t kQuadCount = 16384;

    // The render device of the graphics object (null before CreateDevice or when none exists).
    static cRenderDevice* GetRenderDevice();

    // Replaces the machine and application interface (tests); re-reads the desktop.
    void SetPlatform(std::unique_ptr<cGraphicsPlatform> platform);
    // Reads the desktop size, its aspect and the work area again (they are read once at construction).
    void RefreshDesktop();

    void SetScreenRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void GetScreenRect(int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) const
    {
        x0 = m_screenX0;
        y0 = m_screenY0;
        x1 = m_screenX1;
        y1 = m_screenY1;
    }
    bool CreateDevice(const cVideoMode& mode);
    bool Reset(const cVideoMode& mode);
    void OnActivate(bool activated);
    bool IsDeviceReady() const;
    void BeginFrame();
    HRESULT EndFrame();
    // Presents one frame of the clear colour alone: the window shows something of the game at once while the
    // rest of the start-up (sound, sources, fonts, the splash) is still loading.
    void PresentClearedFrame();
    void DrawIndexed(int32_t baseVertex, uint32_t vertexCount, uint32_t startIndex, uint32_t primitiveCount);
    // Draws quadCount quads of 4 vertices each, starting at vertex firstVertex of the bound vertex buffer, with
    // the shared quad index buffer.
    void DrawQuads(uint32_t firstVertex, uint32_t quadCount);
    void Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil);

    // The mode after fitting into the work area (windowed) or the desktop (full screen); sets the game viewport
    // and the letterbox origin.
    cVideoMode FitVideoMode(const cVideoMode& mode);
    D3DPRESENT_PARAMETERS BuildPresentParameters(const cVideoMode& mode);

    void SetViewport(const cGameViewport& viewport);
    void GetViewportBox(cBoundingBox& box) const;
    cGameViewport GetScreenViewport() const;
    void SetFillDesktop(bool fill);
    void SetDepthTest(bool enabled);
    void SetDepthWrite(bool enabled);
    void SetLighting(bool enabled);
    void SetVertexBlend(bool enabled);
    void SetScissorTest(bool enabled);
    void SetScissorRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void SetWorldTransform(const cMatrix& m);
    void SetViewTransform(const cMatrix& m);
    void SetProjectionTransform(const cMatrix& m);
    void BeginEffectMode();
    void EndEffectMode();
    void BindRenderTarget(cDirectXTexture* texture);
    void SetHighQualityTextures(bool allowed);
    bool IsDesktopAbove800x600() const;
    // The display's full-screen mode closest to the request (width, height, format and refresh, in and out);
    // false, leaving the request alone, when the display lists none.
    bool ChooseAdapterMode(D3DDISPLAYMODE& requested) const;
    bool IsNativeAspect() const;

    // Transform state, state caches and render targets (cGraphicsStates.cpp).
    void SetWorldMatrix(const cMatrix& m);
    void SetViewMatrix(const cMatrix& m);
    void SetProjectionMatrix(const cMatrix& m);
    const cBlendState* GetBlendState(const cBlendState& state);
    const cSamplerState* GetSamplerState(const cSamplerState& state);
    void SetBlendState(const cBlendState* state);
    // The one shared state with blending off (GetBlendState of any disabled state), looked up once: opaque
    // materials ask for it at every draw. Main thread.
    const cBlendState* GetDisabledBlendState();
    void SetSamplerState(uint32_t sampler, const cSamplerState* state);
    void SetTexture(uint32_t stage, cDirectXTexture* texture);
    // SetTexture(stage, nullptr) for every stage from `first` on, in one call: a material unbinds the stages it
    // does not use before every draw, and nearly always finds them idle already.
    void UnbindStagesFrom(uint32_t first);
    // The checker bound in place of a picture that is missing; made on first use, lives as long as the device.
    cDirectXTexture* GetMissingTexture();
    void SetTextureStageState(uint32_t stage, const cTextureStageState& state);
    void SetTextureTransform(uint32_t stage, const cMatrix& m);
    void ApplyTextureTransform(uint32_t stage);
    void SetRenderTarget(cDirectXTexture* texture);
    void PushRenderTarget(cDirectXTexture* texture);
    cDirectXTexture* PopRenderTarget();
    void ReleaseRenderTargetStack();
    void ResetFrameState();
    // Drops a texture that is going away from the caches.
    void ForgetTexture(cDirectXTexture* texture);

    const cVideoMode& GetConfiguredMode() const { return m_configuredMode; }
    const GpuRect& GetWorkArea() const { return m_workArea; }
    const cVideoMode& GetCurrentMode() const { return m_currentMode; }
    const cGameViewport& GetCurrentViewport() const { return m_currentViewport; }
    bool IsLighting() const { return m_lighting; }
    bool IsFillDesktop() const { return m_fillDesktop; }
    bool IsEffectMode() const { return m_effectMode; }
    uint32_t GetDefaultTextureFilter() const { return m_defaultTextureFilter; }
    uint32_t GetAnisotropicMinFilter() const { return m_bestMinFilter; }
    uint32_t GetAnisotropicMagFilter() const { return m_bestMagFilter; }
    const cDirectXIndexBuffer& GetQuadIndexBuffer() const { return m_quadIndexBuffer; }
    int32_t GetDesktopWidth() const { return m_desktopWidth; }
    int32_t GetDesktopHeight() const { return m_desktopHeight; }
    cCamera* GetCurrentCamera() const { return m_pCurrentCamera; }
    void SetCurrentCamera(cCamera* camera) { m_pCurrentCamera = camera; }
    const GpuRect& GetScissorRect() const { return m_scissorRect; }

    // Primitives and draw calls since the frame began (the frame statistics read them).
    static uint32_t GetPrimitiveCount() { return s_primitiveCount; }
    static uint32_t GetDrawCallCount() { return s_drawCallCount; }
    // The engine format new textures load in: 2 (A8R8G8B8) or 14 (DXT3).
    // Written on the main thread only; textures made on the loading thread read it.
    static uint32_t GetDefaultTextureFormat() { return s_defaultTextureFormat.load(std::memory_order_relaxed); }

private:
    void LogScreenMode() const;
    cGraphics();
    ~cGraphics() override;

    static GpuMatrix ToGpu(const cMatrix& m);
    // The stage holds no texture and, past the first, is switched off.
    bool IsStageIdle(uint32_t stage) const;

    void BindSettings();
    void FillQuadIndexBuffer();
    void ApplyGameViewport();
    void ApplyDeviceViewport(const cGameViewport& viewport, bool moveByLetterbox);
    void ChooseDefaultTextureFormat(bool allowHighQuality);
    void ReleaseSurfaces();
    uint32_t TargetWidth() const;
    uint32_t TargetHeight() const;

    std::unique_ptr<cGraphicsPlatform> m_pPlatform;
    std::shared_ptr<cRenderDevice> m_pRenderDevice;
    D3DCAPS9 m_caps;
    D3DPRESENT_PARAMETERS m_presentParams;
    cCamera* m_pCurrentCamera = nullptr;
    std::unique_ptr<cGpuQuery> m_pQuery;
    std::unique_ptr<cDirectXTexture> m_pMissingTexture;
    int32_t m_framesSinceWait = 0;
    cVideoMode m_configuredMode;
    cVideoMode m_currentMode;
    GpuRect m_workArea;
    int32_t m_desktopWidth = 0;
    int32_t m_desktopHeight = 0;
    uint32_t m_defaultTextureFilter = D3DTEXF_POINT;
    int32_t m_screenX0 = 0, m_screenY0 = 0, m_screenX1 = 0, m_screenY1 = 0;
    uint32_t m_availableTextureMemory = 0;
    uint32_t m_textureMemoryThreshold = 0;
    uint32_t m_ambientColor = 0xffffffffu;
    bool m_lighting = false;
    bool m_vertexBlend = false;
    bool m_fillDesktop = false;
    bool m_effectMode = false;
    cDirectXIndexBuffer m_quadIndexBuffer;
    cGameViewport m_currentViewport;
    GpuRect m_scissorRect;
    uint32_t m_bestMinFilter = D3DTEXF_LINEAR;
    uint32_t m_bestMagFilter = D3DTEXF_LINEAR;
    const cBlendState* m_pDisabledBlendState = nullptr;

    static inline uint32_t s_primitiveCount = 0;
    static inline uint32_t s_drawCallCount = 0;
    static inline std::atomic<uint32_t> s_defaultTextureFormat{2};
};
