#include "platform/window/cSdlWindow.h"

#include "platform/window/cInputSystem.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>

namespace {

constexpr int kDefaultWidth = 1024; // the real size comes with the video mode
constexpr int kDefaultHeight = 768;

// The start window is an X window: it is of use only when SDL will put the game window on the same X display.
bool IsOnX11()
{
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    const char* display = SDL_getenv("DISPLAY");
    return display && *display && (!requested || !*requested || SDL_strcmp(requested, "x11") == 0);
}

// SDL falls back to drivers that draw nowhere when it finds no display. A player who starts the game without a
// display must hear about it instead of getting an invisible window; tests that want those drivers ask for them
// by name through SDL_VIDEODRIVER.
bool IsInvisibleFallback()
{
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if (requested && *requested)
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
}

// The swap's requests went before on the same connection, and the server carries out one connection's requests in
// order: once another client reads the count, the frame's pixels are in the window.
void PublishFrames(Display* display, Window window, unsigned long frames)
{
    const Atom property = XInternAtom(display, "_FROSTMARROWBAY_FRAMES", False);
    XChangeProperty(display, window, property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&frames), 1);
    XFlush(display);
}

int ButtonIndex(uint8_t sdlButton)
{
    switch (sdlButton)
    {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_MIDDLE:
        return 1;
    case SDL_BUTTON_RIGHT:
        return 2;
    default:
        return -1;
    }
}

} // namespace

cSdlWindow::~cSdlWindow()
{
    if (m_pArrow)
        SDL_FreeCursor(m_pArrow);
    Destroy();
    if (m_bVideoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool cSdlWindow::Create(const std::string& titleUtf8, std::string& error)
{
    // Shown first, so the player sees the game's window at once, while SDL and the OpenGL driver start.
    if (IsOnX11())
        m_startWindow.Show(kDefaultWidth, kDefaultHeight);
    if (CreateGameWindow(titleUtf8, error))
        return true;
    m_startWindow.Close();
    return false;
}

bool cSdlWindow::CreateGameWindow(const std::string& titleUtf8, std::string& error)
{
    // The game decides what a close request means (it may ask first), so closing the last window must not
    // turn into a quit on its own. The screen saver stays off while the game runs (SDL's default).
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (!m_bVideoStarted)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            error = SDL_GetError();
            return false;
        }
        m_bVideoStarted = true;
    }
    if (IsInvisibleFallback())
    {
        error = std::string("no display found (only the invisible video driver \"") + SDL_GetCurrentVideoDriver() +
                "\" is available)";
        return false;
    }
    m_pWindow = SDL_CreateWindow(titleUtf8.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kDefaultWidth,
                                 kDefaultHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!m_pWindow)
    {
        error = SDL_GetError();
        return false;
    }
    m_raiseEvent = SDL_RegisterEvents(1);
    SDL_ShowWindow(m_pWindow);
    return true;
}

bool cSdlWindow::PollEvent(sWindowEvent& event)
{
    SDL_Event raw;
    if (!SDL_PollEvent(&raw))
        return false;
    cInputSystem::Get().HandleEvent(raw);
    event = Translate(raw);
    return true;
}

void cSdlWindow::WaitEvent()
{
    SDL_WaitEvent(nullptr);
}

void cSdlWindow::PostQuit()
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ++m_postedQuits;
    if (SDL_PushEvent(&quit) != 1)
        --m_postedQuits;
}

void cSdlWindow::PostRaise()
{
    const uint32_t type = m_raiseEvent;
    if (type == 0 || type == static_cast<uint32_t>(-1))
        return; // no window yet: nothing to raise
    SDL_Event raise{};
    raise.type = type;
    SDL_PushEvent(&raise);
}

bool cSdlWindow::TakePostedQuit()
{
    int posted = m_postedQuits.load();
    while (posted > 0 && !m_postedQuits.compare_exchange_weak(posted, posted - 1))
    {
    }
    return posted > 0;
}

