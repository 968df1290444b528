#pragma once

// The money, worker and material indicators of the running level, a part of the in-game control panel; the level
// builds the real one. The panel drives it through these calls.
class cResourcePanelPart
{
public:
    virtual ~cResourcePanelPart() = default;

    // Once per panel update, after the panel's own scene update.
    virtual void Update() = 0;
    // The per-level reset.
    virtual void Reset() = 0;
    // Restarts the income cycle when the panel is shown for a level.
    virtual void PlayIncome() = 0;
    // Money or supplies changed since the flag was cleared: the panel refreshes its open page once.
    virtual bool IsResourcesChanged() const = 0;
    virtual void ClearResourcesChanged() = 0;
};
