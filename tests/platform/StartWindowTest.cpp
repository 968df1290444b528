/*
 * Tests cStartWindow, the splash window shown before the game window, on a private Xvfb server,
 * reached through a second connection that the fixture opens. The fixture paints the root white,
 * so pixels read from the root tell the black window apart from bare desktop. ViewableWindows
 * lists the root's mapped children, and WaitForViewableWindows keeps retrying it until the
 * expected count shows. Each test drives m_window through Show and Close and checks the window
 * list, its position and size, its pixels and its window-type property.
 */
#include "platform/window/cStartWindow.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/XvfbServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr unsigned long kWhite = 0xffffff;

// The start window on a private X server whose desktop is painted white, so that a window the server did not
// paint would show white where the start window stands.
class StartWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The server must be running before XOpenDisplay can reach its display string.
        ASSERT_TRUE(m_server.Start()) << m_server.Error();
        m_pDisplay = XOpenDisplay(m_server.Display().c_str());
        ASSERT_NE(m_pDisplay, nullptr);
        const Window root = DefaultRootWindow(m_pDisplay);
        XSetWindowBackground(m_pDisplay, root, kWhite);
        XClearWindow(m_pDisplay, root);
        // XSync makes the white root certain before any test reads pixels from it.
        XSync(m_pDisplay, False);
    }
    void TearDown() override
    {
        m_window.Close();
        if (m_pDisplay)
            XCloseDisplay(m_pDisplay);
    }

    // Only direct children of the root that are viewable count; unmapped windows and those under
    // an unmapped parent are left out.
    std::vector<Window> ViewableWindows() const
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        std::vector<Window> viewable;
        // XSync first, so the server has handled everything this connection sent before the tree
        // is queried.
        XSync(m_pDisplay, False);
        if (!XQueryTree(m_pDisplay, DefaultRootWindow(m_pDisplay), &root, &parent, &children, &count))
            return viewable;
        for (unsigned i = 0; i < count; ++i)
        {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(m_pDisplay, children[i], &attributes) && attributes.map_state == IsViewable)
                viewable.push_back(children[i]);
        }
        XFree(children);
        return viewable;
    }

    // The window sends its requests without waiting for them: the server serves this test's connection apart.
    std::vector<Window> WaitForViewableWindows(size_t count) const
    {
        std::vector<Window> windows;
        // Polls for up to 10 seconds until exactly count windows are viewable; on timeout it
        // returns the last list seen, which the caller's checks then reject.
        WaitUntil(10.0, [&] { return (windows = ViewableWindows()).size() == count; });
        return windows;
    }

    unsigned long ScreenPixel(int x, int y) const
    {
        // Reading from the root returns what is on screen at that point, windows included, not
        // just the root's own background.
        XImage* image = XGetImage(m_pDisplay, DefaultRootWindow(m_pDisplay), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return ~0ul;
        // Masked to 24 bits so only the colour is compared.
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
        XDestroyImage(image);
        return pixel;
    }

    XvfbServer m_server;
    Display* m_pDisplay = nullptr;
    cStartWindow m_window;
};

TEST_F(StartWindowTest, ShowsACentredBlackSplashWindowThatTheServerDraws)
{
    ASSERT_TRUE(m_window.Show(200, 100));
    ASSERT_TRUE(m_window.IsShown());
    const std::vector<Window> windows = WaitForViewableWindows(1);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0], m_window.GetXWindow());

    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(m_pDisplay, windows[0], &attributes));
    // Centred on the server's 1024 by 768 screen: (1024 - 200) / 2 = 412 and (768 - 100) / 2 =
    // 334.
    EXPECT_EQ(attributes.x, (1024 - 200) / 2);
    EXPECT_EQ(attributes.y, (768 - 100) / 2);
    EXPECT_EQ(attributes.width, 200);
    EXPECT_EQ(attributes.height, 100);
    // The screen centre lies inside the window and reads black; 10, 10 lies outside it and shows
    // the white root.
    EXPECT_EQ(ScreenPixel(512, 384), 0ul);
    EXPECT_EQ(ScreenPixel(10, 10), kWhite);

    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    const Atom property = XInternAtom(m_pDisplay, "_NET_WM_WINDOW_TYPE", False);
    // Reads one atom of _NET_WM_WINDOW_TYPE, which must be the splash type.
    ASSERT_EQ(XGetWindowProperty(m_pDisplay, windows[0], property, 0, 1, False, XA_ATOM, &type, &format, &count,
                                 &after, &value),
              Success);
    ASSERT_EQ(count, 1ul);
    EXPECT_EQ(*reinterpret_cast<Atom*>(value), XInternAtom(m_pDisplay, "_NET_WM_WINDOW_TYPE_SPLASH", False));
    XFree(value);
}

TEST_F(StartWindowTest, CloseTakesTheWindowOffTheScreen)
{
    ASSERT_TRUE(m_window.Show(200, 100));
    m_window.Close();
    EXPECT_FALSE(m_window.IsShown());
    // Close also clears the stored X window id to 0.
    EXPECT_EQ(m_window.GetXWindow(), 0ul);
    EXPECT_TRUE(WaitForViewableWindows(0).empty());
    // The window's area shows the white root again once it is gone.
    EXPECT_EQ(ScreenPixel(512, 384), kWhite);
    // A second Close on a closed window leaves it closed.
    m_window.Close();
    EXPECT_FALSE(m_window.IsShown());
}

TEST_F(StartWindowTest, ShowingAgainReplacesTheWindow)
{
    ASSERT_TRUE(m_window.Show(200, 100));
    // A second Show replaces the first window, so only one stays viewable, with the new size.
    ASSERT_TRUE(m_window.Show(300, 200));
    const std::vector<Window> windows = WaitForViewableWindows(1);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0], m_window.GetXWindow());
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(m_pDisplay, windows[0], &attributes));
    EXPECT_EQ(attributes.width, 300);
    EXPECT_EQ(attributes.height, 200);
}

// Nothing to show the window on, or nothing to show: no window, and the game window simply comes later.
TEST_F(StartWindowTest, ShowsNothingWithoutADisplayOrWithoutASize)
{
    ASSERT_TRUE(m_window.Show(200, 100));
    // A zero size fails, and the window from the earlier Show is closed as well.
    EXPECT_FALSE(m_window.Show(0, 100));
    EXPECT_FALSE(m_window.IsShown());
    EXPECT_TRUE(WaitForViewableWindows(0).empty());

    // DISPLAY now names a display no server answers on, so the connection fails and Show returns
    // false.
    setenv("DISPLAY", ":65000", 1);
    EXPECT_FALSE(m_window.Show(200, 100));
    EXPECT_FALSE(m_window.IsShown());
}

} // namespace
