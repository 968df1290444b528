/*
 * Tests the manager's save slots: a list file `saveslots.data` in a `SaveSlots` folder under the
 * working directory, plus one profile file per slot named by EncodeProfileFileName with its flag
 * set. The fixture creates a `work` folder, makes it the current directory for the test, and
 * routes the cheat-mode hook to `cheatMode`, which gates every slot operation. InitWithPlayer
 * creates and selects a profile with its own game data, so a test can tell whether loading a slot
 * replaced the state.
 */
#include "engine/app/profiles/ProfileFiles.h"
#include "engine/core/io/FileSystem.h"
#include "tests/app/profiles/ProfileTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using NameList = std::vector<std::u16string>;

class SaveSlotTest : public ProfileTest
{
protected:
    void SetUp() override
    {
        ProfileTest::SetUp();
        // The slot folder is resolved against the current directory, so the test switches to a
        // folder inside the temp directory.
        std::filesystem::create_directories(dir.Path() / "work");
        PushCurrentDirectory((dir.Path() / "work").string());
        // The hook reads `cheatMode` on every call, so a test can turn it off before Init.
        Manager()->GetHooks().isCheatModeEnabled = [this] { return cheatMode; };
    }
    void TearDown() override
    {
        // The directory is popped before the base TearDown destroys the singletons.
        PopCurrentDirectory();
        ProfileTest::TearDown();
    }