sWindowEvent cSdlWindow::Translate(const SDL_Event& raw)
{
    sWindowEvent event;
    switch (raw.type)
    {
    case SDL_QUIT:
        event.kind = sWindowEvent::EVENT_QUIT;
        event.fromSystem = !TakePostedQuit();
        break;
    case SDL_WINDOWEVENT:
        event = TranslateWindowEvent(raw);
        break;
    case SDL_MOUSEMOTION:
        event.kind = sWindowEvent::EVENT_MOUSE_MOVE;
        event.x = raw.motion.x;
        event.y = raw.motion.y;
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Every second click of a series counts as a double click, as on the system it was designed for.
        event.button = ButtonIndex(raw.button.button);
        if (event.button >= 0 && raw.button.clicks >= 2 && raw.button.clicks % 2 == 0)
            event.kind = sWindowEvent::EVENT_DOUBLE_CLICK;
        break;
    default:
        if (raw.type == m_raiseEvent)
            event.kind = sWindowEvent::EVENT_RAISE;
        break;
    }
    return event;
}

sWindowEvent cSdlWindow::TranslateWindowEvent(const SDL_Event& raw)
{
    sWindowEvent event;
    switch (raw.window.event)
    {
    case SDL_WINDOWEVENT_CLOSE:
        event.kind = sWindowEvent::EVENT_CLOSE_REQUEST;
        return event;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        m_bFocused = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        m_bFocused = false;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        m_bMinimized = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        m_bMinimized = false;
        break;
    default:
        return event;
    }
    event.kind = sWindowEvent::EVENT_ACTIVE_CHANGED;
    event.active = m_bFocused && !m_bMinimized;
    return event;
}

void cSdlWindow::SetTitle(const std::string& titleUtf8)
{
    if (m_pWindow)
        SDL_SetWindowTitle(m_pWindow, titleUtf8.c_str());
}

void cSdlWindow::SetMode(int x, int y, int width, int height, bool fullScreen)
{
    if (!m_pWindow)
        return;
    if (fullScreen)
    {
        // Cover the screen ourselves as well: without a window manager the full-screen request alone changes
        // nothing.
        SDL_DisplayMode desktop{};
        if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(m_pWindow), &desktop) == 0)
        {
            SDL_SetWindowPosition(m_pWindow, 0, 0);
            SDL_SetWindowSize(m_pWindow, desktop.w, desktop.h);
        }
        SDL_SetWindowFullscreen(m_pWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    else
    {
        SDL_SetWindowFullscreen(m_pWindow, 0);
        SDL_SetWindowSize(m_pWindow, width, height);
        SDL_SetWindowPosition(m_pWindow, x, y);
    }
    SDL_ShowWindow(m_pWindow);
}

void cSdlWindow::Hide()
{
    if (m_pWindow)
        SDL_HideWindow(m_pWindow);
}

void cSdlWindow::Raise()
{
    if (!m_pWindow)
        return;
    SDL_RestoreWindow(m_pWindow);
    SDL_ShowWindow(m_pWindow);
    SDL_RaiseWindow(m_pWindow);
}

// The frame is counted (and the count stated, once asked to). The server must have the game window's frame before
// the start window goes, or the desktop would show through for a moment: the two windows talk to the server on
// connections of their own, which it serves in no fixed order.
void cSdlWindow::FramePresented()
{
    ++m_presentedFrames;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    const bool onX11 = m_pWindow && SDL_GetWindowWMInfo(m_pWindow, &info) && info.subsystem == SDL_SYSWM_X11;
    if (onX11 && m_bPublishFrames)
        PublishFrames(info.info.x11.display, info.info.x11.window, m_presentedFrames);
    if (!m_startWindow.IsShown())
        return;
    if (onX11)
        XSync(info.info.x11.display, False);
    m_startWindow.Close();
}

void cSdlWindow::Destroy()
{
    m_startWindow.Close();
    if (!m_pWindow)
        return;
    SDL_DestroyWindow(m_pWindow);
    m_pWindow = nullptr;
}

bool cSdlWindow::HasFocus() const
{
    return m_pWindow && (SDL_GetWindowFlags(m_pWindow) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

std::string cSdlWindow::GetClipboardText()
{
    if (!m_bVideoStarted || !SDL_HasClipboardText())
        return {};
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
}

void cSdlWindow::SetCursor(SDL_Cursor* cursor)
{
    if (!cursor)
    {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    SDL_SetCursor(cursor);
    SDL_ShowCursor(SDL_ENABLE);
}

SDL_Cursor* cSdlWindow::GetArrowCursor()
{
    if (!m_pArrow && m_bVideoStarted)
        m_pArrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    return m_pArrow;
}

