#include "engine/core/cPeriodicTimer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The frames, counted from 1, in which a timer of the period fires.
std::vector<int> FramesThatFire(float period, float step, int frames)
{
    cPeriodicTimer timer(period);
    std::vector<int> fired;
    for (int frame = 1; frame <= frames; ++frame)
        if (timer.Advance(step))
            fired.push_back(frame);
    return fired;
}

TEST(PeriodicTimer, APeriodIsMetOnReachingItAndTheOvershootIsCarried)
{
    // 10 frames a second: every second frame, not every third (the 0.3 s of a dropped overshoot).
    EXPECT_EQ(FramesThatFire(0.2f, 0.1f, 10), (std::vector<int>{2, 4, 6, 8, 10}));
    // A 0.5 s period in 0.375 s frames: each overshoot brings the next firing nearer, three firings in four frames.
    EXPECT_EQ(FramesThatFire(0.5f, 0.375f, 8), (std::vector<int>{2, 3, 4, 6, 7, 8}));
}

TEST(PeriodicTimer, EveryFrameRateFiresAsOftenOverAMinute)
{
    for (const int fps : {10, 30, 60})
    {
        SCOPED_TRACE(fps);
        EXPECT_NEAR(double(FramesThatFire(0.2f, 1.0f / float(fps), fps * 60).size()), 300.0, 1.0);
    }
}

TEST(PeriodicTimer, AStallFiresOnceAndStartsThePeriodAgain)
{
    cPeriodicTimer timer(1.0f);
    EXPECT_TRUE(timer.Advance(5.0f));
    EXPECT_EQ(timer.GetElapsed(), 0.0f);
    EXPECT_FALSE(timer.Advance(0.5f));
    // An overshoot below a period stays.
    EXPECT_TRUE(timer.Advance(1.25f));
    EXPECT_FLOAT_EQ(timer.GetElapsed(), 0.75f);
}

TEST(PeriodicTimer, AFiringThatWaitsKeepsTheTimeGoingAndFiresOnceWhenAllowed)
{
    cPeriodicTimer timer(0.2f);
    timer.Add(0.1f);
    EXPECT_FALSE(timer.IsDue());
    timer.Add(3.0f);
    ASSERT_TRUE(timer.IsDue());
    timer.Fire();
    EXPECT_FALSE(timer.IsDue()) << "a long wait gives one firing, not a burst";
    // Made due ahead of its time, it fires at the next step and counts the period from there.
    timer.Restart(0.05f);
    timer.MakeDue();
    EXPECT_TRUE(timer.Advance(0.15f));
    EXPECT_EQ(timer.GetElapsed(), 0.0f);
    cPeriodicTimer zero(0.0f);
    EXPECT_TRUE(zero.Advance(0.0f)) << "no period fires at every step";
}

} // namespace