    std::filesystem::path SlotFolder() const { return dir.Path() / "work" / "SaveSlots"; }
    void PutSlotFixture(const std::string& fixture, const std::string& name) const
    {
        std::filesystem::create_directories(SlotFolder());
        std::filesystem::copy_file(FixturePath("profiles/" + fixture), SlotFolder() / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // The true flag selects the slot form of the file name.
    static std::string SlotFile(const std::u16string& name) { return EncodeProfileFileName(name, true); }
    static NameList SlotNames()
    {
        NameList names;
        // When listing fails, the helper still returns an empty list and the expectation records
        // the failure.
        EXPECT_TRUE(Manager()->GetSaveSlotNames(names));
        return names;
    }
    void InitWithPlayer()
    {
        Init();
        ASSERT_TRUE(Manager()->CreateProfile(u"player"));
        ASSERT_TRUE(Manager()->SelectProfile(u"player"));
        Current()->gameData = "player's own game";
    }

    bool cheatMode = true;
};

TEST_F(SaveSlotTest, NoListFileIsAnEmptyLoadedList)
{
    Init();
    // Init creates the slot folder even when no list file exists.
    EXPECT_TRUE(std::filesystem::is_directory(SlotFolder()));
    EXPECT_TRUE(SlotNames().empty());
}

TEST_F(SaveSlotTest, WithoutCheatModeEveryOperationFails)
{
    cheatMode = false;
    PutSlotFixture("saveslots.data", "saveslots.data");
    InitWithPlayer();
    NameList names{u"untouched"};
    EXPECT_FALSE(Manager()->GetSaveSlotNames(names));
    // A refused call leaves the caller's vector unchanged.
    EXPECT_EQ(names, NameList{u"untouched"});
    EXPECT_FALSE(Manager()->LoadSaveSlot(u"First"));
    EXPECT_FALSE(Manager()->DeleteSaveSlot(u"First"));
    EXPECT_FALSE(Manager()->RenameSaveSlot(u"First", u"Third"));
    EXPECT_FALSE(Manager()->SaveSaveSlotList());
}

TEST_F(SaveSlotTest, ForeignOrOtherVersionListStaysUnloaded)
{
    // A list stored under another compatibility version stays unloaded, so listing fails.
    PutSlotFixture("saveslots_compat9.data", "saveslots.data");
    Init();
    NameList names;
    EXPECT_FALSE(Manager()->GetSaveSlotNames(names));
}

TEST_F(SaveSlotTest, LoadingASlotReplacesTheStateButKeepsTheName)
{
    PutSlotFixture("saveslots.data", "saveslots.data");
    PutSlotFixture("slot_good.profile", SlotFile(u"First"));
    InitWithPlayer();
    // Names come back in the order the list file stores them.
    EXPECT_EQ(SlotNames(), (NameList{u"First", u"Second"}));
    ASSERT_TRUE(Manager()->LoadSaveSlot(u"First"));
    // Loading a slot replaces the game data and settings but keeps the player's name, and it
    // writes the slot's values into the store.
    EXPECT_EQ(Current()->GetName(), u"player");
    EXPECT_EQ(Current()->gameData, "slot-game");
    EXPECT_FLOAT_EQ(Current()->GetSoundVolume(), 0.125f);
    EXPECT_EQ(settings.values["sound_volume"], "0.125000");
    EXPECT_EQ(settings.values["hardware_cursor"], "true");
    // Slot names are case-sensitive.
    EXPECT_FALSE(Manager()->LoadSaveSlot(u"first"));
}

TEST_F(SaveSlotTest, AbsentSlotFileKeepsTheProfileButReappliesIt)
{
    PutSlotFixture("saveslots.data", "saveslots.data");
    InitWithPlayer();
    // A listed slot with no file still succeeds and reapplies the profile once, keeping its game
    // data.
    const int applied = Current()->becameCurrent;
    ASSERT_TRUE(Manager()->LoadSaveSlot(u"Second"));
    EXPECT_EQ(Current()->gameData, "player's own game");
    EXPECT_EQ(Current()->becameCurrent, applied + 1);
}

TEST_F(SaveSlotTest, DamagedSlotLeavesThePlayerUntouched)
{
    PutSlotFixture("saveslots.data", "saveslots.data");
    PutSlotFixture("slot_damaged.profile", SlotFile(u"First"));
    InitWithPlayer();
    const int applied = Current()->becameCurrent;
    // A damaged slot fails before anything is applied, so the player's data, volume and apply
    // count stay as they were.
    EXPECT_FALSE(Manager()->LoadSaveSlot(u"First"));
    EXPECT_TRUE(Current()->IsLoaded());
    EXPECT_EQ(Current()->gameData, "player's own game");
    EXPECT_FLOAT_EQ(Current()->GetSoundVolume(), 0.7f);
    EXPECT_EQ(Current()->becameCurrent, applied);
}

TEST_F(SaveSlotTest, RenameRules)
{
    PutSlotFixture("saveslots.data", "saveslots.data");
    PutSlotFixture("slot_good.profile", SlotFile(u"First"));
    Init();
    // Renaming fails for the same name, for a name already taken and for an unknown slot.
    EXPECT_FALSE(Manager()->RenameSaveSlot(u"First", u"First"));
    EXPECT_FALSE(Manager()->RenameSaveSlot(u"First", u"Second"));
    EXPECT_FALSE(Manager()->RenameSaveSlot(u"Nobody", u"Third"));
    ASSERT_TRUE(Manager()->RenameSaveSlot(u"First", u"Third"));
    // The renamed slot keeps its position in the list, and its file moves with it.
    EXPECT_EQ(SlotNames(), (NameList{u"Third", u"Second"}));
    EXPECT_FALSE(std::filesystem::exists(SlotFolder() / SlotFile(u"First")));
    EXPECT_TRUE(std::filesystem::exists(SlotFolder() / SlotFile(u"Third")));

    // A new manager proves the rename was written to disk; the store and the cheat hook must be
    // installed again on it.
    SingletoneBase::DestroyAll();
    Manager()->SetSettingsStore(&settings);
    Manager()->GetHooks().isCheatModeEnabled = [] { return true; };
    Init();
    EXPECT_EQ(SlotNames(), (NameList{u"Third", u"Second"}));
}

TEST_F(SaveSlotTest, DeleteRewritesTheListAndRemovesTheFile)
{
    PutSlotFixture("saveslots.data", "saveslots.data");
    PutSlotFixture("slot_good.profile", SlotFile(u"First"));
    Init();
    ASSERT_TRUE(Manager()->DeleteSaveSlot(u"First"));
    // A second delete of the same slot fails.
    EXPECT_FALSE(Manager()->DeleteSaveSlot(u"First"));
    EXPECT_FALSE(std::filesystem::exists(SlotFolder() / SlotFile(u"First")));
    const std::string list = ReadBytes(SlotFolder() / "saveslots.data");
    // Explicit lengths are needed because both parts contain zero bytes; after the delete, only
    // "Second" remains in the list.
    const std::string expected = std::string("PRFL\x68\0\0\0\x0a\0\0\0\x01\0\0\0\x06\0\0\0", 20) +
                                 std::string("S\0e\0c\0o\0n\0d\0", 12);
    EXPECT_EQ(list, expected);
}

} // namespace
