#pragma once

#include <string>
#include <utility>
#include <vector>

// Where finished analytics events would go: an analytics back end. The game has none, so nothing leaves the
// machine; tests attach a recording sink.
class cReportSink
{
public:
    using ValueList = std::vector<std::pair<std::string, std::string>>;

    virtual ~cReportSink() = default;
    virtual void LogEvent(int reserved, const std::string& name, const ValueList& values, bool timed) = 0;
    virtual void EndTimedEvent(int reserved, const std::string& name, const ValueList& values) = 0;
};
