#pragma once

#include "platform/gpu/cOpenGLDevice.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

// One hidden OpenGL window on SDL's offscreen driver (no X server) with a render device in it, shared by the pixel
// tests of a test program. It is made once and kept: tearing the GL driver down and loading it again between tests
// leaves the driver's own allocations behind in unloaded code, where the leak checker cannot attribute them.
class GpuTestWindow
{
public:
    // The shared window, resized to width x height with its device reset to fresh state (null on failure; see
    // Error()).
    static GpuTestWindow& Get(int width, int height)
    {
        static GpuTestWindow* s_window = new GpuTestWindow();
        s_window->Prepare(width, height);
        return *s_window;
    }

    cOpenGLDevice* Device() const { return m_ready ? m_device.get() : nullptr; }
    std::shared_ptr<cRenderDevice> SharedDevice() const { return m_ready ? m_device : nullptr; }
    SDL_Window* Window() const { return m_window; }
    const std::string& Error() const { return m_error; }

    static D3DPRESENT_PARAMETERS Params(int width, int height)
    {
        D3DPRESENT_PARAMETERS params;
        params.BackBufferWidth = uint32_t(width);
        params.BackBufferHeight = uint32_t(height);
        params.EnableAutoDepthStencil = true;
        params.AutoDepthStencilFormat = D3DFMT_D24S8;
        params.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        return params;
    }

private:
    GpuTestWindow()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            m_error = SDL_GetError();
            return;
        }
        m_window = SDL_CreateWindow("gpu test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!m_window)
        {
            m_error = SDL_GetError();
            return;
        }
        std::unique_ptr<cOpenGLDevice> device = cOpenGLDevice::Create(m_window, Params(64, 64), &m_error);
        m_device = std::move(device);
    }

    void Prepare(int width, int height)
    {
        m_ready = false;
        if (!m_device)
            return;
        // The offscreen driver keeps a window's surface at its first size, so another size gets a new window.
        int w = 0, h = 0;
        SDL_GetWindowSize(m_window, &w, &h);
        if (w != width || h != height)
        {
            SDL_Window* replacement =
                SDL_CreateWindow("gpu test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            if (!replacement || !m_device->UseWindow(replacement))
            {
                m_error = std::string("window of the new size: ") + SDL_GetError();
                if (replacement)
                    SDL_DestroyWindow(replacement);
                return;
            }
            SDL_DestroyWindow(m_window);
            m_window = replacement;
        }
        while (m_device->EndScene() == S_OK)
        {
        }
        m_device->EnableCallLog(false);
        m_ready = m_device->Reset(Params(width, height)) == S_OK;
        if (!m_ready)
            m_error = "reset failed: " + m_device->GetErrorText();
    }

    SDL_Window* m_window = nullptr;
    std::shared_ptr<cOpenGLDevice> m_device;
    std::string m_error;
    bool m_ready = false;
};

// True when each of the colour channels of two 0xAARRGGBB values is within tolerance (alpha ignored).
inline bool ColorNear(uint32_t a, uint32_t b, int tolerance = 8)
{
    for (int shift = 0; shift < 24; shift += 8)
    {
        const int ca = int((a >> shift) & 0xff), cb = int((b >> shift) & 0xff);
        if (std::abs(ca - cb) > tolerance)
            return false;
    }
    return true;
}
