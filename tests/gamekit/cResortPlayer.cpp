/*
 * Plays one running location as a scripted player. Each Act call closes script notes, starts a
 * rescue and runs repairs through the shared upkeep, then tries one building step in a fixed
 * order. Goal state comes from the location's goal list together with the game state's goal
 * records; offers and plots pass MaySpend before they are bought. A building is chosen by worth
 * per material with an award pull, then placed on a cell rated by road distance or hotel reach,
 * with a ground plot bought when no cell fits. Counters record every action for the getters.
 */
#include "tests/gamekit/cResortPlayer.h"

#include "engine/forms/cModalForm.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/cBuildingType.h"
#include "game/buildings/cGroundPlot.h"
#include "game/buildings/kinds/KindFigures.h"
#include "game/buildings/kinds/cHotelBuilding.h"
#include "game/buildings/kinds/cRatingBuilding.h"
#include "game/buildings/kinds/cUpgradableBuilding.h"
#include "game/buildings/panel/PanelFunctions.h"
#include "game/level/cLevel.h"
#include "game/level/cLevelEvents.h"
#include "game/level/cScenarioAction.h"
#include "game/level/cResourcePanel.h"
#include "game/progress/cAwardManager.h"
#include "game/progress/cGameState.h"
#include "game/progress/goals/cGoalsWindow.h"
#include "tests/gamekit/cShippedLocation.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// The goals that count buildings of one type, as the locations' round measures them.
const struct
{
    // The goal's name in the location's list. Type is one exact building type, counted with
    // CountOwned and built only while the library has it opened.
    const char* goal;
    const char* type;
} kCountedGoals[] = {{"hotels", "hotel_button_0"}, {"shops", "income_button_0"}, {"lifts", "raiting_button_0"}};

// Kind stems: IsKind matches a type name beginning with the stem followed by "_", so
// "hotel_button_0" is of kind kHotels.
constexpr const char* kHotels = "hotel_button";
constexpr const char* kIncome = "income_button";
constexpr const char* kRating = "raiting_button";

// Money kept for the repairs and supplies a breakdown asks.
constexpr int32_t kRepairReserve = 300;
// The second style starts its upgrade this many seconds before a scripted breakdown: the workers are on their way
// or at work when it fires.
constexpr float kUpgradeLead = 5.0f;
// Once money is the only goal left, spending stops at this share of its target: what is built by then earns the
// rest sooner than anything bought later would pay back.
constexpr double kSavingShare = 0.5;

// The empty name is static, so the returned reference stays valid after the call.
const std::string& TypeNameOf(const cBuilding& building)
{
    static const std::string none;
    return building.GetType() ? building.GetType()->m_name : none;
}

// rfind from position 0 is a prefix test: "hotel_button_2" is of kind "hotel_button",
// "hotel_buttons" is not.
bool IsKind(const std::string& type, const std::string& kind)
{
    return type.rfind(kind + "_", 0) == 0;
}

// The type's "people" attribute, 0 when the type has none.
int32_t HotelWorth(const cBuildingType& type)
{
    return AttributeInt(&type, "people", 0);
}

int32_t RatingWorth(const cBuildingType& type)
{
    return AttributeInt(&type, "people", 0);
}

// Income scaled by how far it reaches: a type earning 20 with range 3 weighs 60. A type without a
// range counts once.
int32_t IncomeWorth(const cBuildingType& type)
{
    return type.m_income * AttributeInt(&type, "range", 1);
}

// A type whose building award is not held yet weighs this much more: a player who sees the award room's counts
// builds towards them where the types are close in worth.
constexpr double kAwardPull = 3.0;

