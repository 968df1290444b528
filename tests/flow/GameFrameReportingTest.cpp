/*
 * Checks that cGame::Update drives the play-time reporter. A sink keeps "name:first value" for
 * each event, and an injected clock sets the total play time. At zero time a frame sends nothing;
 * at five minutes it sends "play_time:5 min".
 */
#include "engine/app/analytics/cReportSink.h"
#include "engine/app/analytics/cReportingAPI.h"
#include "engine/core/SingletoneBase.h"
#include "engine/core/resources/cResourceManager.h"
#include "game/flow/cGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class cNameSink : public cReportSink
{
public:
    void LogEvent(int, const std::string& name, const ValueList& values, bool) override
    {
        // An event with no values is kept as "name:".
        sent.push_back(name + ":" + (values.empty() ? std::string() : values[0].second));
    }
    void EndTimedEvent(int, const std::string&, const ValueList&) override {}

    std::vector<std::string> sent;
};

TEST(GameFrame, UpdateDrivesThePlayTimeReporter)
{
    SingletoneBase::DestroyAll();
    cResourceManager::GetInstance()->AddResourceFile(std::string(FM_SOURCE_DIR "/content/data"));
    cReportingAPI* api = GetReportingAPI();
    cNameSink sink;
    api->SetSink(&sink);
    float totalTime = 0.0f;
    // The lambda captures totalTime by reference, so changing it later moves the reporter's clock.
    api->SetTotalTimeSource([&totalTime] { return totalTime; });
    api->Clear(u"");

    cGame game;
    EXPECT_TRUE(game.Update(0.016f));
    EXPECT_TRUE(sink.sent.empty());
    totalTime = 5 * 60.0f;
    EXPECT_TRUE(game.Update(0.016f));
    EXPECT_EQ(sink.sent, std::vector<std::string>{"play_time:5 min"});
    // Singletons are destroyed again here, before the stack sink the API points at goes away.
    SingletoneBase::DestroyAll();
}

} // namespace
