#pragma once

#include "engine/app/analytics/cReportEventDef.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

// One analytics report. It is filled, then sent when it goes out of scope (a plain event) or ended then (a
// running timed event). Events built from an id follow their definition; an event built from a name has none
// and takes free values.
class cReportEvent
{
public:
    using Value = std::pair<std::string, std::string>;
    using ValueList = std::vector<Value>;

    enum eState
    {
        STATE_NEW = 0,
        STATE_LOGGED = 1,
        STATE_RUNNING = 2,
        STATE_ENDED = 3,
    };

    explicit cReportEvent(int eventId);
    // Then SetParamText(0, text), which decides whether the event is valid.
    cReportEvent(int eventId, const std::string& text);
    // Then SetParamValue(0, valueIndex), which decides whether the event is valid.
    cReportEvent(int eventId, int valueIndex);
    // An event without a definition: valid, id -1.
    explicit cReportEvent(const std::string& name);
    virtual ~cReportEvent();
    cReportEvent(const cReportEvent&) = delete;
    cReportEvent& operator=(const cReportEvent&) = delete;

    // Sets parameter paramIndex to its listed value valueIndex. Events from an id only.
    bool SetParamValue(int paramIndex, int valueIndex);
    // Sets parameter paramIndex to free text; refused for a parameter of the fixed kind. Events from an id only.
    bool SetParamText(int paramIndex, const std::string& text);
    // Sets the value of a parameter by name. Events from a name only.
    bool SetValue(const std::string& paramName, const std::string& text);
    // The value entry of the parameter (exact name match); appended with empty text when absent and add is set.
    Value* FindOrAddValue(const cReportParamDef& param, bool add);

    // Sends the event once (the argument decides the timed flag only for an event from a name). False when it
    // is invalid, was sent already, or misses the value of a parameter that is not optional.
    bool Log(bool timed);
    // Ends a running timed event; with restart it can be sent again.
    bool End(bool restart);
    // Sends the timed parameter's bucket for the seconds played; see the thresholds of the definition.
    bool UpdateTimed(float seconds);
    // Drops the sequence thresholds already passed at the given seconds, so they are not reported again.
    void SkipPassedThresholds(float seconds);

    // Replaces the first occurrence of the placeholder in every value's name and text, in every parameter
    // definition's name and in the event's name.
    void ReplaceFirst(const std::string& placeholder, const std::string& text);

    bool IsValid() const { return m_bValid; }
    int GetEventId() const { return m_eventId; }
    int GetState() const { return m_state; }
    const std::string& GetName() const { return m_name; }
    const ValueList& GetValues() const { return m_values; }
    const cReportEventDef& GetDefinition() const { return m_definition; }
    const std::deque<int>& GetThresholds() const { return m_thresholds; }

private:
    void Init(int eventId);
    bool IsFromName() const { return m_eventId == -1; }
    // The definition of the parameter when this event takes values by index and has it; null otherwise.
    const cReportParamDef* SettableParam(int paramIndex) const;
    int TimedKind() const;
    // The timed parameter's text for the seconds played: the sequence's threshold just passed (which is then
    // used up; `more` tells whether any are left) or the single kind's bucket. False when there is none yet.
    bool TimedText(float seconds, std::string& text, bool& more);

    bool m_bValid = false;
    int m_eventId = -1;
    cReportEventDef m_definition;
    std::string m_name;
    ValueList m_values;
    int m_state = STATE_NEW;
    std::deque<int> m_thresholds;
    int m_timedParamIndex = -1;
};