// Cells between two rectangles along the nearer axis gaps (0 when they touch or overlap).
int32_t Gap(const cBuildingVisual::cCellRect& a, const cBuildingVisual::cCellRect& b)
{
    // Right and bottom are exclusive. For a = {0,0,2,2} and b = {5,1,6,2}, dx = max(0, 3, -6) = 3,
    // the cells 2, 3 and 4. dy = max(0, -1, -2) = 0, so the gap is 3.
    const int32_t dx = std::max({0, b.left - a.right, a.left - b.right});
    const int32_t dy = std::max({0, b.top - a.bottom, a.top - b.bottom});
    return std::max(dx, dy);
}

// Whether every cell of the footprint is on the field, available, free and of the ground the pad asks: land, water,
// or for a shore pad water under the bottom row and land under the rest.
bool StandsOnFreeGround(const cFieldGrid& grid, const cBuildingVisual::cCellRect& rect, int32_t padType)
{
    // Only the far edges are checked: ChooseCell builds rects from cell indexes, so left and top
    // are never negative.
    if (rect.right > grid.GetWidth() || rect.bottom > grid.GetHeight())
        return false;
    for (int32_t y = rect.top; y < rect.bottom; ++y)
        for (int32_t x = rect.left; x < rect.right; ++x)
        {
            const FieldCell& cell = *grid.GetCell(x, y);
            const bool water = cell.water != 0;
            // A shore footprint two rows tall needs land in its top row and water in its bottom
            // row. An unknown pad type matches no ground, so no cell passes for it.
            const bool ground = padType == cBuildingType::PAD_LAND    ? !water
                                : padType == cBuildingType::PAD_WATER ? water
                                : padType == cBuildingType::PAD_SHORE ? water == (y == rect.bottom - 1)
                                                                      : false;
            if (!cell.available || !cell.IsFree() || !ground)
                return false;
        }
    return true;
}

// The goals that count every type of a kind.
const struct
{
    const char* goal;
    const char* kind;
    int32_t (*worth)(const cBuildingType&);
} kCountedKinds[] = {{"any_hotels", kHotels, HotelWorth}, {"any_shops", kIncome, IncomeWorth},
                     {"any_lifts", kRating, RatingWorth}};

} // namespace

cResortPlayer::cResortPlayer(cShippedLocation& location, eStyle style)
    : m_location(location), m_level(location.GetLevel()), m_state(location.GetState()),
      m_upkeep(location.GetPanel(), location.GetState(), kRepairReserve / 2), m_style(style)
{
}

void cResortPlayer::Act()
{
    CloseNotes();
    Rescue();
    m_repairs += m_upkeep.Repair(m_level.GetGrid());
    if (UpgradeIntoBreakdown() || BuyOffer() || BuildForCountGoals() || BuildForTourists() || BuildForIncome())
        return;
    Upgrade();
}

// --- goals

bool cResortPlayer::FindGoal(const std::string& name, int64_t& current, int64_t& target) const
{
    const std::vector<std::string>& goals = m_location.GetGoals().GetGoalList();
    const auto record = m_state.m_goals.find(name);
    // A goal counts only when the location lists it and the game state holds a record for it.
    if (std::find(goals.begin(), goals.end(), name) == goals.end() || record == m_state.m_goals.end())
        return false;
    current = record->second.current;
    target = record->second.target;
    return true;
}

bool cResortPlayer::IsGoalOpen(const std::string& name) const
{
    int64_t current = 0, target = 0;
    return FindGoal(name, current, target) && current < target;
}

bool cResortPlayer::WantsGrowth() const
{
    for (const std::string& goal : m_location.GetGoals().GetGoalList())
    {
        const bool known = goal == "tourists" || goal == "repairs" ||
                           std::any_of(std::begin(kCountedGoals), std::end(kCountedGoals),
                                       [&](const auto& counted) { return goal == counted.goal; }) ||
                           std::any_of(std::begin(kCountedKinds), std::end(kCountedKinds),
                                       [&](const auto& counted) { return goal == counted.goal; });
        if ((goal == "money" || !known) && IsGoalOpen(goal))
            return true;
    }
    return false;
}

