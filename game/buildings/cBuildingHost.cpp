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
    static cSilentBuildingHost standIn;
    static cServiceSlot<cBuildingHost> slot("running level for the buildings", standIn,
                                            "no sounds, no workers queue, build times unscaled, no script");
    return slot;
}

cBuildingHost& GetBuildingHost()
{
    return BuildingHostSlot().Get();
}
