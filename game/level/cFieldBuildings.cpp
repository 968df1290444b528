/*
 * Keeps a field's buildings in placement order, with a map from each building to its purchase
 * number. Take and NumberAsBought draw numbers from one counter, and Forget and TakeAll remove
 * buildings. Each change is passed to every kind list made so far, so those lists stay current
 * without walking the buildings again.
 */
#include "game/level/cFieldBuildings.h"

cFieldBuildings::cFieldBuildings() = default;
cFieldBuildings::~cFieldBuildings() = default;

uint64_t cFieldBuildings::GetPurchaseNumber(const cBuilding* building) const
{
    const auto found = m_numbers.find(building);
    return found == m_numbers.end() ? 0 : found->second;
}

void cFieldBuildings::Take(cBuilding& building)
{
    m_placed.push_back(&building);
    // Pre-increment, so the first building taken gets 1 and 0 stays free to mean "not held".
    m_numbers[&building] = ++m_lastNumber;
    for (const std::unique_ptr<cKindList>& kind : m_kinds)
        kind->Take(building);
}

void cFieldBuildings::NumberAsBought(const cBuilding* building)
{
    const auto found = m_numbers.find(building);
    if (found == m_numbers.end())
        return;
    found->second = ++m_lastNumber;
    for (const std::unique_ptr<cKindList>& kind : m_kinds)
        kind->Bought(*building);
}

int32_t cFieldBuildings::Forget(const cBuilding* building)
{
    // Erasing from the map first doubles as the membership test, so the find below always lands on
    // the building.
    if (m_numbers.erase(building) == 0)
        return -1;
    const auto found = std::find(m_placed.begin(), m_placed.end(), building);
    // The index before erasure; for example, forgetting the third building returns 2.
    const int32_t place = int32_t(found - m_placed.begin());
    m_placed.erase(found);
    for (const std::unique_ptr<cKindList>& kind : m_kinds)
        kind->Forget(building);
    return place;
}

std::vector<cBuilding*> cFieldBuildings::TakeAll()
{
    std::vector<cBuilding*> placed = std::move(m_placed);
    // Clears the moved-from vector, so it is certainly empty.
    m_placed.clear();
    m_numbers.clear();
    m_lastNumber = 0;
    for (const std::unique_ptr<cKindList>& kind : m_kinds)
        kind->Clear();
    return placed;
}
