#include "platform/window/cSdlWindow.h"
#include "tests/support/XvfbServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The game window on a private X server, or on SDL's offscreen driver (each case runs in a process of its own).
// Both stay for the rest of the process: unloading the OpenGL driver again leaves its allocations behind where the
// leak checker cannot attribute them.
cSdlWindow* MakeWindow(std::string& error)
{
    static XvfbServer* s_server = new XvfbServer();
    if (!s_server->Start())
    {
        error = s_server->Error();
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
