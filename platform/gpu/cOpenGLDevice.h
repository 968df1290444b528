#pragma once

#include "platform/gpu/cRenderDevice.h"

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Window;
struct cGlFunctions;

// The render device on OpenGL's fixed-function pipeline (compatibility profile) in an SDL window. Direct3D's
// conventions are mapped here once: depth 0..1 and the half-pixel offset through a fix-up after the projection,
// top-left origin through flipped viewports and scissors (and a flipped projection inside render targets, so
// their rows run top to bottom like every uploaded texture), 0xAARRGGBB vertex colours as BGRA bytes, and the
// texture-stage states as combiner texture environments. Present stretches the back buffer to the window.
class cOpenGLDevice : public cRenderDevice
{
public:
    // window must have been created with SDL_WINDOW_OPENGL. Null (with the reason in errorText) when no
    // suitable context can be made.
    static std::unique_ptr<cOpenGLDevice> Create(SDL_Window* window, const D3DPRESENT_PARAMETERS& params,
                                                 std::string* errorText);
    ~cOpenGLDevice() override;

    std::unique_ptr<cGpuQuery> CreateEventQuery() override;
    uint32_t GetAvailableTextureMem() const override;
    // The block formats only where the driver decodes S3TC.
    bool SupportsTextureFormat(uint32_t format) const override;

    // Pixels of the current target as 0xAARRGGBB, rows from the top, in back-buffer (or target) coordinates.
    // Read before Present: the back buffer's contents are undefined after it.
    std::vector<uint32_t> ReadPixels(uint32_t x, uint32_t y, uint32_t width, uint32_t height);

    // Draws into another window from now on (one made with the same pixel format, e.g. after the old one was
    // replaced). False, keeping the old window, when the context cannot be made current on it.
    bool UseWindow(SDL_Window* window);

    const cGlFunctions& Gl() const { return *m_gl; }
    // Texture units the backend may have rebound (uploads use unit 0).
    void MarkStagesDirty() { m_stagesDirty = true; }

private:
    cOpenGLDevice(SDL_Window* window, void* context, std::unique_ptr<cGlFunctions> gl);

    std::unique_ptr<cGpuVertexBuffer> MakeVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf,
                                                       uint32_t pool) override;
    std::unique_ptr<cGpuIndexBuffer> MakeIndexBuffer(uint32_t length, uint32_t usage, uint32_t pool) override;
    std::unique_ptr<cGpuTexture> MakeTexture(uint32_t width, uint32_t height, uint32_t usage, uint32_t format,
                                             uint32_t pool) override;

    void OnRenderState(uint32_t state, uint32_t value) override;
    void OnStageState(uint32_t stage, uint32_t type, uint32_t value) override;
    void OnSamplerState(uint32_t sampler, uint32_t type, uint32_t value) override;
    void OnTransform(uint32_t slot) override;
    void OnLightsChanged() override { m_lightsDirty = true; }
    void OnViewport() override;
    void OnScissor() override;
    void OnTexture(uint32_t /*stage*/) override { m_stagesDirty = true; }
    HRESULT OnRenderTarget() override;
    void OnClear(uint32_t flags, D3DCOLOR color, float z, uint32_t stencil) override;
    void OnDraw(uint32_t type, int32_t baseVertex, uint32_t startIndex, uint32_t indexCount) override;
    HRESULT OnPresent() override;
    HRESULT OnReset(const D3DPRESENT_PARAMETERS& params) override;
    void OnStateRestored() override;

    struct cPixelRect
    {
        int x, y, w, h;
    };
    // A rectangle in target coordinates (top-left origin) as GL window coordinates of the drawn surface.
    cPixelRect ToGlRect(int left, int top, int right, int bottom) const;
    bool FlipsRows() const { return GetRenderTarget() != nullptr; }
    void ApplyBlend();
    void ApplyAlphaTest();
    void ApplyCull();
    void ApplyProjection();
    void ApplyLighting(bool hasDiffuse);
    void ApplyStages();
    void ApplySampler(uint32_t unit);
    void ApplyTextureMatrix(uint32_t unit, int components);
    void BindVertexArrays(const cVertexLayout& layout, int32_t baseVertex);

    SDL_Window* m_pWindow;
    void* m_context;
    std::unique_ptr<cGlFunctions> m_gl;
    unsigned m_whiteTexture = 0;
    unsigned m_samplers[kGpuStageCount] = {};
    bool m_samplerDirty[kGpuStageCount] = {};
    bool m_stagesDirty = true;
    bool m_lightsDirty = true;
    bool m_projectionDirty = true;
    bool m_modelViewDirty = true;
    int m_enabledUnits = 0;
    bool m_s3tc = false;
};
