/*
 * Tests the analytics reporting service against two event-definition files written into a
 * temporary data folder, with a recording sink in place of the real sender. Each fixture test
 * destroys every singleton, writes the engine and game files, registers the folder with the
 * resource manager, then takes the service and points it at the sink and at a total-time callback
 * the test moves through m_totalTime. The tests cover how definitions and tokens are read, how
 * events are built from tokens, placeholders and setters, how timed and threshold events go out,
 * how the play-time block is saved and loaded, and how the service answers the profile hooks.
 * Standalone tests cover ids that are no number, a service without resources and the shipped
 * content definitions.
 */
#include "engine/app/analytics/cPlayTimeReporter.h"
#include "engine/app/profiles/cProfileListenerRegistry.h"
#include "engine/app/profiles/cProfileManager.h"
#include "engine/app/analytics/cReportEvent.h"
#include "engine/app/analytics/cReportSink.h"
#include "engine/app/analytics/cReportingAPI.h"
#include "engine/core/SingletoneBase.h"
#include "engine/core/io/StreamHelpers.h"
#include "engine/core/cLogger.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/core/xml/cXmlDocument.h"
#include "engine/forms/menus/cGameMainMenu.h"
#include "engine/forms/menus/cGameOptions.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What would have left the machine.
class cRecordingSink : public cReportSink
{
public:
    // One call that reached the sink; end tells an EndTimedEvent apart from a LogEvent.
    struct sSent
    {
        bool end = false;
        std::string name;
        ValueList values;
        bool timed = false;
    };

    // Every call is expected to pass 0 as the first argument; any other value fails the running
    // test.
    void LogEvent(int reserved, const std::string& name, const ValueList& values, bool timed) override
    {
        EXPECT_EQ(reserved, 0);
        sent.push_back({false, name, values, timed});
    }
    // Ends are stored with timed false, so tests tell them apart from sends by end alone.
    void EndTimedEvent(int reserved, const std::string& name, const ValueList& values) override
    {
        EXPECT_EQ(reserved, 0);
        sent.push_back({true, name, values, false});
    }

    // Kept in call order; tests clear it between cases that share one fixture.
    std::vector<sSent> sent;
};

using Values = cReportSink::ValueList;

// Each entry exercises one reading rule: 100 is defined twice, 101 is also defined in the game
// file, 105 has an empty name, 106 spells its value type with a capital G and has a parameter
// without a name, and 107 mixes usable thresholds with text, empty, too large and negative ones.
// Text between @ signs is what Report's substitutions replace.
const char* const kEngineEvents = R"(<events>
  <event id="100" name="menu_click">
    <param name="button">
      <value val="play" id="5001"/>
      <value val="options" id="5002"/>
    </param>
  </event>
  <event id="101" name="level_@level@_done">
    <param name="result" value_type="generic">
      <value val="@time@ then @time@" id="5003"/>
    </param>
    <param name="@extra@" value_type="generic" optional="1"/>
  </event>
  <event id="102" name="needs_first">
    <param name="first"><value val="a" id="5004"/></param>
    <param name="second" optional="true"><value val="x" id="5005"/><value val="y" id="5006"/></param>
  </event>
  <event id="103" name="timed_event" timed="1">
    <param name="p" value_type="generic"/>
  </event>
  <event id="104" name="session_length">
    <param name="bucket" value_type="timed_single"><value val="5"/><value val="10"/><value val="30"/></param>
  </event>
  <event id="1000008" name="play_time">
    <param name="minutes" value_type="timed_sequence"><value val="5"/><value val="10"/><value val="30"/></param>
  </event>
  <event id="107" name="damaged_buckets">
    <param name="bucket" value_type="timed_single"><value val="5"/><value val="ten"/><value val=""/>
      <value val="4294967326"/><value val="-1"/><value val="30"/></param>
  </event>
  <event id="100" name="second_definition_of_100"/>
  <event id="105" name=""><param name="x"><value val="v" id="5007"/></param></event>
  <event id="106" name="odd_kinds">
    <param name="unnamed_kind" value_type="Generic"/>
    <param name=""><value val="dropped" id="5008"/></param>
  </event>
