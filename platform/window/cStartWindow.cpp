#include "platform/window/cStartWindow.h"

#include <SDL.h>

#include <string>

namespace {

// Events still queued for a window that is gone; the game window's pump must not read them as its own (a focus
// loss would pause the game).
int KeepOtherWindows(void* userdata, SDL_Event* event)
{
    const Uint32 gone = *static_cast<const Uint32*>(userdata);
    switch (event->type)
    {
    case SDL_WINDOWEVENT:
        return event->window.windowID != gone;
    case SDL_MOUSEMOTION:
        return event->motion.windowID != gone;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return event->button.windowID != gone;
    case SDL_MOUSEWHEEL:
        return event->wheel.windowID != gone;
    default:
        return 1;
    }
}

} // namespace

bool cStartWindow::Show(int width, int height)
{
    Close();
    m_pWindow = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                 SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR);
    if (!m_pWindow)
        return false;
    if (Draw())
        return true;
    Close();
    return false;
}

// The frame goes to the X server as an image. SDL would otherwise draw a window's surface through an OpenGL
// renderer, which loads the very driver this window is there to wait for.
bool cStartWindow::Draw()
{
    const char* previous = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    const std::string kept = previous ? previous : "";
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* surface = SDL_GetWindowSurface(m_pWindow);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, previous ? kept.c_str() : nullptr);
    if (!surface)
        return false;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    return SDL_UpdateWindowSurface(m_pWindow) == 0;
}

void cStartWindow::Close()
{
    if (!m_pWindow)
        return;
    Uint32 id = SDL_GetWindowID(m_pWindow);
    SDL_DestroyWindow(m_pWindow);
    m_pWindow = nullptr;
    SDL_PumpEvents();
    SDL_FilterEvents(KeepOtherWindows, &id);
}
