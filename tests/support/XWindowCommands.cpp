/*
 * Each command opens its own Xlib connection through XConnection, sends its requests, then calls
 * Succeeded to wait for the server, so an error for a window that has gone becomes a false result
 * instead of ending the process. Window lookup runs xdotool as a child process and polls it with
 * WaitUntil; the other commands speak Xlib directly. Captures copy the server's image into a
 * cWindowImage of 0xRRGGBB values, by whole rows when the image layout allows it and pixel by
 * pixel otherwise.
 */
#include "tests/support/XWindowCommands.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/WaitUntil.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <cstring>
#include <sstream>

namespace {

// One connection per command, with an error handler that counts the errors of this connection (a window that
// went away) and hands any other connection's errors (the test's own SDL window, say) to the handler it replaced.
class XConnection
{
public:
    // The handler is installed even when XOpenDisplay fails, and the destructor restores the
    // previous one either way. The error state lives in statics, so only one XConnection may exist
    // at a time: a second would take over s_current and reset the first one's count.
    explicit XConnection(const std::string& display)
        : m_display(XOpenDisplay(display.c_str()))
    {
        s_current = m_display;
        s_errors = 0;
        s_previous = XSetErrorHandler(&CountError);
    }
    ~XConnection()
    {
        if (m_display)
        {
            // Waits for replies to requests not yet checked, so their errors reach CountError
            // while it is still installed rather than after the previous handler is restored.
            XSync(m_display, False);
            XCloseDisplay(m_display);
        }
        XSetErrorHandler(s_previous);
        s_current = nullptr;
    }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    Display* Get() const { return m_display; }
    // True when every request so far was carried out (waits for the server's answer to them).
    bool Succeeded() const
    {
        XSync(m_display, False);
        return s_errors == 0;
    }

private:
    // Returning 0 tells Xlib the error is handled; the failure reaches the caller only through
    // s_errors, which Succeeded reads.
    static int CountError(Display* display, XErrorEvent* error)
    {
        if (display == s_current)
            ++s_errors;
        else if (s_previous)
            return s_previous(display, error);
        return 0;
    }

    Display* m_display;
    static inline Display* s_current = nullptr;
    static inline int s_errors = 0;
    static inline XErrorHandler s_previous = nullptr;
};

// Escapes regular-expression characters and anchors both ends so xdotool matches the title
// exactly: "Game (1.0)" becomes "^Game \(1\.0\)$", and a longer title that merely contains the
// text does not match.
std::string TitlePattern(const std::string& title)
{
    std::string pattern = "^";
    for (char c : title)
    {
        if (std::string(".[]()*+?^$\\|{}").find(c) != std::string::npos)
            pattern += '\\';
        pattern += c;
    }
    return pattern + "$";
}

// A 32-bit image in this machine's byte order with red, green and blue where 0xRRGGBB has them: its rows can be
// copied as they are (the top byte masked off). Tests take a screenshot several times a second, and asking Xlib
// for each pixel of a 1024 by 768 window costs far more than the test's own checks.
bool IsPlainRgbImage(const XImage& captured)
{
    // Reads the first byte of the value 1 to learn this machine's byte order; the server's image
    // must match it for a plain memcpy to give the same 32-bit values.
    const uint32_t probe = 1;
    const bool littleEndian = *reinterpret_cast<const unsigned char*>(&probe) == 1;
    return captured.bits_per_pixel == 32 && captured.red_mask == 0xFF0000 && captured.green_mask == 0xFF00 &&
           captured.blue_mask == 0xFF && (captured.byte_order == LSBFirst) == littleEndian;
}

void CopyRgbRows(const XImage& captured, cWindowImage& image)
{
    for (int y = 0; y < image.height; ++y)
    {
        // Source rows are bytes_per_line apart, which may exceed width times four when the server
        // pads rows; the destination rows are packed.
        uint32_t* row = image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width);
        std::memcpy(row, captured.data + static_cast<ptrdiff_t>(y) * captured.bytes_per_line,
                    static_cast<size_t>(image.width) * sizeof(uint32_t));
        // The top byte of such an image is not colour and is cleared so pixels compare as
        // 0xRRGGBB.
        for (int x = 0; x < image.width; ++x)
            row[x] &= 0xFFFFFF;
    }
}

void CopyPixelByPixel(XImage& captured, cWindowImage& image)
{
    // Takes each raw pixel value through XGetPixel and keeps its low 24 bits; slower, and used for
    // any layout IsPlainRgbImage rejects.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) + x] =
                static_cast<uint32_t>(XGetPixel(&captured, x, y) & 0xFFFFFF);
}

} // namespace

