/*
 * Runs the analytics service. At construction it registers as a profile listener, connects the
 * profile hooks, and reads event definitions and tokens from two XML resources. Report,
 * ReportEvent and ReportEventValue each build a cReportEvent on the stack. The event is sent on
 * destruction, back through LogEvent and EndTimedEvent to the attached sink, if any. Load, Save
 * and Clear keep the stored play time in the profile, and the play-time reporter is created once,
 * with the stored time as its offset.
 */
#include "engine/app/analytics/cReportingAPI.h"

#include "engine/app/analytics/cPlayTimeReporter.h"
#include "engine/app/profiles/cProfileManager.h"
#include "engine/app/analytics/cReportEvent.h"
#include "engine/app/analytics/cReportSink.h"
#include "engine/app/shell/cWin32Application.h"
#include "engine/core/CheckedNumbers.h"
#include "engine/core/properties/PropertyText.h"
#include "engine/core/io/StreamHelpers.h"
#include "engine/core/cLogger.h"
#include "engine/core/resources/cResourceHandle.h"
#include "engine/core/xml/cXmlNode.h"
#include "engine/core/xml/cXmlResource.h"

#include <cmath>
#include <optional>

namespace {

// The engine's resource is read first. Since both maps keep their first entry, its ids win on a
// clash.
const char* const kDefinitionResources[] = {"flurry_engine_events", "flurry_game_events"};

int ValueKind(const std::string& valueType)
{
    if (valueType == "generic")
        return REPORT_VALUE_GENERIC;
    if (valueType == "timed_single")
        return REPORT_VALUE_TIMED_SINGLE;
    if (valueType == "timed_sequence")
        return REPORT_VALUE_TIMED_SEQUENCE;
    // An empty or unknown value_type falls back to the fixed kind.
    return REPORT_VALUE_FIXED;
}

// The node's id, or `missing` when it has none; nothing when the id is no number (logged with `instead`).
std::optional<int> IdAttribute(const cXmlNode& node, int missing, std::string_view file, std::string_view instead)
{
    const cXmlNode* attribute = node.FindAttribute("id");
    if (!attribute)
        return missing;
    int32_t id = missing;
    // An id that is present but not a number gives nothing. kAnyInt accepts every int.
    if (!AcceptIntText({file, FieldName(node.name, "id")}, attribute->value, kAnyInt, instead, id))
        return std::nullopt;
    return id;
}

bool BoolAttribute(const cXmlNode& node, const char* name)
{
    return StringToBool(cXmlNode::GetAttributeString(&node, name, std::string()));
}

} // namespace

cReportingAPI* GetReportingAPI()
{
    return cReportingAPI::GetInstance();
}

void ReportNamedEvent(const std::string& eventName, const std::string& paramName, const std::string& paramText)
{
    // Log is called explicitly here. The event is then in the logged state, so its destructor does
    // not send it a second time.
    cReportEvent event(eventName);
    event.SetValue(paramName, paramText);
    event.Log(false);
}

cReportingAPI::cReportingAPI()
{
    cProfileManager::GetInstance()->GetListenerRegistry().AddListener(PROFILE_LISTENER_REPORTING, this, true, false,
                                                                      kListenerVersion);
    ConnectProfileHooks();
    for (const char* name : kDefinitionResources)
        LoadDefinitionResource(name);
}

cReportingAPI::~cReportingAPI()
{
    // The reporter's event ends while the service is still there to take it.
    m_pPlayTimeReporter.reset();
    if (!cProfileManager::IsCreated())
        return;
    cProfileManager* profiles = cProfileManager::GetInstance();
    profiles->GetListenerRegistry().RemoveListener(this);
    cProfileHooks& hooks = profiles->GetHooks();
    hooks.report = nullptr;
    hooks.reportEvent = nullptr;
    hooks.getPlayTime = nullptr;
}

void cReportingAPI::ConnectProfileHooks()
{
    // A hook someone already connected (a test's recorder) stays. The hooks reach the service through its
    // created flag: they may be called after it died.
    cProfileHooks& hooks = cProfileManager::GetInstance()->GetHooks();
    if (!hooks.report)
    {
        hooks.report = [](int token) {
            if (IsCreated())
                GetInstance()->Report(token);
        };
    }
    if (!hooks.reportEvent)
    {
        hooks.reportEvent = [](int eventId, int paramIndex, const std::string& text) {
            if (!IsCreated())
                return;
            // The event is sent when it leaves the lambda. A negative paramIndex sends it with no
            // parameter set.
            cReportEvent event(eventId);
            if (paramIndex >= 0)
                event.SetParamText(paramIndex, text);
        };
    }
    if (!hooks.getPlayTime)
        hooks.getPlayTime = [] { return IsCreated() ? GetInstance()->GetPlayTime() : 0.0f; };
}

void cReportingAPI::LoadDefinitionResource(const std::string& name)
{
    cXmlResource* resource = FindXmlResource(name);
    if (!resource)
    {
        // A missing resource only logs a warning, and the service carries on without those events.
        LOG_WARNING("Analytics definitions %s.xml are missing; the events they define are not reported",
                    name.c_str());
        return;
    }
    ReadDefinitions(resource->GetRoot(), XmlFileName(*resource));
    // The definitions have been copied into the maps, so the resource can be released right away.
    ReleaseResource(resource);
}

