/*
 * Builds one analytics event, either from its definition held by the reporting service or from a
 * bare name. It collects the event's parameter values and sends them through the service. Init
 * copies the definition and turns the timed parameter's listed values into minute thresholds.
 * SettableParam guards the by-index setters. Log checks the required values and moves the state to
 * logged or running, and End closes a running event. UpdateTimed turns seconds played into the
 * timed parameter's text through TimedText, logs it, and reopens the event while sequence
 * thresholds remain.
 */
#include "engine/app/analytics/cReportEvent.h"

#include "engine/app/analytics/cReportingAPI.h"

#include "engine/core/CheckedNumbers.h"

namespace {

// A play-time threshold in minutes: up to about two years of play.
constexpr cIntRange kThresholdMinutes{0, 1000000};

bool IsTimedKind(int kind)
{
    return kind == REPORT_VALUE_TIMED_SINGLE || kind == REPORT_VALUE_TIMED_SEQUENCE;
}

// Only the first occurrence is replaced. If there is no match, the target is left unchanged.
void ReplaceFirstIn(std::string& target, const std::string& placeholder, const std::string& text)
{
    const size_t at = target.find(placeholder);
    if (at != std::string::npos)
        target.replace(at, placeholder.size(), text);
}

// Events can outlive the service at teardown; then nothing is sent.
cReportingAPI* LiveApi()
{
    return cReportingAPI::IsCreated() ? cReportingAPI::GetInstance() : nullptr;
}

} // namespace

cReportEvent::cReportEvent(int eventId)
{
    Init(eventId);
}

cReportEvent::cReportEvent(int eventId, const std::string& text)
{
    Init(eventId);
    m_bValid = SetParamText(0, text);
}

cReportEvent::cReportEvent(int eventId, int valueIndex)
{
    Init(eventId);
    m_bValid = SetParamValue(0, valueIndex);
}

// The id stays -1, which is what IsFromName checks.
cReportEvent::cReportEvent(const std::string& name) : m_bValid(true), m_name(name)
{
}

cReportEvent::~cReportEvent()
{
    // A plain event that is still new is sent here. A running timed event is ended with restart.
    // Definition-timed and sequence events that were never logged are not sent.
    if (m_state == STATE_NEW && !m_definition.timed && TimedKind() != REPORT_VALUE_TIMED_SEQUENCE)
        Log(false);
    else if (m_state == STATE_RUNNING)
        End(true);
}

void cReportEvent::Init(int eventId)
{
    m_eventId = eventId;
    cReportingAPI* api = LiveApi();
    // GetEventDefinition leaves the definition untouched when it fails, so the name stays empty
    // when no definition is found.
    m_bValid = api && api->GetEventDefinition(eventId, m_definition);
    m_name = m_definition.name;
    for (size_t i = 0; i < m_definition.params.size(); ++i)
    {
        const cReportParamDef& param = m_definition.params[i];
        if (!IsTimedKind(param.kind))
            continue;
        // If several parameters are timed, the last one wins, because the index is overwritten and
        // the thresholds are cleared.
        m_timedParamIndex = static_cast<int>(i);
        m_thresholds.clear();
        const std::string field = FieldName(m_definition.name, param.name);
        for (const std::string& value : param.values)
        {
            int32_t minutes = 0;
            // Values that are not numbers, or that fall outside 0 to 1,000,000, are left out. The
            // threshold list can therefore be shorter than the list of values.
            if (AcceptIntText({"the analytics events", field}, value, kThresholdMinutes, "the threshold is left out",
                              minutes))
                m_thresholds.push_back(minutes);
        }
    }
}

int cReportEvent::TimedKind() const
{
    // Returns -1 when the definition has no timed parameter.
    return m_timedParamIndex >= 0 ? m_definition.params[static_cast<size_t>(m_timedParamIndex)].kind : -1;
}

cReportEvent::Value* cReportEvent::FindOrAddValue(const cReportParamDef& param, bool add)
{
    for (Value& value : m_values)
    {
        // Entries are matched by name alone, and the first entry with that name is returned.
        if (value.first == param.name)
            return &value;
    }
    if (!add)
        return nullptr;
    m_values.emplace_back(param.name, std::string());
    return &m_values.back();
}

const cReportParamDef* cReportEvent::SettableParam(int paramIndex) const
{
    if (!m_bValid || IsFromName())
        return nullptr;
    if (paramIndex < 0 || static_cast<size_t>(paramIndex) >= m_definition.params.size())
        return nullptr;
    return &m_definition.params[static_cast<size_t>(paramIndex)];
}

bool cReportEvent::SetParamValue(int paramIndex, int valueIndex)
{
    const cReportParamDef* param = SettableParam(paramIndex);
    // The value index must lie within the listed values. For example, with 3 values only 0 to 2
    // are accepted.
    if (!param || valueIndex < 0 || static_cast<size_t>(valueIndex) >= param->values.size())
        return false;
    FindOrAddValue(*param, true)->second = param->values[static_cast<size_t>(valueIndex)];
    return true;
}