bool SendCloseRequest(const std::string& display, unsigned long window)
{
    XConnection connection(display);
    if (!connection.Get())
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    // A ClientMessage of type WM_PROTOCOLS carrying WM_DELETE_WINDOW; with an empty event mask
    // XSendEvent delivers it to the client that created the window.
    event.xclient.message_type = XInternAtom(connection.Get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection.Get(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(connection.Get(), window, False, NoEventMask, &event);
    // XSendEvent only queues the request; Succeeded waits for the server, so a window that has
    // already gone yields false here.
    return sent != 0 && connection.Succeeded();
}

unsigned long FindWindowByTitle(const std::string& display, const std::string& title, double seconds,
                                ChildProcess* owner)
{
    ChildProcess::Options options;
    options.args = {"xdotool", "search", "--name", TitlePattern(title)};
    options.environment = {"DISPLAY=" + display};
    unsigned long window = 0;
    // WaitUntil's result is unused: window stays 0 unless xdotool printed an id. xdotool prints
    // one id per line and exits nonzero when nothing matches; only the first id is read, and each
    // run is cut off after 10 seconds.
    WaitUntil(seconds, [&] {
        int exitCode = 0;
        std::istringstream found(ChildProcess::Capture(options, 10.0, exitCode));
        return (exitCode == 0 && found >> window) || (owner && owner->HasEnded());
    });
    return window;
}

bool BindSpareKey(const std::string& display, const std::string& keyName)
{
    XConnection connection(display);
    const KeySym key = XStringToKeysym(keyName.c_str());
    if (!connection.Get() || key == NoSymbol)
        return false;
    int first = 0, last = 0, perCode = 0;
    XDisplayKeycodes(connection.Get(), &first, &last);
    KeySym* map = XGetKeyboardMapping(connection.Get(), static_cast<KeyCode>(first), last - first + 1, &perCode);
    if (!map)
        return false;
    int spare = 0;
    // Scans from the highest key code down and takes the first whose every column is NoSymbol; X
    // key codes start at 8 or above, so 0 marks none found.
    for (int code = last; code >= first && !spare; --code)
    {
        const KeySym* symbols = map + static_cast<ptrdiff_t>(code - first) * perCode;
        if (std::all_of(symbols, symbols + perCode, [](KeySym s) { return s == NoSymbol; }))
            spare = code;
    }
    XFree(map);
    if (!spare)
        return false;
    // Plain and shifted alike, as xdotool binds a key for a moment.
    KeySym both[2] = {key, key};
    // One key code, two symbols per code, both columns the same keysym.
    XChangeKeyboardMapping(connection.Get(), spare, 2, both, 1);
    // Syncs so a refused mapping change shows up as false.
    return connection.Succeeded();
}

bool WindowSize(const std::string& display, unsigned long window, int& width, int& height)
{
    XConnection connection(display);
    XWindowAttributes attributes{};
    if (!connection.Get() || !XGetWindowAttributes(connection.Get(), window, &attributes) ||
        !connection.Succeeded())
        return false;
    width = attributes.width;
    height = attributes.height;
    // A window of zero size counts as unreadable.
    return width > 0 && height > 0;
}

bool PresentedFrames(const std::string& display, unsigned long window, unsigned long& frames)
{
    XConnection connection(display);
    if (!connection.Get())
        return false;
    // only_if_exists is True: when no client has created the atom, no window can hold the
    // property, and None skips the read without creating the atom on the server.
    const Atom property = XInternAtom(connection.Get(), "_FROSTMARROWBAY_FRAMES", True);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    // Asks for one 32-bit unit from offset 0 and accepts only a single CARDINAL of format 32; a
    // property of any other type or length counts as no count.
    const bool read = property != None &&
                      XGetWindowProperty(connection.Get(), window, property, 0, 1, False, XA_CARDINAL, &type, &format,
                                         &items, &left, &data) == Success &&
                      connection.Succeeded() && type == XA_CARDINAL && format == 32 && items == 1;
    // A 32-bit property comes as an array of long, whatever the size of a long.
    if (read)
        frames = static_cast<unsigned long>(*reinterpret_cast<const long*>(data));
    // Xlib may return data even when the checks above fail, so it is freed in every case.
    if (data)
        XFree(data);
    return read;
}

bool CaptureWindow(const std::string& display, unsigned long window, cWindowImage& image)
{
    XConnection connection(display);
    if (!connection.Get())
        return false;
    XWindowAttributes attributes{};
    // The size is read first because XGetImage needs the rectangle; if the window shrinks or goes
    // before XGetImage, the server reports an error and the capture fails.
    if (!XGetWindowAttributes(connection.Get(), window, &attributes) || !connection.Succeeded() ||
        attributes.width <= 0 || attributes.height <= 0)
        return false;
    XImage* captured = XGetImage(connection.Get(), window, 0, 0, static_cast<unsigned>(attributes.width),
                                 static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!captured || !connection.Succeeded())
    {
        if (captured)
            XDestroyImage(captured);
        return false;
    }
    // Set before the copy because both copy helpers index the destination by image.width and
    // image.height.
    image.width = attributes.width;
    image.height = attributes.height;
    image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    if (IsPlainRgbImage(*captured))
        CopyRgbRows(*captured, image);
    else
        CopyPixelByPixel(*captured, image);
    XDestroyImage(captured);
    return true;
}
