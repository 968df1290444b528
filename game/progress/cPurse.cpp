/*
 * Sets, saves and loads the two purse values; Set passes each value through BoundedInt against the
 * player counter limit, with the script caller and item name for its log line.
 */
#include "game/progress/cPurse.h"

#include "engine/core/CheckedNumbers.h"
#include "game/progress/GameLimits.h"
#include "game/progress/SaveGameIO.h"
#include "game/progress/ScriptNumbers.h"

namespace {

const char* NameOf(cPurse::eItem item)
{
    return item == cPurse::eItem::Wealth ? "wealth" : "research points";
}

} // namespace

void cPurse::Set(eItem item, int64_t value)
{
    Store(item, BoundedInt({ScriptCallOr("the player"), NameOf(item)}, value, GameLimits::kPlayerCounter));
}

void cPurse::Write(cStream& stream, eItem item) const
{
    SaveWriteInt(stream, Get(item));
}

bool cPurse::Read(cStream& stream, eItem item)
{
    int32_t value = 0;
    if (!SaveReadInt(stream, value))
        return false;
    // A loaded value goes through Set, so a saved number outside the limit is bounded like any
    // other.
    Set(item, value);
    return true;
}
