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

cSilentBuildingHost g_silentLevel;
cBuildingHost* g_pLevel = &g_silentLevel;

} // namespace

cBuildingHost& GetBuildingHost()
{
    return *g_pLevel;
}

void SetBuildingHost(cBuildingHost* level)
{
    g_pLevel = level ? level : &g_silentLevel;
}