</events>)";

// Read after the engine file: its token 5001 and its event 101 collide with engine entries and
// lose to them.
const char* const kGameEvents = R"(<game>
  <event id="200" name="game_event"><param name="what"><value val="w" id="5001"/></param></event>
  <event id="101" name="not_the_engine_one"/>
</game>)";

class ReportingTest : public ::testing::Test
{
protected:
    // The files are written and the folder registered before the service is first taken, so the
    // definitions it reads are this test's.
    void SetUp() override
    {
        SingletoneBase::DestroyAll();
        m_dir.Write("data/flurry_engine_events.xml", kEngineEvents);
        m_dir.Write("data/flurry_game_events.xml", kGameEvents);
        cResourceManager::GetInstance()->AddResourceFile((m_dir.Path() / "data").string());
        m_api = GetReportingAPI();
        m_api->SetSink(&m_sink);
        // The service reads total play time through this callback, so tests move time by setting
        // m_totalTime rather than waiting.
        m_api->SetTotalTimeSource([this] { return m_totalTime; });
    }
    // Destroys the service, which holds a pointer to m_sink, before the fixture and its sink go
    // away, and leaves the next test a fresh one.
    void TearDown() override { SingletoneBase::DestroyAll(); }

    // Exactly one call, a plain send that is neither an end nor timed, with this name and these
    // values.
    void ExpectSentOnce(const std::string& name, const Values& values)
    {
        ASSERT_EQ(m_sink.sent.size(), 1u);
        EXPECT_FALSE(m_sink.sent[0].end);
        EXPECT_EQ(m_sink.sent[0].name, name);
        EXPECT_EQ(m_sink.sent[0].values, values);
        EXPECT_FALSE(m_sink.sent[0].timed);
    }

    TempDir m_dir;
    cRecordingSink m_sink;
    cReportingAPI* m_api = nullptr;
    float m_totalTime = 0.0f;
};

TEST_F(ReportingTest, DefinitionsAreReadByNestingAndTheFirstEntryStays)
{
    cReportEventDef definition;
    ASSERT_TRUE(m_api->GetEventDefinition(100, definition));
    EXPECT_EQ(definition.name, "menu_click");
    EXPECT_FALSE(definition.timed);
    ASSERT_EQ(definition.params.size(), 1u);
    EXPECT_EQ(definition.params[0].name, "button");
    EXPECT_EQ(definition.params[0].kind, REPORT_VALUE_FIXED);
    EXPECT_FALSE(definition.params[0].optional);
    EXPECT_EQ(definition.params[0].values, (std::vector<std::string>{"play", "options"}));

    // 101 exists in both files; the engine definition is the one kept because it is read first and
    // later duplicates are skipped.
    ASSERT_TRUE(m_api->GetEventDefinition(101, definition));
    EXPECT_EQ(definition.name, "level_@level@_done") << "the engine file is read first";
    EXPECT_EQ(definition.params[0].kind, REPORT_VALUE_GENERIC);
    EXPECT_TRUE(definition.params[1].optional);

    ASSERT_TRUE(m_api->GetEventDefinition(103, definition));
    EXPECT_TRUE(definition.timed);
    ASSERT_TRUE(m_api->GetEventDefinition(106, definition));
    ASSERT_EQ(definition.params.size(), 1u) << "a parameter without a name is dropped";
    EXPECT_EQ(definition.params[0].kind, REPORT_VALUE_FIXED) << "value types are matched exactly";

    // 200 comes only from the game file, so both files were read; 999 was never defined anywhere.
    EXPECT_TRUE(m_api->GetEventDefinition(200, definition));
    EXPECT_FALSE(m_api->GetEventDefinition(105, definition)) << "an event without a name is dropped";
    EXPECT_FALSE(m_api->GetEventDefinition(999, definition));
}

