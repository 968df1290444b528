/*
 * Gives the research-buttons interface one forwarder whose methods each fetch the building
 * configuration singleton at call time and pass the call on, so no pointer to a configuration is
 * kept between calls.
 */
#include "game/buildings/BuildingConfigResearch.h"

#include "game/buildings/cBuildingConfig.h"

namespace {

class cConfigResearchForwarder final : public cResearchButtons
{
public:
    void GetAllButtons(std::vector<std::string>& names) const override
    {
        cBuildingConfig::GetInstance()->GetAllButtons(names);
    }
    void GetSpecialBuildings(std::vector<std::string>& names) const override
    {
        cBuildingConfig::GetInstance()->GetSpecialBuildings(names);
    }
    bool IsSpecialBuilding(const std::string& name) const override
    {
        return cBuildingConfig::GetInstance()->IsSpecialBuilding(name);
    }
    void GetAvailableButtons(std::vector<std::string>& names, int32_t location) const override
    {
        cBuildingConfig::GetInstance()->GetAvailableButtons(names, location);
    }
    bool IsLeftOut(const std::string& name) const override { return cBuildingConfig::GetInstance()->IsLeftOut(name); }
};

} // namespace

cResearchButtons& BuildingConfigResearch()
{
    // The forwarder has no fields, so one shared instance serves every caller.
    static cConfigResearchForwarder forwarder;
    return forwarder;
}
