#pragma once

#include "engine/app/profiles/cProfileListener.h"
#include "engine/app/analytics/cReportEventDef.h"
#include "engine/core/cSingleton.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class cPlayTimeReporter;
class cReportEvent;
class cReportSink;
class cXmlNode;

// The analytics service: event definitions from the xml resources "flurry_engine_events" and
// "flurry_game_events", report calls by token or event id, and the accumulated play time as shared profile
// block 3. Main thread only.
class cReportingAPI : public cSingleton<cReportingAPI>, public cProfileListener
{
    friend class cSingleton<cReportingAPI>;

public:
    using ParamMap = std::map<std::string, std::string>;
    using ValueList = std::vector<std::pair<std::string, std::string>>;

    static constexpr int kListenerVersion = 0;
    static constexpr int kDefaultToken = 1000034;
    static constexpr int kPlayTimeEventId = 1000008;

    struct sToken
    {
        int eventId = 0;
        int valueIndex = 0;
    };

    // Sends the event of the token with the token's value in parameter 0, after replacing "@key@" by each
    // parameter's text.
    void Report(int token, const ParamMap& params = {});
    void ReportEvent(int eventId);
    void ReportEventValue(int eventId, const std::string& text);
    bool GetEventDefinition(int eventId, cReportEventDef& definition) const;
    // Stored play time plus the application's running time, in seconds.
    float GetPlayTime() const;
    // Replaces the first "@name@" in the event's values, parameter names and name.
    void ReplaceParams(const std::string& name, const std::string& text, cReportEvent& event);

    // Reads the definitions of one document (events, their parameters and values, and the tokens). Events and
    // tokens already known keep their first entry. `file` names the document in the lines that refuse an id.
    void ReadDefinitions(const cXmlNode& root, std::string_view file);

    // The sinks: handed to the attached back end, if any.
    void LogEvent(int reserved, const std::string& name, const ValueList& values, bool timed);
    void EndTimedEvent(int reserved, const std::string& name, const ValueList& values);
    void SetSink(cReportSink* sink) { m_pSink = sink; }

    // The application's running time; replaced by tests.
    void SetTotalTimeSource(std::function<float()> source) { m_totalTime = std::move(source); }
    float GetTotalTime() const;

    void Load(const std::u16string& profileName, cStream& stream, int version) override;
    void Save(const std::u16string& profileName, cStream& stream) override;
    void Clear(const std::u16string& profileName) override;

    cPlayTimeReporter* GetPlayTimeReporter() const { return m_pPlayTimeReporter.get(); }
    const std::map<int, sToken>& GetTokens() const { return m_tokens; }

private:
    cReportingAPI();
    ~cReportingAPI() override;

    void LoadDefinitionResource(const std::string& name);
    void ConnectProfileHooks();
    void EnsurePlayTimeReporter(float offset);

    float m_storedPlayTime = 0.0f;
    std::map<int, cReportEventDef> m_definitions;
    std::map<int, sToken> m_tokens;
    cReportSink* m_pSink = nullptr;
    std::function<float()> m_totalTime;
    std::unique_ptr<cPlayTimeReporter> m_pPlayTimeReporter;
};

cReportingAPI* GetReportingAPI();

// Sends an event that has no definition, with one value.
void ReportNamedEvent(const std::string& eventName, const std::string& paramName, const std::string& paramText);