TEST_F(ReportingTest, TokensPointAtEventAndValueIndex)
{
    const auto& tokens = m_api->GetTokens();
    // Each token maps to the event it belongs to and the index of its value within that event's
    // parameter.
    const struct
    {
        int token;
        int eventId;
        int valueIndex;
    } cases[] = {
        {5001, 100, 0}, // the game file's 5001 comes second and is ignored
        {5002, 100, 1}, {5006, 102, 1}, {5007, 105, 0}, // tokens of a dropped event stay
        {5008, 106, 0},                                  // and of a dropped parameter
        {cReportingAPI::kDefaultToken, 104, 0},          // the first value without an id
    };
    for (const auto& c : cases)
    {
        const auto found = tokens.find(c.token);
        ASSERT_NE(found, tokens.end()) << c.token;
        EXPECT_EQ(found->second.eventId, c.eventId) << c.token;
        EXPECT_EQ(found->second.valueIndex, c.valueIndex) << c.token;
    }
}

// Token 5002 is value index 1 of event 100's only parameter, so the button is sent as options.
TEST_F(ReportingTest, ReportByTokenSendsTheListedValueOnce)
{
    m_api->Report(5002);
    ExpectSentOnce("menu_click", {{"button", "options"}});
}

TEST_F(ReportingTest, AnEventLoggedByHandIsNotSentAgainWhenItGoesAway)
{
    {
        // The second argument picks value index 1, giving options; the second Log returns false
        // because the event is already logged, and leaving the scope sends nothing more.
        cReportEvent event(100, 1);
        EXPECT_TRUE(event.Log(false));
        EXPECT_EQ(event.GetState(), cReportEvent::STATE_LOGGED);
        EXPECT_FALSE(event.Log(false));
    }
    ExpectSentOnce("menu_click", {{"button", "options"}});
}

TEST_F(ReportingTest, UnknownTokenLogsAnErrorAndSendsNothing)
{
    // The logger writes into the temporary folder so the error line can be read back from
    // reporting_0.txt.
    cLogger::GetInstance()->OpenIn(m_dir.Str(), "reporting", true);
    m_api->Report(4242);
    EXPECT_TRUE(m_sink.sent.empty());
    EXPECT_NE(m_dir.Read("reporting_0.txt").find("source\\ReportingAPI(121): Error: Try to report invalide token 4242!"),
              std::string::npos);
}

TEST_F(ReportingTest, TokenUnderTheSecondParameterSelectsTheSameIndexInTheFirst)
{
    // 5005 is index 0 under the optional parameter; that index is applied to the first parameter,
    // giving first=a, and the optional one goes out empty-handed, so it is left out.
    m_api->Report(5005);
    ExpectSentOnce("needs_first", {{"first", "a"}});

    m_sink.sent.clear();
    m_api->Report(5006); // index 1, but the first parameter lists one value
    EXPECT_TRUE(m_sink.sent.empty());
}

TEST_F(ReportingTest, EachPlaceholderIsReplacedOnceInEveryString)
{
    // @level@ in the name becomes 3 and only the first @time@ in the value becomes 5 min; extra
    // renames the optional @extra@ parameter, which has no value and so is not sent.
    m_api->Report(5003, {{"time", "5 min"}, {"level", "3"}, {"extra", "unused"}});
    ExpectSentOnce("level_3_done", {{"result", "5 min then @time@"}});
}

TEST_F(ReportingTest, ReplacedParameterNamesAreWhatTheValuesAreFoundBy)
{
    // The text fills parameter 0; ReplaceParams renames parameter 1, and SetParamText then stores
    // its value under the new name. The event name keeps @level@ because no level replacement was
    // given.
    cReportEvent event(101, std::string("done"));
    m_api->ReplaceParams("extra", "bonus", event);
    EXPECT_EQ(event.GetDefinition().params[1].name, "bonus");
    EXPECT_TRUE(event.SetParamText(1, "yes"));
    event.Log(false);
    ExpectSentOnce("level_@level@_done", {{"result", "done"}, {"bonus", "yes"}});
}

