#pragma once

#include <cstdint>
#include <string>

// The log line a service slot writes when its stand-in answers while a level runs: once per slot and level, never
// per frame. A level marks its run (`OnLevelStarted` when it becomes the current level, `OnLevelEnded` when it
// stops being it); outside a run (menus, the map, tools and tests without a level) the stand-ins answer quietly.
// Main thread only.
class cStandInReport
{
public:
    constexpr cStandInReport(const char* what, const char* standInDoes) : m_what(what), m_standInDoes(standInDoes) {}

    // The stand-in answered.
    void Note();

    static void OnLevelStarted(const std::string& level);
    static void OnLevelEnded();

private:
    const char* m_what;
    const char* m_standInDoes;
    // The run this slot last reported in; runs count from 1, so 0 is "never".
    uint32_t m_reportedRun = 0;
};
