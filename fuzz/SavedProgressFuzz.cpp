// A saved game from arbitrary bytes, as the level map and the global panel read it: once loaded (its numbers
// checked), the map's totals over forty locations that each earn up to the most a description serves, the
// locations in view, the next location, and the panel's income clock and time left over a long run of frames.
// Nothing may crash or overflow, and the clock must stay a number.
#include "engine/core/io/cMemoryStream.h"
#include "game/flow/map/cLevelMap.h"
#include "game/flow/panels/cIncomeTick.h"
#include "game/progress/cGameState.h"

#include <cmath>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFFFF)
        return 0;
    cGameState state;
    cMemoryStream stream;
    stream.Write(data, uint32_t(size));
    stream.Seek(0, cStream::ORIGIN_BEGIN);
    if (!state.Load(stream, 0))
        return 0;
    cLocationDesc rich = cLocationDesc::ForLocation("location");
    rich.m_money = {0, 1'000'000'000, 1'000'000'000, 1'000'000'000, 1'000'000'000};
    state.m_nIncomeTotal = 0;
    state.m_nPeopleTotal = 0;
    for (int number = 1; number <= cGameState::kLastLocation; ++number)
    {
        const auto found = state.m_locations.find("location" + std::to_string(number));
        if (found != state.m_locations.end())
            cLevelMap::AddToTotals(state, rich, found->second);
    }
    if (cLevelMap::VisibleLocationCount(state) > size_t(cGameState::kLastLocation + cLevelMap::kGroup))
        std::abort();
    state.GetNextLocationName();
    for (float dt : {0.016f, 31.0f, 1e6f, 0.0f})
    {
        cIncomeTick::Advance(state, dt);
        if (!std::isfinite(state.m_fIncomeTimer))
            std::abort();
        cIncomeTick::FormatTimeLeft(cIncomeTick().TimeLeft(state));
    }
    return 0;
}
