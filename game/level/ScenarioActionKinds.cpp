#include "game/level/ScenarioActionKinds.h"

#include "engine/core/Random.h"
#include "engine/core/cLogger.h"
#include "engine/core/properties/PropertyText.h"
#include "game/level/cScenarioAction.h"
#include "game/level/cScenarioActionRegistry.h"
#include "game/level/cScenarioLevel.h"

#include <optional>

namespace
{

template <class Action>
std::unique_ptr<cScenarioAction> Create(const std::string& kind, const std::string&, cScenarioLevel* owner)
{
    return std::make_unique<Action>(kind, owner);
}

// A building that a scenario found may have gone by the time it acts on it: that is logged and skipped.
void LogMissingTarget(const cScenarioAction& action, const std::string& parameter)
{
    LOG_INFO("Scenario action \"%s\" (\"%s\"): its building is missing; skipped", action.GetKind().c_str(),
             parameter.c_str());
}

// Breaks one owned, working building of the type whose break is due, chosen at random, but only while more than
// one building is in use: the last busy building of a level never breaks. The target kAnyStandingBuilding takes a
// building of any type, so that a scripted breakdown whose named types the player lacks, or has busy, still hits
// one of the player's buildings.
class cBreakdownAction : public cScenarioAction
{
public:
    using cScenarioAction::cScenarioAction;

    static bool IsTarget(const cScenarioBuilding& building, const std::string& target)
    {
        return target == kAnyStandingBuilding || building.type == target;
    }

    bool Check(const std::string& type) override
    {
        for (const cScenarioBuilding& building : Owner().GetUnstableBuildings())
            if (building.breakDue && IsTarget(building, type) && building.owned && !building.awaitingRepair &&
                building.working && !building.processRunning)
                return true;
        return false;
    }

    void Execute(const std::string& type) override
    {
        int busy = 0;
        std::vector<cScenarioBuilding> candidates;
        for (const cScenarioBuilding& building : Owner().GetUnstableBuildings())
        {
            if (building.awaitingRepair || !building.working || !building.owned)
                continue;
            if (building.processRunning)
            {
                ++busy;
                continue;
            }
            if (building.countsAsWorking || building.income > 0)
                ++busy;
            if (building.breakDue && IsTarget(building, type))
                candidates.push_back(building);
        }
        if (candidates.empty() || busy <= 1)
            return;
        const cScenarioBuilding& chosen = candidates[size_t(Random()) % candidates.size()];
        if (chosen.breakTimer <= 0.0f && !Owner().BreakBuilding(chosen.handle))
            LogMissingTarget(*this, type);
    }
};

class cDrownTouristAction : public cScenarioAction
{
public:
    using cScenarioAction::cScenarioAction;

    bool Check(const std::string&) override { return true; }
    void Execute(const std::string&) override { Owner().DrownTourist(); }
};

// Finds an owned hotel of the type that is not waiting for repair. Running out of stock has no effect on the
// game yet, so the execution changes nothing.
class cRunOutOfStockAction : public cScenarioAction
{
public:
    using cScenarioAction::cScenarioAction;

    bool Check(const std::string& type) override
    {
        for (const cScenarioBuilding& hotel : Owner().GetHotels())
            if (hotel.type == type && hotel.owned && !hotel.awaitingRepair)
                return true;
        return false;
    }

    void Execute(const std::string&) override {}
};

class cBuildingSaleAction : public cScenarioAction
{
public:
    using cScenarioAction::cScenarioAction;

    bool Check(const std::string& parameter) override
    {
        const std::optional<cScenarioBuilding> building = Find(parameter);
        return building && building->canBePutOnSale;
    }

    void Execute(const std::string& parameter) override
    {
        if (parameter.empty())
            return;
        const std::optional<cScenarioBuilding> building = Find(parameter);
        if (!building || !Owner().PutOnSale(building->handle, m_offerDuration))
            LogMissingTarget(*this, parameter);
    }

private:
    std::optional<cScenarioBuilding> Find(const std::string& parameter) const
    {
        const std::optional<int32_t> cell = SaleTargetCell(parameter);
        return cell ? Owner().FindBuildingAt(*cell) : std::nullopt;
    }
};

class cSaleByTypeAction : public cScenarioAction
{
public:
    using cScenarioAction::cScenarioAction;

    bool Check(const std::string& type) override { return !Candidates(type).empty(); }

    void Execute(const std::string& type) override
    {
        const std::vector<cScenarioBuilding> candidates = Candidates(type);
        if (candidates.empty())
            return;
        // One candidate is taken without a draw, so the random sequence only moves when there is a choice.
        const size_t index = candidates.size() == 1 ? 0 : size_t(Random()) % candidates.size();
        if (!Owner().PutOnSale(candidates[index].handle, kSaleByTypeOfferTime))
            LogMissingTarget(*this, type);
    }

private:
    std::vector<cScenarioBuilding> Candidates(const std::string& type) const
    {
        std::vector<cScenarioBuilding> candidates;
        for (const cScenarioBuilding& building : Owner().GetBuildings())
            if (building.canBePutOnSale && building.type == type)
                candidates.push_back(building);
        return candidates;
    }
};

} // namespace

std::optional<int32_t> SaleTargetCell(std::string_view target)
{
    const std::optional<int64_t> cell = ReadWholeNumber(target);
    if (!cell || *cell < 0 || *cell > INT32_MAX)
        return std::nullopt;
    return int32_t(*cell);
}

void RegisterScenarioActions(cScenarioActionRegistry& registry)
{
    registry.Register("breakdown", Create<cBreakdownAction>);
    registry.Register("drown_tourist", Create<cDrownTouristAction>);
    registry.Register("run_out_of_stock", Create<cRunOutOfStockAction>);
    registry.Register("building_sale", Create<cBuildingSaleAction>);
    registry.Register("sale_by_type", Create<cSaleByTypeAction>);
}
