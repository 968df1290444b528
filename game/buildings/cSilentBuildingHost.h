#pragma once

#include "game/buildings/cBuildingHost.h"

// The level that answers while none runs: no sounds, no workers queue, build times unscaled, no script, no field.
// Tests derive from it to answer only what they need.
class cSilentBuildingHost : public cBuildingHost
{
public:
    void PlaySound(const std::string&) override {}
    void StopSound(const std::string&) override {}
    void AddToWorkersQueue(cBuilding*) override {}
    void RemoveFromWorkersQueue(cBuilding*) override {}
    float GetBuildTimeFactor() const override { return 1.0f; }
    void RemoveBuilding(cBuilding*) override {}
    void ForgetBuilding(cBuilding*) override {}
    bool IsLevelEnded() const override { return false; }
    cScriptInterface* GetScript() const override { return nullptr; }
};
