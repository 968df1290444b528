#pragma once

#include "engine/app/shell/cApplication.h"
#include "engine/app/shell/cStartParams.h"
#include "engine/core/cSingleton.h"
#include "platform/os/cSingleInstanceLock.h"

#include <cstdint>
#include <memory>
#include <string>

class cClock;
class cWindowBackend;
struct SDL_Cursor;
struct SDL_Window;
struct sWindowEvent;

// The application with its one window, its event loop, the clock, the cursor, the clipboard and the
// single-instance rule. The window and the clock sit behind small interfaces (cWindowBackend, cClock) so that
// tests can drive the loop without a display.
class cWin32Application : public cApplication, public cSingleton<cWin32Application>
{
    friend class cSingleton<cWin32Application>;

public:
    // Swaps in another window and clock (tests, tools); call before CreateMainWindow. The clock restarts at 0.
    void UsePlatform(std::unique_ptr<cWindowBackend> window, std::unique_ptr<cClock> clock);
    // The folder that scopes the single-instance rule (the player-data folder); set before CreateMainWindow.
    void SetInstanceScope(const std::string& folder) { m_instanceScope = folder; }

    // The single-instance lock alone (when the start asks for one), so a start can hold it before it touches any
    // file. False when another instance runs: it was asked to come to the front. Later calls answer as the first.
    bool ClaimSingleInstance(const cStartParams& params, const std::string& className);
    // False when another instance runs (it was asked to come to the front) or the window could not be made.
    // Claims the single-instance lock first unless ClaimSingleInstance already did.
    bool CreateMainWindow(const cStartParams& params, const std::string& className, const std::string& titleUtf8);
    // True after the lock was found held by another instance.
    bool IsOtherInstanceRunning() const { return m_bOtherInstance; }

    int Run() override;
    double GetTime() override;

    bool SetWindowMode(int x, int y, int width, int height, bool fullScreen);
    void SetCloseHandler(const cFunctorRef& handler) { m_closeHandler = handler; }
    // Button 0 left, 1 middle, 2 right; other indices are ignored.
    void SetDoubleClickHandler(int button, const cFunctorRef& handler);
    // Shows the cursor over the client area (null hides it) and returns the previous one.
    SDL_Cursor* SetCursor(SDL_Cursor* cursor);
    SDL_Cursor* GetArrowCursor();
    void SetTitle(const std::u16string& title);
    void SetTitleUtf8(const std::string& titleUtf8);
    // The clipboard's text; empty when it holds none.
    void GetClipboardText(std::u16string& text);
    bool IsForeground() const;
    // The last mouse point in client pixels, clamped to the mode's rectangle in full screen.
    void GetMousePoint(int32_t& x, int32_t& y) const;

    const cStartParams& GetStartParams() const { return m_startParams; }
    SDL_Window* GetWindowHandle() const;
    cWindowBackend* GetWindowBackend() const { return m_pWindow.get(); }

    // One window event as the loop hands it over (exposed for the loop's tests).
    void HandleEvent(const sWindowEvent& event);

    static constexpr int kMaxRecoveryRetries = 3;

private:
    cWin32Application();
    ~cWin32Application() override;

    bool AcquireInstanceLock(const std::string& className);
    void OnMouseMove(int32_t x, int32_t y);
    void OnCloseRequest();

    cStartParams m_startParams;
    std::unique_ptr<cWindowBackend> m_pWindow;
    std::unique_ptr<cClock> m_pClock;
    double m_startTime = 0.0;
    cSingleInstanceLock m_instanceLock;
    std::string m_instanceScope;
    bool m_bOtherInstance = false;
    bool m_bInstanceClaimed = false;
    SDL_Cursor* m_pCurrentCursor = nullptr;
    int32_t m_clipLeft = 0;
    int32_t m_clipTop = 0;
    int32_t m_clipRight = 0;
    int32_t m_clipBottom = 0;
    bool m_bClip = false;
    int32_t m_mouseX = 0;
    int32_t m_mouseY = 0;
    bool m_bQuitMessage = false;
    cFunctorRef m_closeHandler;
    cFunctorRef m_doubleClickHandlers[3];
};
