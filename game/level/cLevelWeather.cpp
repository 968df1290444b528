/*
 * Drives the level's cosmetic weather from three countdown timers that Update advances: a snow
 * cycle, one burst within each snowfall, and an eagle flight. Reset must run first to hide the
 * snow and schedule the first events. UpdateSnow treats whether the level's "snow1" motion is
 * playing as its state. So one timer counts down the pause while the motion is stopped and the
 * snowfall while it plays.
 */
#include "game/level/cLevelWeather.h"

#include "engine/core/Random.h"
#include "engine/scene/cGameObject.h"

#include <string>

namespace {

constexpr float kSnowPause = 15.0f;
constexpr float kSnowLength = 20.0f;
constexpr float kSnowBurstEarliest = 10.0f;
// The burst comes at least this long before the snow ends.
constexpr float kSnowBurstLead = 4.0f;
// The burst timer's value once the burst has come, so it comes once per snowfall.
constexpr float kSnowBurstDone = -10.0f;
constexpr float kEaglePause = 25.0f;
constexpr float kEagleSpread = 10.0f;
constexpr int kEagleCount = 3;

} // namespace

void cLevelWeather::Reset()
{
    m_snowTimer = 15.0f + 15.0f * CosmeticRandomFloat();
    m_snowBurstTimer = 15.0f + 15.0f * CosmeticRandomFloat();
    if (cGameObject* snow = Snow())
    {
        snow->StopAnimation();
        snow->SetVisible(false);
    }
    m_eagleTimer = 10.0f + 5.0f * CosmeticRandomFloat();
}

cGameObject* cLevelWeather::Snow() const
{
    return m_level.FindChild("snowflake");
}

void cLevelWeather::Update(float dt)
{
    UpdateSnow(dt);
    UpdateEagles(dt);
}

void cLevelWeather::UpdateSnow(float dt)
{
    m_snowTimer -= dt;
    if (!m_level.IsMotionPlayingByName("snow1"))
    {
        if (m_snowTimer > 0.0f)
            return;
        if (cGameObject* snow = Snow())
        {
            snow->SetVisible(true);
            // The flakes are particle effects named as the motions: they fall while "snow1" lasts.
            snow->PlayAnimation("snow1");
            snow->PlayAnimationLoop("snow1", true);
        }
        // A snowfall lasts 20 to 40 s, and its burst is drawn between 10 s and 4 s before the end.
        // For example, a 30 s fall gives latest 26 and a burst 10 to 26 s in. The other branch
        // keeps 10 s should latest not exceed it.
        m_snowTimer = kSnowLength + kSnowLength * CosmeticRandomFloat();
        const float latest = m_snowTimer - kSnowBurstLead;
        m_snowBurstTimer =
            latest > kSnowBurstEarliest ? kSnowBurstEarliest + CosmeticRandomFloat() * (latest - kSnowBurstEarliest)
                                        : kSnowBurstEarliest;
        m_level.PlayMotion("snow1");
        m_level.PlayMotion("show_snow");
        return;
    }
    m_snowBurstTimer -= dt;
    // Fires once per snowfall. Afterwards the timer sits at kSnowBurstDone and keeps falling below
    // the window until the next snowfall redraws it.
    if (m_snowBurstTimer <= 0.0f && m_snowBurstTimer > kSnowBurstDone)
    {
        m_level.PlayMotion("snow2");
        if (cGameObject* snow = Snow())
            snow->PlayAnimation("snow2");
        m_snowBurstTimer = kSnowBurstDone;
    }
    if (m_snowTimer >= 0.0f)
        return;
    m_level.StopMotionByName("snow1");
    m_level.PlayMotion("hide_snow");
    // No new flakes; those in the air still land.
    if (cGameObject* snow = Snow())
        snow->PlayAnimationLoop("snow1", false);
    // The pause before the next snowfall is 15 to 30 s.
    m_snowTimer = kSnowPause + kSnowPause * CosmeticRandomFloat();
}

void cLevelWeather::UpdateEagles(float dt)
{
    m_eagleTimer -= dt;
    if (m_eagleTimer > 0.0f)
        return;
    // A non-negative draw picks 1 to 3, naming "eagle_01" to "eagle_03". If that object is absent,
    // this flight is simply skipped.
    const int eagle = CosmeticRandom() % kEagleCount + 1;
    if (cGameObject* object = m_level.FindChild("eagle_0" + std::to_string(eagle)))
    {
        object->PlayMotion("eagl");
        object->PlayAnimation("eagl");
    }
    m_eagleTimer = kEaglePause + kEagleSpread * CosmeticRandomFloat();
}
