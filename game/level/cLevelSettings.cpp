/*
 * Carries out the settings reader's and the scenario actions' requests on one level through its
 * field grid, walker ground, rescue and the building library. Reader calls change cells, roads and
 * offered types, and place buildings. PlaceSettingsBuilding remembers the placed building's handle
 * so the SetPlacedBuilding calls after it act on that building. Actions receive buildings as
 * cScenarioBuilding snapshots carrying registry handles. Their commands turn handles back into
 * buildings through FindLiveBuilding, which accepts only buildings on this grid.
 */
#include "game/level/cLevelSettings.h"

#include "engine/core/cLogger.h"
#include "engine/core/script/cScriptObjectRegistry.h"
#include "game/buildings/cBuilding.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/cGamePanelService.h"
#include "game/buildings/kinds/cHotelBuilding.h"
#include "game/level/cLevel.h"
#include "game/level/cResourcePanel.h"
#include "game/level/cScenarioAction.h"
#include "game/progress/ResearchKey.h"

namespace {

// Registers the building to give the snapshot a handle, then copies its state. Example: a WORKING
// building with a progress bar has working and processRunning both true, and any building not
// WORKING has processRunning true. The four unstable fields are filled only for a
// cUnstableBuilding; other buildings leave them at their defaults.
cScenarioBuilding Snapshot(cBuilding& building)
{
    cScenarioBuilding snapshot;
    snapshot.handle = cScriptObjectRegistry::GetInstance()->Register(&building);
    snapshot.type = building.GetName();
    snapshot.owned = building.IsOwned();
    snapshot.working = building.GetState() == cBuilding::WORKING;
    // A repair or upgrade runs inside WORKING and shows only as its bar.
    snapshot.processRunning = !snapshot.working || building.GetProgress() != nullptr;
    snapshot.canBePutOnSale = building.CanBePutOnSale();
    snapshot.awaitingRepair = building.IsBroken();
    if (const auto* unstable = dynamic_cast<const cUnstableBuilding*>(&building))
    {
        snapshot.breakDue = unstable->IsBreakDue();
        snapshot.countsAsWorking = unstable->CountsAsWorking();
        snapshot.income = unstable->GetIncome();
        snapshot.breakTimer = unstable->GetBreakTimer();
    }
    return snapshot;
}

} // namespace

// --- cSettingsLevel

void cLevelSettings::ClearSettingsEvents()
{
    // A running action that still holds its shared_ptr outlives this clear.
    m_settingsEvents.clear();
}

void cLevelSettings::AddSettingsEvent(std::unique_ptr<cScenarioAction> action)
{
    // The unique_ptr turns into a shared_ptr as it joins the list.
    m_settingsEvents.push_back(std::move(action));
}

void cLevelSettings::ClearOfferedTypes()
{
    // Closes every type in the library, not just those this level offered.
    cBuildingLibrary::GetInstance()->CloseAllBuildings();
}

bool cLevelSettings::OfferBuildingType(const std::string& type)
{
    // The existence check uses the research line, but the full name given is the one opened. When
    // the line's type is unknown, the result is false and nothing opens.
    cBuildingLibrary* library = cBuildingLibrary::GetInstance();
    // A research level's name ("hotel_button_0#2") offers the type of its line.
    if (!library->FindBuildingType(ResearchLineOf(type)))
        return false;
    library->OpenBuilding(type);
    GetGamePanelService().ShowPageButtons();
    return true;
}

void cLevelSettings::SetLevelProperty(const std::string& name, const std::string& value)
{
    m_level.SetProperty(name, value);
}

int cLevelSettings::GetFieldWidth() const
{
    return m_grid.GetWidth();
}

int cLevelSettings::GetCellCount() const
{
    return m_grid.GetCellCount();
}

bool cLevelSettings::PlaceSettingsBuilding(int cell, const std::string& type)
{
    cBuilding* building = m_grid.PlaceBuilding(cell, type, true);
    // A failed placement sets m_placed to 0, so the following owned and property calls do nothing.
    m_placed = building ? cScriptObjectRegistry::GetInstance()->Register(building) : 0;
    return building != nullptr;
}

void cLevelSettings::SetPlacedBuildingOwned(bool owned)
{
    // Acts on the building from the last successful placement; a building since gone from the grid
    // is logged and skipped.
    if (cBuilding* building = PlacedBuilding())
        building->SetOwned(owned);
}

void cLevelSettings::SetPlacedBuildingProperty(const std::string& name, const std::string& value)
{
    if (cBuilding* building = PlacedBuilding())
        building->SetProperty(name, value);
}

