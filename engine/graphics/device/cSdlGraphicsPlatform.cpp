/*
 * Answers the engine's graphics-platform queries from SDL and from the application singleton.
 * Creating a device needs the application window's SDL window, which is handed to the OpenGL
 * device. Display queries read SDL display 0 only while SDL's video subsystem is initialised;
 * otherwise they return an empty list or the fixed fallback size. Window placement, raising, frame
 * notification and activation listeners all go through the application and are skipped while it
 * has not been created.
 */
#include "engine/graphics/device/cSdlGraphicsPlatform.h"

#include "engine/app/shell/cWin32Application.h"
#include "engine/core/cFunctor.h"
#include "engine/graphics/device/cGraphics.h"
#include "platform/gpu/cOpenGLDevice.h"
#include "platform/window/cWindowBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace
{
// Without a display to ask, the logical screen's size stands in for the desktop.
constexpr int32_t kFallbackWidth = 1024;
constexpr int32_t kFallbackHeight = 768;

bool HasVideo()
{
    // Every display query below tests this first, so without video they never call into SDL's
    // display functions.
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

cWindowBackend* Window()
{
    // Null until the application singleton exists, and every caller treats null as having no
    // window.
    if (!cWin32Application::IsCreated())
        return nullptr;
    return cWin32Application::GetInstance()->GetWindowBackend();
}
} // namespace

std::shared_ptr<cRenderDevice> cSdlGraphicsPlatform::CreateDevice(const D3DPRESENT_PARAMETERS& params,
                                                                   std::string* error)
{
    cWindowBackend* window = Window();
    SDL_Window* sdlWindow = window ? window->GetSdlWindow() : nullptr;
    if (!sdlWindow)
    {
        *error = "no application window";
        return nullptr;
    }
    return cOpenGLDevice::Create(sdlWindow, params, error);
}

uint32_t DisplayFormatFromSdl(uint32_t sdlFormat)
{
    switch (sdlFormat)
    {
    case SDL_PIXELFORMAT_RGB888:
    // ARGB8888 also maps to X8R8G8B8, so both 32-bit layouts give the same display format.
    case SDL_PIXELFORMAT_ARGB8888: return D3DFMT_X8R8G8B8;
    case SDL_PIXELFORMAT_RGB24: return D3DFMT_R8G8B8;
    case SDL_PIXELFORMAT_RGB565: return D3DFMT_R5G6B5;
    case SDL_PIXELFORMAT_RGB555: return D3DFMT_X1R5G5B5;
    case SDL_PIXELFORMAT_ARGB1555: return D3DFMT_A1R5G5B5;
    default: return D3DFMT_UNKNOWN;
    }
}

std::vector<D3DDISPLAYMODE> cSdlGraphicsPlatform::GetDisplayModes()
{
    std::vector<D3DDISPLAYMODE> modes;
    const int count = HasVideo() ? SDL_GetNumDisplayModes(0) : 0;
    for (int i = 0; i < count; ++i)
    {
        SDL_DisplayMode mode;
        // Modes that SDL fails to describe, or that have a zero or negative size, are skipped, so
        // the list can be shorter than count.
        if (SDL_GetDisplayMode(0, i, &mode) != 0 || mode.w <= 0 || mode.h <= 0)
            continue;
        // max clamps a negative refresh rate to 0 before the unsigned cast.
        modes.push_back(D3DDISPLAYMODE{uint32_t(mode.w), uint32_t(mode.h), uint32_t(std::max(mode.refresh_rate, 0)),
                                       DisplayFormatFromSdl(mode.format)});
    }
    return modes;
}

void cSdlGraphicsPlatform::GetDesktopSize(int32_t* width, int32_t* height)
{
    SDL_DisplayMode mode;
    if (HasVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0)
    {
        *width = mode.w;
        *height = mode.h;
        return;
    }
    *width = kFallbackWidth;
    *height = kFallbackHeight;
}

GpuRect cSdlGraphicsPlatform::GetWorkArea()
{
    SDL_Rect r;
    if (HasVideo() && SDL_GetDisplayUsableBounds(0, &r) == 0)
        return GpuRect{r.x, r.y, r.x + r.w, r.y + r.h};
    int32_t w = 0, h = 0;
    GetDesktopSize(&w, &h);
    // Without usable bounds, the work area is the whole desktop, or 1024 x 768 when the desktop
    // cannot be read either.
    return GpuRect{0, 0, w, h};
}

void cSdlGraphicsPlatform::PlaceWindow(int32_t x, int32_t y, int32_t width, int32_t height, bool fullScreen)
{
    if (Window())
        cWin32Application::GetInstance()->SetWindowMode(x, y, width, height, fullScreen);
}

void cSdlGraphicsPlatform::ActivateWindow()
{
    if (cWindowBackend* window = Window())
        window->Raise();
}

void cSdlGraphicsPlatform::FramePresented()
{
    if (cWindowBackend* window = Window())
        window->FramePresented();
}

void cSdlGraphicsPlatform::SubscribeActivation(cGraphics* graphics)
{
    if (cWin32Application::IsCreated())
        cWin32Application::GetInstance()->AddActivationListener(MakeFunctor(graphics, &cGraphics::OnActivate));
}

void cSdlGraphicsPlatform::UnsubscribeActivation(cGraphics* graphics)
{
    if (cWin32Application::IsCreated())
        cWin32Application::GetInstance()->RemoveActivationListener(MakeFunctor(graphics, &cGraphics::OnActivate));
}
