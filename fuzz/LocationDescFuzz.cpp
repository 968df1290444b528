// A location description and "levels_desc" from arbitrary XML: whatever parses is read as location1's own file and
// as the descriptions document at once, then asked what the map asks (openness and reach for a new player and for
// one with every total at its limit, the income and research points of every rank). Nothing may crash, and no
// reward or requirement outside what the map serves may be kept.
#include "fuzz/FuzzXmlText.h"
#include "game/level/cLocationDesc.h"
#include "game/progress/cGameState.h"

#include <climits>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cXmlDocument document;
    if (!ParseFuzzText(data, size, document, "location1.xml"))
        return 0;
    cLocationDesc desc = cLocationDesc::ForLocation("location1");
    const bool servable = FillLocationDesc(desc, document.root, "location1.xml", &document.root, "levels_desc.xml");
    for (int rank = 0; rank < cLocationDesc::kRanks; ++rank)
        if (desc.m_money[size_t(rank)] < 0 || desc.m_researchReward[size_t(rank)] < 0)
            std::abort();
    if (servable && (desc.m_level > 40 || desc.m_moneyRequired < 0 || desc.m_island < 0))
        std::abort();
    cGameState state;
    for (int round = 0; round < 2; ++round)
    {
        desc.IsOpen(state);
        desc.IsReachable(state);
        for (int rank = -1; rank <= cLocationDesc::kRanks; ++rank)
        {
            desc.GetMoneyFor(rank);
            desc.GetResearchPointsFor(rank);
        }
        state.GetPurse().Set(cPurse::eItem::Wealth, INT_MAX);
        state.m_nPeopleTotal = INT_MAX;
        state.m_nIncomeTotal = INT_MAX;
        state.m_locations["location" + std::to_string(desc.m_level)].result = 4;
    }
    return 0;
}
