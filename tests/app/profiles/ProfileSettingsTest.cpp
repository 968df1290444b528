/*
 * Checks how a profile's settings travel between the settings store, the profile object and its
 * file on disk. Each test starts from the ProfileTest fixture, whose map-backed store is seeded
 * with defaults, and may change `settings.values` first. It then builds a `cTestProfile` and
 * saves, loads or applies it, and checks both the profile's getters and the texts left in the
 * store. The cases cover defaults, a save/load round trip, the exact bytes of a saved file, five
 * older file formats, damaged and missing files, and when applying the settings resets the
 * graphics device.
 */
#include "engine/app/profiles/ProfileFiles.h"
#include "engine/core/io/cMemoryStream.h"
#include "tests/app/profiles/ProfileTestSupport.h"

#include <gtest/gtest.h>

namespace
{

class ProfileSettingsTest : public ProfileTest
{
protected:
    // Resolves a name inside the profiles fixture folder; used for files read directly with
    // LoadFromFile or ReadBytes rather than through the profile's own file name.
    std::string Fixture(const std::string& name) const { return FixturePath("profiles/" + name); }
};

TEST_F(ProfileSettingsTest, NewProfileTakesTheRegistryDefaults)
{
    // The registry default is set before the profile is built, because a new profile is expected
    // to start windowed.
    Manager()->GetListenerRegistry().SetDefaultWindowed(true);
    cTestProfile profile;
    EXPECT_TRUE(profile.GetWindow());
    EXPECT_FALSE(profile.GetWidescreen());
    // 0.7 is the `sound_volume` text seeded by ProfileTest::SetUp, read back as a float.
    EXPECT_FLOAT_EQ(profile.GetSoundVolume(), 0.7f);
    EXPECT_FLOAT_EQ(profile.GetMusicVolume(), 0.7f);
    EXPECT_FALSE(profile.GetSystemCursor());
    EXPECT_FALSE(profile.GetHardwareCursor());
    // A profile that never read a file still counts as loaded.
    EXPECT_TRUE(profile.IsLoaded());
}

TEST_F(ProfileSettingsTest, SaveTakesTheConfigurationAndLoadRestoresIt)
{
    // Store values are texts; the two cursor flags show that both "1" and "true" read as on.
    settings.values["sound_volume"] = "0.25";
    settings.values["music_volume"] = "0.5";
    settings.values["system_cursor"] = "1";
    settings.values["hardware_cursor"] = "true";
    settings.values["video.window"] = "false";
    settings.values["video.widescreen"] = "true";
    cTestProfile written;
    written.SetName(u"Abc");
    written.gameData = "saved game";
    // Save takes its values from the store and writes the file named after the profile's encoded
    // name; the Exists check pins that name.
    ASSERT_TRUE(written.Save());
    ASSERT_TRUE(Exists("659899.profile"));

    cTestProfile read;
    read.SetName(u"Abc");
    read.Load();
    EXPECT_TRUE(read.IsLoaded());
    EXPECT_FLOAT_EQ(read.GetSoundVolume(), 0.25f);
    EXPECT_FLOAT_EQ(read.GetMusicVolume(), 0.5f);
    EXPECT_TRUE(read.GetSystemCursor());
    EXPECT_TRUE(read.GetHardwareCursor());
    EXPECT_FALSE(read.GetWindow());
    EXPECT_TRUE(read.GetWidescreen());
    EXPECT_EQ(read.gameData, "saved game");
    // ReadGameData stores the revision it was handed, and readRevision starts at -100, so 0 here
    // also proves the game data was read back through it.
    EXPECT_EQ(read.readRevision, 0);
}

TEST_F(ProfileSettingsTest, PlayerFileLayout)
{
    // u32 104, u32 0, the 12-byte settings block, u32 0 listener blocks, then the game data.
    settings.values["sound_volume"] = "0.5";
    settings.values["music_volume"] = "0.25";
    cTestProfile profile;
    profile.SetName(u"A");
    ASSERT_TRUE(profile.Save());
    // The profile file lands in the engine directory, which the fixture points at its temp folder.
    const std::string bytes = ReadBytes(InDir("65.profile"));
    // The explicit length of 28 is required because the literal holds zero bytes; without it the
    // string would end at the first zero.
    const std::string payload("\x68\0\0\0\0\0\0\0"
                              "\0\0\0\x3f\0\0\x80\x3e"
                              "\0\0\1\0"
                              "\0\0\0\0"
                              "\0\0\0\0",
                              28);
    // Only the count of bytes ahead of the payload is fixed; their contents are not compared.
    ASSERT_EQ(bytes.size(), 8 + payload.size());
    EXPECT_EQ(bytes.substr(8), payload);
}

TEST_F(ProfileSettingsTest, OlderFormatsSupplyWhatTheyHave)
{
    // Expected results for one fixture; the fields are the flags that differ from format to
    // format.
    struct Case
    {
        const char* fixture;
        bool hardwareCursor;
        bool window;
        bool widescreen;
        int listenerVersion; // -1: formats before listener blocks leave the listeners alone
    };
    // Every fixture stores sound 0.25, music 0.5 and the flags 1, 1, 0, 1 (where its format has them); the
    // profile starts with both cursors off, window on and widescreen off.
    const Case cases[] = {
        {"profile_v100.profile", false, true, false, -1},
        {"profile_v101.profile", true, false, false, -1},
        {"profile_v102.profile", true, false, false, 0},
        {"profile_v103.profile", true, false, false, 2},
        {"profile_v104.profile", true, false, true, 2},
    };
    // Each pass gets a fresh listener and a fresh registry default, so one fixture's listener
    // state cannot carry over into the next.
    for (const Case& c : cases)
    {
        cRecordingListener listener;
        Manager()->GetListenerRegistry().AddListener(7, &listener, false, true, 2);
        Manager()->GetListenerRegistry().SetDefaultWindowed(true);
        cTestProfile profile;
        profile.SetName(u"x");
        // LoadFromFile reads the given path instead of the file derived from the profile name.
        profile.LoadFromFile(Fixture(c.fixture));
        SCOPED_TRACE(c.fixture);
        EXPECT_TRUE(profile.IsLoaded());
        EXPECT_FLOAT_EQ(profile.GetSoundVolume(), 0.25f);
        EXPECT_FLOAT_EQ(profile.GetMusicVolume(), 0.5f);
        EXPECT_TRUE(profile.GetSystemCursor());
        EXPECT_EQ(profile.GetHardwareCursor(), c.hardwareCursor);
        EXPECT_EQ(profile.GetWindow(), c.window);
        EXPECT_EQ(profile.GetWidescreen(), c.widescreen);
        // Only the first five characters of the game data are compared.
        EXPECT_EQ(profile.gameData.substr(0, 5), "game-");
        if (c.listenerVersion < 0)
            EXPECT_TRUE(listener.calls.empty());
        else
        {
            // The listener's block text and the version handed to Load both come from the fixture
            // file.
            EXPECT_EQ(listener.text, "seven");
            EXPECT_EQ(listener.loadedVersion, c.listenerVersion);
        }
        // The listener is a local of this pass, so it has to leave the registry before it is
        // destroyed at the end of the iteration.
        Manager()->GetListenerRegistry().RemoveListener(&listener);
    }
}

TEST_F(ProfileSettingsTest, DamagedFileKeepsTheValuesAndMarksTheProfile)
{
    std::string bytes = ReadBytes(Fixture("profile_v104.profile"));
    bytes[0] = char(bytes.size()); // the length now claims more than the file holds
    // The damaged bytes are written under the file name that Load derives for "Abc".
    dir.Write("659899.profile", bytes);
    cTestProfile profile;
    profile.SetName(u"Abc");
    profile.Load();
    // A rejected file leaves IsLoaded false, the store's default volume in place and the game data
    // empty.
    EXPECT_FALSE(profile.IsLoaded());
    EXPECT_FLOAT_EQ(profile.GetSoundVolume(), 0.7f);
    EXPECT_EQ(profile.gameData, "");

    // Removing the key means any write-back by ApplySettings would show up as the key reappearing.
    settings.values.erase("sound_volume");
    // On a profile that failed to load, ApplySettings neither calls OnBecameCurrent nor writes
    // anything to the store.
    profile.ApplySettings(false);
    EXPECT_EQ(profile.becameCurrent, 0);
    EXPECT_FALSE(settings.values.contains("sound_volume"));
}

TEST_F(ProfileSettingsTest, MissingFileIsNotAnError)
{
    cTestProfile profile;
    profile.SetName(u"Nobody");
    profile.Load();
    // A profile with no file on disk counts as loaded and keeps the store defaults.
    EXPECT_TRUE(profile.IsLoaded());
    EXPECT_FLOAT_EQ(profile.GetSoundVolume(), 0.7f);
}

TEST_F(ProfileSettingsTest, ApplyPushesTheSettingsAndResetsTheDeviceOnlyOnAModeChange)
{
    int resets = 0;
    // The hook counts device resets so the test can see when a mode change triggers one.
    Manager()->GetHooks().resetGraphics = [&resets] { ++resets; };
    Manager()->GetListenerRegistry().SetDefaultWindowed(true);
    cTestProfile profile;
    profile.ApplySettings(false);
    // Applying writes floats in six-decimal form and flags as "true"/"false", even though the
    // store was seeded with "0.7".
    EXPECT_EQ(settings.values["sound_volume"], "0.700000");
    EXPECT_EQ(settings.values["music_volume"], "0.700000");
    EXPECT_EQ(settings.values["system_cursor"], "false");
    EXPECT_EQ(settings.values["hardware_cursor"], "false");
    // No reset here, because the profile's window flag matches the store's "true".
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(profile.becameCurrent, 1);

    // Making the store disagree with the profile's window flag forces one reset; the profile's own
    // values are then written back over the store.
    settings.values["video.window"] = "false";
    profile.ApplySettings(false);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(settings.values["video.window"], "true");
    EXPECT_EQ(settings.values["video.widescreen"], "false");
}

TEST_F(ProfileSettingsTest, WithoutASettingsStoreTheProfileKeepsItsValues)
{
    Manager()->SetSettingsStore(nullptr);
    cTestProfile profile;
    cMemoryStream stream;
    // With no store, WriteSettings still writes the full 12-byte settings block, and the profile
    // keeps its 0.7 volume.
    profile.WriteSettings(stream);
    EXPECT_EQ(stream.GetSize(), 12u);
    EXPECT_FLOAT_EQ(profile.GetSoundVolume(), 0.7f);
    profile.ApplySettings(false);
    // ApplySettings still reaches OnBecameCurrent when there is no store.
    EXPECT_EQ(profile.becameCurrent, 1);
}

} // namespace
