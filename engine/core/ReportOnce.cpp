#include "engine/core/ReportOnce.h"

#include <mutex>
#include <set>

bool IsFirstReport(const std::string& key)
{
    static std::mutex lock;
    static std::set<std::string> reported;
    const std::lock_guard<std::mutex> guard(lock);
    return reported.insert(key).second;
}
