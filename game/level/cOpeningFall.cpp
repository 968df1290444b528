/*
 * Stages the buildings' opening drop. Build queues the owned buildings and freezes each at its
 * first fall frame, and OnGoalClosed or SetEnabled lets Update run. Update drops the building at
 * the front of the queue each time the timer comes due. Once the queue is empty and the level's
 * own "fall" has ended, Update starts play once. Forget must be called for a building that goes,
 * or the queue would still hold its pointer.
 */
#include "game/level/cOpeningFall.h"

#include "engine/core/cLogger.h"
#include "game/buildings/cBuilding.h"
#include "game/buildings/cGamePanelService.h"
#include "game/level/LevelMotion.h"
#include "game/level/cLevel.h"

#include <algorithm>

void cOpeningFall::Build()
{
    m_enabled = false;
    m_gameStarted = false;
    m_queue.clear();
    for (cBuilding* building : m_grid.GetBuildings())
    {
        if (!building->IsOwned() || building->GetKindIndex() == 0)
            continue;
        m_queue.push_back(building);
        // Each waits at the first frame of its fall until the fall plays it again from the start.
        building->PlayMotion("fall");
        building->StopMotionByName("fall");
        building->PlayAnimation("fall");
        building->StopAnimationByName("fall");
    }
    // Made due so the first building drops in the first enabled frame, and the rest follow
    // kFallInterval apart.
    m_timer.MakeDue();
    // Stable: buildings of one kind drop in the order they were placed, however many there are.
    std::stable_sort(m_queue.begin(), m_queue.end(),
                     [](const cBuilding* a, const cBuilding* b) { return a->GetKindIndex() < b->GetKindIndex(); });
}

void cOpeningFall::Update(float dt)
{
    if (m_gameStarted || !m_enabled)
        return;
    m_timer.Add(dt);
    if (m_queue.empty())
    {
        // The level's own "fall", as motion or animation, must end before play begins.
        if (IsPlayingEither(m_level, "fall"))
            return;
        m_level.CallScript("on_game_started");
        m_gameStarted = true;
        if (!GetGamePanelService().IsFrozen())
            m_level.SetGameTime(0.0f);
        LOG_INFO("The level \"%s\": play begins", m_level.GetName().c_str());
        return;
    }
    if (!m_timer.IsDue())
        return;
    m_timer.Fire();
    cBuilding* building = m_queue.front();
    m_queue.erase(m_queue.begin());
    PlayBoth(*building, "fall");
}

void cOpeningFall::Forget(const cBuilding* building)
{
    // Removes every entry of that building from the queue.
    std::erase(m_queue, building);
}

void cOpeningFall::OnGoalClosed(cGameObject*)
{
    m_enabled = true;
    m_level.CallScript("on_goal_closed");
}
