#include "platform/window/cSdlWindow.h"
#include "tests/support/XWindowCommands.h"
#include "tests/support/XvfbServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The game window on a private X server, or on SDL's offscreen driver (each case runs in a process of its own).
// Both stay for the rest of the process: unloading the OpenGL driver again leaves its allocations behind where the
// leak checker cannot attribute them.
XvfbServer& Server()
{
    static XvfbServer* s_server = new XvfbServer();
    return *s_server;
}

cSdlWindow* MakeWindow(std::string& error)
{
    if (!Server().Start())
    {
        error = Server().Error();
        return nullptr;
    }
    static cSdlWindow* s_window = new cSdlWindow();
    return s_window->Create("Loading...", error) ? s_window : nullptr;
}

TEST(SdlWindowTest, OnAnXDisplayTheStartWindowStandsInUntilTheFirstFrame)
{
    unsetenv("SDL_VIDEODRIVER");
    std::string error;
    cSdlWindow* window = MakeWindow(error);
    ASSERT_NE(window, nullptr) << error;
    ASSERT_NE(window->GetSdlWindow(), nullptr);
    EXPECT_TRUE(window->GetStartWindow().IsShown());

    window->FramePresented();
    EXPECT_FALSE(window->GetStartWindow().IsShown());
    window->FramePresented();
    EXPECT_NE(window->GetSdlWindow(), nullptr);
}

// Once asked to (a test hook), the window states the frames it has presented so far in a property another client
// reads; before that it holds none.
TEST(SdlWindowTest, TheWindowStatesItsPresentedFramesOnceAskedTo)
{
    unsetenv("SDL_VIDEODRIVER");
    std::string error;
    cSdlWindow* window = MakeWindow(error);
    ASSERT_NE(window, nullptr) << error;
    const unsigned long id = FindWindowByTitle(Server().Display(), "Loading...", 20.0);
    ASSERT_NE(id, 0u);
    unsigned long frames = 0;
    window->FramePresented();
    EXPECT_FALSE(PresentedFrames(Server().Display(), id, frames)) << "a count without the hook: " << frames;

    window->PublishFrameCount();
    window->FramePresented();
    ASSERT_TRUE(PresentedFrames(Server().Display(), id, frames));
    EXPECT_EQ(frames, 2u);
    window->FramePresented();
    ASSERT_TRUE(PresentedFrames(Server().Display(), id, frames));
    EXPECT_EQ(frames, 3u);
}

// The start window is an X window: with the game on another video driver it would stand in for nothing.
TEST(SdlWindowTest, OnAnotherVideoDriverNoStartWindowIsShown)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    cSdlWindow* window = MakeWindow(error);
    ASSERT_NE(window, nullptr) << error;
    EXPECT_FALSE(window->GetStartWindow().IsShown());
}

} // namespace
