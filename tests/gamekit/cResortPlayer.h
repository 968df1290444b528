#pragma once

#include "tests/gamekit/cLevelUpkeep.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class cBuilding;
struct cBuildingType;
class cGameState;
class cLevel;
class cShippedLocation;
class cUpgradableBuilding;

// A scripted player of one running location, acting once a second of game time through the commands a player
// has: the close button of a script's note, the helicopter for a drowning tourist, the repair of a broken
// building, the supply pages when materials or workers run short, the buy button of a plot or a building on sale,
// the construction panel's placement and a building's upgrade button.
//
// It builds by what the goals ask: a counted type until its count is met; for tourists, hotel places and the lifts
// and slopes that draw people, keeping one just ahead of the other; for money, income buildings beside the hotels
// (where their range reaches tourists) and upgrades that raise a hotel's places. A purchase is made only while it
// pays: once the money goal is the only one left and the income reaches it without more spending, nothing more is
// bought.
//
// The second style plays the same goals another way: of a kind's types it builds the runner-up in worth, and a few
// seconds before each scripted breakdown it starts an upgrade of a building of the type the breakdown names (any
// upgradable one when that type has none), so the breakdown finds it busy.
class cResortPlayer
{
public:
    enum class eStyle
    {
        FIRST_CHOICE,
        SECOND_CHOICE_UPGRADING_AT_BREAKDOWNS,
    };

    explicit cResortPlayer(cShippedLocation& location, eStyle style = eStyle::FIRST_CHOICE);

    void Act();

    int GetRescues() const { return m_rescues; }
    int GetRepairs() const { return m_repairs; }
    int GetPurchases() const { return m_upkeep.GetPurchases(); }
    int GetBuilt() const { return m_built; }
    int GetUpgrades() const { return m_upgrades; }
    int GetOffersBought() const { return m_offersBought; }

private:
    // The current measure and target of the level's goal of that name; false when the level has no such goal.
    bool FindGoal(const std::string& name, int64_t& current, int64_t& target) const;
    bool IsGoalOpen(const std::string& name) const;
    // Money, or a goal this player has no rule for, is open: the resort grows in tourists and income.
    bool WantsGrowth() const;
    // Whether the price may be spent: a reserve for repairs stays, and once money is the last open goal, nothing
    // more is spent past half its target.
    bool MaySpend(int32_t price) const;

    void CloseNotes();
    void Rescue();
    bool BuyOffer();
    bool BuildForCountGoals();
    bool BuildForTourists();
    bool BuildForIncome();
    bool Upgrade();
    // The second style's upgrade ahead of a scripted breakdown; true when one started.
    bool UpgradeIntoBreakdown();
    // Owned, working, idle, and its next level researched.
    bool IsUpgradable(const cUpgradableBuilding& building) const;
    // Starts the building's next upgrade when the research allows it and the supplies cover it (buying them when
    // short); true when it started.
    bool TryUpgrade(cUpgradableBuilding& building);

    // The offered type of that kind ("hotel_button", "income_button", "raiting_button") with the most of what
    // `worth` measures per material, a type whose building award is not held yet counting more; null when none is
    // offered.
    const cBuildingType* ChooseType(const std::string& kind, int32_t (*worth)(const cBuildingType&)) const;
    // Whether one more of the type counts towards a building award not held yet.
    bool AdvancesAward(const std::string& type) const;
    // Builds the type where it serves best, buying supplies first when they are short; true when placed.
    bool Build(const cBuildingType& type);
    // The free cell for the type's footprint nearest the hotels (income buildings) or the road (the rest), or -1.
    int32_t ChooseCell(const cBuildingType& type);
    // A plot of ground on offer next to a road, bought when the field has no room left for the type.
    bool BuyPlot();

    int32_t CountOwned(const std::string& type) const;
    int32_t CountKind(const std::string& kind) const;
    int32_t HotelPlaces() const;

    cShippedLocation& m_location;
    cLevel& m_level;
    cGameState& m_state;
    cLevelUpkeep m_upkeep;
    eStyle m_style;
    // The scripted breakdowns (their game times) an upgrade was started for.
    std::set<float> m_upgradedBefore;
    int m_rescues = 0;
    int m_repairs = 0;
    int m_built = 0;
    int m_upgrades = 0;
    int m_offersBought = 0;
};
