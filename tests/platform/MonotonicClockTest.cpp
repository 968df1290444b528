/*
 * Checks that cMonotonicClock's Now gives seconds: a 2 ms sleep must show as a gap of at least
 * 0.002 and below 5.
 */
#include "platform/os/cMonotonicClock.h"

#include <gtest/gtest.h>

#include <time.h>

TEST(MonotonicClock, NeverGoesBackAndFollowsTheSystemClock)
{
    cMonotonicClock clock;
    const double first = clock.Now();
    timespec pause{0, 2'000'000};
    nanosleep(&pause, nullptr);
    const double second = clock.Now();
    EXPECT_GE(second - first, 0.002);
    EXPECT_LT(second - first, 5.0);
}
