#pragma once

// What the graphics benchmarks share: a 1024 x 768 desktop around a given render device, the graphics object
// started on it, and a hidden OpenGL window on SDL's offscreen driver.
#include "engine/core/SingletoneBase.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/graphics/device/cGraphicsPlatform.h"
#include "platform/gpu/cOpenGLDevice.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// A 1024 x 768 desktop whose device is the one given.
class cBenchPlatform : public cGraphicsPlatform
{
public:
    explicit cBenchPlatform(std::shared_ptr<cRenderDevice> device) : m_device(std::move(device)) {}
    std::shared_ptr<cRenderDevice> CreateDevice(const D3DPRESENT_PARAMETERS& params, std::string* error) override
    {
        if (!m_device)
        {
            *error = "no device";
            return nullptr;
        }
        m_device->Reset(params);
        return m_device;
    }
    void GetDesktopSize(int32_t* w, int32_t* h) override
    {
        *w = kWidth;
        *h = kHeight;
    }
    GpuRect GetWorkArea() override { return GpuRect{0, 0, kWidth * 2, kHeight * 2}; }
    void PlaceWindow(int32_t, int32_t, int32_t, int32_t, bool) override {}

private:
    std::shared_ptr<cRenderDevice> m_device;
};

// A fresh graphics object on the device, windowed at 1024 x 768; null when the device cannot be made.
inline cGraphics* StartGraphics(std::shared_ptr<cRenderDevice> device)
{
    SingletoneBase::DestroyAll();
    cGraphics* g = cGraphics::GetInstance();
    g->SetPlatform(std::make_unique<cBenchPlatform>(std::move(device)));
    g->SetScreenRect(0, 0, kWidth, kHeight);
    if (!g->CreateDevice(cVideoMode{0, 0, kWidth, kHeight, 32, 0, true, false}))
        return nullptr;
    return g;
}

// A hidden 1024 x 768 OpenGL window with its device; device is null (with the reason in error) when either
// cannot be made. Destroy the graphics object before this goes away.
struct cOffscreenGl
{
    SDL_Window* window = nullptr;
    std::shared_ptr<cRenderDevice> device;
    std::string error;

    cOffscreenGl()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            error = SDL_GetError();
            return;
        }
        window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        D3DPRESENT_PARAMETERS params;
        params.BackBufferWidth = kWidth;
        params.BackBufferHeight = kHeight;
        device = window ? cOpenGLDevice::Create(window, params, &error) : nullptr;
    }
    ~cOffscreenGl()
    {
        device.reset();
        if (window)
            SDL_DestroyWindow(window);
    }
    cOffscreenGl(const cOffscreenGl&) = delete;
    cOffscreenGl& operator=(const cOffscreenGl&) = delete;
};
