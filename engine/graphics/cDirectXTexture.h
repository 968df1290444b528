#pragma once

#include "engine/graphics/cDeviceResource.h"
#include "engine/graphics/cTextureInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

class cGpuTexture;

// The engine's texture: one level, with the image size inside it. Its pixels live on the CPU; the device texture
// is made and filled from them on the main thread when the texture is first bound or drawn into, so textures
// made on the loading thread never touch the device there. Render targets are device resources: they are let go
// before a device reset and made again (empty) after it.
class cDirectXTexture : public cDeviceResource, public cTextureInfo
{
public:
    cDirectXTexture() = default;
    ~cDirectXTexture() override;

    // A blank texture; width and height 0 mean screen sized (the current video mode's size). False, leaving the
    // texture empty, for formats this build cannot hold or sizes out of range.
    bool Create(uint32_t width, uint32_t height, uint32_t engineFormat, uint32_t pool, bool renderTarget);
    bool HasTexture() const { return m_width > 0; }
    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }
    uint32_t GetPool() const { return m_pool; }

    // Level 0 as B, G, R, A bytes per pixel; null (logged) when there is no texture.
    void* Lock(uint32_t* pitch, uint32_t* height);
    void Unlock();
    void Bind(uint32_t stage);

    // The device texture with the pixels uploaded; null without a device. Main thread only.
    cGpuTexture* GetGpuTexture();

    void OnDeviceLost() override;
    void OnDeviceReset() override;

private:
    void Release();

    std::vector<uint8_t> m_pixels;
    std::unique_ptr<cGpuTexture> m_pGpu;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_pool = 0x7fffffffu;
    bool m_dirty = false;
};

// A new screen-sized A8R8G8B8 render target (the render-target pool's kind).
cDirectXTexture* CreateScreenRenderTarget();
// A new 1 x 1 opaque white texture.
cDirectXTexture* CreateWhiteTexture();
