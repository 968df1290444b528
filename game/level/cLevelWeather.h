#pragma once

class cGameObject;

// The level's weather: snowfalls with one burst each, and an eagle now and then. Looks only: every draw is on the
// cosmetic stream, so the weather never changes what the simulation draws. Steps on the paused step, so it stands
// still while a dialog holds the level. Main thread only.
class cLevelWeather
{
public:
    explicit cLevelWeather(cGameObject& level) : m_level(level) {}

    // A fresh sky: the snow hidden, the first snowfall and eagle some seconds ahead.
    void Reset();
    void Update(float dt);

private:
    // The level's snowfall object; null when its scene has none.
    cGameObject* Snow() const;
    void UpdateSnow(float dt);
    void UpdateEagles(float dt);

    cGameObject& m_level;
    float m_snowTimer = 0.0f;
    float m_snowBurstTimer = 0.0f;
    float m_eagleTimer = 0.0f;
};
