#pragma once

#include "platform/window/cStartWindow.h"
#include "platform/window/cWindowBackend.h"

#include <atomic>
#include <cstdint>

union SDL_Event;

// The game window on SDL2 (video subsystem, an OpenGL-capable window). On an X display a start window (cStartWindow)
// stands in for it from the very start until its first frame. Its event pump hands every SDL event to the input
// devices (cInputSystem) first. Closing the window does not quit SDL by itself, so a close request can be refused by
// the game.
class cSdlWindow : public cWindowBackend
{
public:
    cSdlWindow() = default;
    ~cSdlWindow() override;
    cSdlWindow(const cSdlWindow&) = delete;
    cSdlWindow& operator=(const cSdlWindow&) = delete;

    bool Create(const std::string& titleUtf8, std::string& error) override;
    bool PollEvent(sWindowEvent& event) override;
    void WaitEvent() override;
    void PostQuit() override;
    void PostRaise() override;
    void SetTitle(const std::string& titleUtf8) override;
    void SetMode(int x, int y, int width, int height, bool fullScreen) override;
    void Hide() override;
    void Raise() override;
    void Destroy() override;
    void FramePresented() override;
    // The count goes into the window's X property "_FROSTMARROWBAY_FRAMES" (a CARDINAL), changed after each
    // frame's swap on the connection the swap went over and flushed: a client that reads a count has the pixels
    // of that frame in the server already. The count runs on over a window made anew.
    void PublishFrameCount() override { m_bPublishFrames = true; }
    bool HasFocus() const override;
    std::string GetClipboardText() override;
    void SetCursor(SDL_Cursor* cursor) override;
    SDL_Cursor* GetArrowCursor() override;
    SDL_Window* GetSdlWindow() const override { return m_pWindow; }
    // The window that stands in for this one until its first frame.
    const cStartWindow& GetStartWindow() const { return m_startWindow; }

private:
    bool CreateGameWindow(const std::string& titleUtf8, std::string& error);
    sWindowEvent Translate(const SDL_Event& raw);
    sWindowEvent TranslateWindowEvent(const SDL_Event& raw);
    // Counts one posted quit event as handed out; false when none was waiting.
    bool TakePostedQuit();

    SDL_Window* m_pWindow = nullptr;
    cStartWindow m_startWindow;
    SDL_Cursor* m_pArrow = nullptr;
    std::atomic<uint32_t> m_raiseEvent{0}; // read by PostRaise on other threads
    // Quit events the game posted and the pump has not handed out yet; any other quit event is SDL's answer to
    // a termination signal.
    std::atomic<int> m_postedQuits{0};
    unsigned long m_presentedFrames = 0;
    bool m_bPublishFrames = false;
    bool m_bVideoStarted = false;
    bool m_bFocused = false;
    bool m_bMinimized = false;
};
