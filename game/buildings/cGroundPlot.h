#pragma once

#include "game/buildings/cBuilding.h"

// A plot of ground the player buys before building on it. Every plot, whatever its size, is of the type "ground";
// its model is the one of its sized name ("ground_9_6").
class cGroundPlot : public cBuilding
{
public:
    explicit cGroundPlot(cGameObject* level);

    // A plot is on offer from the start: never owned.
    void OnLoaded() override;

    bool IsBought() const { return m_bought; }

private:
    bool m_bought = false;
};
