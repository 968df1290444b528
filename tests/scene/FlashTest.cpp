/*
 * Tests a flash widget that, once its visible time runs out, hides and waits for a time drawn
 * between random_min and random_max before showing again, read through the alpha of its node's
 * local color. A reference generator seeded like the engine's cosmetic generator predicts each
 * wait draw for draw. Equal bounds must give that wait without drawing, and a manual flash only
 * shows when its show_model property is written.
 */
#include "engine/core/Random.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/widgets/cGameFlash.h"
#include "tests/scene/SceneModelFixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The generator the content was balanced on, written out independently of the engine's.
class cReferenceGenerator
{
public:
    explicit cReferenceGenerator(uint32_t seed) : m_state(seed) {}
    // Each call advances the 32-bit state by a multiply-add that wraps modulo 2^32, keeps bits 16
    // to 30 as a draw in 0..32767, and maps it linearly onto [min, max]: a draw of 0 gives min and
    // 32767 gives max, so with (2, 6) a draw of 16383 gives about 4.
    float Range(float min, float max)
    {
        m_state = m_state * 214013u + 2531011u;
        const int drawn = static_cast<int>((m_state >> 16) & 0x7FFFu);
        return min + static_cast<float>(drawn) / 32767.0f * (max - min);
    }

private:
    uint32_t m_state;
};

class FlashTest : public SceneModelTest
{
protected:
    cGameFlash* MakeFlash(const char* randomMin, const char* randomMax)
    {
        // The helper uses EXPECT_NE, not ASSERT_NE, because gtest's ASSERT macros cannot be used
        // in a function that returns a value.
        auto* flash = static_cast<cGameFlash*>(m_pManager->CreateObject("flash", "flash", &m_pManager->GetRoot()));
        EXPECT_NE(flash, nullptr);
        flash->SetProperty("random_min", randomMin);
        flash->SetProperty("random_max", randomMax);
        return flash;
    }
    static float Alpha(cGameFlash* flash) { return flash->GetNode().GetLocalColor().a; }
};

TEST_F(FlashTest, ShowsForItsVisibleTimeAndWaitsHiddenForTimesFromTheSeededGenerator)
{
    cGameFlash* flash = MakeFlash("2", "6");
    flash->SetProperty("visible_time", "0.5");
    // Both generators get the same seed, so the first Range call on the reference must match the
    // flash's first wait.
    SeedCosmeticRandom(1234);
    cReferenceGenerator reference(1234);

    flash->Update(0.01f); // starts shown with its timer run out: hides and waits
    EXPECT_FALSE(flash->IsShown());
    EXPECT_EQ(Alpha(flash), 0.0f);
    const float firstWait = reference.Range(2.0f, 6.0f);
    EXPECT_FLOAT_EQ(flash->GetTimer(), firstWait);

    // A step equal to the remaining wait brings the timer to zero, and zero alone does not show
    // the flash; only the next step past it does.
    flash->Update(firstWait); // exactly used up: not yet
    EXPECT_FALSE(flash->IsShown());
    flash->Update(0.01f);
    EXPECT_TRUE(flash->IsShown());
    EXPECT_EQ(Alpha(flash), 1.0f);
    EXPECT_FLOAT_EQ(flash->GetTimer(), 0.5f);

    flash->Update(0.51f);
    EXPECT_FALSE(flash->IsShown());
    EXPECT_FLOAT_EQ(flash->GetTimer(), reference.Range(2.0f, 6.0f));
}

TEST_F(FlashTest, EqualBoundsWaitExactlyThatLongWithoutDrawing)
{
    cGameFlash* flash = MakeFlash("5", "5");
    SeedCosmeticRandom(77);
    flash->Update(0.01f);
    EXPECT_EQ(flash->GetTimer(), 5.0f);
    // Reseeding and reading one number gives the first draw after seed 77; reseeding again before
    // the cycle means a draw inside the cycle would consume that number and change what
    // CosmeticRandom returns next.
    SeedCosmeticRandom(77);
    const int first = CosmeticRandom();
    SeedCosmeticRandom(77);
    flash->Update(5.0f);
    flash->Update(0.01f); // shown
    flash->Update(0.31f); // hidden again: 5 s once more
    EXPECT_EQ(flash->GetTimer(), 5.0f);
    EXPECT_EQ(CosmeticRandom(), first) << "no number was drawn";
}

TEST_F(FlashTest, AManualFlashShowsOnlyWhenAskedAndAlwaysEndsHidden)
{
    cGameFlash* flash = MakeFlash("1", "1");
    flash->SetProperty("manual", "true");
    for (int i = 0; i < 4; ++i)
        flash->Update(1.5f);
    EXPECT_FALSE(flash->IsShown());

    flash->SetProperty("show_model", "0"); // any value shows it
    EXPECT_TRUE(flash->IsShown());
    EXPECT_EQ(Alpha(flash), 1.0f);
    // 0.3 s is the visible time when none is set, the same length the 0.31 step in the
    // equal-bounds case runs past; two 0.2 s steps therefore end inside it and then past it.
    EXPECT_FLOAT_EQ(flash->GetTimer(), 0.3f);
    flash->Update(0.2f);
    EXPECT_TRUE(flash->IsShown());
    flash->Update(0.2f);
    EXPECT_FALSE(flash->IsShown());
    EXPECT_EQ(Alpha(flash), 0.0f);
}

} // namespace