TEST_F(ReportingTest, MissingRequiredParameterIsNotSent)
{
    // No value for the required button, then free text for a parameter that only takes listed
    // values: both are refused.
    m_api->ReportEvent(100);
    m_api->ReportEventValue(100, "free text"); // parameter 0 takes only listed values
    EXPECT_TRUE(m_sink.sent.empty());

    // 101's first parameter is generic, so free text is accepted; its optional second parameter
    // has no value and is left out.
    m_api->ReportEventValue(101, "free text");
    ExpectSentOnce("level_@level@_done", {{"result", "free text"}});
}

TEST_F(ReportingTest, EventWithoutDefinitionIsNeverSent)
{
    // 999 has no definition, and token 5007 points at event 105, which was dropped for its empty
    // name: neither one reaches the sink.
    cReportEvent event(999);
    EXPECT_FALSE(event.IsValid());
    EXPECT_FALSE(event.Log(false));
    m_api->Report(5007);
    EXPECT_TRUE(m_sink.sent.empty());
}

TEST_F(ReportingTest, NamedEventIsSentWithoutADefinition)
{
    // A named event takes its keys and values directly and needs no definition.
    ReportNamedEvent("custom", "key", "value");
    ExpectSentOnce("custom", {{"key", "value"}});
}

TEST_F(ReportingTest, SettersBelongToTheirKindOfEvent)
{
    // A named event refuses the index setters; SetValue on an existing key replaces its value
    // rather than adding a second pair.
    cReportEvent byName(std::string("named"));
    EXPECT_FALSE(byName.SetParamText(0, "x"));
    EXPECT_FALSE(byName.SetParamValue(0, 0));
    EXPECT_TRUE(byName.SetValue("k", "v"));
    EXPECT_TRUE(byName.SetValue("k", "w"));
    EXPECT_EQ(byName.GetValues(), (Values{{"k", "w"}}));

    // Event 102's first parameter lists one value, so index 1 is refused there; parameter indexes
    // 2 and -1 lie outside its two parameters. Values come out in order of first assignment, not
    // parameter order.
    cReportEvent byId(102);
    EXPECT_FALSE(byId.SetValue("first", "a"));
    EXPECT_FALSE(byId.SetParamValue(0, 1));
    EXPECT_FALSE(byId.SetParamValue(2, 0));
    EXPECT_FALSE(byId.SetParamValue(-1, 0));
    EXPECT_FALSE(byId.SetParamText(0, "free")) << "fixed kind";
    EXPECT_TRUE(byId.SetParamValue(1, 1));
    EXPECT_TRUE(byId.SetParamValue(0, 0));
    EXPECT_EQ(byId.GetValues(), (Values{{"second", "y"}, {"first", "a"}})) << "order of first assignment";
}

TEST_F(ReportingTest, TimedEventNeverLoggedSendsNothing)
{
    {
        // A timed event that was never logged sends nothing when it is destroyed, even with a
        // parameter set.
        cReportEvent event(103);
        EXPECT_TRUE(event.SetParamText(0, "x"));
    }
    EXPECT_TRUE(m_sink.sent.empty());
}

