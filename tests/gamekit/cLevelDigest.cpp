#include "tests/gamekit/cLevelDigest.h"

#include "engine/scene/cSceneManager.h"
#include "game/buildings/cBuilding.h"
#include "game/buildings/cBuildingType.h"
#include "game/buildings/cGamePanelService.h"
#include "game/buildings/kinds/cHotelBuilding.h"
#include "game/buildings/kinds/cUnstableBuilding.h"
#include "game/buildings/panel/cResourcePanelPart.h"
#include "game/level/cLevel.h"
#include "game/level/cPathWalker.h"
#include "game/progress/cGameState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

std::string Tenths(float seconds)
{
    const long tenths = std::lround(double(seconds) * 10.0);
    return std::to_string(tenths / 10) + "." + std::to_string(std::labs(tenths % 10));
}

std::string Joined(std::vector<std::string> lines)
{
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines)
        text += "  " + line + "\n";
    return text;
}

std::string BuildingLine(const cBuilding& building)
{
    const cBuilding::cCellRect& cells = building.GetCellRect();
    std::string line = building.GetName() + " cells " + std::to_string(cells.left) + "," + std::to_string(cells.top) +
                       "-" + std::to_string(cells.right) + "," + std::to_string(cells.bottom) + " state " +
                       std::to_string(int(building.GetState())) + (building.IsOwned() ? " owned" : " unowned");
    if (building.GetProgress())
        line += building.IsProgressStarted() ? " process running" : " process waiting";
    if (building.IsBroken())
        line += " broken";
    if (building.IsOnSale())
        line += " on sale " + std::to_string(building.GetSalePrice());
    if (const auto* hotel = dynamic_cast<const cHotelBuilding*>(&building))
        line += " tourists " + std::to_string(hotel->GetTourists()) + " coming " +
                std::to_string(hotel->GetTouristsOnTheWay());
    return line;
}

void CollectWalkers(const cGameObject& object, std::vector<std::string>& lines)
{
    for (const cGameObject* child : object.GetChildren())
    {
        if (const auto* walker = dynamic_cast<const cPathWalker*>(child))
        {
            const cVector3 at = walker->GetNode().GetWorldPosition();
            lines.push_back(walker->GetName() + " at " + std::to_string(std::lround(at.x)) + "," +
                            std::to_string(std::lround(at.y)) + (walker->IsVisible() ? "" : " hidden"));
        }
        CollectWalkers(*child, lines);
    }
}

} // namespace

cLevelDigest::cLevelDigest(cLevel& level, const cGameState& state)
{
    const cResourcePanelPart& resources = GetGamePanelService().GetResources();
    m_summary = level.GetName() + "\n";
    m_summary += "clocks: level " + Tenths(state.m_fLevelTime) + " s, game " + Tenths(level.GetGameTime()) + " s\n";
    m_summary += "money " + std::to_string(state.GetLedger().GetMoney()) + ", materials " + std::to_string(state.GetLedger().GetMaterials()) +
                 ", workers " + std::to_string(state.GetLedger().GetWorkers()) + " (" + std::to_string(state.GetLedger().GetBusyWorkers()) +
                 " busy), tourists " + std::to_string(resources.GetTourists()) + " of " +
                 std::to_string(resources.GetCapacity()) + ", saved " + std::to_string(state.m_nSavedTourists) + "\n";
    m_summary += "rescue: state " + std::to_string(level.GetRescue().GetState()) + ", tourist " +
                 std::to_string(level.GetRescue().GetDrowningIndex()) + "\n";
    std::vector<std::string> buildings;
    for (const cBuilding* building : level.GetGrid().GetBuildings())
        buildings.push_back(BuildingLine(*building));
    m_summary += "buildings: " + std::to_string(buildings.size()) + "\n" + Joined(buildings);
    std::vector<std::string> walkers;
    CollectWalkers(GetSceneManager()->GetRoot(), walkers);
    m_summary += "walkers: " + std::to_string(walkers.size()) + "\n" + Joined(walkers);
}

std::string cLevelDigest::GetDigest() const
{
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : m_summary)
    {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}
