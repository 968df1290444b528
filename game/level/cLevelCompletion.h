#pragma once

#include <vector>

class cLevelSounds;
class cGameObject;
class cLevel;

// The level's completion ("level_complete"): the medal becomes the location's result in the saved game, the awards
// it earns are granted, the research points are added and the results window opens. The player reads the win
// first: once the results window closes, the awards it earned come one after the other over the award room, and
// the room's "OK" after the last ends the level through its "on_level_stop" (without awards, the results window's
// closing does). A completed level stays frozen: only its form's update runs. Main thread only.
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
    // Presents the awards the completion granted; true when they show (the level then ends with the room's close).
    bool PresentAwards();
    void OnResultsClosed(cGameObject* sender);
    void OnAwardsClosed(cGameObject* sender);
    // The level script's completion call, then the level's stop.
    void End();

    cLevel& m_level;
    const cLevelSounds& m_sounds;
    bool m_completed = false;
    // The awards granted at completion, waiting for the results window to close.
    std::vector<int> m_awards;
};
