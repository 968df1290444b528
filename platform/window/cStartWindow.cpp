#include "platform/window/cStartWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

bool cStartWindow::Show(int width, int height)
{
    Close();
    if (width <= 0 || height <= 0)
        return false;
    m_pDisplay = XOpenDisplay(nullptr);
    if (!m_pDisplay)
        return false;
    const int screen = DefaultScreen(m_pDisplay);
    const int x = std::max(0, (DisplayWidth(m_pDisplay, screen) - width) / 2);
    const int y = std::max(0, (DisplayHeight(m_pDisplay, screen) - height) / 2);
    const unsigned long black = BlackPixel(m_pDisplay, screen);
    m_window = XCreateSimpleWindow(m_pDisplay, RootWindow(m_pDisplay, screen), x, y, unsigned(width),
                                   unsigned(height), 0, black, black);
    MarkAsSplash();
    XMapWindow(m_pDisplay, m_window);
    // Sent, not waited for: the server draws it as soon as it runs, while SDL starts.
    XFlush(m_pDisplay);
    return true;
}

// Window managers give a splash window no frame and no task bar entry and leave it where it asks to be.
void cStartWindow::MarkAsSplash()
{
    char* names[] = {const_cast<char*>("_NET_WM_WINDOW_TYPE"), const_cast<char*>("_NET_WM_WINDOW_TYPE_SPLASH")};
    Atom atoms[2] = {};
    if (XInternAtoms(m_pDisplay, names, 2, False, atoms))
        XChangeProperty(m_pDisplay, m_window, atoms[0], XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&atoms[1]), 1);
    XSizeHints hints{};
    hints.flags = USPosition;
    XSetWMNormalHints(m_pDisplay, m_window, &hints);
}

void cStartWindow::Close()
{
    if (!m_pDisplay)
        return;
    XDestroyWindow(m_pDisplay, m_window);
    XCloseDisplay(m_pDisplay);
    m_pDisplay = nullptr;
    m_window = 0;
}
