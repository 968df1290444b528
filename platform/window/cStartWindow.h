#pragma once

struct SDL_Window;

// A plain black window drawn in software, without OpenGL. It stands in for the game window from the moment the
// display is open until the game window has put its first frame on screen: making an OpenGL window loads the
// system's OpenGL driver first (a software driver alone takes a third of a second and more), and without it the
// player would look at nothing for all that time.
class cStartWindow
{
public:
    cStartWindow() = default;
    ~cStartWindow() { Close(); }
    cStartWindow(const cStartWindow&) = delete;
    cStartWindow& operator=(const cStartWindow&) = delete;

    // Shows the window, centred and borderless, and draws it. The video subsystem must be started. False when the
    // system could not draw it: then nothing stays on screen, and the game window simply comes later.
    bool Show(int width, int height);
    // Takes the window away together with the events it left in the queue. Nothing when it is not shown.
    void Close();
    bool IsShown() const { return m_pWindow != nullptr; }
    // The window while it is shown, else null.
    SDL_Window* GetSdlWindow() const { return m_pWindow; }

private:
    bool Draw();

    SDL_Window* m_pWindow = nullptr;
};
