#pragma once

#include "platform/gpu/GpuResources.h"
#include "platform/gpu/GpuTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

// One entry of the call log a device can keep (the recording backend always does).
enum class eGpuCall : uint8_t
{
    RenderState,   // a state, b value
    StageState,    // a stage, b type, c value
    SamplerState,  // a sampler, b type, c value
    Transform,     // a slot
    Light,         // a index
    LightEnable,   // a index, b on
    Material,
    Viewport,      // a X, b Y, c Width, d Height
    ScissorRect,   // a left, b top, c right, d bottom
    Texture,       // a stage, b non-zero when a texture was bound
    RenderTarget,  // b non-zero for a texture, 0 for the back buffer
    StreamSource,  // b stride
    FVF,           // a code
    Declaration,
    Indices,
    Clear,         // a flags, b colour
    BeginScene,
    EndScene,
    Present,
    Draw,          // a base vertex, b start index, c primitive count, d primitive type
    Reset,         // a back-buffer width, b height, c result
};

struct cGpuCall
{
    eGpuCall kind;
    uint32_t a = 0, b = 0, c = 0, d = 0;
};

// The render device: what the engine asks of Direct3D 9, over a backend. The base keeps the device state
// (render, stage and sampler states, transforms, lights, bindings) with Direct3D's defaults and the state a
// reset restores, simulates device loss for the recovery paths, and can log every call. Backends turn state
// into pixels (OpenGL) or nothing (recording). Main thread only.
class cRenderDevice
{
public:
    virtual ~cRenderDevice();
    cRenderDevice(const cRenderDevice&) = delete;
    cRenderDevice& operator=(const cRenderDevice&) = delete;

