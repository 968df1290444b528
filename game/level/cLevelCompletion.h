#pragma once

#include <vector>

class cGameObject;
class cLevel;

// The level's completion ("level_complete"): the medal becomes the location's result in the saved game, the awards
// it earns are shown, the research points are added and the results window opens; its closing ends the level
// through its "on_level_stop". A completed level stays frozen: only its form's update runs. Main thread only.
class cLevelCompletion
{
public:
    explicit cLevelCompletion(cLevel& level) : m_level(level) {}

    // A second call only replays the sounds.
    void Complete();
    bool IsCompleted() const { return m_completed; }

private:
    // Shows the awards; true when one shows (the results window then follows the last).
    bool ShowAwards(const std::vector<int>& awards);
    void OnAwardClosed(cGameObject* sender);
    void OnResultsClosed(cGameObject* sender);

    cLevel& m_level;
    bool m_completed = false;
};
