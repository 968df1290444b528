#include "engine/app/profiles/ProfileFiles.h"
#include "engine/app/profiles/cProgressTracker.h"
#include "engine/core/cFunctor.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/text/StringEncoding.h"
#include "tests/app/profiles/ProfileTestSupport.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <functional>


namespace
{

using NameList = std::vector<std::u16string>;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

class ProfileManagerTest : public ProfileTest
{
protected:
    // Reads the list file back through a second manager state: names and stored current name.
    void ExpectListFile(const NameList& names, const std::u16string& current)
    {
        cMemoryStream bytes;
        ASSERT_TRUE(ReadPlayerFile(InDir("profiles.data").string(), bytes));
        cMemoryStream payload;
        ASSERT_TRUE(ReadChecksummedBlock(bytes, payload));
        const std::string text(reinterpret_cast<const char*>(payload.GetData()), payload.GetSize());
        std::string expectedTail;
        auto appendWide = [&expectedTail](const std::u16string& s) {
            const uint32_t n = uint32_t(s.size());
            expectedTail.append({char(n), char(n >> 8), char(n >> 16), char(n >> 24)});
            for (char16_t u : s)
                expectedTail.append({char(u & 0xFF), char(u >> 8)});
        };
        const uint32_t count = uint32_t(names.size());
        expectedTail.append({char(count), char(count >> 8), char(count >> 16), char(count >> 24)});
        for (const std::u16string& name : names)
            appendWide(name);
        appendWide(current);
        EXPECT_EQ(text.substr(0, 4), "PRFL");
        ASSERT_GE(text.size(), expectedTail.size());
        EXPECT_EQ(text.substr(text.size() - expectedTail.size()), expectedTail);
    }

