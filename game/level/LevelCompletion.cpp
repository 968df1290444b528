#include "game/level/LevelCompletion.h"

#include "game/progress/cGameState.h"

#include <climits>

namespace {

// The number after the first "n" of a location name; 0 when no digit follows (or there is no "n"). A run of digits
// past the 32-bit range stops at its limit, which counts as beyond the last location.
int32_t LocationNumber(const std::string& name)
{
    const size_t n = name.find('n');
    if (n == std::string::npos)
        return 0;
    int32_t number = 0;
    for (size_t i = n + 1; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i)
    {
        if (number > (INT32_MAX - (name[i] - '0')) / 10)
            return INT32_MAX;
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

void Grant(cGameState& state, int id, std::vector<int>& granted)
{
    if (state.AddAward(id))
        granted.push_back(id);
}

} // namespace

void RecordLocationResult(cGameState& state, const std::string& location, int32_t levelNumber, int32_t result,
                          int32_t tourists)
{
    cLocationRecord& record = state.m_locations[location];
    state.m_nNewLocation = record.result == 0 ? levelNumber : -1;
    if (record.result >= result)
        return;
    record.result = result;
    record.tourists = tourists;
}

std::vector<int> GrantCompletionAwards(cGameState& state)
{
    std::vector<int> granted;
    int golds = 0;
    for (const auto& [name, record] : state.m_locations)
        golds += record.result == 4 ? 1 : 0;
    if (golds > kGoldMedalsNeeded)
        Grant(state, kGoldMedalsAward, granted);
    if (state.m_locations.size() < size_t(cGameState::kLastLocation))
        return granted;
    bool allGold = true;
    for (const auto& [name, record] : state.m_locations)
    {
        if (LocationNumber(name) > cGameState::kLastLocation)
            continue;
        if (record.result == 0)
            return granted;
        allGold = allGold && record.result == 4;
    }
    Grant(state, kAllPassedAward, granted);
    if (allGold)
        Grant(state, kAllGoldAward, granted);
    return granted;
}
