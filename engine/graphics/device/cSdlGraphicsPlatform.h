#pragma once

#include "engine/graphics/device/cGraphicsPlatform.h"

// The game's graphics platform: the OpenGL device in the application window, the desktop as SDL reports it,
// and the application's window placement and activation listeners.
class cSdlGraphicsPlatform : public cGraphicsPlatform
{
public:
    std::shared_ptr<cRenderDevice> CreateDevice(const D3DPRESENT_PARAMETERS& params, std::string* error) override;
    void GetDesktopSize(int32_t* width, int32_t* height) override;
    GpuRect GetWorkArea() override;
    std::vector<D3DDISPLAYMODE> GetDisplayModes() override;
    void PlaceWindow(int32_t x, int32_t y, int32_t width, int32_t height, bool fullScreen) override;
    void ActivateWindow() override;
    void FramePresented() override;
    void SubscribeActivation(cGraphics* graphics) override;
    void UnsubscribeActivation(cGraphics* graphics) override;
};

// The Direct3D format number of an SDL pixel format as an adapter mode reports it (32-bit modes are
// X8R8G8B8); D3DFMT_UNKNOWN for layouts Direct3D has no display format for.
uint32_t DisplayFormatFromSdl(uint32_t sdlFormat);
