#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/graphics/textures/TextureFormats.h"
#include "engine/graphics/device/cAspectRatio.h"
#include "engine/graphics/device/cBlendState.h"
#include "engine/graphics/device/cSamplerState.h"
#include "engine/graphics/device/cTextureStageState.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class cDirectXTexture;
class cGraphics;

// The area of the back buffer (or of a render target) the game draws into.
struct cGameViewport
{
    uint32_t x = 0, y = 0, width = 0, height = 0;
    float minZ = 0.0f, maxZ = 1.0f;
};

// The platform-neutral half of the graphics device: matrices and their lazily computed products, the game
// viewport with its letterbox origin, the render-target stack and its pool, the shared blend and sampler states,
// the caches that let the device skip redundant calls, and the constant colour drawables set before drawing.
// cGraphics implements the operations; this class holds the state they work on.
class cGraphicsBase
{
public:
    static constexpr uint32_t kStageCount = 8;

    cGraphicsBase();
    virtual ~cGraphicsBase();
    cGraphicsBase(const cGraphicsBase&) = delete;
    cGraphicsBase& operator=(const cGraphicsBase&) = delete;

    void SetDevice(cGraphics* device) { m_pDevice = device; }

    // view x projection, recomputed only when view or projection changed since the last call.
    const cMatrix& GetViewProjection();
    // world x view x projection, recomputed only when a matrix changed.
    const cMatrix& GetWorldViewProjection();
    const cMatrix& GetWorldMatrix() const { return m_world; }
    const cMatrix& GetViewMatrix() const { return m_view; }
    const cMatrix& GetProjectionMatrix() const { return m_projection; }
    const cMatrix& GetDeviceProjection() const { return m_deviceProjection; }
    // The display-orientation adjustment every projection is multiplied by (identity: the application always
    // reports orientation 0).
    const cMatrix& GetProjectionAdjustment() const { return m_adjustment; }
    // The display-orientation code the application reports for the screen (always 0 on this platform; the scene
    // renderer restarts its blur when it changes).
    int32_t GetScreenMode() const { return m_screenMode; }
    void SetScreenMode(int32_t mode) { m_screenMode = mode; }
    // How many times each product was computed (lets tests and benchmarks see the laziness).
    uint32_t GetViewProjectionComputations() const { return m_viewProjectionComputations; }
    uint32_t GetWorldViewProjectionComputations() const { return m_worldViewProjectionComputations; }

    // Writes depth write through the device only when it differs from the cached flag.
    void SetDepthWriteCached(bool enabled);
    bool IsFormatSupported(uint32_t engineFormat) const;
    // What a render-target texture's texture matrix is pre-multiplied by. The render device fills targets with
    // their rows top to bottom, like every uploaded texture, so sampling them needs no flip: identity.
    const cMatrix& GetRenderTargetTextureAdjustment() const { return m_renderTargetTextureAdjustment; }
    // Marks the operation and argument fields of all stage caches unknown.
    void InvalidateStageCache();

    const cGameViewport& GetGameViewport() const { return m_gameViewport; }
    int32_t GetLetterboxX() const { return m_letterboxX; }
    int32_t GetLetterboxY() const { return m_letterboxY; }
    const cAspectRatio& GetDesktopAspect() const { return m_desktopAspect; }
    cDirectXTexture* GetCurrentRenderTarget() const { return m_pCurrentRenderTarget; }
    size_t GetRenderTargetStackSize() const { return m_renderTargetStack.size(); }
    size_t GetRenderTargetPoolSize() const { return m_renderTargetPool.size(); }
    bool IsDepthTest() const { return m_depthTest; }
    bool IsDepthWrite() const { return m_depthWrite; }
    // The primitive type DrawIndexed draws (triangle list by default); callers that set another set it back.
    uint32_t GetPrimitiveType() const { return m_primitiveType; }
    void SetPrimitiveType(uint32_t type) { m_primitiveType = type; }
    bool IsScissorTest() const { return m_scissorTest; }
    const cTextureStageState& GetStageCache(uint32_t stage) const { return m_stageCache[stage]; }
    cDirectXTexture* GetCachedTexture(uint32_t stage) const { return m_textureCache[stage]; }
    const cMatrix& GetTextureMatrix(uint32_t stage) const { return m_textureMatrices[stage]; }
    const cBlendState* GetCurrentBlendState() const { return m_pCurrentBlendState; }
    const cSamplerState* GetCachedSamplerState(uint32_t sampler) const { return m_samplerCache[sampler]; }

    // The constant colour (r, g, b, a) that texture stages read as the texture factor.
    cColor m_constantColor{1.0f, 1.0f, 1.0f, 1.0f};

protected:
    struct cRenderTargetEntry
    {
        cDirectXTexture* texture;
        bool pooled;
    };

    cAspectRatio m_desktopAspect;
    cGameViewport m_gameViewport;
    int32_t m_letterboxX = 0;
    int32_t m_letterboxY = 0;
    std::map<cBlendState, std::unique_ptr<cBlendState>> m_blendStates;
    std::map<cSamplerState, std::unique_ptr<cSamplerState>> m_samplerStates;
    // Materials made by the loading thread intern their states too; the two caches are read and grown under it.
    std::mutex m_stateInternLock;
    const cBlendState* m_pCurrentBlendState = nullptr;
    std::array<const cSamplerState*, 16> m_samplerCache{};
    std::array<cTextureStageState, kStageCount> m_stageCache{};
    std::array<cMatrix, kStageCount> m_textureMatrices{};
    std::array<cDirectXTexture*, kStageCount> m_textureCache{};
    cMatrix m_view;
    cMatrix m_projection;
    cMatrix m_deviceProjection;
    cMatrix m_world;
    cMatrix m_viewProjection;
    cMatrix m_worldViewProjection;
    bool m_worldChanged = false;
    bool m_viewProjectionChanged = false;
    cDirectXTexture* m_pCurrentRenderTarget = nullptr;
    std::vector<cRenderTargetEntry> m_renderTargetStack;
    std::vector<cDirectXTexture*> m_renderTargetPool;
    // The display-orientation adjustment; the application always reports orientation 0, so it stays identity.
    cMatrix m_adjustment;
    int32_t m_screenMode = 0;
    cMatrix m_renderTargetTextureAdjustment;
    std::array<bool, kEngineFormatCount> m_supportedFormats{};
    bool m_depthTest = false;
    bool m_depthBufferPresent = true;
    bool m_scissorTest = false;
    bool m_depthWrite = true;
    int32_t m_scissorLeft = 0, m_scissorTop = 0, m_scissorRight = 0, m_scissorBottom = 0;
    uint32_t m_primitiveType = 4; // triangle list
    cGraphics* m_pDevice = nullptr;
    uint32_t m_viewProjectionComputations = 0;
    uint32_t m_worldViewProjectionComputations = 0;
};