    void CreateAndSelect(const std::u16string& name)
    {
        ASSERT_TRUE(Manager()->CreateProfile(name));
        ASSERT_TRUE(Manager()->SelectProfile(name));
    }
};

TEST_F(ProfileManagerTest, ListFileFixtures)
{
    struct Case
    {
        const char* fixture; // nullptr: no list file
        NameList names;
        std::u16string current;
        bool profilesKept;
        bool listKept;
    };
    const Case cases[] = {
        {nullptr, {u"Bob"}, u"", true, false}, // the lost list is rebuilt from the file's name
        {"list_two_names.data", {u"Bob", u"alice"}, u"alice", true, true},
        {"list_no_current.data", {u"Zed", u"amy"}, u"", true, true},
        {"list_compat9.data", {}, u"", false, false},
        {"list_format99.data", {}, u"", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fixture ? c.fixture : "none");
        TearDown();
        SetUp();
        if (c.fixture)
            CopyFixture(c.fixture, "profiles.data");
        dir.Write("6611198.profile", "some player's file");
        Init();
        EXPECT_EQ(ListedNames(), c.names);
        EXPECT_EQ(Manager()->GetCurrentProfileName(), c.current);
        EXPECT_EQ(Exists("6611198.profile"), c.profilesKept);
        EXPECT_EQ(Exists("profiles.data"), c.listKept);
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directories(dir.Path());
    }
}

TEST_F(ProfileManagerTest, SharedBlocksOfTheListReachTheirListeners)
{
    std::vector<int> events;
    Manager()->GetHooks().reportEvent = [&events](int id, int, const std::string&) { events.push_back(id); };
    CopyFixture("list_two_names.data", "profiles.data");
    Init();
    EXPECT_EQ(GetProgressTracker()->GetCompletedItems(), std::set<std::string>{"level_1"});
    EXPECT_EQ(events, std::vector<int>{cProgressTracker::kCompletedEventId});
}

TEST_F(ProfileManagerTest, SharedListenerBlocksTravelThroughTheListFile)
{
    // A stand-in for the rating prompt's block (id 0).
    cRecordingListener prompt;
    Manager()->GetListenerRegistry().AddListener(PROFILE_LISTENER_RATING_PROMPT, &prompt, true, false, 3);
    Init();
    EXPECT_TRUE(prompt.calls.empty()); // no list file: neither loaded nor cleared
    prompt.text = "prompt state";
    ASSERT_TRUE(Manager()->SaveProfileList());

    SingletoneBase::DestroyAll();
    Manager()->SetSettingsStore(&settings);
    cRecordingListener reloaded;
    Manager()->GetListenerRegistry().AddListener(PROFILE_LISTENER_RATING_PROMPT, &reloaded, true, false, 3);
    Init();
    EXPECT_EQ(reloaded.calls, std::vector<std::string>{"load"});
    EXPECT_EQ(reloaded.text, "prompt state");
    EXPECT_EQ(reloaded.loadedVersion, 3);
}

TEST_F(ProfileManagerTest, SharedBlockWithoutAListenerSurvivesASave)
{
    cRecordingListener prompt;
    Manager()->GetListenerRegistry().AddListener(PROFILE_LISTENER_RATING_PROMPT, &prompt, true, false, 3);
    Init();
    prompt.text = "prompt state";
    ASSERT_TRUE(Manager()->SaveProfileList());

    // A build without the rating prompt reads the list and saves it again.
    SingletoneBase::DestroyAll();
    Manager()->SetSettingsStore(&settings);
    Init();
    ASSERT_TRUE(Manager()->CreateProfile(u"Ann"));
    ASSERT_TRUE(Manager()->SaveProfileList());

    SingletoneBase::DestroyAll();
    Manager()->SetSettingsStore(&settings);
    cRecordingListener reloaded;
    Manager()->GetListenerRegistry().AddListener(PROFILE_LISTENER_RATING_PROMPT, &reloaded, true, false, 3);
    Init();
    ASSERT_FALSE(reloaded.calls.empty());
    EXPECT_EQ(reloaded.calls.front(), "load");
    EXPECT_EQ(reloaded.text, "prompt state");
    EXPECT_EQ(reloaded.loadedVersion, 3);
    EXPECT_EQ(ListedNames(), NameList{u"Ann"});
}

TEST_F(ProfileManagerTest, ListWithoutABlockClearsItsListener)
{
    cRecordingListener prompt;
    Manager()->GetListenerRegistry().AddListener(PROFILE_LISTENER_RATING_PROMPT, &prompt, true, false, 0);
    CopyFixture("list_two_names.data", "profiles.data");
    Init();
    EXPECT_EQ(prompt.calls.front(), "clear");
}

TEST_F(ProfileManagerTest, RoundTripInUtf16OrderWithTheFirstNameAsCurrent)
{
    Init();
    for (const char16_t* name : {u"zed", u"Bob", u"\u00e9mile", u"alice"})
        ASSERT_TRUE(Manager()->CreateProfile(name));
    Manager()->SaveProfileList();
    // Upper case sorts before lower case, and U+00E9 after both.
    const NameList expected{u"Bob", u"alice", u"zed", u"\u00e9mile"};
    EXPECT_EQ(ListedNames(), expected);
    ExpectListFile(expected, u"Bob");

    SingletoneBase::DestroyAll();
    Manager()->SetSettingsStore(&settings);
    Init();
    EXPECT_EQ(ListedNames(), expected);
    EXPECT_EQ(Manager()->GetCurrentProfileName(), u"Bob");
}

TEST_F(ProfileManagerTest, LegacyListConvertsEveryProfile)
{
    CopyFixture("list_legacy_three.data", "profiles.data");
    for (const char* file : {"65110110.profile", "66101110.profile", "6797116.profile"})
        CopyFixture(std::string("legacy_") + file, file);
    Init();
    EXPECT_TRUE(Manager()->IsLegacyList());
    EXPECT_EQ(ListedNames(), (NameList{u"Ann", u"Ben", u"Cat"}));
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->GetName(), u"Ben");
    EXPECT_EQ(Current()->gameData, "ben-data");
    ExpectListFile({u"Ann", u"Ben", u"Cat"}, u"Ben");
    // Every file survived the conversion and now holds the current layout with its game data.
    for (const auto& [name, data] : {std::pair{u"Ann", "ann-data"}, {u"Ben", "ben-data"}, {u"Cat", "cat-data"}})
    {
        cMemoryStream bytes;
        ASSERT_TRUE(ReadPlayerFile(GetProfileFilePath(name, false), bytes));
        cTestProfile profile;
        profile.SetName(name);
        ASSERT_TRUE(profile.LoadFromBytes(bytes, "test.profile"));
        EXPECT_EQ(profile.gameData, data);
        EXPECT_EQ(profile.readRevision, 0);
    }
}

TEST_F(ProfileManagerTest, CreateRules)
{
    Init();
    EXPECT_TRUE(Manager()->CreateProfile(u"abc"));
    EXPECT_FALSE(Manager()->CreateProfile(u"Abc"));
    EXPECT_FALSE(Manager()->CreateProfile(u"ABC"));
    EXPECT_FALSE(Manager()->CreateProfile(u""));
    EXPECT_TRUE(Manager()->ProfileExists(u"aBc"));
    EXPECT_EQ(ListedNames(), NameList{u"abc"});
    // Creating neither selects the profile nor, without a handler, writes the list.
    EXPECT_EQ(Current(), nullptr);
    EXPECT_FALSE(Exists("profiles.data"));
}

// A name with a control character would make the next reading of the list take it for damage: no player is
// created or renamed to one, with a line that shows the character.
TEST_F(ProfileManagerTest, ANameTheListWouldReadAsDamageIsNeverTaken)
{
    Init();
    CreateAndSelect(u"Ann");
    CaptureStderr();
    EXPECT_FALSE(Manager()->CreateProfile(u"Bo\x01" u"b"));
    EXPECT_FALSE(Manager()->RenameProfile(u"Ann", u"An\x1f"));
    const std::string log = GetCapturedStderr();
    EXPECT_NE(log.find("Player name \"Bo\\u0001b\" holds a control character"), std::string::npos) << log;
    EXPECT_NE(log.find("Player name \"An\\u001F\" holds a control character"), std::string::npos) << log;
    EXPECT_EQ(ListedNames(), NameList{u"Ann"});

    // The list written meanwhile reads back whole, with Ann current.
    SingletoneBase::DestroyAll();
    Manager()->SetSettingsStore(&settings);
    Init();
    EXPECT_FALSE(Manager()->IsListDamaged());
    EXPECT_EQ(Manager()->GetCurrentProfileName(), u"Ann");
}

