/*
 * Tests cResolutionSuffix, which reads the screen size once when its singleton is made and turns
 * it into a suffix such as "_1024x768". It then uses that suffix to prefer a resolution-specific
 * resource over the plain one. Each test starts from destroyed singletons and the fake screen
 * source, so the first GetInstance builds a new object from the two globals.
 */
#include "engine/core/resources/cResolutionSuffix.h"
#include "engine/core/resources/cResourceHandle.h"
#include "engine/core/resources/cResourceManager.h"
#include "tests/core/resources/ResourceTestKinds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using cProbeHandle = cResourceHandle<cResource>;

// Stands in for the graphics device's logical screen rectangle.
int32_t g_screenRight = 0;
int32_t g_screenBottom = 0;
// Has the shape SetScreenRectSource takes, and reports whatever the globals hold at the moment the
// singleton reads them.
void FakeScreenRect(int32_t& right, int32_t& bottom)
{
    right = g_screenRight;
    bottom = g_screenBottom;
}

class ResolutionSuffixTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Destroying the singletons first makes the next GetInstance construct a fresh suffix,
        // which reads 1024 by 768 from the fake source.
        SingletoneBase::DestroyAll();
        g_screenRight = 1024;
        g_screenBottom = 768;
        cResolutionSuffix::SetScreenRectSource(FakeScreenRect);
    }
    void TearDown() override
    {
        m_probes.Clear();
        SingletoneBase::DestroyAll();
        cResolutionSuffix::SetScreenRectSource(nullptr);
    }

    cProbeResource* AddProbe(const std::string& name) { return m_probes.Add(name); }

    cProbeSet m_probes;
};

TEST_F(ResolutionSuffixTest, SuffixComesFromTheScreenRectangle)
{
    cResolutionSuffix* suffix = cResolutionSuffix::GetInstance();
    EXPECT_EQ(suffix->GetSuffix(), "_1024x768");
    EXPECT_EQ(suffix->GetWidth(), 1024);
    EXPECT_EQ(suffix->GetHeight(), 768);
    g_screenRight = 800;
    g_screenBottom = 600;
    EXPECT_EQ(suffix->GetSuffix(), "_1024x768") << "read once, when made";
    suffix->SetSize(800, 600);
    EXPECT_EQ(suffix->GetSuffix(), "_800x600");
}

TEST_F(ResolutionSuffixTest, MadeBeforeTheRectangleWasSetKeepsZeroByZero)
{
    // A source that reports zero gives "_0x0", and the second half shows that a null source gives
    // the same result for a newly made instance.
    g_screenRight = 0;
    g_screenBottom = 0;
    EXPECT_EQ(cResolutionSuffix::GetInstance()->GetSuffix(), "_0x0");
    cResolutionSuffix::SetScreenRectSource(nullptr);
    SingletoneBase::DestroyAll();
    EXPECT_EQ(cResolutionSuffix::GetInstance()->GetSuffix(), "_0x0") << "no graphics device yet";
}

TEST_F(ResolutionSuffixTest, VariantIsPreferredOverThePlainName)
{
    cProbeResource* plain = AddProbe("mainmenu");
    cProbeResource* variant = AddProbe("mainmenu_1024x768");
    cProbeHandle handle;
    // Tries "mainmenu" plus the current suffix first, giving "mainmenu_1024x768"; the plain
    // resource is only the fallback, so it is neither acquired nor loaded.
    cResolutionSuffix::GetInstance()->AcquireResource(handle, "mainmenu");
    EXPECT_EQ(handle.Get(), variant);
    EXPECT_EQ(plain->GetRefCount(), 0) << "the plain scene is not acquired";
    EXPECT_EQ(plain->loads, 0);
}

TEST_F(ResolutionSuffixTest, PlainNameWhenThereIsNoVariant)
{
    cProbeResource* plain = AddProbe("mainmenu");
    // A variant for another resolution does not match "_1024x768", so the plain name is used.
    AddProbe("mainmenu_800x600");
    cProbeHandle handle;
    cResolutionSuffix::GetInstance()->AcquireResource(handle, "mainmenu");
    EXPECT_EQ(handle.Get(), plain);
    EXPECT_EQ(plain->GetRefCount(), 1);
}

TEST_F(ResolutionSuffixTest, NeitherLeavesTheHandleEmptyWithoutALogLine)
{
    cProbeResource* other = AddProbe("other");
    // The handle starts out holding "other", so the test can see that a failed lookup empties it,
    // releases what it held and writes nothing to stderr.
    cProbeHandle handle("other");
    testing::internal::CaptureStderr();
    cResolutionSuffix::GetInstance()->AcquireResource(handle, "mainmenu");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(handle);
    EXPECT_EQ(other->GetRefCount(), 0) << "a handle passed in full gives its resource back";
}

} // namespace
