/*
 * Implements the graphics platform over SDL and the application object. The device is an OpenGL
 * device in the application's SDL window, and the desktop size and work area come from display 0.
 * Window placement, raising and activation listeners go through the application. When the
 * application or SDL video is missing, each call falls back: the device call reports an error, the
 * display queries give the logical screen size, and the window calls do nothing.
 */
#include "engine/graphics/cSdlGraphicsPlatform.h"

#include "engine/app/cWin32Application.h"
#include "engine/core/cFunctor.h"
#include "engine/graphics/cGraphics.h"
#include "platform/gpu/cOpenGLDevice.h"
#include "platform/window/cWindowBackend.h"

#include <SDL2/SDL.h>

namespace
{
// Without a display to ask, the logical screen's size stands in for the desktop.
constexpr int32_t kFallbackWidth = 1024;
constexpr int32_t kFallbackHeight = 768;

bool HasVideo()
{
    // SDL display queries are made only after the video subsystem has been initialised.
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

cWindowBackend* Window()
{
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
    // error is written without a check, so callers must pass a valid pointer.
    if (!sdlWindow)
    {
        *error = "no application window";
        return nullptr;
    }
    return cOpenGLDevice::Create(sdlWindow, params, error);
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
    // SDL gives x, y, width and height, and these are turned into edges: {0, 0, 1920, 1040}
    // becomes left 0, top 0, right 1920, bottom 1040. Without video, the desktop size is used,
    // placed at the origin.
    if (HasVideo() && SDL_GetDisplayUsableBounds(0, &r) == 0)
        return GpuRect{r.x, r.y, r.x + r.w, r.y + r.h};
    int32_t w = 0, h = 0;
    GetDesktopSize(&w, &h);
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
