#pragma once

#include <string>
#include <vector>

// Value kinds of a report parameter. For the two timed kinds the listed values are minute thresholds, used in the
// order listed (ascending).
enum eReportValueKind
{
    REPORT_VALUE_GENERIC = 0, // free text or a listed value
    REPORT_VALUE_FIXED = 1,   // only a listed value
    REPORT_VALUE_TIMED_SINGLE = 2,
    REPORT_VALUE_TIMED_SEQUENCE = 3,
};

struct cReportParamDef
{
    std::string name;
    bool optional = false;
    int kind = REPORT_VALUE_FIXED;
    std::vector<std::string> values;
};

struct cReportEventDef
{
    bool timed = false;
    std::string name;
    std::vector<cReportParamDef> params;
};