TEST_F(ProfileManagerTest, CreateWithoutFactoryFails)
{
    EXPECT_FALSE(Manager()->CreateProfile(u"abc"));
    EXPECT_FALSE(Manager()->SelectProfile(u"abc"));
}

TEST_F(ProfileManagerTest, CreateRemovesAStaleFileAndCallsTheHandler)
{
    struct Receiver
    {
        int OnCreated(const std::u16string* name)
        {
            names.push_back(*name);
            return cProfileManager::GetInstance()->SelectProfile(*name);
        }
        NameList names;
    } receiver;
    Init();
    dir.Write("979899.profile", "stale");
    Manager()->SetProfileCreatedHandler(
        cFunctorRef(new cMemberFunctor<Receiver, int, const std::u16string*>(&receiver, &Receiver::OnCreated)));
    ASSERT_TRUE(Manager()->CreateProfile(u"abc"));
    EXPECT_EQ(receiver.names, NameList{u"abc"});
    EXPECT_EQ(Manager()->GetCurrentProfileName(), u"abc");
    EXPECT_FALSE(Exists("979899.profile"));
    ExpectListFile({u"abc"}, u"abc");
}

// A handler that drops itself from the manager while it runs, and tells whether it still existed afterwards.
class cSelfReplacingHandler : public cFunctor
{
public:
    cSelfReplacingHandler(bool& destroyed, bool& aliveAfterReplace)
        : m_destroyed(destroyed), m_alive(aliveAfterReplace)
    {
    }
    ~cSelfReplacingHandler() override { m_destroyed = true; }
    uintptr_t GetTarget() const override { return 0; }
    uintptr_t GetMethod() const override { return 0; }
    int32_t Invoke(uintptr_t) override
    {
        bool& destroyed = m_destroyed;
        bool& alive = m_alive;
        cProfileManager::GetInstance()->SetProfileCreatedHandler(cFunctorRef());
        alive = !destroyed;
        return 0;
    }

private:
    bool& m_destroyed;
    bool& m_alive;
};

TEST_F(ProfileManagerTest, HandlerThatReplacesItselfStaysAliveForItsCall)
{
    bool destroyed = false;
    bool aliveAfterReplace = false;
    Init();
    Manager()->SetProfileCreatedHandler(cFunctorRef(new cSelfReplacingHandler(destroyed, aliveAfterReplace)));
    ASSERT_TRUE(Manager()->CreateProfile(u"abc"));
    EXPECT_TRUE(aliveAfterReplace);
    EXPECT_TRUE(destroyed);
}

TEST_F(ProfileManagerTest, SelectSavesThePreviousProfile)
{
    Init();
    CreateAndSelect(u"one");
    Current()->gameData = "one's game";
    CreateAndSelect(u"two");
    EXPECT_EQ(Current()->GetName(), u"two");
    EXPECT_EQ(Current()->becameCurrent, 1);
    ASSERT_TRUE(Manager()->SelectProfile(u"one"));
    EXPECT_EQ(Current()->gameData, "one's game");
    ExpectListFile({u"one", u"two"}, u"one");
}

TEST_F(ProfileManagerTest, SelectingTheCurrentNameSavesNothing)
{
    Init();
    CreateAndSelect(u"one");
    std::filesystem::remove(InDir("profiles.data"));
    EXPECT_FALSE(Manager()->SelectProfile(u"one"));
    EXPECT_FALSE(Manager()->SelectProfile(u"nobody"));
    EXPECT_FALSE(Exists("profiles.data"));
}

TEST_F(ProfileManagerTest, SelectTakesTheListedSpelling)
{
    Init();
    ASSERT_TRUE(Manager()->CreateProfile(u"Abc"));
    ASSERT_TRUE(Manager()->SelectProfile(u"aBC"));
    EXPECT_EQ(Manager()->GetCurrentProfileName(), u"Abc");
    EXPECT_FALSE(Manager()->SelectProfile(u"ABC"));
    Current()->Save();
    Manager()->SaveProfileList();
    EXPECT_TRUE(Exists("659899.profile"));
}

