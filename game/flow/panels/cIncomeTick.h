#pragma once

#include <cstdint>
#include <string>

class cGameState;

// The map's income: once every period of game time the player's income is paid into the wealth through the purse,
// and the time the wealth still needs to reach the money target at that income is counted down.
//
// The clock is the saved game's income timer: it is advanced by the time given to it, so a period is met at the
// same moment whatever the frame rate, the overshoot is carried into the next period, and a game saved in the middle
// of a period goes on where it stood. The global panel runs it every frame, shown or not; tools and tests that play
// a campaign without a screen run the same clock.
class cIncomeTick
{
public:
    static constexpr float kPeriod = 30.0f;
    // The money target when the content names none ("levels_desc": "money_target", its "value").
    static constexpr int32_t kDefaultMoneyTarget = 10000000;

    // The content's money target: a whole number from 1 up; anything else keeps the built-in one, with a line.
    void ReadMoneyTarget();
    int32_t GetMoneyTarget() const { return m_moneyTarget; }

    // Advances the income timer by dt and, once it meets the period, pays the income total into the wealth
    // (saturating) and starts the next period with the overshoot; true when it paid. A timer that is no number
    // starts again at 0 (logged).
    static bool Advance(cGameState& state, float dt);
    // The part of the period gone, 0 to 1.
    static float PeriodFraction(const cGameState& state);
    // Seconds until the wealth reaches the money target at the current income; NaN while there is no income.
    float TimeLeft(const cGameState& state) const;
    // "h:mm:ss" of a number of seconds, the seconds truncated; a negative time (or NaN) shows as "0:00:00", one
    // past 99,999 hours as that many.
    static std::string FormatTimeLeft(float seconds);

private:
    int32_t m_moneyTarget = kDefaultMoneyTarget;
};
