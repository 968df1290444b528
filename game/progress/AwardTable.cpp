/*
 * Maps award names to 1-based ids and 0-based indexes back to names through one fixed table:
 * AwardId("60saved") is 4, and AwardName(3) is "60saved".
 */
#include "game/progress/AwardTable.h"

namespace
{
const char* const kAwardNames[kAwardCount] = {
    "20hut", "10gold", "20cottage", "60saved", "4school", "15cafe",
    "100income_build", "5vill", "all_complete", "all_gold", "all_cups",
};
} // namespace

int AwardId(const std::string& name)
{
    for (int index = 0; index < kAwardCount; ++index)
    {
        if (name == kAwardNames[index])
            return index + 1;
    }
    return 0;
}

std::string AwardName(int index)
{
    if (index < 0 || index >= kAwardCount)
        return std::string();
    return kAwardNames[index];
}
