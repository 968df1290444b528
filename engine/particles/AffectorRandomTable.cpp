/*
 * Fills the shared random table and maps an affector's slot and a record's serial to a table
 * position. The sum is done as unsigned so that it wraps instead of overflowing a signed int. For
 * example, slot -5 and serial 2 give -3, and -3 % 100 is -3, which is moved to 97.
 */
#include "engine/particles/AffectorRandomTable.h"

#include "engine/core/Random.h"

float AffectorRandomTable[kAffectorRandomTableSize] = {};

void FillAffectorRandomTable()
{
    for (float& entry : AffectorRandomTable)
        entry = CosmeticRandomFloat();
}

int32_t AffectorRandomTablePosition(int32_t slot, int32_t serial)
{
    const auto sum = static_cast<int32_t>(static_cast<uint32_t>(slot) + static_cast<uint32_t>(serial));
    const int32_t position = sum % kAffectorRandomTableSize;
    return position < 0 ? position + kAffectorRandomTableSize : position;
}
