#include "platform/window/cStartWindow.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The start window on SDL's offscreen driver, which keeps a window's surface in memory where the test can read it.
class StartWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override
    {
        m_window.Close();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    static void PushWindowEvent(uint32_t windowId, uint8_t change)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = windowId;
        event.window.event = change;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    static std::vector<SDL_Event> TakeEvents()
    {
        std::vector<SDL_Event> events;
        SDL_Event event;
        while (SDL_PollEvent(&event))
            events.push_back(event);
        return events;
    }

    cStartWindow m_window;
};

TEST_F(StartWindowTest, ShowsABorderlessWindowOfTheSizeWithoutOpenGl)
{
    ASSERT_TRUE(m_window.Show(64, 48));
    ASSERT_TRUE(m_window.IsShown());
    SDL_Window* window = m_window.GetSdlWindow();
    const uint32_t flags = SDL_GetWindowFlags(window);
    EXPECT_TRUE(flags & SDL_WINDOW_SHOWN);
    EXPECT_TRUE(flags & SDL_WINDOW_BORDERLESS);
    EXPECT_FALSE(flags & SDL_WINDOW_OPENGL);
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
}

// The window asks SDL for an unaccelerated surface only while it makes its own: the hint is the program's again.
TEST_F(StartWindowTest, LeavesTheSurfaceHintAsItFoundIt)
{
    ASSERT_TRUE(m_window.Show(32, 32));
    EXPECT_EQ(SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION), nullptr);
    m_window.Close();

    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "software");
    ASSERT_TRUE(m_window.Show(32, 32));
    ASSERT_NE(SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION), nullptr);
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION), "software");
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
}

// Focus and pointer events the start window left behind would otherwise reach the game window's pump.
TEST_F(StartWindowTest, CloseTakesTheWindowAndOnlyItsOwnQueuedEvents)
{
    ASSERT_TRUE(m_window.Show(32, 32));
    const uint32_t gone = SDL_GetWindowID(m_window.GetSdlWindow());
    const uint32_t other = gone + 100;
    TakeEvents();
    PushWindowEvent(gone, SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(other, SDL_WINDOWEVENT_FOCUS_GAINED);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = gone;
    ASSERT_EQ(SDL_PushEvent(&motion), 1);
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    ASSERT_EQ(SDL_PushEvent(&user), 1);

    m_window.Close();

    EXPECT_FALSE(m_window.IsShown());
    EXPECT_EQ(m_window.GetSdlWindow(), nullptr);
    EXPECT_EQ(SDL_GetWindowFromID(gone), nullptr);
    const std::vector<SDL_Event> left = TakeEvents();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].type, uint32_t(SDL_WINDOWEVENT));
    EXPECT_EQ(left[0].window.windowID, other);
    EXPECT_EQ(left[1].type, uint32_t(SDL_USEREVENT));
}

TEST_F(StartWindowTest, ShowingAgainReplacesTheWindowAndClosingTwiceIsHarmless)
{
    ASSERT_TRUE(m_window.Show(32, 32));
    const uint32_t first = SDL_GetWindowID(m_window.GetSdlWindow());
    ASSERT_TRUE(m_window.Show(40, 30));
    EXPECT_EQ(SDL_GetWindowFromID(first), nullptr);
    m_window.Close();
    m_window.Close();
    EXPECT_FALSE(m_window.IsShown());
}

} // namespace
