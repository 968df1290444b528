/*
 * Holds the level that buildings talk to. A silent level answers until SetLevelService installs
 * another one: it plays no sound, keeps no workers queue, leaves build times unscaled, has no
 * script and never reports the level as ended. Passing null to SetLevelService brings the silent
 * level back.
 */
#include "game/buildings/cLevelService.h"

namespace {

class cSilentLevel : public cLevelService
{
public:
    void PlaySound(const std::string&) override {}
    void StopSound(const std::string&) override {}
    void AddToWorkersQueue(cBuilding*) override {}
    void RemoveFromWorkersQueue(cBuilding*) override {}
    float GetBuildTimeFactor() const override { return 1.0f; }
    void RemoveBuilding(cBuilding*) override {}
    bool IsLevelEnded() const override { return false; }
    cScriptInterface* GetScript() override { return nullptr; }
};

cSilentLevel g_silentLevel;
cLevelService* g_pLevel = &g_silentLevel;

} // namespace

cLevelService& GetLevelService()
{
    return *g_pLevel;
}

void SetLevelService(cLevelService* level)
{
    g_pLevel = level ? level : &g_silentLevel;
}