bool cReportEvent::SetParamText(int paramIndex, const std::string& text)
{
    const cReportParamDef* param = SettableParam(paramIndex);
    // A fixed parameter takes only listed values, through SetParamValue.
    if (!param || param->kind == REPORT_VALUE_FIXED)
        return false;
    FindOrAddValue(*param, true)->second = text;
    return true;
}

bool cReportEvent::SetValue(const std::string& paramName, const std::string& text)
{
    if (!m_bValid || !IsFromName())
        return false;
    // A named event has no parameter definitions, so a temporary one carries the name for the
    // lookup.
    cReportParamDef param;
    param.name = paramName;
    FindOrAddValue(param, true)->second = text;
    return true;
}

bool cReportEvent::Log(bool timed)
{
    if (IsFromName())
        m_definition.timed = timed;
    else if (m_bValid)
    {
        for (const cReportParamDef& param : m_definition.params)
        {
            // A missing required value makes the event invalid. Since SettableParam checks
            // m_bValid, the setters then refuse as well.
            if (!param.optional && !FindOrAddValue(param, false))
                m_bValid = false;
        }
    }
    if (!m_bValid || m_state != STATE_NEW)
        return false;
    // The state is set before sending, so the event is marked even when no service is live.
    m_state = m_definition.timed ? STATE_RUNNING : STATE_LOGGED;
    if (cReportingAPI* api = LiveApi())
        api->LogEvent(0, m_name, m_values, m_definition.timed);
    // The values are cleared after a timed start, so End sends only the values set afterwards.
    if (m_definition.timed)
        m_values.clear();
    return true;
}

bool cReportEvent::End(bool restart)
{
    if (!m_bValid || m_state != STATE_RUNNING)
        return false;
    // With restart the state goes back to new, so Log can send the event again.
    m_state = restart ? STATE_NEW : STATE_ENDED;
    if (cReportingAPI* api = LiveApi())
        api->EndTimedEvent(0, m_name, m_values);
    return true;
}

void cReportEvent::SkipPassedThresholds(float seconds)
{
    if (TimedKind() != REPORT_VALUE_TIMED_SEQUENCE)
        return;
    // The comparison is strict. For example, with thresholds {5, 15} at 600 s: 600 > 300 drops 5,
    // and 600 > 900 is false, so 15 stays.
    while (!m_thresholds.empty() && seconds > static_cast<float>(m_thresholds.front()) * 60.0f)
        m_thresholds.pop_front();
}

bool cReportEvent::TimedText(float seconds, std::string& text, bool& more)
{
    if (m_thresholds.empty())
        return false;
    size_t next = 0;
    // `next` counts the thresholds at or below `seconds`. For example, {5, 15, 60} at 600 s gives
    // next = 1.
    while (next < m_thresholds.size() && !(static_cast<float>(m_thresholds[next]) * 60.0f > seconds))
        ++next;
    if (TimedKind() == REPORT_VALUE_TIMED_SEQUENCE)
    {
        // No sequence threshold has been passed yet.
        if (next == 0)
            return false;
        // For example, {5, 15, 60} at 400 s gives next = 1. The text is "5 min", the front value 5
        // is dropped, and more becomes true.
        text = std::to_string(m_thresholds[next - 1]) + " min";
        m_thresholds.pop_front();
        more = !m_thresholds.empty();
    }
    else if (next == m_thresholds.size())
        text = std::to_string(m_thresholds.back()) + "+ min";
    else
    {
        // Below the first threshold the bucket starts at 0. For example, 100 s gives "0-5 min" and
        // 600 s gives "5-15 min".
        const int from = next == 0 ? 0 : m_thresholds[next - 1];
        text = std::to_string(from) + "-" + std::to_string(m_thresholds[next]) + " min";
    }
    return true;
}

bool cReportEvent::UpdateTimed(float seconds)
{
    bool more = false;
    if (m_timedParamIndex >= 0)
    {
        std::string text;
        if (!TimedText(seconds, text, more))
            return false;
        // SetParamText fails once the event is invalid, so an invalid event stays invalid and Log
        // then refuses it.
        m_bValid = SetParamText(m_timedParamIndex, text);
    }
    const bool result = Log(false);
    // The event is reopened so a later call can log the next sequence threshold. The single kind
    // keeps the logged state, so later calls return false.
    if (result && more)
        m_state = STATE_NEW;
    return result;
}

void cReportEvent::ReplaceFirst(const std::string& placeholder, const std::string& text)
{
    for (Value& value : m_values)
    {
        ReplaceFirstIn(value.first, placeholder, text);
        ReplaceFirstIn(value.second, placeholder, text);
    }
    // Names are replaced both in the values and in the copied definition, so Log's name match
    // still pairs them up.
    for (cReportParamDef& param : m_definition.params)
        ReplaceFirstIn(param.name, placeholder, text);
    ReplaceFirstIn(m_name, placeholder, text);
}
