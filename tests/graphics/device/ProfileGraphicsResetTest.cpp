#include "engine/app/profiles/cProfile.h"
#include "engine/app/profiles/cProfileManager.h"
#include "engine/core/cConfig.h"
#include "engine/graphics/device/ProfileGraphicsReset.h"
#include "tests/graphics/GraphicsTestPlatform.h"

#include <gtest/gtest.h>

namespace {

// A profile with settings only; the game's saved state is not part of these tests.
class cSettingsProfile : public cProfile
{
public:
    void WriteGameData(cStream&) override {}
    bool ReadGameData(cStream&, int) override { return true; }
};

class ProfileGraphicsResetTest : public GraphicsTest
{
protected:
    // The configuration says full screen; the new profile (as in the game) wants a window.
    void SetUp() override
    {
        GraphicsTest::SetUp();
        cProfileManager::GetInstance()->GetListenerRegistry().SetDefaultWindowed(true);
        cConfig::GetInstance()->SetText("video.window", "false");
        cConfig::GetInstance()->SetText("video.widescreen", "false");
    }
};

TEST_F(ProfileGraphicsResetTest, ChangedWindowChoiceResetsTheDeviceIntoTheProfilesMode)
{
    CreateDevice(m_pGraphics->GetConfiguredMode());
    ASSERT_FALSE(m_pGraphics->GetCurrentMode().window);
    InstallProfileGraphicsReset();

    cSettingsProfile profile;
    profile.ApplySettings(false);

    EXPECT_EQ(Count(eGpuCall::Reset), 1u);
    EXPECT_TRUE(m_pGraphics->GetCurrentMode().window);
    EXPECT_EQ(cConfig::GetInstance()->GetText("video.window"), "true");
}

TEST_F(ProfileGraphicsResetTest, SameChoiceLeavesTheDeviceAlone)
{
    cConfig::GetInstance()->SetText("video.window", "true");
    CreateDevice(m_pGraphics->GetConfiguredMode());
    InstallProfileGraphicsReset();

    cSettingsProfile profile;
    profile.ApplySettings(false);

    EXPECT_EQ(Count(eGpuCall::Reset), 0u);
}

TEST_F(ProfileGraphicsResetTest, BeforeTheDeviceExistsTheChoiceOnlyReachesTheConfiguration)
{
    InstallProfileGraphicsReset();

    cSettingsProfile profile;
    profile.ApplySettings(false);

    EXPECT_EQ(cGraphics::GetRenderDevice(), nullptr);
    EXPECT_TRUE(m_pGraphics->GetConfiguredMode().window) << "the device will be created windowed";
}

} // namespace