bool cResortPlayer::MaySpend(int32_t price) const
{
    const int32_t money = m_state.GetLedger().GetMoney();
    // The repair reserve is checked first: money 1000 and price 800 leave 200, below 300, so the
    // price is refused.
    if (money - price < kRepairReserve)
        return false;
    int64_t current = 0, target = 0;
    // Without a money goal, or once it is reached, the reserve is the only limit.
    if (!FindGoal("money", current, target) || current >= target)
        return true;
    for (const std::string& goal : m_location.GetGoals().GetGoalList())
        if (goal != "money" && IsGoalOpen(goal))
            return true;
    // With a target of 10000, money 4000 still spends and money 5000 stops.
    return double(money) < kSavingShare * double(target);
}

// --- upkeep

// A script's note holds the level until its close button is pressed; the player reads it and presses it.
void cResortPlayer::CloseNotes()
{
    // Every visible modal child with a "back/close" object gets its on_click, so several notes
    // open at once all close in one call.
    const cObjectChildList& children = m_level.GetChildren();
    for (size_t child = 0; child < children.Size(); ++child)
    {
        auto* note = dynamic_cast<cModalForm*>(children[child]);
        cGameObject* close = note && note->IsVisible() ? note->FindByPath("back/close") : nullptr;
        if (!close)
            continue;
        close->FireEvent("on_click");
    }
}

void cResortPlayer::Rescue()
{
    if (m_level.GetRescue().Start())
        ++m_rescues;
}

bool cResortPlayer::BuyOffer()
{
    for (cBuilding* building : m_level.GetGrid().GetBuildings())
    {
        // Plots are skipped here; BuyPlot buys them only when no cell fits a building.
        if (building->IsOwned() || !building->IsOnSale() || dynamic_cast<cGroundPlot*>(building))
            continue;
        if (!MaySpend(building->GetSalePrice()))
            continue;
        building->Buy();
        // Buy may leave the building unowned; the loop then tries the next offer.
        if (building->IsOwned())
        {
            ++m_offersBought;
            return true;
        }
    }
    return false;
}

// --- what to build

bool cResortPlayer::BuildForCountGoals()
{
    // Kind goals are compared against the owned count, not the goal's own measure. The first short
    // goal with an offered type ends the pass whether or not the build succeeds, and a failed
    // build lets Act go on to the tourist rule.
    for (const auto& counted : kCountedKinds)
    {
        int64_t current = 0, target = 0;
        if (!FindGoal(counted.goal, current, target) || CountKind(counted.kind) >= target)
            continue;
        if (const cBuildingType* type = ChooseType(counted.kind, counted.worth))
            return Build(*type);
    }
    cBuildingLibrary* library = cBuildingLibrary::GetInstance();
    for (const auto& counted : kCountedGoals)
    {
        int64_t current = 0, target = 0;
        if (!FindGoal(counted.goal, current, target) || CountOwned(counted.type) >= target)
            continue;
        const cBuildingType* type = library->FindBuildingType(counted.type);
        if (type && library->IsBuildingOpened(counted.type))
            return Build(*type);
    }
    return false;
}

