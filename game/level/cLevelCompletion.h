#pragma once

#include <vector>

class cLevelSounds;
class cGameObject;
class cLevel;

// The level's completion ("level_complete"): the medal becomes the location's result in the saved game, the awards
// it earns are shown, the research points are added and the results window opens; its closing ends the level
// through its "on_level_stop". A completed level stays frozen: only its form's update runs. Main thread only.
class cLevelCompletion
{
public:
    cLevelCompletion(cLevel& level, const cLevelSounds& sounds)
        : m_level(level), m_sounds(sounds)
    {
    }

    // A second call only replays the sounds.
    void Complete();
    bool IsCompleted() const { return m_completed; }

private:
    // Shows the awards; true when one shows (the results window then follows the last).
    bool ShowAwards(const std::vector<int>& awards);
    void OnAwardClosed(cGameObject* sender);
    void OnResultsClosed(cGameObject* sender);

    cLevel& m_level;
    const cLevelSounds& m_sounds;
    bool m_completed = false;
};
