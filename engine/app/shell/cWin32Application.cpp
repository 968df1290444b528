/*
 * Adds a window, a clock and a single-instance lock to cApplication. CreateMainWindow claims the
 * instance lock, creates the window and forwards termination signals to scripts. Run then polls
 * the window's events, ticking frames while active and waiting for events while not. HandleEvent
 * turns window events into the quit flag, the close, double-click and activation handlers, a
 * clipped mouse position, and raising the window when another start asks. UsePlatform can replace
 * the window backend and the clock.
 */
#include "engine/app/shell/cWin32Application.h"

#include "engine/app/shell/TerminationSignals.h"
#include "engine/core/text/StringEncoding.h"
#include "engine/core/cLogger.h"
#include "engine/core/cThread.h"
#include "platform/os/cMonotonicClock.h"
#include "platform/window/cSdlWindow.h"

#include <algorithm>
#include <thread>

namespace {

constexpr const char* kRaiseMessage = "raise";
constexpr const char* kLockSuffix = "my_project";

} // namespace

cWin32Application::cWin32Application()
    : m_pWindow(std::make_unique<cSdlWindow>()), m_pClock(std::make_unique<cMonotonicClock>())
{
    // GetTime measures from this reading, so the application clock starts near zero.
    m_startTime = m_pClock->Now();
}

// The lock goes first, so a later start can take it while this one still tears down its window.
cWin32Application::~cWin32Application()
{
    m_instanceLock.Release();
}

void cWin32Application::UsePlatform(std::unique_ptr<cWindowBackend> window, std::unique_ptr<cClock> clock)
{
    m_pWindow = std::move(window);
    m_pClock = std::move(clock);
    // The start time is retaken from the new clock, because readings from two different clocks
    // cannot be compared.
    m_startTime = m_pClock->Now();
}

bool cWin32Application::CreateMainWindow(const cStartParams& params, const std::string& className,
                                         const std::string& titleUtf8)
{
    m_startParams = params;
    // The instance claim comes before the window, so a second start returns false without ever
    // opening a window.
    if (!ClaimSingleInstance(params, className))
        return false;
    std::string error;
    if (!m_pWindow->Create(titleUtf8, error))
    {
        LOG_ERROR("Creation window failed: %s", error.c_str());
        return false;
    }
    // This runs after Create, because the window system installs its own signal handlers there and
    // these handlers must chain to them.
    ForwardTerminationToScripts();
    return true;
}

bool cWin32Application::ClaimSingleInstance(const cStartParams& params, const std::string& className)
{
    // A later call, or one with singleInstance off, does not touch the lock again; it fails only
    // if an earlier claim found another instance.
    if (!params.singleInstance || m_bInstanceClaimed)
        return !m_bOtherInstance;
    m_bInstanceClaimed = true;
    return AcquireInstanceLock(className);
}

bool cWin32Application::AcquireInstanceLock(const std::string& className)
{
    cWindowBackend* window = m_pWindow.get();
    // A "raise" message from another start posts a raise to this window, and HandleEvent performs
    // it when the EVENT_RAISE event arrives.
    const auto onMessage = [window](const std::string& message) {
        if (message == kRaiseMessage)
            window->PostRaise();
    };
    // The lock name is the class name with the suffix appended.
    switch (m_instanceLock.Acquire(className + kLockSuffix, m_instanceScope, kRaiseMessage, onMessage))
    {
    case cSingleInstanceLock::LOCK_ACQUIRED:
        return true;
    case cSingleInstanceLock::LOCK_HELD_ELSEWHERE:
        LOG_INFO("Another instance is running: it was asked to come to the front");
        m_bOtherInstance = true;
        return false;
    default:
        // Without the lock two copies could run at once, which only costs the player a second window.
        LOG_WARNING("Single-instance lock unavailable (%s)", m_instanceLock.GetError().c_str());
        // Any result other than the two above lets this start go on.
        return true;
    }
}

int cWin32Application::Run()
{
    int retries = 0;
    bool justReactivated = false;
    m_bQuitMessage = false;
    // Each pass handles one event if there is one. Only when the queue is empty does it tick a
    // frame, run a paused pass or retry device recovery.
    while (!IsQuitRequested())
    {
        sWindowEvent event;
        if (m_pWindow->PollEvent(event))
        {
            HandleEvent(event);
            if (m_bQuitMessage)
                break;
        }
        else if (!IsActive())
        {
            // The retry count restarts each time the window is found inactive.
            retries = 0;
            justReactivated = true;
            PausedTick();
            // Blocks until the next event, so an inactive window spends no time between events.
            m_pWindow->WaitEvent();
        }
        else if (!justReactivated || CanRender())
        {
            // After reactivation a frame runs only once the handler can render. Until then each
            // empty pass rebroadcasts the active state so listeners can recover the device, and
            // the loop gives up after kMaxRecoveryRetries such passes.
            justReactivated = false;
            Tick();
        }
        else if (++retries > kMaxRecoveryRetries)
        {
            LOG_WARNING("The device stayed unusable after reactivation");
            break;
        }
        else
        {
            BroadcastActive(true);
        }
    }
    // Threads are stopped before the window is hidden, and the result is 0 whatever ended the
    // loop.
    cThread::StopAll();
    m_pWindow->Hide();
    return 0;
}

