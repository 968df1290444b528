#include "engine/app/analytics/cReportEvent.h"
#include "engine/app/analytics/cReportingAPI.h"
#include "engine/core/SingletoneBase.h"
#include "engine/core/xml/cXmlDocument.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Analytics definitions from arbitrary XML: whatever parses is read as definitions, then every token is reported
// with a parameter and every event is stepped through its timed thresholds. Nothing may crash or loop.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cXmlDocument document;
    if (!document.ParseText(std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    cReportingAPI* api = GetReportingAPI();
    api->ReadDefinitions(document.root, "fuzz input");
    for (const auto& [token, target] : api->GetTokens())
    {
        api->Report(token, {{"x", "@x@"}});
        cReportEvent event(target.eventId);
        event.SkipPassedThresholds(600.0f);
        for (float seconds = 0.0f; seconds < 7200.0f; seconds += 900.0f)
            event.UpdateTimed(seconds);
    }
    SingletoneBase::DestroyAll();
    return 0;
}
