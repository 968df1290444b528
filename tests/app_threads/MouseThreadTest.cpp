/*
 * Checks the thread that forwards mouse events from cInputSystem to cInputManager: it wakes on
 * events, a click shows as one press, motion from many events adds up, and it can be replaced and
 * stopped while it waits. SetUp makes the application active, initialises the input manager, then
 * gives the input system a 640 by 480 window with the pointer inside before any test feeds SDL
 * events. RunFrames then keeps updating the manager until the mouse buffer reports a change.
 */
#include "engine/app/input/cInputManager.h"
#include "engine/app/input/cMouseThread.h"
#include "engine/app/shell/cWin32Application.h"
#include "platform/window/cInputSystem.h"
#include "tests/support/SdlEvents.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

class MouseThread : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SingletoneBase::DestroyAll();
        system.Reset();
        cWin32Application::GetInstance()->SetActive(true);
        input = cInputManager::GetInstance();
        ASSERT_TRUE(input->Init(false));
        system.HandleEvent(SdlEvents::Window(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480));
        system.HandleEvent(SdlEvents::Window(SDL_WINDOWEVENT_ENTER));
    }
    void TearDown() override
    {
        SingletoneBase::DestroyAll();
        system.Reset();
    }

    // Runs frames until the mouse thread has reported a handled notification, then a few more; bounded, the
    // thread answers at once. The frames may read the device before the thread does, so callers add up what
    // every frame saw.
    bool RunFrames(const std::function<void()>& eachFrame)
    {
        bool handled = false;
        for (int frame = 0; frame < 400 && !handled; ++frame)
        {
            input->Update(0.0f);
            eachFrame();
            // A non-zero m_Changed on the mouse buffer marks the first frame that saw the thread's
            // notification.
            handled = input->m_KeyStates[cInputManager::DEVICE_MOUSE].m_Changed != 0;
            if (!handled)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Three more frames pick up anything the thread delivered after the notified frame.
        for (int frame = 0; frame < 3; ++frame)
        {
            input->Update(0.0f);
            eachFrame();
        }
        return handled;
    }

    cInputSystem& system = cInputSystem::Get();
    cInputManager* input = nullptr;
};

TEST_F(MouseThread, WakesOnMouseEventsAndTheClickGivesOnePress)
{
    // Motion to 30,40 by 3,4, then a left press and release at the same point.
    system.HandleEvent(SdlEvents::Motion(30, 40, 3, 4));
    system.HandleEvent(SdlEvents::Button(SDL_BUTTON_LEFT, true, 30, 40));
    system.HandleEvent(SdlEvents::Button(SDL_BUTTON_LEFT, false, 30, 40));
    const cKeyStateBuffer& mouse = input->m_KeyStates[cInputManager::DEVICE_MOUSE];
    int presses = 0;
    ASSERT_TRUE(RunFrames([&] { presses += mouse.WasPressed(cInputManager::MOUSE_LEFT) ? 1 : 0; }));
    // Presses are summed over all frames, so a press reported twice would show as 2.
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(mouse.IsDown(cInputManager::MOUSE_LEFT));
}

TEST_F(MouseThread, MotionOfManyEventsAddsUp)
{
    for (int i = 0; i < 50; ++i)
        system.HandleEvent(SdlEvents::Motion(100 + i, 100, 1, 2));
    float x = 0.0f;
    float y = 0.0f;
    ASSERT_TRUE(RunFrames([&] {
        x += input->m_Axes[cInputManager::DEVICE_MOUSE][0];
        y += input->m_Axes[cInputManager::DEVICE_MOUSE][1];
    }));
    // Fifty events of 1 and 2 sum to 50 and 100 however they spread over the frames.
    EXPECT_FLOAT_EQ(x, 50.0f);
    EXPECT_FLOAT_EQ(y, 100.0f);
}

TEST_F(MouseThread, ReplacedAndDestroyedWhileWaiting)
{
    std::atomic<bool> handled{false};
    // The replacement reports to its own flag, so the test sees it handle an event on its own.
    auto* replacement = new cMouseThread(handled, system.Mouse());
    replacement->Resume();
    input->SetMouseThread(replacement); // the first thread is stopped while it waits
    system.HandleEvent(SdlEvents::Motion(1, 1, 1, 1));
    // Up to 400 waits of 5 ms for the replacement to handle the motion.
    for (int i = 0; i < 400 && !handled; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(handled);
    SingletoneBase::DestroyAll(); // stops the waiting replacement
    EXPECT_FALSE(cInputManager::IsCreated());
}

} // namespace