TEST_F(ProfileManagerTest, RenameRules)
{
    Init();
    CreateAndSelect(u"one");
    Current()->gameData = "kept";
    Current()->Save();
    ASSERT_TRUE(Manager()->CreateProfile(u"Two"));
    EXPECT_FALSE(Manager()->RenameProfile(u"one", u"TWO"));
    EXPECT_FALSE(Manager()->RenameProfile(u"nobody", u"three"));
    EXPECT_FALSE(Manager()->RenameProfile(u"one", u""));
    ASSERT_TRUE(Manager()->RenameProfile(u"one", u"uno"));
    EXPECT_EQ(ListedNames(), (NameList{u"Two", u"uno"}));
    EXPECT_EQ(Manager()->GetCurrentProfileName(), u"uno");
    EXPECT_FALSE(Exists(EncodeProfileFileName(u"one", true)));
    ASSERT_TRUE(Exists(EncodeProfileFileName(u"uno", true)));
    ExpectListFile({u"Two", u"uno"}, u"uno");
    cTestProfile moved;
    moved.SetName(u"uno");
    moved.Load();
    EXPECT_EQ(moved.gameData, "kept");
}

TEST_F(ProfileManagerTest, DeletingTheCurrentProfileDoesNotWriteIt)
{
    Init();
    CreateAndSelect(u"one");
    std::filesystem::remove(InDir(EncodeProfileFileName(u"one", true)));
    EXPECT_TRUE(Manager()->DeleteProfile(u"ONE"));
    EXPECT_EQ(Current(), nullptr);
    EXPECT_TRUE(ListedNames().empty());
    EXPECT_FALSE(Exists(EncodeProfileFileName(u"one", true)));
    EXPECT_FALSE(Manager()->DeleteProfile(u"one"));
    ExpectListFile({}, u"");
}

// A file the list does not name may be a player the list names wrongly: it goes aside, never away, and a copy
// kept aside earlier is never replaced. Deleting a player from the menu still deletes the player's file.
TEST_F(ProfileManagerTest, ListSaveKeepsOrphanFilesAsideAndDeletesNone)
{
    Init();
    CreateAndSelect(u"Abc");
    ASSERT_TRUE(Current()->Save());
    dir.Write("123.profile", "orphan");
    dir.Write("123.profile.orphan", "kept aside in an earlier run");
    dir.Write("45.profile", "another orphan");
    dir.Write("notes.txt", "not a profile");
    CaptureStderr();
    Manager()->SaveProfileList();
    const std::string log = GetCapturedStderr();
    EXPECT_FALSE(Exists("123.profile"));
    EXPECT_EQ(ReadBytes(InDir("123.profile.orphan")), "kept aside in an earlier run");
    EXPECT_EQ(ReadBytes(InDir("123.profile.orphan.2")), "orphan");
    EXPECT_EQ(ReadBytes(InDir("45.profile.orphan")), "another orphan");
    EXPECT_NE(log.find("45.profile names no listed player; kept as " + InDir("45.profile.orphan").string()),
              std::string::npos)
        << log;
    EXPECT_TRUE(Exists("659899.profile"));
    EXPECT_TRUE(Exists("notes.txt"));

    ASSERT_TRUE(Manager()->DeleteProfile(u"Abc"));
    EXPECT_FALSE(Exists("659899.profile"));
    EXPECT_FALSE(Exists("659899.profile.orphan"));
}

