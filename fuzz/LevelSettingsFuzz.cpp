// A level settings file from arbitrary XML: whatever parses is read twice onto a level of 24 by 16 cells that
// takes every call (as load_xml from a script reads it again), and the events it made are run against the same
// level. Nothing may crash, and no number outside what the level serves may reach it.
#include "engine/core/properties/PropertyText.h"
#include "fuzz/FuzzXmlText.h"
#include "game/level/LevelSettingsReader.h"
#include "game/level/ScenarioActionKinds.h"
#include "game/level/cScenarioAction.h"
#include "game/level/cScenarioActionRegistry.h"
#include "game/level/cSettingsLevel.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

// The level's side: the cells the reader names must be on the grid, and the counts it sets within their ranges.
class cFuzzSettingsLevel : public cSettingsLevel
{
public:
    std::vector<std::unique_ptr<cScenarioAction>> events;

    void ClearSettingsEvents() override { events.clear(); }
    void AddSettingsEvent(std::unique_ptr<cScenarioAction> action) override { events.push_back(std::move(action)); }
    void ClearOfferedTypes() override {}
    bool OfferBuildingType(const std::string&) override { return true; }
    void SetLevelProperty(const std::string& name, const std::string& value) override
    {
        static const std::set<std::string> kCounts = {"money", "workers", "materials", "max_people", "initial_people"};
        if (kCounts.count(name) && (TextToInt(value) < 0 || TextToInt(value) > 1'000'000'000))
            std::abort();
        if (name.ends_with("_time") && !std::isfinite(TextToFloat(value)))
            std::abort();
    }
    int GetFieldWidth() const override { return 24; }
    int GetCellCount() const override { return 24 * 16; }
    bool PlaceSettingsBuilding(int cell, const std::string&) override { return Check(cell); }
    void SetPlacedBuildingOwned(bool) override {}
    void SetPlacedBuildingProperty(const std::string&, const std::string&) override {}
    bool IsCellType(const std::string& name) const override { return name == "slope" || name == "view"; }
    void SetCellAvailable(int cell, bool) override { Check(cell); }
    void SetCellType(int cell, const std::string&) override { Check(cell); }
    void SetCellWater(int cell, bool) override { Check(cell); }
    void PlaceRoad(int cell) override { Check(cell); }
    void AddWorkCell(const cCellRect&) override {}
    void ShowResources() override {}
    void RefreshRoads() override {}

    void DrownTourist() override {}
    std::vector<cScenarioBuilding> GetBuildings() const override { return {}; }
    std::optional<cScenarioBuilding> FindBuildingAt(int) const override { return std::nullopt; }
    std::vector<cScenarioBuilding> GetUnstableBuildings() const override { return {}; }
    std::vector<cScenarioBuilding> GetHotels() const override { return {}; }
    bool BreakBuilding(int32_t) override { return false; }
    bool PutOnSale(int32_t, float) override { return false; }

private:
    bool Check(int cell) const
    {
        if (cell < 0 || cell >= GetCellCount())
            std::abort();
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (RegisterScenarioActions(cScenarioActionRegistry::GetInstance()), true);
    (void)registered;
    cXmlDocument document;
    if (!ParseFuzzText(data, size, document, "location1_settings.xml"))
        return 0;
    cFuzzSettingsLevel level;
    ReadLevelSettings(&document.root, level, "location1_settings.xml");
    ReadLevelSettings(&document.root, level, "location1_settings.xml");
    for (const std::unique_ptr<cScenarioAction>& event : level.events)
        if (!std::isfinite(event->m_time) || !std::isfinite(event->m_offerDuration))
            std::abort();
        else
            event->Update(event->m_time);
    return 0;
}
