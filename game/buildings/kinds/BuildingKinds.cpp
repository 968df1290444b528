/*
 * Registers creators for the numbered hotel, income and rating building types. Each type name is
 * mapped to a creator function that builds an object of the matching class.
 */
#include "game/buildings/kinds/BuildingKinds.h"

#include "game/buildings/kinds/cHotelBuilding.h"
#include "game/buildings/kinds/cIncomeBuilding.h"
#include "game/buildings/kinds/cRatingBuilding.h"

namespace {

template <class tBuilding>
cBuilding* Create(const std::string& typeName, cGameObject* parent)
{
    return new tBuilding(typeName, parent);
}

template <class tBuilding>
void RegisterNumbered(cBuildingCreatorRegistry& registry, int count)
{
    // Names run from the class's prefix plus "0" to the prefix plus count-1, so a count of 5
    // registers "_0" through "_4".
    for (int number = 0; number < count; ++number)
        cBuildingLibrary::RegisterCreator(registry, tBuilding::kPrefix + std::to_string(number), &Create<tBuilding>);
}

} // namespace

void RegisterBuildingKinds(cBuildingCreatorRegistry& registry)
{
    RegisterNumbered<cHotelBuilding>(registry, 5);
    RegisterNumbered<cIncomeBuilding>(registry, 6);
    RegisterNumbered<cRatingBuilding>(registry, 6);
}
