#pragma once

#include "engine/app/analytics/cReportSink.h"
#include "engine/app/analytics/cReportingAPI.h"
#include "engine/core/io/FileSystem.h"
#include "engine/core/xml/cXmlDocument.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

// What would have left the machine: every sent event by name with its values.
class cEventRecorder : public cReportSink
{
public:
    void LogEvent(int, const std::string& name, const ValueList& values, bool) override
    {
        sent.push_back({name, values});
    }
    void EndTimedEvent(int, const std::string&, const ValueList&) override {}

    struct sSent
    {
        std::string name;
        ValueList values;
    };
    std::vector<sSent> sent;
};

// The reporting service with the game's own engine event definitions and a recording sink.
inline cReportingAPI* ReportingWithContentEvents(cEventRecorder& recorder)
{
    cReportingAPI* api = GetReportingAPI();
    std::ifstream in(std::string(FM_SOURCE_DIR "/content/data/flurry_engine_events.xml"));
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    cXmlDocument document;
    EXPECT_TRUE(document.ParseText(text));
    api->ReadDefinitions(document.root, "flurry_engine_events.xml");
    api->SetSink(&recorder);
    return api;
}

// Puts a stand-in opener in place of the desktop's: it appends each argument it gets as one line to a file, after
// `delaySeconds` (a slow opener, for the recorder's own test).
class cOpenerRecorder
{
public:
    explicit cOpenerRecorder(int delaySeconds = 0) : m_opensBefore(CountShellOpens())
    {
        m_log = m_dir.Str() + "/opened.txt";
        const std::string script = m_dir.Write("opener.sh", "#!/bin/sh\nsleep " + std::to_string(delaySeconds) +
                                                                "\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" +
                                                                m_log + "'; done\n")
                                       .string();
        ::chmod(script.c_str(), 0755);
        SetShellOpenProgram(script);
    }
    ~cOpenerRecorder() { SetShellOpenProgram("xdg-open"); }

    // What the opener received, once it holds at least `expected` bytes (the opener runs detached).
    std::string Opened(size_t expected) const
    {
        for (int i = 0; i < 500; ++i)
        {
            std::error_code error;
            if (std::filesystem::file_size(m_log, error) >= expected && !error)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream in(m_log);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Whether ShellOpen started an opener since this recorder was made: what it decided at the call. The opener
    // itself runs detached, so its file says nothing yet about one that is slow to run.
    bool StartedAtAll() const { return CountShellOpens() != m_opensBefore; }

private:
    TempDir m_dir;
    std::string m_log;
    uint64_t m_opensBefore;
};
