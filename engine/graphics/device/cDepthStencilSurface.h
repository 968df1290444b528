#pragma once

#include "engine/graphics/device/cDeviceResource.h"

#include <cstdint>
#include <memory>

class cGpuDepthSurface;

// A depth-stencil surface of the swap chain's description (size, format, multisampling), kept across device
// resets: let go before a reset and made again after it, at the back buffer's new size (screen-sized render
// targets change size with a mode change, and their depth surface must follow).
class cDepthStencilSurface : public cDeviceResource
{
public:
    cDepthStencilSurface();
    ~cDepthStencilSurface() override;

    void OnDeviceLost() override;
    void OnDeviceReset() override;

    // Null without a device or after a failed creation.
    cGpuDepthSurface* GetSurface() const { return m_pSurface.get(); }
    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }
    uint32_t GetFormat() const { return m_format; }

private:
    void ReadSwapChainDescription();
    void CreateSurface();

    std::unique_ptr<cGpuDepthSurface> m_pSurface;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_format = 0;
    uint32_t m_multiSample = 0;
    uint32_t m_multiSampleQuality = 0;
};

// Clears depth (to 1.0) and stencil (to 0) of the current target.
void ClearDepthStencil();
