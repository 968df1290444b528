/*
 * Decides how a construction button shows its type and clamps floats. CanAffordBuilding first
 * checks that the level opened the type, then compares the type's needs with the ledger's
 * materials and workers, and finally asks the panel whether the type is locked.
 */
#include "game/buildings/panel/PanelFunctions.h"

#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/cGamePanelService.h"
#include "game/progress/cGameState.h"

#include <algorithm>
#include <cstdint>

namespace {

// A negative count in the type reads as a huge need, as the stored counters were compared.
bool Needs(int32_t need, int32_t have)
{
    // Compared as unsigned numbers: a need of -1 becomes 4294967295 and exceeds any stock, while a
    // negative stock counts as huge.
    return uint32_t(need) > uint32_t(have);
}

} // namespace

eAffordable CanAffordBuilding(const std::string& type)
{
    const cBuildingLibrary* library = cBuildingLibrary::GetInstance();
    if (!library->IsBuildingOpened(type))
        return eAffordable::NotOpened;
    const int32_t materials = cGameState::GetCurrentLedgerValue(cLedger::eItem::Materials);
    const int32_t workers = cGameState::GetCurrentLedgerValue(cLedger::eItem::Workers);
    // A type the library cannot find skips the supply check and is judged only by the panel's
    // lock.
    if (const cBuildingType* record = library->FindBuildingType(type))
        if (Needs(record->m_materials, materials) || Needs(record->m_worker, workers))
            return eAffordable::Short;
    return GetGamePanelService().IsTypeLocked(type) ? eAffordable::Short : eAffordable::Yes;
}

float Clamp(float value, float a, float b)
{
    const float low = std::min(a, b);
    const float high = std::max(a, b);
    // The order of a and b does not matter: Clamp(-1, 10, 0) gives 0, and Clamp(5, 10, 0) gives 5.
    return value < low ? low : (value > high ? high : value);
}