// The checksummed list file of players "Alice" and a second name, with Alice (or another name) current, made byte
// by byte.
std::string ListFileOf(const std::u16string& second, const std::u16string& current = u"Alice")
{
    std::string payload = "PRFL";
    auto u32 = [&payload](uint32_t v) { payload.append({char(v), char(v >> 8), char(v >> 16), char(v >> 24)}); };
    auto wide = [&](const std::u16string& s) {
        u32(uint32_t(s.size()));
        for (char16_t u : s)
            payload.append({char(u & 0xFF), char(u >> 8)});
    };
    u32(104); // format version
    u32(10);  // compatibility version
    u32(0);   // game revision
    payload.push_back('\0'); // no shared data
    u32(2);
    wide(u"Alice");
    wide(second);
    wide(current);
    // Adler-32, as the container's checksum field holds it.
    uint32_t a = 1;
    uint32_t b = 0;
    for (unsigned char c : payload)
    {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    std::string file;
    for (uint32_t v : {uint32_t(payload.size()), (b << 16) | a})
        file.append({char(v), char(v >> 8), char(v >> 16), char(v >> 24)});
    return file + payload;
}

// One byte of a player's name damaged before the list was written, so that its checksum holds: the list is taken
// as damaged and rebuilt from the files, both players keep their games, and the current player, whose file is
// there, goes on without being asked who they are.
TEST_F(ProfileManagerTest, ANameDamagedUnderAnIntactChecksumLosesNoPlayer)
{
    const std::u16string damagedNames[] = {
        std::u16string(u"B\0b", 3), // "Bob" with its middle byte zeroed
        u"\x01ob",                   // a control character first
        u"Bo\x1f",                   // and last
    };
    for (const std::u16string& damaged : damagedNames)
    {
        SCOPED_TRACE(ToUtf8(damaged));
        TearDown();
        SetUp();
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directories(dir.Path());
        dir.Write("profiles.data", ListFileOf(damaged));
        dir.Write("6510810599101.profile", "Alice's game");
        dir.Write("6611198.profile", "Bob's game");
        CaptureStderr();
        Init();
        const std::string log = GetCapturedStderr();
        EXPECT_NE(log.find("player name 2 of 2 holds a control character"), std::string::npos) << log;
        EXPECT_NE(log.find(InDir("profiles.data").string() + " cannot be read; kept as"), std::string::npos) << log;
        EXPECT_EQ(ListedNames(), (NameList{u"Alice", u"Bob"}));
        EXPECT_EQ(Manager()->GetCurrentProfileName(), u"Alice");
        EXPECT_EQ(ReadBytes(InDir("6510810599101.profile")), "Alice's game");
        EXPECT_EQ(ReadBytes(InDir("6611198.profile")), "Bob's game");
    }
}

// The current player a list names is made current only when the list offers them: a current name damaged under
// an intact checksum, or one whose player a damaged list lost with the file, is named in a line with the list's
// file, and nobody is made current; the players the list offers stay.
TEST_F(ProfileManagerTest, ACurrentNameTheListCannotOfferIsNamedAndNobodyIsMadeCurrent)
{
    struct Case
    {
        const char* why;
        std::u16string second;
        std::u16string current;
        bool aliceFile;
        NameList offered;
        const char* logged;
    };
    const Case cases[] = {
        {"a control character in the current name", u"Bob", u"Al\x01ice", true, {u"Alice", u"Bob"},
         "the current player name \"Al\\u0001ice\" holds a control character; no player is made current"},
        {"a current name the list does not hold", u"Bob", u"Carol", true, {u"Alice", u"Bob"},
         "the current player name \"Carol\" is none of the players offered"},
        {"a damaged list whose current player has no file left", u"\x01ob", u"Alice", false, {u"Bob"},
         "the current player name \"Alice\" is none of the players offered"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        TearDown();
        SetUp();
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directories(dir.Path());
        dir.Write("profiles.data", ListFileOf(c.second, c.current));
        if (c.aliceFile)
            dir.Write("6510810599101.profile", "Alice's game");
        dir.Write("6611198.profile", "Bob's game");
        CaptureStderr();
        Init();
        const std::string log = GetCapturedStderr();
        EXPECT_EQ(Manager()->GetCurrentProfileName(), u"");
        EXPECT_EQ(ListedNames(), c.offered);
        EXPECT_NE(log.find("Profile list " + InDir("profiles.data").string() + ": " + c.logged), std::string::npos)
            << log;
        EXPECT_EQ(ReadBytes(InDir("6611198.profile")), "Bob's game");
    }
}

// Each damaged list goes aside under a name of its own: an earlier one, which may name players the later one lost,
// is never written over.
TEST_F(ProfileManagerTest, ADamagedListNeverReplacesOneKeptAsideBefore)
{
    dir.Write("profiles.data.bad", "kept aside in an earlier run");
    dir.Write("profiles.data.bad.2", "and in the run after");
    CopyFixture("list_damaged.data", "profiles.data");
    const std::string damaged = ReadBytes(InDir("profiles.data"));
    CaptureStderr();
    Init();
    const std::string log = GetCapturedStderr();
    EXPECT_EQ(ReadBytes(InDir("profiles.data.bad")), "kept aside in an earlier run");
    EXPECT_EQ(ReadBytes(InDir("profiles.data.bad.2")), "and in the run after");
    EXPECT_EQ(ReadBytes(InDir("profiles.data.bad.3")), damaged);
    EXPECT_NE(log.find(InDir("profiles.data").string() + " cannot be read; kept as " +
                       InDir("profiles.data.bad.3").string()),
              std::string::npos)
        << log;
}

TEST_F(ProfileManagerTest, DamagedListIsKeptAsideAndDeletesNothing)
{
    for (const char* fixture : {"list_damaged.data", "list_truncated.data", "list_foreign.data",
                                "list_huge_count.data"})
    {
        SCOPED_TRACE(fixture);
        TearDown();
        SetUp();
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directories(dir.Path());
        CopyFixture(fixture, "profiles.data");
        const std::string original = ReadBytes(InDir("profiles.data"));
        dir.Write("6611198.profile", "Bob's game");
        dir.Write("9710810599101.profile", "alice's game");
        CaptureStderr();
        Init();
        const std::string log = GetCapturedStderr();
        EXPECT_TRUE(Manager()->IsListDamaged());
        EXPECT_EQ(ListedNames(), (NameList{u"Bob", u"alice"})) << "the players whose files remain are offered again";
        EXPECT_NE(log.find("rebuilt from the player files found: 2 players offered again"), std::string::npos) << log;
        EXPECT_EQ(ReadBytes(InDir("profiles.data.bad")), original);
        CreateAndSelect(u"new player");
        EXPECT_TRUE(Exists("profiles.data"));
        EXPECT_TRUE(Exists("6611198.profile"));
        EXPECT_TRUE(Exists("9710810599101.profile"));

        // A later run still finds the kept list and still deletes nothing.
        SingletoneBase::DestroyAll();
        Manager()->SetSettingsStore(&settings);
        Init();
        EXPECT_FALSE(Manager()->IsListDamaged());
        Manager()->SaveProfileList();
        EXPECT_TRUE(Exists("6611198.profile"));
    }
}

TEST_F(ProfileManagerTest, PlayerWhomADamagedListLostKeepsTheOldFileWhenTheNameIsTakenAgain)
{
    CopyFixture("list_damaged.data", "profiles.data");
    dir.Write("6611198.profile", "Bob's game");
    Init();
    ASSERT_TRUE(Manager()->IsListDamaged());
    ASSERT_EQ(ListedNames(), NameList{u"Bob"}) << "rebuilt from the file";
    ASSERT_TRUE(Manager()->SelectProfile(u"Bob"));
    EXPECT_EQ(ReadBytes(InDir("6611198.profile")), "Bob's game") << "selecting reads the file, never replaces it";

    // In a later run the kept list still protects what is left of the old files.
    SingletoneBase::DestroyAll();
    Manager()->SetSettingsStore(&settings);
    Init();
    dir.Write("9710810599101.profile", "alice's game");
    CreateAndSelect(u"alice");
    EXPECT_EQ(ReadBytes(InDir("9710810599101.profile.bad")), "alice's game");
    // Taking a lost player's name by renaming keeps the old file just the same.
    dir.Write("6797116.profile", "Cat's game");
    ASSERT_TRUE(Manager()->RenameProfile(u"alice", u"Cat"));
    EXPECT_EQ(ReadBytes(InDir("6797116.profile.bad")), "Cat's game");
}

TEST_F(ProfileManagerTest, PlayerFilesOfAMissingListAreOfferedAgainAndUnnamedOnesKeptAside)
{
    dir.Write("6611198.profile", "Bob's game");
    dir.Write("9710810599101.profile", "alice's game");
    dir.Write("-61-87108111105115101.profile", "\xC3\xA9loise's game"); // a name beyond ASCII
    dir.Write("7.profile", "no name encodes as this"); // byte 7 is no character of a name
    CaptureStderr();
    Init();
    const std::string log = GetCapturedStderr();
    EXPECT_EQ(ListedNames(), (NameList{u"Bob", u"alice", u"\u00e9loise"}));
    EXPECT_NE(log.find("profiles.data is missing; rebuilt from the player files found: 3 players offered again, "
                       "1 files without a player name kept"),
              std::string::npos)
        << log;
    ASSERT_TRUE(Manager()->SelectProfile(u"alice"));
    // The list save of the selection keeps every player's file; the unnamed one goes aside, never away.
    EXPECT_EQ(ReadBytes(InDir("6611198.profile")), "Bob's game");
    EXPECT_EQ(ReadBytes(InDir("7.profile.orphan")), "no name encodes as this");

    // With the list back on disk, the next run reads it and rebuilds nothing.
    SingletoneBase::DestroyAll();
    Manager()->SetSettingsStore(&settings);
    CaptureStderr();
    Init();
    EXPECT_EQ(GetCapturedStderr().find("rebuilt"), std::string::npos);
    EXPECT_EQ(ListedNames(), (NameList{u"Bob", u"alice", u"\u00e9loise"}));
}

TEST_F(ProfileManagerTest, EmptyListFileCountsAsDamaged)
{
    dir.Write("profiles.data", "");
    dir.Write("6611198.profile", "Bob's game");
    Init();
    EXPECT_TRUE(Manager()->IsListDamaged());
    Manager()->SaveProfileList();
    EXPECT_TRUE(Exists("6611198.profile"));
}

TEST_F(ProfileManagerTest, FailedListWriteKeepsTheOldFileAndItsProfiles)
{
    Init();
    CreateAndSelect(u"one");
    const std::string before = ReadBytes(InDir("profiles.data"));
    dir.Write("123.profile", "not yet listed");
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        ASSERT_TRUE(Manager()->CreateProfile(std::u16string(40, c)));
    {
        FileSizeLimit limit(before.size() + 16);
        EXPECT_FALSE(Manager()->SaveProfileList());
    }
    EXPECT_EQ(ReadBytes(InDir("profiles.data")), before);
    EXPECT_TRUE(Exists("123.profile"));
}

TEST_F(ProfileManagerTest, RenameWhoseListCannotBeWrittenIsUndone)
{
    Init();
    CreateAndSelect(u"one");
    Current()->gameData = "kept";
    ASSERT_TRUE(Current()->Save());
    const std::string before = ReadBytes(InDir("profiles.data"));
    {
        FileSizeLimit limit(8);
        EXPECT_FALSE(Manager()->RenameProfile(u"one", u"a much longer name than before"));
    }
    EXPECT_EQ(ReadBytes(InDir("profiles.data")), before);
    EXPECT_EQ(ListedNames(), NameList{u"one"});
    EXPECT_EQ(Manager()->GetCurrentProfileName(), u"one");
    cTestProfile kept;
    kept.SetName(u"one");
    kept.Load();
    EXPECT_EQ(kept.gameData, "kept");
}

TEST_F(ProfileManagerTest, NoProfileFolderTouchesNoFiles)
{
    settings.values.erase("engine_directory");
    Init();
    CreateAndSelect(u"one");
    Manager()->SaveProfileList();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 0);
    EXPECT_EQ(Manager()->GetCurrentProfileName(), u"one");
}

TEST_F(ProfileManagerTest, DamagedProfileIsRepairedAndKeptAside)
{
    std::vector<std::string> messages;
    Manager()->GetHooks().showMessage = [&messages](const std::string& title, const std::string& text) {
        messages.push_back(title + "/" + text);
    };
    Init();
    CreateAndSelect(u"one");
    EXPECT_TRUE(Manager()->RepairDamagedProfile());
    // Damage the file, then make the profile current again from it.
    CreateAndSelect(u"two");
    const std::string damaged("\x40\0\0\0garbage", 11);
    dir.Write(EncodeProfileFileName(u"one", true), damaged);
    ASSERT_TRUE(Manager()->SelectProfile(u"one"));
    EXPECT_FALSE(Current()->IsLoaded());
    EXPECT_FALSE(Manager()->RepairDamagedProfile());
    EXPECT_EQ(messages, std::vector<std::string>{"profile_damaged_title/profile_damaged_text"});
    EXPECT_EQ(Manager()->GetCurrentProfileName(), u"one");
    EXPECT_TRUE(Current()->IsLoaded());
    EXPECT_EQ(ReadBytes(InDir(EncodeProfileFileName(u"one", true) + ".bad")), damaged);
    EXPECT_EQ(ListedNames(), (NameList{u"one", u"two"}));
}

// A player's file damaged each way, or gone: a line names the file, the damaged bytes are kept aside, and the
// player goes on with a fresh game under the same name.
TEST_F(ProfileManagerTest, ADamagedOrMissingPlayerFileIsNamedAndThePlayerGoesOnAfresh)
{
    Init();
    CreateAndSelect(u"one");
    Current()->gameData = "a long way into the game";
    ASSERT_TRUE(Current()->Save());
    CreateAndSelect(u"two");
    const std::string file = EncodeProfileFileName(u"one", true);
    const std::string whole = ReadBytes(InDir(file));
    std::string flipped = whole;
    flipped[whole.size() - 3] ^= 0x20; // the checksum no longer matches
    std::string huge = whole;
    huge[3] = char(0x7F); // a payload length of 2 GiB
    struct sCase
    {
        const char* damage;
        bool present;
        std::string content;
        const char* line;
    };
    // The file goes first: once repaired, the player counts as made in this run, whose file may not exist yet.
    const sCase cases[] = {
        {"gone", false, "", "of a listed player is missing; the player goes on from the start"},
        {"emptied", true, "", "is damaged"},
        {"cut in half", true, whole.substr(0, whole.size() / 2), "is damaged"},
        {"a bit flipped", true, flipped, "is damaged"},
        {"a huge length", true, huge, "is damaged"},
    };
    // Listed in an earlier run: the manager of this run did not make the player.
    SingletoneBase::DestroyAll();
    Manager()->SetSettingsStore(&settings);
    Init();
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.damage);
        std::filesystem::remove(InDir(file + ".bad"));
        if (c.present)
            dir.Write(file, c.content);
        else
            std::filesystem::remove(InDir(file));
        CaptureStderr();
        ASSERT_TRUE(Manager()->SelectProfile(u"one"));
        Manager()->RepairDamagedProfile();
        const std::string log = GetCapturedStderr();
        EXPECT_EQ(CountOf(log, file), c.present ? 2u : 1u) << "the line naming it, and where it was kept\n" << log;
        EXPECT_EQ(CountOf(log, c.line), 1u) << log;
        ASSERT_NE(Current(), nullptr);
        EXPECT_TRUE(Current()->IsLoaded());
        EXPECT_EQ(Current()->GetName(), u"one");
        EXPECT_EQ(Current()->gameData, "") << "a fresh game, not a made-up one";
        if (c.present)
        {
            EXPECT_EQ(ReadBytes(InDir(file + ".bad")), c.content);
        }
        ASSERT_TRUE(Manager()->SelectProfile(u"two"));
    }
}