    // Resources. Creation returns null (and sets the error text) for sizes or formats the device cannot hold.
    // A texture format the device cannot sample (block formats without the driver's support) is refused; callers
    // then decode to A8R8G8B8 themselves. Render targets are 32-bit.
    std::unique_ptr<cGpuVertexBuffer> CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf,
                                                         uint32_t pool);
    std::unique_ptr<cGpuIndexBuffer> CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t pool);
    std::unique_ptr<cGpuTexture> CreateTexture(uint32_t width, uint32_t height, uint32_t usage, uint32_t format,
                                               uint32_t pool);
    virtual std::unique_ptr<cGpuQuery> CreateEventQuery() = 0;
    virtual bool SupportsTextureFormat(uint32_t format) const;
    // Null (with the error text) for a size outside 1 .. kGpuMaxTextureSize.
    std::unique_ptr<cGpuDepthSurface> CreateDepthStencilSurface(uint32_t width, uint32_t height, uint32_t format,
                                                                uint32_t multiSample, uint32_t multiSampleQuality);
    // elements end with the end marker (kDeclEnd).
    std::unique_ptr<cGpuVertexDeclaration> CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements);

    // State.
    void SetRenderState(uint32_t state, uint32_t value);
    uint32_t GetRenderState(uint32_t state) const;
    void SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value);
    uint32_t GetTextureStageState(uint32_t stage, uint32_t type) const;
    void SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value);
    uint32_t GetSamplerState(uint32_t sampler, uint32_t type) const;
    void SetTransform(uint32_t slot, const GpuMatrix& matrix);
    const GpuMatrix& GetTransform(uint32_t slot) const;
    void SetLight(uint32_t index, const D3DLIGHT9& light);
    void LightEnable(uint32_t index, bool enable);
    bool IsLightEnabled(uint32_t index) const;
    const D3DLIGHT9& GetLight(uint32_t index) const;
    void SetMaterial(const D3DMATERIAL9& material);
    const D3DMATERIAL9& GetMaterial() const { return m_material; }
    void SetViewport(const D3DVIEWPORT9& viewport);
    const D3DVIEWPORT9& GetViewport() const { return m_viewport; }
    void SetScissorRect(const GpuRect& rect);
    const GpuRect& GetScissorRect() const { return m_scissor; }

    // Bindings.
    void SetTexture(uint32_t stage, cGpuTexture* texture);
    cGpuTexture* GetTexture(uint32_t stage) const;
    // A render-target texture, or null for the back buffer. Fails for a texture made without the render-target
    // usage.
    HRESULT SetRenderTarget(cGpuTexture* target);
    cGpuTexture* GetRenderTarget() const { return m_pRenderTarget; }
    void SetStreamSource(cGpuVertexBuffer* buffer, uint32_t offset, uint32_t stride);
    void SetFVF(uint32_t fvf);
    void SetVertexDeclaration(cGpuVertexDeclaration* declaration);
    void SetIndices(cGpuIndexBuffer* buffer);
    cGpuVertexBuffer* GetStreamSource() const { return m_pStream; }
    cGpuIndexBuffer* GetIndices() const { return m_pIndices; }

    // Frame.
    HRESULT Clear(uint32_t flags, D3DCOLOR color, float z, uint32_t stencil);
    HRESULT BeginScene();
    HRESULT EndScene();
    HRESULT Present();
    // Checks the range against the bound buffers (base vertex plus every index must lie inside the vertex
    // buffer); a bad range draws nothing and fails.
    HRESULT DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t numVertices,
                                 uint32_t startIndex, uint32_t primitiveCount);

    // Device.
    HRESULT Reset(const D3DPRESENT_PARAMETERS& params);
    HRESULT TestCooperativeLevel() const;
    const D3DPRESENT_PARAMETERS& GetPresentParameters() const { return m_params; }
    const D3DCAPS9& GetDeviceCaps() const { return m_caps; }
    virtual uint32_t GetAvailableTextureMem() const = 0;
    // Size of the surface drawn into now (render target or back buffer).
    uint32_t GetTargetWidth() const;
    uint32_t GetTargetHeight() const;

    // Device loss, simulated: the device reports itself lost until a reset succeeds; draws and clears are
    // dropped and Present fails meanwhile. FailNextResets makes that many resets fail first.
    void SimulateDeviceLost();
    void FailNextResets(int count) { m_failResets = count; }
    bool IsLost() const { return m_lost; }

    // Call log (off unless enabled; the recording backend enables it).
    void EnableCallLog(bool enable) { m_logCalls = enable; }
    const std::vector<cGpuCall>& GetCallLog() const { return m_log; }
    size_t CountCalls(eGpuCall kind) const;
    void ClearCallLog() { m_log.clear(); }

    const std::string& GetErrorText() const { return m_error; }

    // Number of live objects in the default pool (Direct3D wants none of them alive during a reset).
    size_t CountDefaultPoolObjects() const;