TEST_F(ReportingTest, RunningTimedEventIsEndedWhenItGoesAway)
{
    {
        // Log starts the timed event: one timed send carries the values and leaves the event
        // empty; destruction then sends the end under the event's name.
        cReportEvent event(103);
        event.SetParamText(0, "x");
        EXPECT_TRUE(event.Log(false)) << "the definition decides that it is timed";
        EXPECT_EQ(event.GetState(), cReportEvent::STATE_RUNNING);
        EXPECT_TRUE(event.GetValues().empty());
    }
    ASSERT_EQ(m_sink.sent.size(), 2u);
    EXPECT_FALSE(m_sink.sent[0].end);
    EXPECT_TRUE(m_sink.sent[0].timed);
    EXPECT_EQ(m_sink.sent[0].values, (Values{{"p", "x"}}));
    EXPECT_TRUE(m_sink.sent[1].end);
    EXPECT_EQ(m_sink.sent[1].name, "timed_event");
}

TEST_F(ReportingTest, EndWithoutRestartEndsForGood)
{
    // Once ended without restart, neither End nor Log works again.
    cReportEvent event(103);
    event.SetParamText(0, "x");
    ASSERT_TRUE(event.Log(true));
    EXPECT_TRUE(event.End(false));
    EXPECT_EQ(event.GetState(), cReportEvent::STATE_ENDED);
    EXPECT_FALSE(event.End(false));
    EXPECT_FALSE(event.Log(true));
}

TEST_F(ReportingTest, TimedSingleSendsTheBucketOfThePlayTime)
{
    // UpdateTimed takes seconds, so each case is minutes times 60. With thresholds 5, 10 and 30
    // the lower bound is inclusive: 5 falls in 5-10, 29.9 in 10-30, 30 and above in 30+, below 5
    // in 0-5. The first update sends, later ones and destruction send nothing.
    const struct
    {
        float minutes;
        const char* bucket;
    } cases[] = {{4, "0-5 min"}, {5, "5-10 min"}, {7, "5-10 min"}, {29.9f, "10-30 min"}, {30, "30+ min"}, {45, "30+ min"}};
    for (const auto& c : cases)
    {
        m_sink.sent.clear();
        {
            cReportEvent event(104);
            EXPECT_TRUE(event.UpdateTimed(c.minutes * 60.0f)) << c.minutes;
            EXPECT_FALSE(event.UpdateTimed(c.minutes * 60.0f + 600.0f)) << "sent at most once";
        }
        ExpectSentOnce("session_length", {{"bucket", c.bucket}});
    }
}

TEST_F(ReportingTest, TimedSequenceSendsEachPassedThreshold)
{
    // 299 s is under the first threshold of 300 s; at 300 s "5 min" goes out and that threshold is
    // used up, the event staying new while 10 and 30 remain.
    cReportEvent event(cReportingAPI::kPlayTimeEventId);
    EXPECT_EQ(event.GetThresholds(), (std::deque<int>{5, 10, 30}));
    EXPECT_FALSE(event.UpdateTimed(299.0f));
    EXPECT_TRUE(event.UpdateTimed(300.0f));
    EXPECT_EQ(event.GetState(), cReportEvent::STATE_NEW) << "more thresholds remain";
    EXPECT_FALSE(event.UpdateTimed(301.0f));
    ASSERT_EQ(m_sink.sent.size(), 1u);
    EXPECT_EQ(m_sink.sent[0].values, (Values{{"minutes", "5 min"}}));

    // Two thresholds passed between updates: the last passed one goes out until the passed ones are used up.
    m_sink.sent.clear();
    EXPECT_TRUE(event.UpdateTimed(35 * 60.0f));
    EXPECT_TRUE(event.UpdateTimed(35 * 60.0f));
    EXPECT_EQ(event.GetState(), cReportEvent::STATE_LOGGED);
    // All thresholds are used up, so even 90 minutes sends nothing more.
    EXPECT_FALSE(event.UpdateTimed(90 * 60.0f));
    ASSERT_EQ(m_sink.sent.size(), 2u);
    EXPECT_EQ(m_sink.sent[0].values, (Values{{"minutes", "30 min"}}));
    EXPECT_EQ(m_sink.sent[1].values, (Values{{"minutes", "30 min"}}));
}