bool cResortPlayer::BuildForTourists()
{
    int64_t current = 0, target = 0;
    int64_t wanted = 0;
    // An open tourist goal of 40 with a cap of 100 asks for 41; a met goal asks for none. Without
    // a tourist goal, growth asks for half the cap.
    if (FindGoal("tourists", current, target))
        wanted = current < target ? target + 1 : 0;
    else if (WantsGrowth())
        wanted = m_state.m_nMaxPeople / 2;
    wanted = std::min<int64_t>(wanted, m_state.m_nMaxPeople);
    const cResourcePanel* resources = cLevel::Resources();
    if (wanted <= 0 || !resources)
        return false;
    const int32_t places = HotelPlaces();
    // Draw counts the resource panel's capacity plus the people of owned rating buildings not yet
    // working, so lifts under construction count ahead.
    int32_t draw = resources->GetCapacity();
    for (cBuilding* building : m_level.GetGrid().GetBuildings())
        if (building->IsOwned() && building->GetState() != cBuilding::WORKING && IsKind(TypeNameOf(*building), kRating))
            draw += AttributeInt(building->GetType(), "people", 0);
    // Places and draw leapfrog. With wanted 41, places 20 and draw 30 builds a hotel; places 40
    // and draw 30 builds a rating building; places 30 and draw 50 builds a hotel in the last step.
    if (places < wanted && places <= draw)
        if (const cBuildingType* hotel = ChooseType(kHotels, HotelWorth))
            return Build(*hotel);
    if (draw < wanted)
        if (const cBuildingType* rating = ChooseType(kRating, RatingWorth))
            return Build(*rating);
    if (places < wanted)
        if (const cBuildingType* hotel = ChooseType(kHotels, HotelWorth))
            return Build(*hotel);
    return false;
}

// Income buildings earn from the tourists their range reaches: one for each hotel.
bool cResortPlayer::BuildForIncome()
{
    // Stops once owned income buildings match owned hotels.
    if (!WantsGrowth() || CountKind(kIncome) >= CountKind(kHotels))
        return false;
    const cBuildingType* shop = ChooseType(kIncome, IncomeWorth);
    return shop && Build(*shop);
}

bool cResortPlayer::Upgrade()
{
    for (cBuilding* building : m_level.GetGrid().GetBuildings())
        if (auto* upgradable = dynamic_cast<cUpgradableBuilding*>(building); upgradable && IsUpgradable(*upgradable))
            return TryUpgrade(*upgradable);
    return false;
}

bool cResortPlayer::IsUpgradable(const cUpgradableBuilding& building) const
{
    if (!building.IsOwned() || building.GetState() != cBuilding::WORKING || building.IsUpgrading() ||
        building.IsBroken() || building.GetProgress())
        return false;
    // The next level may not pass the research level of the building's type.
    return building.GetUpgradeLevel() + 1 <= cBuildingLibrary::GetInstance()->GetResearchLevel(TypeNameOf(building));
}

bool cResortPlayer::TryUpgrade(cUpgradableBuilding& building)
{
    const int32_t next = building.GetUpgradeLevel() + 1;
    const int32_t materials = building.GetUpgradeMaterials(next);
    const int32_t workers = building.GetUpgradeWorkers(next);
    if (m_state.GetLedger().GetMaterials() < materials || m_state.GetLedger().GetWorkers() < workers)
    {
        m_upkeep.BuySupplies(materials, workers);
        return false;
    }
    building.StartUpgrade();
    ++m_upgrades;
    return true;
}

bool cResortPlayer::UpgradeIntoBreakdown()
{
    if (m_style != eStyle::SECOND_CHOICE_UPGRADING_AT_BREAKDOWNS)
        return false;
    const float now = m_level.GetGameTime();
    for (const auto& event : m_level.GetEvents().GetScheduledEvents())
    {
        // With now at 100, a breakdown at 104 is in the window (100 < 104 <= 105), while one at
        // 106 waits until now passes 101. Events already served are skipped.
        if (event->GetKind() != "breakdown" || event->m_params.empty() || event->m_time <= now ||
            event->m_time > now + kUpgradeLead || m_upgradedBefore.count(event->m_time))
            continue;
        cUpgradableBuilding* chosen = nullptr;
        for (cBuilding* building : m_level.GetGrid().GetBuildings())
        {
            auto* upgradable = dynamic_cast<cUpgradableBuilding*>(building);
            if (!upgradable || !IsUpgradable(*upgradable))
                continue;
            // The first upgradable building is the fallback; it is replaced once by the first
            // whose type is the breakdown's named type.
            if (!chosen || (TypeNameOf(*upgradable) == event->m_params.front() &&
                            TypeNameOf(*chosen) != event->m_params.front()))
                chosen = upgradable;
        }
        if (chosen && TryUpgrade(*chosen))
        {
            // A started upgrade is recorded by the event's time, so later calls inside the window
            // skip that breakdown. A failed attempt is not recorded and is retried on the next
            // call.
            m_upgradedBefore.insert(event->m_time);
            return true;
        }
    }
    return false;
}

