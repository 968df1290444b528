/*
 * Tests the progress tracker and the profile record list, both registered as listeners under the
 * shared empty profile name. The fixture routes the manager's reportEvent hook into `events` and
 * its play-time hook into `playTime`, so each test controls the time and sees every report in
 * order. Block builds a listener block in the form Load reads: the completed set, the value map
 * and, optionally, the reported set, with no reported set as in the version 0 blocks. The
 * record-list test and the registry probe cover saving existing records only and a tracker leaving
 * the registry when it is destroyed.
 */
#include "engine/app/profiles/cProfileRecordList.h"
#include "engine/app/profiles/cProgressTracker.h"
#include "engine/app/profiles/ProfileStreamIO.h"
#include "engine/core/io/StreamHelpers.h"
#include "engine/core/io/cMemoryStream.h"
#include "tests/app/profiles/ProfileTestSupport.h"

#include <gtest/gtest.h>

namespace
{

// Defaulted equality lets a whole vector of events be compared in one expectation.
struct Event
{
    int id;
    int param;
    std::string text;
    bool operator==(const Event&) const = default;
};

class ProgressTrackerTest : public ProfileTest
{
protected:
    void SetUp() override
    {
        ProfileTest::SetUp();
        // The hooks are installed after the base SetUp, because that SetUp creates a new manager.
        Manager()->GetHooks().reportEvent = [this](int id, int param, const std::string& text) {
            events.push_back({id, param, text});
        };
        Manager()->GetHooks().getPlayTime = [this] { return playTime; };
    }

    // Passing null for `reported` leaves out the trailing set. The block is rewound so Load reads
    // it from the start.
    static cMemoryStream Block(const std::set<std::string>& completed, const std::map<std::string, int32_t>& values,
                               const std::set<std::string>* reported)
    {
        cMemoryStream block;
        WriteStringSet(block, completed);
        SaveWriteStringIntMap(block, values);
        if (reported)
            WriteStringSet(block, *reported);
        block.Seek(0, cStream::ORIGIN_BEGIN);
        return block;
    }

