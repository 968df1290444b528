#pragma once

#include "platform/gpu/GpuTypes.h"

#include <memory>
#include <string>
#include <vector>

class cGraphics;
class cRenderDevice;

// What the graphics device needs from the machine and the application: a render device on the game window, the
// desktop's size and work area, window placement and activation notices. The game uses the SDL one
// (cSdlGraphicsPlatform); tests give a recording device and a desktop of their choice.
class cGraphicsPlatform
{
public:
    virtual ~cGraphicsPlatform() = default;

    // A device with the given parameters, or null with the reason in error.
    virtual std::shared_ptr<cRenderDevice> CreateDevice(const D3DPRESENT_PARAMETERS& params, std::string* error) = 0;
    virtual void GetDesktopSize(int32_t* width, int32_t* height) = 0;
    virtual GpuRect GetWorkArea() = 0;
    // The display's full-screen modes with Direct3D's format numbers; none by default.
    virtual std::vector<D3DDISPLAYMODE> GetDisplayModes() { return {}; }
    // Places the application window: windowed at x, y with the size, or as a full-screen window whose game
    // rectangle (where the mouse is kept) is the given one.
    virtual void PlaceWindow(int32_t x, int32_t y, int32_t width, int32_t height, bool fullScreen) = 0;
    virtual void ActivateWindow() {}
    // A frame reached the screen.
    virtual void FramePresented() {}
    // Subscribes (or unsubscribes) the device's activation handler with the application.
    virtual void SubscribeActivation(cGraphics* /*graphics*/) {}
    virtual void UnsubscribeActivation(cGraphics* /*graphics*/) {}
};
