/*
 * Turns a running level into two text digests of "name: value" lines, the simulation (clock,
 * ledger, purse, rescue, completion, result and one line per building) and the looks (one line per
 * path walker in the scene tree), and compares two such digests. Lists are written as a count line
 * followed by sorted entries, so the order in which the grid or the scene hands out objects does
 * not change the text. Differences reads both texts back into named value lists and reports each
 * changed name as a single kept/now pair or as removed and added values.
 */
#include "tests/gamekit/cLevelDigest.h"

#include "engine/scene/cSceneManager.h"
#include "game/buildings/cBuilding.h"
#include "game/buildings/cGamePanelService.h"
#include "game/buildings/kinds/cHotelBuilding.h"
#include "game/buildings/panel/cResourcePanelPart.h"
#include "game/level/cLevel.h"
#include "game/level/cPathWalker.h"
#include "game/progress/cGameState.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>
#include <vector>

namespace {

std::string Tenths(float seconds)
{
    // Rounds to tenths first: 12.34 s becomes 123 and "12.3", 0.96 s becomes 10 and "1.0".
    const long tenths = std::lround(double(seconds) * 10.0);
    return std::to_string(tenths / 10) + "." + std::to_string(std::labs(tenths % 10));
}

std::string Fact(const std::string& name, const std::string& value)
{
    return name + ": " + value + "\n";
}

std::string Fact(const std::string& name, int64_t value)
{
    return Fact(name, std::to_string(value));
}

// The list's count, then its lines sorted.
std::string Facts(const std::string& name, std::vector<std::string> lines)
{
    std::sort(lines.begin(), lines.end());
    // The count line takes the name with an "s": three buildings give "buildings: 3" then three
    // "building: ..." lines.
    std::string text = Fact(name + "s", int64_t(lines.size()));
    for (const std::string& line : lines)
        text += Fact(name, line);
    return text;
}

std::string BuildingLine(const cBuilding& building)
{
    const cBuilding::cCellRect& cells = building.GetCellRect();
    // Cell rectangle, numeric state and ownership always appear; the parts below are added only
    // when they apply.
    std::string line = building.GetName() + " cells " + std::to_string(cells.left) + "," + std::to_string(cells.top) +
                       "-" + std::to_string(cells.right) + "," + std::to_string(cells.bottom) + " state " +
                       std::to_string(int(building.GetState())) + (building.IsOwned() ? " owned" : " unowned");
    if (building.GetProgress())
        line += building.IsProgressStarted() ? " process running" : " process waiting";
    if (building.IsBroken())
        line += " broken";
    if (building.IsOnSale())
        line += " on sale " + std::to_string(building.GetSalePrice());
    // Hotels also report their tourists and those still on the way.
    if (const auto* hotel = dynamic_cast<const cHotelBuilding*>(&building))
        line += " tourists " + std::to_string(hotel->GetTourists()) + " coming " +
                std::to_string(hotel->GetTouristsOnTheWay());
    return line;
}

void CollectWalkers(const cGameObject& object, std::vector<std::string>& lines)
{
    // The whole tree is searched, a walker's own children included.
    for (const cGameObject* child : object.GetChildren())
    {
        if (const auto* walker = dynamic_cast<const cPathWalker*>(child))
        {
            const cVector3 at = walker->GetNode().GetWorldPosition();
            // Positions are rounded to whole units, so tiny moves leave the line unchanged.
            lines.push_back(walker->GetName() + " at " + std::to_string(std::lround(at.x)) + "," +
                            std::to_string(std::lround(at.y)) + (walker->IsVisible() ? "" : " hidden"));
        }
        CollectWalkers(*child, lines);
    }
}

std::string Simulation(cLevel& level, const cGameState& state)
{
    const cResourcePanelPart& resources = GetGamePanelService().GetResources();
    const cLedger& ledger = state.GetLedger();
    // A level without a saved record reports result 0.
    const auto record = state.m_locations.find(level.GetName());
    std::string text = Fact("location", level.GetName());
    text += Fact("level time", Tenths(state.m_fLevelTime));
    text += Fact("game time", Tenths(level.GetGameTime()));
    text += Fact("money", ledger.GetMoney());
    text += Fact("materials", ledger.GetMaterials());
    text += Fact("workers", ledger.GetWorkers());
    text += Fact("busy workers", ledger.GetBusyWorkers());
    text += Fact("tourists", resources.GetTourists());
    text += Fact("capacity", resources.GetCapacity());
    text += Fact("wealth", state.GetPurse().GetWealth());
    text += Fact("research points", state.GetPurse().GetResearchPoints());
    text += Fact("saved tourists", state.m_nSavedTourists);
    text += Fact("rescue state", level.GetRescue().GetState());
    text += Fact("rescue tourist", level.GetRescue().GetDrowningIndex());
    text += Fact("completed", level.GetCompletion().IsCompleted() ? "yes" : "no");
    text += Fact("result", record == state.m_locations.end() ? 0 : record->second.result);
    std::vector<std::string> buildings;
    for (const cBuilding* building : level.GetGrid().GetBuildings())
        buildings.push_back(BuildingLine(*building));
    return text + Facts("building", std::move(buildings));
}

using tFacts = std::vector<std::pair<std::string, std::vector<std::string>>>;

// The facts by name in the order they first appear, each with its values in order.
tFacts ReadFacts(const std::string& summary, tFacts facts = {})
{
    // `facts` is extended rather than replaced, so names already in it keep their place and their
    // values come first.
    std::istringstream lines(summary);
    std::string line;
    while (std::getline(lines, line))
    {
        // A line without ": " becomes a name with an empty value.
        const size_t colon = line.find(": ");
        const std::string name = line.substr(0, colon);
        const std::string value = colon == std::string::npos ? std::string() : line.substr(colon + 2);
        // A linear search keeps the names in the order they first appear.
        auto fact = std::find_if(facts.begin(), facts.end(), [&](const auto& known) { return known.first == name; });
        if (fact == facts.end())
            fact = facts.insert(facts.end(), {name, {}});
        fact->second.push_back(value);
    }
    return facts;
}

const std::vector<std::string>& ValuesOf(const tFacts& facts, const std::string& name)
{
    // A static empty list lets an unknown name still return a reference.
    static const std::vector<std::string> kNone;
    const auto fact = std::find_if(facts.begin(), facts.end(), [&](const auto& known) { return known.first == name; });
    return fact == facts.end() ? kNone : fact->second;
}

// The values of `from` that `other` lacks, each as often as it lacks it.
std::vector<std::string> Missing(std::vector<std::string> from, std::vector<std::string> other)
{
    // set_difference on sorted copies counts repeats: from [a, a, b] and other [a] it gives [a,
    // b].
    std::sort(from.begin(), from.end());
    std::sort(other.begin(), other.end());
    std::vector<std::string> missing;
    std::set_difference(from.begin(), from.end(), other.begin(), other.end(), std::back_inserter(missing));
    return missing;
}

} // namespace

