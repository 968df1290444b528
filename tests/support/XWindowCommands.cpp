#include "tests/support/XWindowCommands.h"

#include "tests/support/ChildProcess.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <sstream>
#include <thread>

bool SendCloseRequest(const std::string& display, unsigned long window)
{
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(connection, window, False, NoEventMask, &event);
    XFlush(connection);
    XCloseDisplay(connection);
    return sent != 0;
}

unsigned long FindWindowByTitle(const std::string& display, const std::string& title, double seconds,
                                ChildProcess* owner)
{
    std::string pattern = "^";
    for (char c : title)
    {
        if (std::string(".[]()*+?^$\\|{}").find(c) != std::string::npos)
            pattern += '\\';
        pattern += c;
    }
    pattern += "$";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    do
    {
        int exitCode = 0;
        ChildProcess::Options options;
        options.args = {"xdotool", "search", "--name", pattern};
        options.environment = {"DISPLAY=" + display};
        std::istringstream found(ChildProcess::Capture(options, 10.0, exitCode));
        unsigned long window = 0;
        if (exitCode == 0 && found >> window)
            return window;
        if (owner && owner->HasEnded())
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < deadline);
    return 0;
}

bool CaptureWindow(const std::string& display, unsigned long window, cWindowImage& image)
{
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection)
        return false;
    XWindowAttributes attributes{};
    XImage* captured = nullptr;
    if (XGetWindowAttributes(connection, window, &attributes) && attributes.width > 0 && attributes.height > 0)
        captured = XGetImage(connection, window, 0, 0, static_cast<unsigned>(attributes.width),
                             static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (captured)
    {
        image.width = attributes.width;
        image.height = attributes.height;
        image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) + x] =
                    static_cast<uint32_t>(XGetPixel(captured, x, y) & 0xFFFFFF);
        XDestroyImage(captured);
    }
    XCloseDisplay(connection);
    return captured != nullptr;
}
