#pragma once

#include "engine/graphics/cGraphicsPlatform.h"

// The game's graphics platform: the OpenGL device in the application window, the desktop as SDL reports it,
// and the application's window placement and activation listeners.
class cSdlGraphicsPlatform : public cGraphicsPlatform
{
public:
    std::shared_ptr<cRenderDevice> CreateDevice(const D3DPRESENT_PARAMETERS& params, std::string* error) override;
    void GetDesktopSize(int32_t* width, int32_t* height) override;
    GpuRect GetWorkArea() override;
    void PlaceWindow(int32_t x, int32_t y, int32_t width, int32_t height, bool fullScreen) override;
    void ActivateWindow() override;
    void SubscribeActivation(cGraphics* graphics) override;
    void UnsubscribeActivation(cGraphics* graphics) override;
};