cLevelDigest::cLevelDigest(cLevel& level, const cGameState& state) : m_simulation(Simulation(level, state))
{
    std::vector<std::string> walkers;
    CollectWalkers(GetSceneManager()->GetRoot(), walkers);
    m_looks = Facts("walker", std::move(walkers));
}

std::string cLevelDigest::Differences(const std::string& kept, const std::string& now)
{
    const tFacts keptFacts = ReadFacts(kept);
    const tFacts nowFacts = ReadFacts(now);
    std::string text;
    // The names of both, the kept ones first.
    for (const auto& [name, values] : ReadFacts(now, ReadFacts(kept)))
    {
        const std::vector<std::string>& before = ValuesOf(keptFacts, name);
        const std::vector<std::string>& after = ValuesOf(nowFacts, name);
        // Identical value lists, order included, report nothing.
        if (before == after)
            continue;
        // A single value on each side reads as one line, such as "money: kept 100, now 120".
        if (before.size() == 1 && after.size() == 1)
        {
            text += name + ": kept " + before.front() + ", now " + after.front() + "\n";
            continue;
        }
        // Otherwise each value only kept has is listed with "-", then each value only now has with
        // "+".
        for (const std::string& gone : Missing(before, after))
            text += name + ": - " + gone + "\n";
        for (const std::string& come : Missing(after, before))
            text += name + ": + " + come + "\n";
    }
    return text;
}
