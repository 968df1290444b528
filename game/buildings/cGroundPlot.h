#pragma once

#include "game/buildings/cBuilding.h"

#include <string>

// A plot of ground the player buys before building on it. Every plot, whatever its size, is of the type "ground";
// its model is the one of its sized name ("ground_9_6").
//
// A plot is never owned: it is on offer from its first frame, at its "min_cost" (read every frame while it is
// offered, so a price the level's settings give after the plot was placed is the one shown), and the offer never
// runs out. Bought, it plays its "buy" animation and motion and then leaves the field, freeing its cells.
class cGroundPlot : public cBuilding
{
public:
    // `model` is the sized name the plot was made from, for the log.
    cGroundPlot(cGameObject* level, std::string model);

    void OnLoaded() override;
    void Update(float dt) override;
    // Pays the price and starts the plot's "buy"; the money is checked at the click. Nothing once bought.
    void Buy(cGameObject* = nullptr) override;

    bool IsBought() const { return m_bought; }

protected:
    // The size in the plot's name ("ground_9_6": 9 by 6 cells, each a whole number from 1 to 64); every plot shares
    // the one type "ground", whose size would make every plot one size. A name that gives no such size takes the
    // type's, with a line.
    bool GetOwnFootprint(int32_t& cellsX, int32_t& cellsY) const override;

private:
    bool IsBuyPlaying() const;

    std::string m_model;
    bool m_bought = false;
    // The plot has asked the level to take it off the field.
    bool m_gone = false;
};