    std::vector<Event> events;
    float playTime = 0.0f;
};

// A plain TEST, since GetTimeBucket is static. Buckets are whole half hours capped at 5: 29:59
// gives 0, 30 minutes gives 1, 89 minutes gives 2, 150 minutes reaches the cap, and a negative
// time gives 0.
TEST(ProgressTrackerBucket, HalfHoursUpToFive)
{
    const std::pair<float, int> cases[] = {
        {0.0f, 0}, {29 * 60 + 59.0f, 0}, {30 * 60.0f, 1}, {89 * 60.0f, 2},
        {150 * 60.0f, 5}, {500 * 60.0f, 5}, {-5.0f, 0}, {1e30f, 5},
    };
    for (const auto& [seconds, bucket] : cases)
        EXPECT_EQ(cProgressTracker::GetTimeBucket(seconds), bucket) << seconds;
}

TEST_F(ProgressTrackerTest, RegistersAsSharedListener)
{
    // Fetching each singleton is what registers it: the tracker under 1 with version 1, and the
    // record list under 4 with version 0.
    GetProgressTracker();
    cProfileRecordList::GetInstance();
    const auto& shared = Manager()->GetListenerRegistry().GetListenersFor(u"");
    ASSERT_TRUE(shared.contains(1));
    EXPECT_EQ(shared.at(1).version, 1);
    ASSERT_TRUE(shared.contains(4));
    EXPECT_EQ(shared.at(4).version, 0);
}

TEST_F(ProgressTrackerTest, CompletionIsReportedOncePerRunInItsTimeBucket)
{
    cProgressTracker* tracker = GetProgressTracker();
    // 31 minutes falls in bucket 1, which becomes the event's parameter.
    playTime = 31 * 60.0f;
    tracker->SetProgress("level_1", 99.0f);
    EXPECT_TRUE(events.empty());
    // The first time progress reaches 100 it is reported; the repeated call adds nothing.
    tracker->SetProgress("level_1", 100.0f);
    tracker->SetProgress("level_1", 100.0f);
    EXPECT_EQ(events, (std::vector<Event>{{1000012, 1, "level_1"}}));
}

TEST_F(ProgressTrackerTest, LoadReportsCompletedItemsNotYetReportedAndEveryValue)
{
    cProgressTracker* tracker = GetProgressTracker();
    const std::set<std::string> reported{"b"};
    cMemoryStream block = Block({"a", "b"}, {{"x", 3}, {"y", 4}}, &reported);
    // "a" is completed but absent from the block's reported set, so it is reported with bucket 0.
    // "b" is skipped, and each of the two values gives one event with -1 and empty text.
    tracker->Load(u"", block, 1);
    EXPECT_EQ(events, (std::vector<Event>{{1000012, 0, "a"}, {1000013, -1, ""}, {1000013, -1, ""}}));
    EXPECT_EQ(tracker->GetReportedItems(), (std::set<std::string>{"a", "b"}));

    // The same block again: "a" is in the block's completed set but not in its reported set, so it is reported
    // again; the values are reported on every load.
    events.clear();
    block.Seek(0, cStream::ORIGIN_BEGIN);
    tracker->Load(u"", block, 1);
    EXPECT_EQ(events, (std::vector<Event>{{1000012, 0, "a"}, {1000013, -1, ""}, {1000013, -1, ""}}));
}

TEST_F(ProgressTrackerTest, VersionZeroBlockKeepsTheReportedSet)
{
    cProgressTracker* tracker = GetProgressTracker();
    tracker->SetProgress("a", 100.0f);
    events.clear();
    cMemoryStream block = Block({"a", "c"}, {}, nullptr);
    // A version 0 block carries no reported set, so the tracker keeps "a" from SetProgress and
    // reports only "c".
    tracker->Load(u"", block, 0);
    EXPECT_EQ(events, (std::vector<Event>{{1000012, 0, "c"}}));
    EXPECT_EQ(tracker->GetReportedItems(), (std::set<std::string>{"a", "c"}));
}

TEST_F(ProgressTrackerTest, SaveWritesTheBlockAndClearKeepsReportedItems)
{
    cProgressTracker* tracker = GetProgressTracker();
    cMemoryStream in = Block({"done"}, {{"v", -2}}, nullptr);
    tracker->Load(u"", in, 0);
    cMemoryStream out;
    // Save always writes the full layout, including the reported set, even after a version 0 load.
    tracker->Save(u"", out);
    const std::set<std::string> reported{"done"};
    cMemoryStream expected = Block({"done"}, {{"v", -2}}, &reported);
    ASSERT_EQ(out.GetSize(), expected.GetSize());
    EXPECT_EQ(0, std::memcmp(out.GetData(), expected.GetData(), out.GetSize()));

    // Clear empties the completed items and the values but keeps the reported set.
    tracker->Clear(u"");
    EXPECT_TRUE(tracker->GetCompletedItems().empty());
    EXPECT_TRUE(tracker->GetItemValues().empty());
    EXPECT_EQ(tracker->GetReportedItems(), reported);
}

TEST_F(ProgressTrackerTest, ShortBlockIsReadAsFarAsItGoes)
{
    cProgressTracker* tracker = GetProgressTracker();
    cMemoryStream block = Block({"a", "b"}, {}, nullptr);
    // Trimming 6 bytes breaks the last entry; the entries read before it are kept.
    block.SetSize(block.GetSize() - 6);
    tracker->Load(u"", block, 1);
    EXPECT_EQ(tracker->GetCompletedItems(), std::set<std::string>{"a"});
    cMemoryStream huge;
    // A count far larger than the stream holds yields an empty set, and the items from the
    // previous load are gone.
    StreamWriteU32(huge, 0xFFFFFFF0u);
    huge.Seek(0, cStream::ORIGIN_BEGIN);
    tracker->Load(u"", huge, 1);
    EXPECT_TRUE(tracker->GetCompletedItems().empty());
}

TEST_F(ProgressTrackerTest, ViewsAreAlwaysAvailable)
{
    EXPECT_TRUE(GetProgressTracker()->IsViewAvailable(2));
    EXPECT_TRUE(GetProgressTracker()->IsViewAvailable(-1));
}

TEST_F(ProgressTrackerTest, RecordListStoresIdAndValueOfExistingRecords)
{
    cProfileRecordList* records = cProfileRecordList::GetInstance();
    cMemoryStream empty;
    records->Save(u"", empty);
    // A list with no records saves only its 4-byte count.
    EXPECT_EQ(empty.GetSize(), 4u);

    records->AddRecord({5, 1, 10, "five"});
    records->AddRecord({6, 0, 20, "six"});
    cMemoryStream block;
    // A count of 3, then the pairs (6, 66), (9, 99) and (5, 55). Only ids already in the list take
    // a value, so 9 is ignored, and the list keeps the order in which records were added.
    for (uint32_t v : {3u, 6u, 66u, 9u, 99u, 5u, 55u})
        StreamWriteU32(block, v);
    block.Seek(0, cStream::ORIGIN_BEGIN);
    records->Load(u"", block, 0);
    ASSERT_EQ(records->GetRecords().size(), 2u);
    EXPECT_EQ(records->GetRecords()[0].value, 55);
    EXPECT_EQ(records->GetRecords()[1].value, 66);
    EXPECT_EQ(records->GetRecords()[0].text, "five");

    cMemoryStream out;
    records->Save(u"", out);
    uint32_t fields[5] = {};
    out.Seek(0, cStream::ORIGIN_BEGIN);
    for (uint32_t& f : fields)
        ASSERT_TRUE(StreamReadU32(out, f));
    // Saved as the count, then an id and value pair for each record in list order.
    EXPECT_EQ(std::vector<uint32_t>(fields, fields + 5), (std::vector<uint32_t>{2, 5, 55, 6, 66}));
}

// Dies between the tracker and the manager and looks at what the tracker left in the registry.
class cRegistryProbe : public cSingleton<cRegistryProbe>
{
    friend class cSingleton<cRegistryProbe>;

public:
    // -1 means the destructor never ran.
    static inline int s_trackerEntriesAtDeath = -1;

private:
    cRegistryProbe() = default;
    ~cRegistryProbe() override
    {
        s_trackerEntriesAtDeath = int(
            cProfileManager::GetInstance()->GetListenerRegistry().GetListenersFor(u"").count(
                PROFILE_LISTENER_PROGRESS_TRACKER));
    }
};

TEST_F(ProgressTrackerTest, DestroyedServiceLeavesTheRegistry)
{
    // The probe is created before the tracker; its destructor reads how many tracker entries are
    // still registered.
    cRegistryProbe::GetInstance();
    GetProgressTracker();
    ASSERT_TRUE(Manager()->GetListenerRegistry().GetListenersFor(u"").contains(1));
    SingletoneBase::DestroyAll();
    // 0 shows that the tracker removed its own entry when it was destroyed.
    EXPECT_EQ(cRegistryProbe::s_trackerEntriesAtDeath, 0);
}

} // namespace
