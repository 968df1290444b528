#include "platform/window/cSdlWindow.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The game window on SDL's offscreen driver (each case runs in a process of its own).
class SdlWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Kept for the rest of the process: unloading the OpenGL driver again leaves its allocations behind where
        // the leak checker cannot attribute them.
        static cSdlWindow* s_window = new cSdlWindow();
        m_window = s_window;
        std::string error;
        ASSERT_TRUE(m_window->Create("Loading...", error)) << error;
        sWindowEvent ignored;
        while (m_window->PollEvent(ignored))
        {
        }
    }

    static void PushWindowEvent(uint32_t windowId, uint8_t change)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = windowId;
        event.window.event = change;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    cSdlWindow* m_window = nullptr;
};

TEST_F(SdlWindowTest, TheStartWindowStandsInUntilTheFirstFrame)
{
    ASSERT_TRUE(m_window->GetStartWindow().IsShown());
    EXPECT_FALSE(SDL_GetWindowFlags(m_window->GetStartWindow().GetSdlWindow()) & SDL_WINDOW_OPENGL);
    EXPECT_TRUE(SDL_GetWindowFlags(m_window->GetSdlWindow()) & SDL_WINDOW_OPENGL);

    m_window->FramePresented();
    EXPECT_FALSE(m_window->GetStartWindow().IsShown());
    m_window->FramePresented();
    EXPECT_NE(m_window->GetSdlWindow(), nullptr);
}

// The start window gains and loses the focus as it comes and goes; only the game window's own focus may make the
// game active or pause it.
TEST_F(SdlWindowTest, OnlyTheGameWindowsOwnFocusChangesItsActivity)
{
    const uint32_t start = SDL_GetWindowID(m_window->GetStartWindow().GetSdlWindow());
    const uint32_t game = SDL_GetWindowID(m_window->GetSdlWindow());
    ASSERT_NE(start, game);
    PushWindowEvent(start, SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(game, SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(start, SDL_WINDOWEVENT_FOCUS_LOST);

    sWindowEvent event;
    ASSERT_TRUE(m_window->PollEvent(event));
    EXPECT_EQ(event.kind, sWindowEvent::EVENT_OTHER);
    ASSERT_TRUE(m_window->PollEvent(event));
    EXPECT_EQ(event.kind, sWindowEvent::EVENT_ACTIVE_CHANGED);
    EXPECT_TRUE(event.active);
    ASSERT_TRUE(m_window->PollEvent(event));
    EXPECT_EQ(event.kind, sWindowEvent::EVENT_OTHER);
}

} // namespace
