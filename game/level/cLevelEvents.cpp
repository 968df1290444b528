#include "game/level/cLevelEvents.h"

#include "engine/core/cLogger.h"
#include "engine/core/properties/cPropertyMap.h"
#include "engine/core/script/cScriptInterface.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/cBuildingType.h"
#include "game/level/cLevel.h"
#include "game/level/cResourcePanel.h"
#include "game/level/cScenarioAction.h"
#include "game/level/cScenarioActionRegistry.h"
#include "game/progress/cGameState.h"

#include <cmath>
#include <utility>

void cLevelEvents::BindVariables(cPropertyMap& properties)
{
    properties.BindFloat("refill_check", &m_refillCheck);
    properties.BindFloat("repair_check", &m_repairCheck);
    properties.BindFloat("drown_check", &m_drownCheck);
    properties.BindFloat("random_event_check", &m_randomEventCheck);
}

void cLevelEvents::BuildPeriodicActions()
{
    m_periodicActions.clear();
    const auto add = [this](const char* kind, float period) -> cScenarioAction* {
        std::shared_ptr<cScenarioAction> action = CreateScenarioAction(kind, "periodic", &m_settings);
        if (!action)
        {
            LOG_ERROR("The scenario action kind \"%s\" is not registered; the level runs without it", kind);
            return nullptr;
        }
        action->m_periodic = true;
        action->m_time = period;
        m_periodicActions.push_back(std::move(action));
        return m_periodicActions.back().get();
    };
    if (cScenarioAction* drown = add("drown_tourist", m_drownCheck))
        drown->m_params.push_back("1");
    cScenarioAction* refill = add("run_out_of_stock", m_refillCheck);
    cScenarioAction* breakdown = add("breakdown", m_repairCheck);
    for (const auto& [typeName, type] : cBuildingLibrary::GetInstance()->GetBuildingTypes())
    {
        cScenarioAction* sale = type.m_buyPeriodicity > 0.0f ? add("sale_by_type", type.m_buyPeriodicity) : nullptr;
        if (sale)
        {
            sale->m_offerDuration = kSaleOfferTime;
            sale->m_params.push_back(typeName);
        }
        for (cScenarioAction* action : {refill, breakdown})
            if (action)
                action->m_params.push_back(typeName);
    }
}

// The actions are made before the level's script reads its settings: reading the period at each step is what lets
// a settings file's "*_check" take effect at all.
float cLevelEvents::CheckPeriod(const std::string& kind, float period) const
{
    if (kind == "drown_tourist")
        return m_drownCheck;
    if (kind == "run_out_of_stock")
        return m_refillCheck;
    if (kind == "breakdown")
        return m_repairCheck;
    return period;
}

// Events whose time has passed would all fire at once in the next frame: they are left out.
void cLevelEvents::OnSettingsEventsReplaced()
{
    const float gameTime = m_level.GetGameTime();
    m_scheduledEvents.clear();
    for (const std::shared_ptr<cScenarioAction>& event : m_settings.GetSettingsEvents())
        if (event->m_time > gameTime)
            m_scheduledEvents.push_back(event);
    if (gameTime > 0.0f)
        LOG_INFO("The level \"%s\" read its settings again at %.1f s: %zu of its %zu events are still ahead and "
                 "scheduled",
                 m_level.GetName().c_str(), double(gameTime), m_scheduledEvents.size(),
                 m_settings.GetSettingsEvents().size());
}

void cLevelEvents::RestartScriptClock()
{
    m_scriptTimer = cPeriodicTimer::Due(kScriptTick);
    m_sinceScriptCall = 2.0f * kScriptTick;
}

void cLevelEvents::Update(float dt)
{
    // An event's action may reach the level's lists (a script that reads the settings again replaces them): each
    // pass holds the event it runs and looks at the list's front again.
    while (!m_scheduledEvents.empty())
    {
        const std::shared_ptr<cScenarioAction> event = m_scheduledEvents.front();
        if (!event->Update(m_level.GetGameTime()))
            break;
        std::erase(m_scheduledEvents, event);
    }
    if (!IsRandomGateOpen())
        return;
    // An action may call a script that rebuilds the list: walk a copy, each action held while it runs.
    const tActions actions = m_periodicActions;
    for (const std::shared_ptr<cScenarioAction>& action : actions)
    {
        action->m_time = CheckPeriod(action->GetKind(), action->m_time);
        action->Update(dt);
    }
    m_rescue.CheckDrowning(m_drownCheck);
}

bool cLevelEvents::IsRandomGateOpen() const
{
    const cGameState* state = cGameState::GetCurrent();
    const cResourcePanel* resources = cLevel::Resources();
    if (state && resources)
    {
        const auto time = std::trunc(state->m_fLevelTime);
        const cResourcePanel::cMedalTimes& medals = resources->GetMedalTimes();
        if (time > std::trunc(medals.gold) && time > std::trunc(medals.silver) && time > std::trunc(medals.bronze))
            return true;
    }
    return m_randomStart > 0.0f && m_level.GetGameTime() > m_randomStart;
}

void cLevelEvents::UpdateScriptTimer(float dt)
{
    m_scriptTimer.Add(dt);
    m_sinceScriptCall += dt;
    if (!m_scriptTimer.IsDue() || m_level.GetState() != cGameForm::STATE_WORKING)
        return;
    cScriptInterface* script = m_level.GetScript();
    if (!script)
        return;
    m_scriptTimer.Fire();
    script->AddFloatArg(std::exchange(m_sinceScriptCall, 0.0f));
    script->CallFunction("OnTimer");
}
