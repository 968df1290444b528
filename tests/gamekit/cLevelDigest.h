#pragma once

#include <cstdint>
#include <string>

class cGameState;
class cLevel;

// What a running level holds, as text a person reads and a digest a test keeps: the clocks, the money, materials,
// workers and tourists, the rescue, every building on the field (type, cells, state, owner, its process, what
// breaks and what it houses) and every walker in the scene (its name and where it stands).
//
// The summary leaves out what does not mean a change of behaviour: times are rounded to a tenth of a second and
// positions to whole units, and the buildings' and walkers' lines are sorted, so neither float noise nor the order
// of a container changes the digest.
class cLevelDigest
{
public:
    cLevelDigest(cLevel& level, const cGameState& state);

    // One fact a line.
    const std::string& GetSummary() const { return m_summary; }
    // FNV-1a (64 bits) of the summary as 16 lower-case hexadecimal digits.
    std::string GetDigest() const;

private:
    std::string m_summary;
};
