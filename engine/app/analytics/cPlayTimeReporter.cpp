/*
 * Sends the play-time event as the reporting service's running time plus the stored offset passes
 * its thresholds; thresholds already behind the offset are skipped at construction.
 */
#include "engine/app/analytics/cPlayTimeReporter.h"

#include "engine/app/analytics/cReportingAPI.h"

cPlayTimeReporter::cPlayTimeReporter(float offset) : m_event(cReportingAPI::kPlayTimeEventId), m_offset(offset)
{
    m_event.SkipPassedThresholds(offset);
}

void cPlayTimeReporter::Update(float)
{
    if (cReportingAPI::IsCreated())
        m_event.UpdateTimed(cReportingAPI::GetInstance()->GetTotalTime() + m_offset);
}
