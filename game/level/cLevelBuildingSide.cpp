/*
 * Answers the buildings' host queries for the level mostly by passing them to its parts: sounds to
 * cLevelSounds, field questions to cFieldGrid, completion to cLevelCompletion and the script to
 * the level. It also keeps the queue of buildings waiting for workers. AddToWorkersQueue fills
 * that queue without duplicates, UpdateWorkersQueue drains it as buildings start, and removal
 * prunes it.
 */
#include "game/level/cLevelBuildingSide.h"

#include "engine/core/cLogger.h"
#include "engine/core/geometry/MatrixMath.h"
#include "game/buildings/cBuilding.h"
#include "game/buildings/cTouristWait.h"
#include "game/buildings/kinds/cHotelBuilding.h"
#include "game/level/cFieldGrid.h"
#include "game/level/cLevel.h"
#include "game/level/cSuitcaseWalker.h"
#include "game/progress/cGameState.h"

#include <algorithm>

void cLevelBuildingSide::CreateTouristWait()
{
    m_pTouristWait = new cTouristWait(cTouristWait::kKindName, &m_level);
    m_pTouristWait->SetName("wait");
    m_pTouristWait->GetNode().SetLocalMatrix(MakeTranslationMatrix({-1000.0f, -1000.0f, 1000.0f}));
}

void cLevelBuildingSide::ApplyResearchFactors()
{
    // Each factor is kResearchTimeFactor (0.75) when its research is unlocked and 1 otherwise.
    // They are set only here, so a research unlocked later counts only after the next call.
    m_repairTimeFactor = IsBuildingUnlocked("str_1") ? kResearchTimeFactor : 1.0f;
    m_upgradeTimeFactor = IsBuildingUnlocked("str_2") ? kResearchTimeFactor : 1.0f;
    m_buildTimeFactor = IsBuildingUnlocked("str_3") ? kResearchTimeFactor : 1.0f;
}

void cLevelBuildingSide::UpdateWorkersQueue()
{
    // A building's start may add or drop waiting buildings: walk a copy and skip the ones that left meanwhile.
    const std::vector<cBuilding*> waiting = m_pendingBuildings;
    for (cBuilding* building : waiting)
    {
        const auto it = std::find(m_pendingBuildings.begin(), m_pendingBuildings.end(), building);
        // A building whose TryStartProcess fails stays queued and is asked again on the next call;
        // the find skips those removed while an earlier one started.
        if (it == m_pendingBuildings.end() || !building->TryStartProcess())
            continue;
        // Searched again instead of erasing `it`, because TryStartProcess may have changed the
        // list and so invalidated that iterator.
        m_pendingBuildings.erase(std::find(m_pendingBuildings.begin(), m_pendingBuildings.end(), building));
        LOG_INFO("The level \"%s\": \"%s\" has its workers and starts its work", m_level.GetName().c_str(),
                 building->GetName().c_str());
    }
}

void cLevelBuildingSide::PlaySound(const std::string& key)
{
    m_sounds.Play(key);
}

void cLevelBuildingSide::StopSound(const std::string& key)
{
    m_sounds.Stop(key);
}

cGameObject* cLevelBuildingSide::SendSuitcase(cHotelBuilding& hotel, cGameObject& parent)
{
    return cSuitcaseWalker::Send(hotel, &parent, m_ground);
}

void cLevelBuildingSide::AddToWorkersQueue(cBuilding* building)
{
    // A building already queued keeps its one place, so adding it again does not move it in the
    // order.
    if (std::find(m_pendingBuildings.begin(), m_pendingBuildings.end(), building) == m_pendingBuildings.end())
        m_pendingBuildings.push_back(building);
}

void cLevelBuildingSide::RemoveFromWorkersQueue(cBuilding* building)
{
    std::erase(m_pendingBuildings, building);
}

void cLevelBuildingSide::RemoveBuilding(cBuilding* building)
{
    ForgetBuilding(building);
}

void cLevelBuildingSide::ForgetBuilding(cBuilding* building)
{
    // The kinds' queries walk the grid's list: a building destroyed while it stands there must leave it.
    m_grid.RemoveBuilding(building);
    std::erase(m_pendingBuildings, building);
    m_fall.Forget(building);
}

bool cLevelBuildingSide::IsLevelEnded() const
{
    // Compares with the finished-level pointer, so this is true only for this level once Finish
    // has run.
    return cLevel::GetFinished() == &m_level;
}

bool cLevelBuildingSide::IsLevelRunning() const
{
    // A completed level counts as not running even before it is finished.
    return !m_completion.IsCompleted() && !IsLevelEnded();
}

cBoundingBox cLevelBuildingSide::GetFieldCellBox() const
{
    return m_grid.GetCellBox();
}

const std::vector<cHotelBuilding*>& cLevelBuildingSide::GetHotels() const
{
    return m_grid.BuildingsOf<cHotelBuilding>();
}

bool cLevelBuildingSide::IsOnField(const cBuilding* building) const
{
    return m_grid.Holds(building);
}

void cLevelBuildingSide::OnBought(const cBuilding* building)
{
    m_grid.NumberAsBought(building);
}

cScriptInterface* cLevelBuildingSide::GetScript() const
{
    return m_level.GetScript();
}