const cBuildingType* cResortPlayer::ChooseType(const std::string& kind, int32_t (*worth)(const cBuildingType&)) const
{
    cBuildingLibrary* library = cBuildingLibrary::GetInstance();
    // Best first: the most worth per material, then the most worth, then the library's order.
    std::vector<std::pair<std::pair<double, int32_t>, const cBuildingType*>> ranked;
    for (const auto& [name, type] : library->GetBuildingTypes())
    {
        if (!IsKind(name, kind) || !library->IsBuildingOpened(name))
            continue;
        const double pull = AdvancesAward(name) ? kAwardPull : 1.0;
        // A worth of 60 on 20 materials rates 3, or 9 with the award pull. max(1, ...) keeps a
        // type without materials from dividing by zero.
        const double value = pull * double(worth(type)) / double(std::max(1, type.m_materials));
        ranked.push_back({{value, worth(type)}, &type});
    }
    // Sorted by value, then by raw worth; stable_sort keeps the library's order among equal pairs.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    if (ranked.empty())
        return nullptr;
    // The second style falls back to the best type when only one is offered.
    const bool second = m_style == eStyle::SECOND_CHOICE_UPGRADING_AT_BREAKDOWNS && ranked.size() > 1;
    return ranked[second ? 1 : 0].second;
}

// The award counts go by the type, or by its kind's stem for a type without an entry of its own.
bool cResortPlayer::AdvancesAward(const std::string& type) const
{
    const cAwardManager* awards = cAwardManager::GetInstance();
    const cAwardEntry* entry = awards->FindByType(type);
    std::string key = type;
    if (!entry)
    {
        entry = awards->FindByTypePrefix(type);
        // Without an entry of its own, the count key drops the last "_" part: "hotel_button_2"
        // counts under "hotel_button".
        key = type.substr(0, type.rfind('_'));
    }
    if (!entry)
        return false;
    const auto built = m_state.m_buildCounts.find(key);
    // A key never built counts as 0.
    return (built == m_state.m_buildCounts.end() ? 0 : built->second) < entry->count;
}

// --- placement

bool cResortPlayer::Build(const cBuildingType& type)
{
    // Any answer other than Yes buys one supply lot and ends the step without building.
    if (CanAffordBuilding(type.m_name) != eAffordable::Yes)
    {
        m_upkeep.BuySupplies(type.m_materials, type.m_worker);
        return false;
    }
    const int32_t cell = ChooseCell(type);
    // With no fitting cell, a bought plot counts as this call's action though nothing is built.
    if (cell < 0)
        return BuyPlot();
    if (!m_level.GetGrid().PlaceBuilding(cell, type.m_name, false))
        return false;
    ++m_built;
    return true;
}

