#include "game/services/cStandInReport.h"

#include "engine/core/cLogger.h"

namespace {

// The running level: its run number (0 while none runs) and its name for the log.
struct cLevelRun
{
    uint32_t number = 0;
    uint32_t last = 0;
    std::string name;
};

cLevelRun& CurrentRun()
{
    static cLevelRun run;
    return run;
}

} // namespace

void cStandInReport::Note()
{
    const cLevelRun& run = CurrentRun();
    if (run.number == 0 || m_reportedRun == run.number)
        return;
    m_reportedRun = run.number;
    LOG_WARNING("No %s is installed while the level \"%s\" runs: its stand-in answers (%s)", m_what, run.name.c_str(),
                m_standInDoes);
}

void cStandInReport::OnLevelStarted(const std::string& level)
{
    cLevelRun& run = CurrentRun();
    // Run numbers never come back to 0, which means "no run".
    run.last = run.last == UINT32_MAX ? 1 : run.last + 1;
    run.number = run.last;
    run.name = level;
}

void cStandInReport::OnLevelEnded()
{
    CurrentRun().number = 0;
}