// A damaged file that cannot go aside (every copy name taken, or a folder where the copy would go: root writes
// past file permissions, but no one writes a file over a folder) is the only copy of that game. It stays in the
// player's file through everything that would write, move or delete it in this run; a line names it, and the
// player plays on from the start.
TEST_F(ProfileManagerTest, ADamagedFileThatCannotBeKeptAsideStaysAndTheGameGoesOn)
{
    const std::string file = EncodeProfileFileName(u"one", true);
    const std::string renamedFile = EncodeProfileFileName(u"uno", true);
    const std::string damaged("\x40\0\0\0the only copy of a long game", 32);
    struct sCase
    {
        const char* blocker;
        std::function<void()> block;
        std::string why;
    };
    const sCase cases[] = {
        {"every copy name taken",
         [&] {
             dir.Write(file + ".bad", "kept first");
             for (int copy = 2; copy <= 100; ++copy)
                 dir.Write(file + ".bad." + std::to_string(copy), "kept " + std::to_string(copy));
         },
         "its copies .bad to .bad.100 are all taken"},
        {"a folder where the copy would go", [&] { std::filesystem::create_directory(InDir(file + ".bad")); },
         "it could not be moved to " + InDir(file).string() + ".bad"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.blocker);
        TearDown();
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directories(dir.Path());
        SetUp();
        Init();
        CreateAndSelect(u"one");
        CreateAndSelect(u"two");
        dir.Write(file, damaged);
        c.block();
        // Listed in an earlier run.
        SingletoneBase::DestroyAll();
        Manager()->SetSettingsStore(&settings);
        NameList stories;
        Manager()->GetHooks().onNewProfile = [&stories](const std::u16string& name) { stories.push_back(name); };
        Init();

        CaptureStderr();
        ASSERT_TRUE(Manager()->SelectProfile(u"one"));
        EXPECT_FALSE(Manager()->RepairDamagedProfile());
        const std::string log = GetCapturedStderr();
        EXPECT_EQ(CountOf(log, "Damaged profile file " + InDir(file).string() + " could not be kept aside (" + c.why +
                                   "); it stays as it is and nothing is saved over it"),
                  1u)
            << log;
        EXPECT_EQ(ReadBytes(InDir(file)), damaged);
        ASSERT_NE(Current(), nullptr);
        EXPECT_EQ(Current()->GetName(), u"one");
        EXPECT_TRUE(Current()->IsLoaded());
        EXPECT_EQ(Current()->gameData, "") << "a fresh game";
        EXPECT_EQ(stories, NameList{u"one"}) << "the fresh game starts as a new player's does";
        EXPECT_EQ(ListedNames(), (NameList{u"one", u"two"}));

        // The quit's save, closing for another player, taking the player again.
        Current()->gameData = "played on";
        EXPECT_FALSE(Current()->Save());
        ASSERT_TRUE(Manager()->SelectProfile(u"two"));
        ASSERT_TRUE(Manager()->SelectProfile(u"one"));
        EXPECT_TRUE(Current()->IsLoaded());
        EXPECT_EQ(Current()->gameData, "");
        EXPECT_EQ(ReadBytes(InDir(file)), damaged);

        // A rename takes the bytes along, still held; a deletion sets them aside with the orphans.
        ASSERT_TRUE(Manager()->RenameProfile(u"one", u"uno"));
        EXPECT_FALSE(Exists(file));
        EXPECT_FALSE(Current()->Save());
        EXPECT_EQ(ReadBytes(InDir(renamedFile)), damaged);
        ASSERT_TRUE(Manager()->DeleteProfile(u"uno"));
        EXPECT_FALSE(Exists(renamedFile));
        EXPECT_EQ(ReadBytes(InDir(renamedFile + ".orphan")), damaged);
        // The bytes are safe aside: a new player of that name is saved.
        CreateAndSelect(u"uno");
        EXPECT_TRUE(Current()->Save());
        EXPECT_EQ(ReadBytes(InDir(renamedFile + ".orphan")), damaged);
    }
}

