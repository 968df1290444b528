#pragma once

#include "game/buildings/cBuildingHost.h"

#include <algorithm>
#include <vector>

class cBuilding;

// The buildings of kind T in the list, in its order. A kind that keeps its own order (GetQueueOrder: the hotels,
// where the one the player buys goes last) comes sorted by it instead, so every caller sees the kind's one order.
template <class T>
std::vector<T*> BuildingsOf(const std::vector<cBuilding*>& buildings)
{
    std::vector<T*> found;
    for (cBuilding* building : buildings)
        if (T* kind = dynamic_cast<T*>(building))
            found.push_back(kind);
    if constexpr (requires(const T& kind) { kind.GetQueueOrder(); })
        std::stable_sort(found.begin(), found.end(),
                         [](const T* a, const T* b) { return a->GetQueueOrder() < b->GetQueueOrder(); });
    return found;
}

// The buildings of kind T on the running level's field; none while no level runs.
template <class T>
std::vector<T*> BuildingsOf()
{
    return BuildingsOf<T>(GetBuildingHost().GetBuildings());
}

// Whether the building still stands on the running level's field.
inline bool IsOnField(const cBuilding* building)
{
    const std::vector<cBuilding*>& buildings = GetBuildingHost().GetBuildings();
    return std::find(buildings.begin(), buildings.end(), building) != buildings.end();
}
