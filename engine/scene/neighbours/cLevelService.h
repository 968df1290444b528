#pragma once

class cGameObject;

// What the scene, the forms and the game flow ask of the running level, until the level implements this. The
// scene manager holds the installed service; a silent one (no level running) stands in while none is installed.
class cLevelService
{
public:
    virtual ~cLevelService() = default;

    // The running level's form, or null between levels.
    virtual cGameObject* GetCurrentLevel() const = 0;
    // The building covering the field cell, or null (also without a level).
    virtual cGameObject* FindBuildingAt(int cell) const = 0;
    // The drowning event of the running level; nothing without a level.
    virtual void DrownTourist() = 0;
};