TEST_F(ProfileManagerTest, ShowProfileInfoGoesToTheCurrentProfileOrTheHandler)
{
    struct Receiver
    {
        int OnInfo(cGameObject* target)
        {
            targets.push_back(target);
            return 0;
        }
        std::vector<cGameObject*> targets;
    } receiver;
    Init();
    CreateAndSelect(u"one");
    Manager()->SetProfileInfoHandler(
        cFunctorRef(new cMemberFunctor<Receiver, int, cGameObject*>(&receiver, &Receiver::OnInfo)));
    auto* target = reinterpret_cast<cGameObject*>(uintptr_t(0x1000));
    Manager()->ShowProfileInfo(u"one", target);
    EXPECT_TRUE(receiver.targets.empty());
    Manager()->ShowProfileInfo(u"other", target);
    Manager()->ShowProfileInfo(u"", target);
    EXPECT_EQ(receiver.targets, (std::vector<cGameObject*>{target, target}));
}

TEST_F(ProfileManagerTest, ClosingAProfileIsReported)
{
    std::vector<int> tokens;
    Manager()->GetHooks().report = [&tokens](int token) { tokens.push_back(token); };
    Init();
    CreateAndSelect(u"one");
    EXPECT_TRUE(tokens.empty());
    CreateAndSelect(u"two");
    EXPECT_EQ(tokens, std::vector<int>{1000033});
}

} // namespace
