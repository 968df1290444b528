#pragma once

// The level goals window, a part of the in-game control panel: the goals of the running level, their medal times
// and the blank that covers the awards. The quests build the real one; the panel drives it through these calls.
class cGoalsWindowPart
{
public:
    virtual ~cGoalsWindowPart() = default;

    // While the panel freezes the level the window and its list of objects still move on: the panel calls this
    // with the frame's step then.
    virtual void Update(float dt) = 0;
    // The window's own form shows (the level then stands still).
    virtual bool IsFormVisible() const = 0;
    virtual void ShowMedalTimes() = 0;
    // The blank over the awards.
    virtual void SetBlankShown(bool shown) = 0;
};
