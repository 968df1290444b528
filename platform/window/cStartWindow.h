#pragma once

struct _XDisplay;

// A plain black window that the X server draws by itself (its background colour), on a connection of its own. It
// stands in for the game window from the very start until the game window has put its first frame on screen:
// starting SDL's video takes dozens of round trips to the server, and making an OpenGL window loads the system's
// OpenGL driver first (a software driver alone takes a third of a second and more), so without it the player would
// look at nothing for all that time.
class cStartWindow
{
public:
    cStartWindow() = default;
    ~cStartWindow() { Close(); }
    cStartWindow(const cStartWindow&) = delete;
    cStartWindow& operator=(const cStartWindow&) = delete;

    // Shows the window, centred, as a splash window (no frame, no task bar entry). False when there is no X display to show it on: then nothing is shown, and the game window simply comes
    // later.
    bool Show(int width, int height);
    // Takes the window away. Nothing when it is not shown.
    void Close();
    bool IsShown() const { return m_window != 0; }
    // The X window while it is shown, else 0.
    unsigned long GetXWindow() const { return m_window; }

private:
    void MarkAsSplash();

    _XDisplay* m_pDisplay = nullptr;
    unsigned long m_window = 0;
};
