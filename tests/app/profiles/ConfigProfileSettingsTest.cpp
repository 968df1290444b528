/*
 * Checks that profile paths and the sound volume follow the cConfig singleton: the engine
 * directory comes from its "engine_directory" text, and a profile reads the configured volume and
 * writes it back on ApplySettings.
 */
#include "engine/app/profiles/ProfileFiles.h"
#include "engine/app/profiles/cProfileManager.h"
#include "engine/core/cConfig.h"
#include "tests/app/profiles/ProfileTestSupport.h"

#include <gtest/gtest.h>

namespace
{

class ConfigProfileSettingsTest : public ::testing::Test
{
protected:
    // Singletons are destroyed around each test so a value set in cConfig never leaks into the
    // next.
    void SetUp() override { SingletoneBase::DestroyAll(); }
    void TearDown() override { SingletoneBase::DestroyAll(); }
    TempDir dir;
};

TEST_F(ConfigProfileSettingsTest, ProfilesUseTheConfigurationByDefault)
{
    cConfig::GetInstance()->SetText("engine_directory", dir.Str());
    EXPECT_EQ(GetEngineDirectory(), dir.Str() + "/");
    EXPECT_EQ(GetProfileFilePath(u"Abc", false), dir.Str() + "/659899.profile");

    cConfig::GetInstance()->SetText("sound_volume", "0.5");
    cTestProfile profile;
    profile.SetName(u"Abc");
    ASSERT_TRUE(profile.Save());
    EXPECT_FLOAT_EQ(profile.GetSoundVolume(), 0.5f);
    profile.ApplySettings(false);
    EXPECT_EQ(cConfig::GetInstance()->GetText("sound_volume"), "0.500000");
}

TEST_F(ConfigProfileSettingsTest, NoConfiguredFolderMeansNoPlayerFiles)
{
    EXPECT_EQ(GetEngineDirectory(), "");
}

} // namespace
