#include "game/flow/panels/cIncomeTick.h"
#include "game/progress/cGameState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kLargest = std::numeric_limits<float>::max();

// The moments (seconds of game time) at which the tick paid, stepping a span of game time in frames of one length.
std::vector<double> PaymentMoments(cGameState& state, float frame, double span)
{
    std::vector<double> moments;
    const long frames = std::lround(span / double(frame));
    for (long i = 1; i <= frames; ++i)
        if (cIncomeTick::Advance(state, frame))
            moments.push_back(double(i) * double(frame));
    return moments;
}

// Ten periods and a bit played at four frame rates: each pays ten times, each payment in the frame that reaches its
// period, so a slow machine's player is paid as often as a fast one's.
TEST(IncomeTickTest, EveryFrameRatePaysAtTheSameMoments)
{
    for (const float frame : {1.0f / 60.0f, 0.1f, 0.07f, 0.45f})
    {
        SCOPED_TRACE(frame);
        cGameState state;
        state.m_nIncomeTotal = 40;
        const std::vector<double> moments = PaymentMoments(state, frame, 305.0);
        ASSERT_EQ(moments.size(), 10u);
        for (size_t i = 0; i < moments.size(); ++i)
        {
            const double due = 30.0 * double(i + 1);
            EXPECT_GE(moments[i], due - 1e-3) << "payment " << i + 1 << " came early";
            EXPECT_LT(moments[i], due + double(frame) + 1e-3) << "payment " << i + 1 << " came late";
        }
        EXPECT_EQ(state.GetPurse().GetWealth(), 400);
    }
}

// A frame that stalls for more than a period (a breakpoint, a suspended machine) pays once and starts the period
// again; a timer that is no number (a damaged number) starts again with a line and pays nothing.
TEST(IncomeTickTest, AStallPaysOnceAndADamagedTimerStartsThePeriodAgain)
{
    struct sCase
    {
        float timer;
        float step;
        bool pays;
        bool logged;
    };
    const sCase cases[] = {
        {0.0f, 75.0f, true, false},
        {29.0f, 1e6f, true, false},
        {kNaN, 0.1f, false, true},
        {kInfinity, 0.1f, false, true},
        {0.0f, kInfinity, false, true},
        {kLargest, kLargest, false, true},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.timer) + " + " + std::to_string(c.step));
        cGameState state;
        state.m_nIncomeTotal = 40;
        state.m_fIncomeTimer = c.timer;
        testing::internal::CaptureStderr();
        EXPECT_EQ(cIncomeTick::Advance(state, c.step), c.pays);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find("The income timer is") != std::string::npos, c.logged) << log;
        EXPECT_EQ(state.GetPurse().GetWealth(), c.pays ? 40 : 0);
        EXPECT_EQ(state.m_fIncomeTimer, 0.0f);
        EXPECT_FALSE(cIncomeTick::Advance(state, 29.0f)) << "a whole period is waited for again";
        EXPECT_TRUE(cIncomeTick::Advance(state, 1.0f));
    }
}

// The time left counts from the moment of the period the timer stands at, to the built-in target of 10,000,000.
TEST(IncomeTickTest, TheTimeLeftCountsTheTimeGoneInThePeriod)
{
    struct sCase
    {
        int32_t wealth;
        int32_t income;
        float timer;
        float left;
    };
    for (const sCase& c : {sCase{9999970, 10, 0.0f, 90.0f}, sCase{9999970, 10, 12.5f, 77.5f},
                           sCase{9999000, 500, 20.0f, 40.0f}, sCase{10000100, 10, 5.0f, -305.0f}})
    {
        cGameState state;
        state.GetPurse().Set(cPurse::eItem::Wealth, c.wealth);
        state.m_nIncomeTotal = c.income;
        state.m_fIncomeTimer = c.timer;
        EXPECT_FLOAT_EQ(cIncomeTick().TimeLeft(state), c.left) << c.wealth << " at " << c.income;
    }
    cGameState idle;
    idle.m_fIncomeTimer = 12.5f;
    EXPECT_TRUE(std::isnan(cIncomeTick().TimeLeft(idle))) << "without an income the target is never reached";
}

} // namespace
