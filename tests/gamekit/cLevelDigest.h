#pragma once

#include <string>

class cGameState;
class cLevel;

// What a running level holds, as two summaries a person reads and a test keeps, one fact a line ("name: value"):
//   - the simulation: what the player plays against and wins by (the clocks, the money, materials, workers and
//     tourists, the wealth and research points, the rescue, the completion and the location's result, every
//     building on the field: type, cells, state, owner, its process, what breaks and what it houses);
//   - the looks: where every walker in the scene stands. Walking people draw on the cosmetic random stream, so a
//     change to them moves the looks and never the simulation.
//
// The summaries leave out what does not mean a change of behaviour: times are rounded to a tenth of a second and
// positions to whole units, and the buildings' and walkers' lines are sorted, so neither float noise nor the order
// of a container changes them.
class cLevelDigest
{
public:
    cLevelDigest(cLevel& level, const cGameState& state);

    const std::string& GetSimulation() const { return m_simulation; }
    const std::string& GetLooks() const { return m_looks; }

    // What differs between a kept summary and a new one, a line per fact: "money: kept 1500, now 1700" for a fact
    // with one value, "building: - ..." and "building: + ..." for the lines of a list that went or came. Empty
    // when they are the same.
    static std::string Differences(const std::string& kept, const std::string& now);

private:
    std::string m_simulation;
    std::string m_looks;
};