protected:
    cRenderDevice();
    // What every backend offers: anisotropic filtering, the largest texture, all stages and lights. Vertex
    // blending is left to the backend.
    static D3DCAPS9 StandardCaps();
    void SetCaps(const D3DCAPS9& caps) { m_caps = caps; }
    // Backend creation, called with sizes and formats already checked; null (with the error text) on failure.
    virtual std::unique_ptr<cGpuVertexBuffer> MakeVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf,
                                                               uint32_t pool) = 0;
    virtual std::unique_ptr<cGpuIndexBuffer> MakeIndexBuffer(uint32_t length, uint32_t usage, uint32_t pool) = 0;
    virtual std::unique_ptr<cGpuTexture> MakeTexture(uint32_t width, uint32_t height, uint32_t usage,
                                                     uint32_t format, uint32_t pool) = 0;
    void SetErrorText(std::string text) { m_error = std::move(text); }
    // Puts every state back to the defaults Direct3D documents (also what a reset does).
    void RestoreDefaultState();
    const std::array<uint32_t, kGpuRenderStateCount>& RenderStates() const { return m_renderStates; }
    uint32_t StreamOffset() const { return m_streamOffset; }
    uint32_t StreamStride() const { return m_streamStride; }
    uint32_t CurrentFVF() const { return m_fvf; }
    cGpuVertexDeclaration* CurrentDeclaration() const { return m_pDeclaration; }
    // The layout of the vertices drawn: the declaration's, or the FVF's (worked out once when the FVF is set, not
    // at every draw).
    const cVertexLayout& CurrentLayout() const { return m_pDeclaration ? m_pDeclaration->GetLayout() : m_fvfLayout; }
    bool InScene() const { return m_inScene; }

    // Backend hooks; state is stored before they run.
    virtual void OnRenderState(uint32_t /*state*/, uint32_t /*value*/) {}
    virtual void OnStageState(uint32_t /*stage*/, uint32_t /*type*/, uint32_t /*value*/) {}
    virtual void OnSamplerState(uint32_t /*sampler*/, uint32_t /*type*/, uint32_t /*value*/) {}
    virtual void OnTransform(uint32_t /*slot*/) {}
    virtual void OnLightsChanged() {}
    virtual void OnViewport() {}
    virtual void OnScissor() {}
    virtual void OnTexture(uint32_t /*stage*/) {}
    virtual HRESULT OnRenderTarget() { return S_OK; }
    virtual void OnClear(uint32_t /*flags*/, D3DCOLOR /*color*/, float /*z*/, uint32_t /*stencil*/) {}
    virtual void OnDraw(uint32_t /*type*/, int32_t /*baseVertex*/, uint32_t /*startIndex*/,
                        uint32_t /*indexCount*/) {}
    virtual HRESULT OnPresent() { return S_OK; }
    // Applies new presentation parameters; a failure leaves the device lost.
    virtual HRESULT OnReset(const D3DPRESENT_PARAMETERS& /*params*/) { return S_OK; }
    // Called for every state after RestoreDefaultState, so backends can re-sync.
    virtual void OnStateRestored() {}

private:
    friend class cGpuObject;
    void Track(cGpuObject* object);
    void Forget(cGpuObject* object);
    void Record(eGpuCall kind, uint32_t a = 0, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0);
    bool CheckDrawRange(int32_t baseVertex, uint32_t startIndex, uint32_t indexCount);
    // The highest of the bound indices from `startIndex` on (a range inside the buffer).
    uint32_t HighestIndex(uint32_t startIndex, uint32_t indexCount);

    std::array<uint32_t, kGpuRenderStateCount> m_renderStates{};
    std::array<std::array<uint32_t, kGpuStageStateCount>, kGpuStageCount> m_stageStates{};
    std::array<std::array<uint32_t, kGpuSamplerStateCount>, kGpuSamplerCount> m_samplerStates{};
    GpuMatrix m_world, m_view, m_projection;
    std::array<GpuMatrix, kGpuStageCount> m_textureTransforms{};
    std::array<D3DLIGHT9, kGpuLightCount> m_lights{};
    std::array<bool, kGpuLightCount> m_lightEnabled{};
    D3DMATERIAL9 m_material;
    D3DVIEWPORT9 m_viewport;
    GpuRect m_scissor;
    std::array<cGpuTexture*, kGpuStageCount> m_textures{};
    cGpuTexture* m_pRenderTarget = nullptr;
    cGpuVertexBuffer* m_pStream = nullptr;
    uint32_t m_streamOffset = 0;
    uint32_t m_streamStride = 0;
    uint32_t m_fvf = 0;
    cVertexLayout m_fvfLayout;
    cGpuVertexDeclaration* m_pDeclaration = nullptr;
    cGpuIndexBuffer* m_pIndices = nullptr;
    // The last range HighestIndex read: the objects of one model draw the same range of the same indices again
    // and again, which is read once while the buffer is neither written nor locked.
    struct sIndexScan
    {
        const cGpuIndexBuffer* buffer = nullptr;
        uint32_t locks = 0;
        uint32_t start = 0;
        uint32_t count = 0;
        uint32_t highest = 0;
    };
    sIndexScan m_indexScan;

    D3DPRESENT_PARAMETERS m_params;
    D3DCAPS9 m_caps;
    bool m_inScene = false;
    bool m_lost = false;
    int m_failResets = 0;
    bool m_logCalls = false;
    std::vector<cGpuCall> m_log;
    std::string m_error;
    std::unordered_set<cGpuObject*> m_objects;
};