// A threshold that is no number would be a bucket at 0 minutes, and one past 32 bits would wrap to a small one.
TEST_F(ReportingTest, ThresholdsThatAreNoMinutesAreLeftOutWithALogLine)
{
    // The threshold lines are written while the event is built, so stderr is captured around its
    // constructor only; only 5 and 30 of the six values survive.
    testing::internal::CaptureStderr();
    const cReportEvent event(107);
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(event.GetThresholds(), (std::deque<int>{5, 30}));
    for (const char* line : {"damaged_buckets/bucket is \"ten\", which is no number",
                             "damaged_buckets/bucket is \"\", which is no number",
                             "damaged_buckets/bucket is 4294967326, outside 0 to 1000000",
                             "damaged_buckets/bucket is -1, outside 0 to 1000000"})
        EXPECT_NE(logged.find(std::string("the analytics events: ") + line), std::string::npos) << line << logged;
}

TEST_F(ReportingTest, SequenceEventIsNotSentWhenItGoesAway)
{
    {
        // A sequence event destroyed before passing any threshold sends nothing.
        cReportEvent event(cReportingAPI::kPlayTimeEventId);
    }
    EXPECT_TRUE(m_sink.sent.empty());
}

TEST_F(ReportingTest, PlayTimeBlockRoundTripsAndStartsTheReporter)
{
    cMemoryStream block;
    // The block is one float of play time in seconds: 12 minutes is 720.
    StreamWriteFloat(block, 12 * 60.0f);
    block.Seek(0, cStream::ORIGIN_BEGIN);
    m_api->Load(u"", block, 0);

    cPlayTimeReporter* reporter = m_api->GetPlayTimeReporter();
    ASSERT_NE(reporter, nullptr);
    EXPECT_STREQ(reporter->GetName(), "reporting_api");
    EXPECT_FLOAT_EQ(reporter->GetOffset(), 720.0f);
    // Thresholds 5 and 10 lie below the loaded 12 minutes, so only 30 is left.
    EXPECT_EQ(reporter->GetEvent().GetThresholds(), (std::deque<int>{30})) << "passed thresholds are skipped";

    // Play time is offset plus total time: 720 + 60 = 780 s, 13 minutes, under 30. Then 720 + 1081
    // = 1801 s passes 1800 and sends 30 min.
    m_totalTime = 60.0f;
    reporter->Update(0.016f);
    EXPECT_TRUE(m_sink.sent.empty());
    m_totalTime = 18 * 60.0f + 1.0f;
    reporter->Update(0.016f);
    ExpectSentOnce("play_time", {{"minutes", "30 min"}});

    EXPECT_FLOAT_EQ(m_api->GetPlayTime(), 30 * 60.0f + 1.0f);
    cMemoryStream saved;
    m_api->Save(u"", saved);
    saved.Seek(0, cStream::ORIGIN_BEGIN);
    float written = 0.0f;
    ASSERT_TRUE(StreamReadFloat(saved, written));
    EXPECT_FLOAT_EQ(written, 30 * 60.0f + 1.0f);
    // The saved block holds the single float and nothing else.
    EXPECT_EQ(saved.GetSize(), 4u);
}

TEST_F(ReportingTest, ClearStartsFromZeroAndKeepsOneReporter)
{
    cMemoryStream block;
    StreamWriteFloat(block, 100.0f);
    block.Seek(0, cStream::ORIGIN_BEGIN);
    // Clear sets the offset to 0 and creates the reporter; the later Load reuses that same
    // reporter, and with total time 0 play time is just the loaded 100.
    m_api->Clear(u"");
    cPlayTimeReporter* reporter = m_api->GetPlayTimeReporter();
    ASSERT_NE(reporter, nullptr);
    EXPECT_FLOAT_EQ(reporter->GetOffset(), 0.0f);
    m_api->Load(u"", block, 0);
    EXPECT_EQ(m_api->GetPlayTimeReporter(), reporter) << "one reporter only";
    EXPECT_FLOAT_EQ(m_api->GetPlayTime(), 100.0f);
    m_api->Clear(u"");
    EXPECT_FLOAT_EQ(m_api->GetPlayTime(), 0.0f);
}

