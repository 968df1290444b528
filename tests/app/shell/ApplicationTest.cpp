/*
 * Tests cApplication's frame loop and its activation listeners. TestApplication replaces the clock
 * with the settable `now` and Run with a test body, so inside RunGame a test calls Tick or
 * PausedTick at chosen times. RecordingGame records the step each frame receives, and also its
 * renders and paused ticks. The step is the time since the previous frame, 0 on the first frame,
 * clamped to 0.1, and the float rounding remainder is carried to the next frame. Listeners are
 * added as functors, are told of activation changes only while the loop runs, and are cleared
 * after quitting or when RunGame ends.
 */
#include "engine/app/shell/cApplication.h"
#include "tests/app/RecordingGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// The base application with a hand-set clock; Run executes the test's own body, so the loop state (running,
// handler) is the one RunGame establishes.
class TestApplication : public cApplication
{
public:
    // The clock reads `now`, so every step is exactly determined by the values the test sets.
    double GetTime() override { return now; }
    // RunGame calls Run, so the body runs with the loop state that RunGame set up.
    int Run() override
    {
        if (body)
            body();
        return 0;
    }
    // Counts changes so tests can tell which calls reach the activation hook.
    void OnActivateChanged() override { ++activateChanges; }

    double now = 0.0;
    std::function<void()> body;
    int activateChanges = 0;
};

// Records the flags it is told, tagged with its own id.
struct Listener
{
    // The entry is id × 10 + flag: listener 2 told 1 records 21, so one vector holds both who
    // heard and what.
    int OnActivate(int active)
    {
        heard->push_back(id * 10 + active);
        return 0;
    }
    int id = 0;
    std::vector<int>* heard = nullptr;
};

class ApplicationTest : public ::testing::Test
{
protected:
    // Runs frames at the given clock values inside RunGame.
    void RunFrames(const std::vector<double>& times)
    {
        // Capturing `times` by reference is fine, because RunGame runs the body before RunFrames
        // returns.
        app.body = [&] {
            for (double t : times)
            {
                app.now = t;
                app.Tick();
            }
        };
        app.RunGame(&game);
    }

    TestApplication app;
    RecordingGame game;
};

TEST_F(ApplicationTest, FirstFrameHasStepZero)
{
    // The first frame gets 0; the 0.25 s gap to the second frame is clamped to 0.1.
    RunFrames({5.0, 5.25});
    ASSERT_EQ(game.steps.size(), 2u);
    EXPECT_EQ(game.steps[0], 0.0f);
    EXPECT_EQ(game.steps[1], 0.1f) << "0.25 s is clamped";
}

TEST_F(ApplicationTest, StallGivesExactlyTheMaximumAndNoCarry)
{
    // The 3-second stall between the second and third frames is clamped to exactly 0.1.
    RunFrames({0.0, 1.0 / 60.0, 1.0 / 60.0 + 3.0, 2.0 / 60.0 + 3.0});
    ASSERT_EQ(game.steps.size(), 4u);
    EXPECT_EQ(game.steps[2], 0.1f);
    // With the carry dropped at the stall, the next step is the plain float of 1/60.
    EXPECT_EQ(game.steps[3], static_cast<float>((2.0 / 60.0 + 3.0) - (1.0 / 60.0 + 3.0)));
    // The carry left at the end comes from the step after the stall, since float(1/60) is not
    // exactly 1/60.
    EXPECT_NE(app.GetCarry(), 0.0);
}

TEST_F(ApplicationTest, StepsOfASixtiethFollowTheClock)
{
    // 10001 clock readings at i/60 give 10000 real steps after the zero first frame.
    constexpr int kFrames = 10000;
    std::vector<double> times;
    for (int i = 0; i <= kFrames; ++i)
        times.push_back(i / 60.0);
    RunFrames(times);
    double sum = 0.0;
    for (float step : game.steps)
        sum += step;
    // The carried remainders keep the sum within one float rounding of the clock; without them it would drift
    // by thousands of roundings.
    EXPECT_NEAR(sum + app.GetCarry(), kFrames / 60.0, 1e-9);
    EXPECT_NEAR(sum, kFrames / 60.0, 1e-8);
    EXPECT_NEAR(app.GetTotalTime(), kFrames / 60.0, 0.05);
}

TEST_F(ApplicationTest, ClockGoingBackGivesZeroAndKeepsCarryAndReference)
{
    double carryBefore = 0.0;
    app.body = [&] {
        for (double t : {1000.0, 1000.0 + 1.0 / 60.0})
        {
            app.now = t;
            app.Tick();
        }
        carryBefore = app.GetCarry();
        // A backward reading gives a step of 0 and leaves the carry unchanged, as the next line
        // checks.
        app.now = 999.0;
        app.Tick();
        EXPECT_EQ(app.GetCarry(), carryBefore);
        app.now = 1000.0 + 2.0 / 60.0;
        app.Tick();
    };
    app.RunGame(&game);
    ASSERT_NE(carryBefore, 0.0) << "1/60 must leave a remainder for this case to mean anything";
    ASSERT_EQ(game.steps.size(), 4u);
    EXPECT_EQ(game.steps[2], 0.0f);
    // Measured from the frame before the backward reading, not from the backward reading itself.
    EXPECT_NEAR(game.steps[3], 1.0 / 60.0, 1e-6);
}

