/*
 * Checks that, once installed, the resolution suffix for resource names takes its size from the
 * device's logical screen rectangle, reading the rectangle only once, when the suffix is made.
 */
#include "engine/core/resources/cResolutionSuffix.h"
#include "engine/graphics/device/ResolutionScreenRect.h"
#include "tests/graphics/GraphicsTestPlatform.h"

#include <gtest/gtest.h>

namespace {

class ResolutionScreenRectTest : public GraphicsTest
{
protected:
    void TearDown() override
    {
        GraphicsTest::TearDown();
        // The source is global, so it is cleared after each test; otherwise later tests would read
        // this fixture's torn-down device.
        cResolutionSuffix::SetScreenRectSource(nullptr);
    }
};

TEST_F(ResolutionScreenRectTest, SuffixIsTheDevicesLogicalScreen)
{
    InstallResolutionScreenRect();
    m_pGraphics->SetScreenRect(0, 0, 1024, 768);
    EXPECT_EQ(cResolutionSuffix::GetInstance()->GetSuffix(), "_1024x768");
    m_pGraphics->SetScreenRect(0, 0, 800, 600);
    EXPECT_EQ(cResolutionSuffix::GetInstance()->GetSuffix(), "_1024x768") << "read once, when made";
}

TEST_F(ResolutionScreenRectTest, MadeBeforeTheRectangleIsSetKeepsZeroByZero)
{
    InstallResolutionScreenRect();
    EXPECT_EQ(cResolutionSuffix::GetInstance()->GetSuffix(), "_0x0");
}

} // namespace
