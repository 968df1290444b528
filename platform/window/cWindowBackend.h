#pragma once

#include <string>

struct SDL_Cursor;
struct SDL_Window;

// What the frame loop hears from the window system, already reduced to the cases the loop handles.
struct sWindowEvent
{
    enum eKind
    {
        EVENT_QUIT,           // the process was asked to end (or the window was destroyed)
        EVENT_CLOSE_REQUEST,  // the user asked to close the window
        EVENT_ACTIVE_CHANGED, // active = focused and not minimized
        EVENT_MOUSE_MOVE,     // x, y in client pixels, signed (outside the window while dragging)
        EVENT_DOUBLE_CLICK,   // button: 0 left, 1 middle, 2 right
        EVENT_RAISE,          // another start of the program asked this one to come to the front
        EVENT_OTHER,          // anything else (keys, text, ...): only raw observers care
    };

    eKind kind = EVENT_OTHER;
    int x = 0;
    int y = 0;
    int button = 0;
    bool active = false;
    bool fromSystem = false; // EVENT_QUIT: the system asked (a termination signal), not the game itself
};

// The one game window and its event queue, as the application sees them. The real one is cSdlWindow; tests drive
// the frame loop through a scripted one.
class cWindowBackend
{
public:
    virtual ~cWindowBackend() = default;

    // Creates and shows the window; on failure returns false and fills error.
    virtual bool Create(const std::string& titleUtf8, std::string& error) = 0;
    // Takes the next waiting event; false when none is waiting.
    virtual bool PollEvent(sWindowEvent& event) = 0;
    // Blocks until an event is waiting, without taking it.
    virtual void WaitEvent() = 0;
    // Queues a quit event (safe from any thread).
    virtual void PostQuit() = 0;
    // Queues a raise event (safe from any thread).
    virtual void PostRaise() = 0;

    virtual void SetTitle(const std::string& titleUtf8) = 0;
    virtual void SetMode(int x, int y, int width, int height, bool fullScreen) = 0;
    virtual void Hide() = 0;
    // Restores, shows and raises the window and asks for the input focus.
    virtual void Raise() = 0;
    // Destroys the window (the default answer to a close request).
    virtual void Destroy() = 0;
    // The window has put a frame on screen: whatever stood in for it while it was made goes away.
    virtual void FramePresented() {}
    // From now on the window states how many frames it has presented (a test hook): a test that reads the count
    // judges only frames drawn after what it waited for.
    virtual void PublishFrameCount() {}
    virtual bool HasFocus() const = 0;
    // UTF-8 text of the clipboard; empty when it holds no text.
    virtual std::string GetClipboardText() = 0;
    // Shows the cursor over the client area; null hides it.
    virtual void SetCursor(SDL_Cursor* cursor) = 0;
    virtual SDL_Cursor* GetArrowCursor() = 0;
    // The native window for the graphics device and the input layer; null before Create and in tests.
    virtual SDL_Window* GetSdlWindow() const = 0;
};
