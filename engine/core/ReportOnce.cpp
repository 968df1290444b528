/*
 * Forwards to the logger singleton, which keeps the memory of keys.
 */
#include "engine/core/ReportOnce.h"

#include "engine/core/cLogger.h"

bool IsFirstReport(const std::string& key)
{
    return cLogger::GetInstance()->IsFirstReport(key);
}