double cWin32Application::GetTime()
{
    // Yield first: a busy loop that reads the clock should still let other threads run.
    std::this_thread::yield();
    // Seconds since construction or since the last UsePlatform.
    return m_pClock->Now() - m_startTime;
}

void cWin32Application::HandleEvent(const sWindowEvent& event)
{
    switch (event.kind)
    {
    case sWindowEvent::EVENT_QUIT:
        // The loop ends as after a close; the caller then saves what a quit saves.
        if (event.fromSystem)
            LOG_INFO("The system asked the game to end; it saves and quits");
        // Run checks this flag right after HandleEvent and leaves without ticking another frame.
        m_bQuitMessage = true;
        break;
    case sWindowEvent::EVENT_CLOSE_REQUEST:
        OnCloseRequest();
        break;
    case sWindowEvent::EVENT_ACTIVE_CHANGED:
        if (IsActive() != event.active)
            SetActive(event.active);
        break;
    case sWindowEvent::EVENT_MOUSE_MOVE:
        OnMouseMove(event.x, event.y);
        break;
    case sWindowEvent::EVENT_DOUBLE_CLICK:
        // Only buttons 0 to 2 have a handler slot, and the button index is passed as the handler's
        // argument.
        if (event.button >= 0 && event.button < 3)
            InvokeFunctor(m_doubleClickHandlers[event.button], static_cast<uintptr_t>(event.button));
        break;
    case sWindowEvent::EVENT_RAISE:
        LOG_INFO("Another start asked this window to come to the front");
        m_pWindow->Raise();
        break;
    case sWindowEvent::EVENT_OTHER:
        break;
    }
}

void cWin32Application::OnCloseRequest()
{
    if (m_closeHandler)
    {
        // A close handler decides what happens; its argument is 1 when a quit was already
        // requested, else 0.
        InvokeFunctor(m_closeHandler, IsQuitRequested() ? 1 : 0);
        return;
    }
    // Nobody objects: the window goes away and the loop ends, as after the window's destruction.
    m_pWindow->Destroy();
    m_pWindow->PostQuit();
}

void cWin32Application::OnMouseMove(int32_t x, int32_t y)
{
    if (m_bClip)
    {
        // Clipping applies only in full screen, and the bounds are inclusive: with x 0 and width
        // 800 the position stays within 0 to 800.
        x = std::clamp(x, m_clipLeft, m_clipRight);
        y = std::clamp(y, m_clipTop, m_clipBottom);
    }
    m_mouseX = x;
    m_mouseY = y;
}

bool cWin32Application::SetWindowMode(int x, int y, int width, int height, bool fullScreen)
{
    m_pWindow->SetMode(x, y, width, height, fullScreen);
    // Leaving full screen turns clipping off but keeps the stored rectangle.
    m_bClip = fullScreen;
    m_clipLeft = x;
    m_clipTop = y;
    m_clipRight = x + width;
    m_clipBottom = y + height;
    return true;
}

void cWin32Application::SetDoubleClickHandler(int button, const cFunctorRef& handler)
{
    if (button >= 0 && button < 3)
        m_doubleClickHandlers[button] = handler;
}

SDL_Cursor* cWin32Application::SetCursor(SDL_Cursor* cursor)
{
    // The previous cursor is returned so the caller can put it back.
    SDL_Cursor* previous = m_pCurrentCursor;
    m_pCurrentCursor = cursor;
    m_pWindow->SetCursor(cursor);
    return previous;
}

SDL_Cursor* cWin32Application::GetArrowCursor()
{
    return m_pWindow->GetArrowCursor();
}

void cWin32Application::SetTitle(const std::u16string& title)
{
    // The window takes UTF-8, so the UTF-16 title is converted first.
    m_pWindow->SetTitle(WideToUtf8(title));
}

void cWin32Application::GetClipboardText(std::u16string& text)
{
    Utf8ToWide(m_pWindow->GetClipboardText(), text);
}

void cWin32Application::SetTitleUtf8(const std::string& titleUtf8)
{
    m_pWindow->SetTitle(titleUtf8);
}

bool cWin32Application::IsForeground() const
{
    // Being active is not enough: the window must also hold input focus.
    return IsActive() && m_pWindow->HasFocus();
}

void cWin32Application::GetMousePoint(int32_t& x, int32_t& y) const
{
    x = m_mouseX;
    y = m_mouseY;
}

SDL_Window* cWin32Application::GetWindowHandle() const
{
    return m_pWindow->GetSdlWindow();
}