void cReportingAPI::ReadDefinitions(const cXmlNode& root, std::string_view file)
{
    for (const cXmlNode* eventNode = root.firstChild; eventNode; eventNode = eventNode->next)
    {
        // A non-numeric id skips the event together with all of its tokens.
        const std::optional<int> readId = IdAttribute(*eventNode, 0, file, "the event is left out");
        if (!readId)
            continue;
        const int eventId = *readId;
        cReportEventDef definition;
        definition.name = cXmlNode::GetAttributeString(eventNode, "name", std::string());
        definition.timed = BoolAttribute(*eventNode, "timed");
        for (const cXmlNode* paramNode = eventNode->firstChild; paramNode; paramNode = paramNode->next)
        {
            cReportParamDef param;
            param.name = cXmlNode::GetAttributeString(paramNode, "name", std::string());
            param.kind = ValueKind(cXmlNode::GetAttributeString(paramNode, "value_type", std::string()));
            param.optional = BoolAttribute(*paramNode, "optional");
            for (const cXmlNode* valueNode = paramNode->firstChild; valueNode; valueNode = valueNode->next)
            {
                // The token's valueIndex is read before the value is pushed, so it equals this
                // value's position.
                const std::optional<int> token =
                    IdAttribute(*valueNode, kDefaultToken, file, "the value keeps its place but has no token");
                // emplace keeps the first entry for a token. All values without an id share
                // kDefaultToken, so only the first of them is registered.
                if (token)
                    m_tokens.emplace(*token, sToken{eventId, static_cast<int>(param.values.size())});
                // The value is pushed even when its id was refused, so later values keep their
                // positions.
                param.values.push_back(cXmlNode::GetAttributeString(valueNode, "val", std::string()));
            }
            // Parameters without a name are dropped.
            if (!param.name.empty())
                definition.params.push_back(std::move(param));
        }
        // Events without a name are not stored, but the tokens taken from them stay in m_tokens.
        if (!definition.name.empty())
            m_definitions.emplace(eventId, std::move(definition));
    }
}

bool cReportingAPI::GetEventDefinition(int eventId, cReportEventDef& definition) const
{
    const auto found = m_definitions.find(eventId);
    if (found == m_definitions.end())
        return false;
    // The definition is copied, so an event's ReplaceFirst changes only its own copy.
    definition = found->second;
    return true;
}

void cReportingAPI::Report(int token, const ParamMap& params)
{
    const auto found = m_tokens.find(token);
    if (found == m_tokens.end())
    {
        // An unknown token is logged and nothing is sent.
        LOG_AT(cLogger::LEVEL_ERROR, "source\\ReportingAPI", 121, "Try to report invalide token %d", token);
        return;
    }
    // The placeholders are replaced before the event leaves scope, so the replacements are in what
    // its destructor sends.
    cReportEvent event(found->second.eventId, found->second.valueIndex);
    for (const auto& [key, text] : params)
        ReplaceParams(key, text, event);
}

void cReportingAPI::ReportEvent(int eventId)
{
    // The event is built and destroyed at once, and its destructor sends it.
    cReportEvent event(eventId);
}

void cReportingAPI::ReportEventValue(int eventId, const std::string& text)
{
    // Whether the event counts as valid is decided by setting parameter 0 to the text; it is sent
    // when it is destroyed here.
    cReportEvent event(eventId, text);
}

void cReportingAPI::ReplaceParams(const std::string& name, const std::string& text, cReportEvent& event)
{
    // For example, name "level" with text "3" turns the first "@level@" in each string into "3".
    event.ReplaceFirst("@" + name + "@", text);
}

void cReportingAPI::LogEvent(int reserved, const std::string& name, const ValueList& values, bool timed)
{
    // With no sink attached, the event is dropped.
    if (m_pSink)
        m_pSink->LogEvent(reserved, name, values, timed);
}

void cReportingAPI::EndTimedEvent(int reserved, const std::string& name, const ValueList& values)
{
    if (m_pSink)
        m_pSink->EndTimedEvent(reserved, name, values);
}

float cReportingAPI::GetTotalTime() const
{
    // A test source takes priority. Otherwise the application's time is used, or 0 when no
    // application exists.
    if (m_totalTime)
        return m_totalTime();
    return cWin32Application::IsCreated() ? cWin32Application::GetInstance()->GetTotalTime() : 0.0f;
}

float cReportingAPI::GetPlayTime() const
{
    // For example, 3,600 s stored plus 120 s of running time gives 3,720 s.
    return m_storedPlayTime + GetTotalTime();
}

void cReportingAPI::Load(const std::u16string&, cStream& stream, int)
{
    float stored = 0.0f;
    // A short read, a value that is not finite, or a negative value resets the play time to 0.
    if (!StreamReadFloat(stream, stored) || !std::isfinite(stored) || stored < 0.0f)
    {
        LOG_WARNING("The stored play time is damaged; it starts again at 0");
        stored = 0.0f;
    }
    m_storedPlayTime = stored;
    // The reporter is created only once, so later loads do not change its offset.
    EnsurePlayTimeReporter(m_storedPlayTime);
}

void cReportingAPI::Save(const std::u16string&, cStream& stream)
{
    // The stored time plus the running time is written, so the next Load continues from this
    // total.
    StreamWriteFloat(stream, GetPlayTime());
}

void cReportingAPI::Clear(const std::u16string&)
{
    m_storedPlayTime = 0.0f;
    // Clearing resets the stored play time. An existing reporter keeps its earlier offset.
    EnsurePlayTimeReporter(0.0f);
}

void cReportingAPI::EnsurePlayTimeReporter(float offset)
{
    if (!m_pPlayTimeReporter)
        m_pPlayTimeReporter = std::make_unique<cPlayTimeReporter>(offset);
}