// One pass over the field's own cells rates every footprint that stands on free, available ground of the pad's
// kind; only the best is put to the field's placement test (which also paints the overlay, a pass over every cell),
// the next ones only if the field refuses it.
int32_t cResortPlayer::ChooseCell(const cBuildingType& type)
{
    cFieldGrid& grid = m_level.GetGrid();
    const int32_t width = grid.GetWidth();
    std::vector<cBuildingVisual::cCellRect> roads;
    // Each road cell becomes a one-cell rect, so Gap measures the distance to the nearest road
    // cell.
    for (int32_t index = 0; index < grid.GetCellCount(); ++index)
        if (grid.GetCell(index)->kind == CELL_ROAD)
            roads.push_back({index % width, index / width, index % width + 1, index / width + 1});
    const bool income = IsKind(type.m_name, kIncome);
    const int32_t range = AttributeInt(&type, "range", 0);
    std::vector<const cHotelBuilding*> hotels;
    for (cBuilding* building : grid.GetBuildings())
        if (auto* hotel = dynamic_cast<const cHotelBuilding*>(building); hotel && hotel->IsOwned())
            hotels.push_back(hotel);
    std::vector<std::pair<int64_t, int32_t>> candidates;
    for (int32_t index = 0; index < grid.GetCellCount(); ++index)
    {
        const cBuildingVisual::cCellRect rect{index % width, index / width, index % width + type.m_sizeX,
                                              index / width + type.m_sizeY};
        if (!StandsOnFreeGround(grid, rect, type.m_padType))
            continue;
        // With no road cells every footprint keeps the same gap, so the score and then the index
        // decide.
        int32_t roadGap = INT32_MAX;
        for (const auto& road : roads)
            roadGap = std::min(roadGap, Gap(rect, road));
        int64_t reached = 0;
        for (const cHotelBuilding* hotel : hotels)
            reached += Gap(rect, hotel->GetCellRect()) <= range ? HotelWorth(*hotel->GetType()) : 0;
        if (income && reached == 0)
            continue;
        // Income reach dominates the road gap: reach 40 at gap 3 scores 3997, reach 20 at gap 0
        // scores 2000. The negated index makes the lower cell win a tie under the descending sort.
        candidates.emplace_back(-int64_t(roadGap) + (income ? reached * 100 : 0), -index);
    }
    std::sort(candidates.begin(), candidates.end(), std::greater<>());
    int32_t chosen = -1;
    for (const auto& [score, negatedIndex] : candidates)
    {
        const int32_t index = -negatedIndex;
        const int32_t x = index % width, y = index / width;
        if (grid.CheckPlacement({x, y, x + type.m_sizeX, y + type.m_sizeY}, type))
        {
            chosen = index;
            break;
        }
    }
    // Runs whether or not a cell was found, so no overlay painted by the placement tests stays on
    // the field.
    grid.ClearHighlights();
    return chosen;
}

bool cResortPlayer::BuyPlot()
{
    for (cBuilding* building : m_level.GetGrid().GetBuildings())
    {
        auto* plot = dynamic_cast<cGroundPlot*>(building);
        // Plots already bought or not allowed by MaySpend are passed over.
        if (!plot || plot->IsBought() || !MaySpend(plot->GetMinCost()))
            continue;
        plot->Buy();
        // A refused purchase moves on to the next plot.
        if (!plot->IsBought())
            continue;
        ++m_offersBought;
        return true;
    }
    return false;
}

// --- counts

int32_t cResortPlayer::CountOwned(const std::string& type) const
{
    const auto& buildings = m_level.GetGrid().GetBuildings();
    return int32_t(std::count_if(buildings.begin(), buildings.end(), [&](const cBuilding* building) {
        return building->IsOwned() && TypeNameOf(*building) == type;
    }));
}

int32_t cResortPlayer::CountKind(const std::string& kind) const
{
    const auto& buildings = m_level.GetGrid().GetBuildings();
    return int32_t(std::count_if(buildings.begin(), buildings.end(), [&](const cBuilding* building) {
        return building->IsOwned() && IsKind(TypeNameOf(*building), kind);
    }));
}

// Every owned hotel's places, counting one still under construction at its type's first level.
int32_t cResortPlayer::HotelPlaces() const
{
    int32_t places = 0;
    for (cBuilding* building : m_level.GetGrid().GetBuildings())
        if (auto* hotel = dynamic_cast<cHotelBuilding*>(building); hotel && hotel->IsOwned())
            places += std::max(hotel->GetMaxPeople(), HotelWorth(*hotel->GetType()));
    return places;
}