bool cLevelSettings::IsCellType(const std::string& name) const
{
    return cBuildingLibrary::GetInstance()->GetCellTypeValue(name).has_value();
}

void cLevelSettings::SetCellAvailable(int cell, bool available)
{
    // A cell GetCell can't find is ignored.
    if (FieldCell* fieldCell = m_grid.GetCell(cell))
        fieldCell->available = available ? 1 : 0;
}

void cLevelSettings::SetCellType(int cell, const std::string& cellType)
{
    FieldCell* fieldCell = m_grid.GetCell(cell);
    if (!fieldCell)
        return;
    fieldCell->cellType = cellType;
    // A building already standing on the cell takes the new type's bonus at once.
    if (cBuilding* building = m_grid.FindBuildingAt(cell))
        building->AddCellBonus(cellType);
}

void cLevelSettings::SetCellWater(int cell, bool water)
{
    if (FieldCell* fieldCell = m_grid.GetCell(cell))
        fieldCell->water = water ? 1 : 0;
}

void cLevelSettings::PlaceRoad(int cell)
{
    m_grid.PlaceRoad(cell);
}

void cLevelSettings::AddWorkCell(const cCellRect& cell)
{
    // The rectangle's four edges are copied into the walker ground's work cells.
    m_ground.workCells.push_back({cell.left, cell.top, cell.right, cell.bottom});
}

void cLevelSettings::ShowResources()
{
    // Nothing happens when no resource panel is installed.
    if (cResourcePanel* resources = cResourcePanel::GetInstalled())
        resources->ShowLedger();
}

void cLevelSettings::RefreshRoads()
{
    cFieldGrid& grid = m_grid;
    grid.UpdateRoadShapes();
    // The overlay is redrawn only while it is shown.
    if (grid.IsOverlayVisible())
        grid.UpdateOverlay();
}

// --- cScenarioLevel

void cLevelSettings::DrownTourist()
{
    m_rescue.Drown();
}

std::vector<cScenarioBuilding> cLevelSettings::GetBuildings() const
{
    std::vector<cScenarioBuilding> buildings;
    // Each building is snapshotted, in the grid's order.
    for (cBuilding* building : m_grid.GetBuildings())
        buildings.push_back(Snapshot(*building));
    return buildings;
}

std::optional<cScenarioBuilding> cLevelSettings::FindBuildingAt(int cell) const
{
    // An empty cell gives nullopt, not a snapshot.
    cBuilding* building = m_grid.FindBuildingAt(cell);
    if (!building)
        return std::nullopt;
    return Snapshot(*building);
}

template <class tBuilding>
std::vector<cScenarioBuilding> cLevelSettings::SnapshotsOf(const std::vector<tBuilding*>& buildings) const
{
    // Shared by the typed lists, so unstable buildings and hotels are snapshotted in the grid's
    // order.
    std::vector<cScenarioBuilding> snapshots;
    for (tBuilding* building : buildings)
        snapshots.push_back(Snapshot(*building));
    return snapshots;
}

std::vector<cScenarioBuilding> cLevelSettings::GetUnstableBuildings() const
{
    return SnapshotsOf(m_grid.BuildingsOf<cUnstableBuilding>());
}

std::vector<cScenarioBuilding> cLevelSettings::GetHotels() const
{
    return SnapshotsOf(m_grid.BuildingsOf<cHotelBuilding>());
}

bool cLevelSettings::BreakBuilding(int32_t handle)
{
    // An unknown handle logs through FindLiveBuilding and returns false. A live building that
    // isn't unstable logs its own line and returns false.
    cBuilding* building = FindLiveBuilding(handle);
    auto* unstable = dynamic_cast<cUnstableBuilding*>(building);
    if (!unstable)
    {
        if (building)
            LOG_INFO("Building %d cannot break down: only unstable buildings do", handle);
        return false;
    }
    unstable->Break();
    return true;
}

bool cLevelSettings::PutOnSale(int32_t handle, float seconds)
{
    // seconds goes to the building unchanged; an unknown handle gives false.
    cBuilding* building = FindLiveBuilding(handle);
    if (!building)
        return false;
    building->PutOnSale(seconds);
    return true;
}

cBuilding* cLevelSettings::FindLiveBuilding(int32_t handle) const
{
    // Only buildings on this level's grid are found; any other handle logs and gives null.
    if (cBuilding* building = m_grid.FindByHandle(handle))
        return building;
    LOG_INFO("No building of this level has the handle %d; the command is skipped", handle);
    return nullptr;
}

cBuilding* cLevelSettings::PlacedBuilding() const
{
    // m_placed of 0 gives null without a log line.
    return m_placed ? FindLiveBuilding(m_placed) : nullptr;
}
