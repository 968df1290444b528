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

// A first start: no configuration saved yet. The device is made in the mode a new player asks for (the game's new
// profiles are windowed), so every frame from the first is in a window and making the player changes nothing; never
// the whole desktop with the logical screen stretched over it.
class FirstStartModeTest : public GraphicsTest
{
};

TEST_F(FirstStartModeTest, NothingSavedGivesTheNewPlayersWindowFromTheFirstFrame)
{
    cProfileManager::GetInstance()->GetListenerRegistry().SetDefaultWindowed(true);
    CreateDevice(m_pGraphics->GetConfiguredMode());
    EXPECT_TRUE(m_pGraphics->GetCurrentMode().window);
    ASSERT_FALSE(m_pPlatform->placements.empty());
    for (const cTestGraphicsPlatform::cPlacement& placement : m_pPlatform->placements)
        EXPECT_FALSE(placement.fullScreen) << placement.width << " x " << placement.height;
    InstallProfileGraphicsReset();

    cSettingsProfile player;
    player.ApplySettings(false);

    EXPECT_EQ(Count(eGpuCall::Reset), 0u) << "the new player's mode is the one already shown";
    EXPECT_EQ(cConfig::GetInstance()->GetText("video.window"), "true");
}

} // namespace
