#include "game/buildings/cBuildingHost.h"

namespace {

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

} // namespace

cServiceSlot<cBuildingHost>& BuildingHostSlot()
{
    return StandInSlot<cBuildingHost, cSilentBuildingHost>(
        "running level for the buildings", "no sounds, no workers queue, build times unscaled, no script");
}

cBuildingHost& GetBuildingHost() { return BuildingHostSlot().Get(); }
