#pragma once

class cBuilding;

// What a building asks of the running level, which lives above this library (game/level): the level installs
// itself while it is the current level (SetBuildingLevel) and takes itself back when it goes; with none, a
// process simply waits for workers that nobody sends. Main thread only.
class cBuildingLevel
{
public:
    virtual ~cBuildingLevel() = default;

    // The building's process waits for workers: the level offers it TryStartProcess every frame until it starts.
    virtual void AddPendingBuilding(cBuilding* building) = 0;
    // The building is being destroyed: the level keeps no pointer to it.
    virtual void ForgetBuilding(cBuilding* building) = 0;
};

// The installed level, or null.
cBuildingLevel* GetBuildingLevel();
void SetBuildingLevel(cBuildingLevel* level);
