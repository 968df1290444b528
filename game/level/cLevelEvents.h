#pragma once

#include "engine/core/cPeriodicTimer.h"
#include "game/level/cLevelSettings.h"

#include <memory>
#include <string>
#include <vector>

class cLevelRescue;
class cLevel;
class cPropertyMap;
class cScenarioAction;

// The level's timed happenings: the settings file's events (scheduled by game time, several in one frame when
// due), the periodic actions (drownings, supplies running out, breakdowns, sales) that run once the random events
// are open (past the three medal times, or the script's "start_random_at"), and the script's "OnTimer" once a
// second. The periods come from the level's "*_check" variables as they stand at each step, so a settings file
// or a script may change them at any time. Every step here is the paused step. Main thread only.
class cLevelEvents
{
public:
    // The offer time of the periodic sale actions.
    static constexpr float kSaleOfferTime = 20.0f;
    // Seconds between two calls of the script's "OnTimer".
    static constexpr float kScriptTick = 1.0f;

    using tActions = cLevelSettings::tActions;

    cLevelEvents(cLevel& level, cLevelSettings& settings, cLevelRescue& rescue)
        : m_level(level), m_settings(settings), m_rescue(rescue)
    {
    }

    // The level variables "refill_check", "repair_check", "drown_check" and "random_event_check".
    void BindVariables(cPropertyMap& properties);
    // Show: one periodic action per kind, and a sale action per type the library sells.
    void BuildPeriodicActions();
    // The start sequence: the settings' events make the schedule again.
    void Schedule() { m_scheduledEvents = m_settings.GetSettingsEvents(); }
    // A settings read while the level plays: the schedule takes the new file's events still ahead.
    void OnSettingsEventsReplaced();
    // The first "OnTimer" comes in the first working frame; its argument counts from a second before the start.
    void RestartScriptClock();
    // The scheduled events, then the periodic actions and the drowning check while the random events are open.
    void Update(float dt);
    void UpdateScriptTimer(float dt);

    // The period of a periodic action of the kind: the level's own "*_check" variable as it stands now, else the
    // action's own.
    float CheckPeriod(const std::string& kind, float period) const;
    // "start_random_at": the game time the random events open at; negative waits for the medal times alone.
    void SetRandomStart(float start) { m_randomStart = start; }
    float GetRandomStart() const { return m_randomStart; }
    tActions& GetSettingsEvents() { return m_settings.GetSettingsEvents(); }
    const tActions& GetScheduledEvents() const { return m_scheduledEvents; }
    const tActions& GetPeriodicActions() const { return m_periodicActions; }

private:
    bool IsRandomGateOpen() const;

    cLevel& m_level;
    cLevelSettings& m_settings;
    cLevelRescue& m_rescue;
    // Shared: an action keeps itself alive while it runs, whatever a script it calls does to these lists.
    tActions m_scheduledEvents;
    tActions m_periodicActions;
    float m_randomStart = -1.0f;
    float m_drownCheck = 10.0f;
    float m_repairCheck = 20.0f;
    float m_refillCheck = 10.0f;
    float m_randomEventCheck = 10.0f;
    cPeriodicTimer m_scriptTimer;
    // The time since the last "OnTimer" call, its argument.
    float m_sinceScriptCall = 0.0f;
};