TEST_F(ApplicationTest, FalseUpdateStillRendersAndQuits)
{
    std::vector<int> heard;
    Listener listener{1, &heard};
    app.AddActivationListener(MakeFunctor(&listener, &Listener::OnActivate));
    // The second update returns false: that frame still renders, the loop asks to quit and the
    // listeners are cleared.
    game.updateScript = {true, false};
    RunFrames({0.0, 0.01});
    EXPECT_EQ(game.renders, 2);
    EXPECT_TRUE(app.IsQuitRequested());
    EXPECT_EQ(app.GetActivationListenerCount(), 0u);
}

TEST_F(ApplicationTest, ActiveChangeWhileRunningTellsListenersAndRestartsClock)
{
    std::vector<int> heard;
    Listener first{1, &heard};
    Listener second{2, &heard};
    app.AddActivationListener(MakeFunctor(&first, &Listener::OnActivate));
    app.AddActivationListener(MakeFunctor(&second, &Listener::OnActivate));
    app.body = [&] {
        app.now = 1.0;
        app.Tick();
        // This change reaches both listeners (10, 20); the repeat is ignored; turning active again
        // gives 11 and 21.
        app.SetActive(false);
        app.SetActive(false); // unchanged: nobody hears it
        app.SetActive(true);
        // 0.05 s have passed, yet the frame after an activation change gets step 0.
        app.now = 1.05;
        app.Tick();
    };
    app.RunGame(&game);
    EXPECT_EQ(heard, (std::vector<int>{10, 20, 11, 21}));
    EXPECT_EQ(app.activateChanges, 2);
    ASSERT_EQ(game.steps.size(), 2u);
    EXPECT_EQ(game.steps[1], 0.0f) << "the first frame after an activation change starts the clock again";
}

TEST_F(ApplicationTest, SetActiveBeforeRunGameInformsNobody)
{
    std::vector<int> heard;
    Listener listener{1, &heard};
    app.AddActivationListener(MakeFunctor(&listener, &Listener::OnActivate));
    // Before RunGame, SetActive updates the state and OnActivateChanged but tells no listener.
    app.SetActive(true);
    EXPECT_TRUE(app.IsActive());
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(app.activateChanges, 1);
}

TEST_F(ApplicationTest, BroadcastTellsListenersWithoutComparing)
{
    std::vector<int> heard;
    Listener listener{3, &heard};
    app.AddActivationListener(MakeFunctor(&listener, &Listener::OnActivate));
    // Broadcast tells listeners every time, even with the same flag, and does not call
    // OnActivateChanged.
    app.BroadcastActive(true);
    app.BroadcastActive(true);
    EXPECT_EQ(heard, (std::vector<int>{31, 31}));
    EXPECT_EQ(app.activateChanges, 0);
}

TEST_F(ApplicationTest, ListenersAreNotDuplicatedAndRemovalKeepsOrder)
{
    std::vector<int> heard;
    Listener a{1, &heard};
    Listener b{2, &heard};
    Listener c{3, &heard};
    // Adding the same functor again is ignored, leaving three; after b is removed, a and c are
    // told in the order they were added: 10, 30.
    for (Listener* l : {&a, &b, &a, &c, &b})
        app.AddActivationListener(MakeFunctor(l, &Listener::OnActivate));
    EXPECT_EQ(app.GetActivationListenerCount(), 3u);
    app.RemoveActivationListener(MakeFunctor(&b, &Listener::OnActivate));
    app.RemoveActivationListener(MakeFunctor(&b, &Listener::OnActivate)); // no longer there: nothing
    app.BroadcastActive(false);
    EXPECT_EQ(heard, (std::vector<int>{10, 30}));
}

TEST_F(ApplicationTest, QuitEmptiesListeners)
{
    std::vector<int> heard;
    Listener listener{1, &heard};
    app.AddActivationListener(MakeFunctor(&listener, &Listener::OnActivate));
    app.body = [&] {
        // Quit succeeds inside the loop and empties the listeners, so the SetActive that follows
        // tells nobody.
        EXPECT_TRUE(app.Quit());
        app.SetActive(false);
    };
    app.RunGame(&game);
    EXPECT_TRUE(app.IsQuitRequested());
    EXPECT_TRUE(heard.empty());
}

TEST_F(ApplicationTest, PausedTickRendersOnlyWhenPossible)
{
    // The first paused tick cannot render, so only the second one renders.
    game.canRenderScript = {false, true};
    app.body = [&] {
        app.PausedTick();
        app.PausedTick();
    };
    app.RunGame(&game);
    EXPECT_EQ(game.pausedTicks, 2);
    EXPECT_EQ(game.renders, 1);
}

TEST_F(ApplicationTest, NoHandlerEndsTheLoop)
{
    // Outside RunGame no handler is set, so Tick and PausedTick both request a quit, and CanRender
    // is false.
    app.Tick();
    EXPECT_TRUE(app.IsQuitRequested());
    TestApplication other;
    other.PausedTick();
    EXPECT_TRUE(other.IsQuitRequested());
    EXPECT_FALSE(other.CanRender());
}

TEST_F(ApplicationTest, RunGameClearsHandlerAndListenersAfterwards)
{
    std::vector<int> heard;
    Listener listener{1, &heard};
    app.AddActivationListener(MakeFunctor(&listener, &Listener::OnActivate));
    // The handler exists only during RunGame; afterwards it is cleared, the listener list is empty
    // and the device parameter is 0.
    app.body = [&] { EXPECT_TRUE(app.CanRender()); };
    app.RunGame(&game);
    EXPECT_FALSE(app.CanRender());
    EXPECT_EQ(app.GetActivationListenerCount(), 0u);
    EXPECT_EQ(app.GetDeviceParam(), 0);
}

} // namespace