TEST_F(ReportingTest, DamagedPlayTimeBlockStartsFromZero)
{
    const std::vector<std::string> blocks = {std::string("\x01\x02", 2), std::string("\x00\x00\xC0\x7F", 4),
                                             std::string("\x00\x00\x80\xBF", 4)}; // short, NaN, -1
    for (const std::string& bytes : blocks)
    {
        cMemoryStream block;
        block.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
        block.Seek(0, cStream::ORIGIN_BEGIN);
        m_api->Load(u"", block, 0);
        EXPECT_FLOAT_EQ(m_api->GetPlayTime(), 0.0f) << bytes.size();
    }
}

TEST_F(ReportingTest, ServiceIsTheSharedListenerThreeAndAnswersTheProfileHooks)
{
    // The service registers itself under the empty profile name with version 0.
    const auto& shared = cProfileManager::GetInstance()->GetListenerRegistry().GetListenersFor(u"");
    const auto found = shared.find(PROFILE_LISTENER_REPORTING);
    ASSERT_NE(found, shared.end());
    EXPECT_EQ(found->second.listener, m_api);
    EXPECT_EQ(found->second.version, 0);

    cProfileHooks& hooks = cProfileManager::GetInstance()->GetHooks();
    ASSERT_TRUE(hooks.report && hooks.reportEvent && hooks.getPlayTime);
    // report(5001) sends play; reportEvent(101, 0, ...) sends its text as result; reportEvent(100,
    // -1, "") sends nothing, leaving two calls.
    hooks.report(5001);
    hooks.reportEvent(101, 0, "by hook");
    hooks.reportEvent(100, -1, "");
    ASSERT_EQ(m_sink.sent.size(), 2u);
    EXPECT_EQ(m_sink.sent[0].values, (Values{{"button", "play"}}));
    EXPECT_EQ(m_sink.sent[1].values, (Values{{"result", "by hook"}}));
    // Nothing was loaded, so play time equals the total time source.
    m_totalTime = 42.0f;
    EXPECT_FLOAT_EQ(hooks.getPlayTime(), 42.0f);
}

