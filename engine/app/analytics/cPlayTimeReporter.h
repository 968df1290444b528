#pragma once

#include "engine/app/analytics/cReportEvent.h"

// Reports the play-time event whenever the play time passes one of its minute thresholds. Named
// "reporting_api"; the reporting service keeps one from the moment the shared profile blocks were loaded or
// cleared, and the frame drives its Update.
class cPlayTimeReporter
{
public:
    static constexpr const char* kName = "reporting_api";

    // offset: the play time stored before this run, in seconds; thresholds already passed then are dropped.
    explicit cPlayTimeReporter(float offset);

    // Sends the event when the application's running time plus the offset passed a threshold.
    void Update(float dt);

    const char* GetName() const { return kName; }
    float GetOffset() const { return m_offset; }
    const cReportEvent& GetEvent() const { return m_event; }

private:
    cReportEvent m_event;
    float m_offset;
};