// An id that is no number is refused with a line naming the file, the element and the text: the event is left out
// rather than filed under 0, and a value keeps its place (the next value's index) but gets no token.
TEST(ReportingDefinitions, IdsThatAreNoNumberAreRefused)
{
    // Definitions come from parsed text rather than resources; singletons are destroyed at both
    // ends so the service built here reaches no other test.
    SingletoneBase::DestroyAll();
    cXmlDocument document;
    ASSERT_TRUE(document.ParseText(R"(<events>
        <event id="nan" name="unnumbered"><param name="p"><value val="a" id="6001"/></param></event>
        <event id="300" name="kept"><param name="p"><value val="a" id=""/><value val="b" id="6002"/></param></event>
        <event id="inf" name="infinite"/>
    </events>)"));
    cReportingAPI* api = GetReportingAPI();
    testing::internal::CaptureStderr();
    // The file name passed here is what the refusal lines start with.
    api->ReadDefinitions(document.root, "events.xml");
    const std::string log = testing::internal::GetCapturedStderr();
    for (const char* line : {R"(events.xml: event/id is "nan", which is no number; the event is left out)",
                             R"(events.xml: value/id is "", which is no number; the value keeps its place)",
                             R"(events.xml: event/id is "inf", which is no number; the event is left out)"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    cReportEventDef definition;
    // The unnumbered event is not filed under id 0.
    EXPECT_FALSE(api->GetEventDefinition(0, definition));
    ASSERT_TRUE(api->GetEventDefinition(300, definition));
    // The value with an empty id keeps index 0, so b and its token 6002 stay at index 1.
    EXPECT_EQ(definition.params.at(0).values, (std::vector<std::string>{"a", "b"}));
    const auto& tokens = api->GetTokens();
    EXPECT_EQ(tokens.count(0), 0u);
    EXPECT_EQ(tokens.count(6001), 0u) << "the tokens of a left-out event go with it";
    ASSERT_EQ(tokens.count(6002), 1u);
    EXPECT_EQ(tokens.at(6002).valueIndex, 1);
    SingletoneBase::DestroyAll();
}

TEST(ReportingWithoutDefinitions, MissingResourcesGiveAnEmptyServiceThatSendsNothing)
{
    // No resource folder is registered, so the service has no definitions and the play-time event
    // is unknown too.
    SingletoneBase::DestroyAll();
    cRecordingSink sink;
    cReportingAPI* api = GetReportingAPI();
    api->SetSink(&sink);
    cReportEventDef definition;
    EXPECT_FALSE(api->GetEventDefinition(cReportingAPI::kPlayTimeEventId, definition));
    api->Report(5001);
    api->ReportEvent(100);
    EXPECT_TRUE(sink.sent.empty());
    SingletoneBase::DestroyAll();
}

TEST(ReportingContent, SampleDefinitionsHoldTheIdsTheProgramReports)
{
    SingletoneBase::DestroyAll();
    // Reads the shipped content folder: these ids must be defined there for the program's own
    // reports.
    cResourceManager::GetInstance()->AddResourceFile(std::string(FM_SOURCE_DIR "/content/data"));
    cReportingAPI* api = GetReportingAPI();
    cReportEventDef definition;
    for (int eventId : {cReportingAPI::kPlayTimeEventId, 1000012, 1000013})
        EXPECT_TRUE(api->GetEventDefinition(eventId, definition)) << eventId;
    ASSERT_TRUE(api->GetEventDefinition(1000012, definition));
    EXPECT_EQ(definition.params.size(), 6u) << "one parameter per 30-minute bucket, 0 to 5";
    EXPECT_EQ(api->GetTokens().count(1000033), 1u) << "closing a profile";
    SingletoneBase::DestroyAll();
}

TEST(ReportingContent, EveryMenuButtonReportsANamedValue)
{
    SingletoneBase::DestroyAll();
    // Each menu token must reach the sink as exactly one event with the listed name and value.
    cResourceManager::GetInstance()->AddResourceFile(std::string(FM_SOURCE_DIR "/content/data"));
    cRecordingSink sink;
    cReportingAPI* api = GetReportingAPI();
    api->SetSink(&sink);
    struct sCase
    {
        int token;
        const char* event;
        Values values;
    };
    const sCase cases[] = {
        {cGameMainMenu::kStartToken, "main_menu", {{"button", "play"}}},
        {cGameMainMenu::kOptionsToken, "main_menu", {{"button", "options"}}},
        {cGameMainMenu::kProfileToken, "main_menu", {{"button", "change_player"}}},
        {cGameMainMenu::kHighScoreToken, "main_menu", {{"button", "high_score"}}},
        {cGameMainMenu::kHelpToken, "main_menu", {{"button", "help"}}},
        // The same number is also the progress event: tokens and event ids are looked up apart.
        {cGameMainMenu::kRatingToken, "main_menu", {{"button", "rating"}}},
        {cGameMainMenu::kSubscribeToken, "promo", {{"link", "newsletter"}}},
        {cGameOptions::kShownToken, "options_menu", {{"action", "shown"}}},
        {cGameOptions::kSupportToken, "options_menu", {{"action", "support"}}},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.token);
        sink.sent.clear();
        api->Report(c.token);
        ASSERT_EQ(sink.sent.size(), 1u);
        EXPECT_EQ(sink.sent[0].name, c.event);
        EXPECT_EQ(sink.sent[0].values, c.values);
    }
    SingletoneBase::DestroyAll();
}

} // namespace
