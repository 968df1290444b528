#include "engine/core/Random.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/particles/cGameEmitter.h"
#include "engine/scene/cSceneManager.h"
#include "tests/scene/ShippedScenePixelTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The logical screen in a 256 x 192 window: one pixel per 4 x 4 logical units.
constexpr int kEffectsViewWidth = 256;
constexpr int kEffectsViewHeight = 192;

struct sChannels
{
    int r, g, b;
};

sChannels ChannelsOf(uint32_t pixel)
{
    return {int((pixel >> 16) & 0xff), int((pixel >> 8) & 0xff), int(pixel & 0xff)};
}

// Gold (coins, stars): red strong, blue well below green.
bool IsGold(uint32_t pixel)
{
    const sChannels c = ChannelsOf(pixel);
    return c.r > 150 && c.g > 90 && c.b < c.g - 50;
}

// Snow and spray: bright and close to grey, at most a little blue.
bool IsSnowWhite(uint32_t pixel)
{
    const sChannels c = ChannelsOf(pixel);
    return c.r > 110 && c.b >= c.r - 10 && c.b - c.r < 60 && c.g >= c.r - 10;
}

// The particle effects the game plays on its shipped scenes, drawn through the OpenGL device under the screen camera:
// each effect shows nothing until the game plays it by its name, and then shows in its colours where it plays.
class GameParticlesPixelTest : public ShippedScenePixelTest
{
protected:
    GameParticlesPixelTest() : ShippedScenePixelTest(kEffectsViewWidth, kEffectsViewHeight) {}
    void RegisterKinds(cSceneManager&) override { RegisterEmitterKinds(); }
    void SetUp() override
    {
        ShippedScenePixelTest::SetUp();
        SeedCosmeticRandom(5);
    }

    // Frames of 1/30 s; the emitters face the screen camera, which the first draw makes current.
    static void Run(float seconds)
    {
        cSceneManager* manager = cSceneManager::GetInstance();
        manager->GetScreenCamera().Apply();
        for (float t = 0.0f; t < seconds; t += 1.0f / 30.0f)
            manager->Update(1.0f / 30.0f);
    }
    std::vector<uint32_t> DrawFrame() { return DrawAndRead(0, 0, kEffectsViewWidth - 1, kEffectsViewHeight - 1); }
    // Window pixels (x, y from the top left) that differ between the frames and pass the test.
    static int CountChanged(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after,
                            bool (*looks)(uint32_t), int top = 0, int bottom = kEffectsViewHeight - 1)
    {
        int count = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < kEffectsViewWidth; ++x)
            {
                const size_t at = size_t(y) * kEffectsViewWidth + size_t(x);
                count += before[at] != after[at] && looks(after[at]);
            }
        return count;
    }
};

TEST_F(GameParticlesPixelTest, EachEffectShowsInItsColoursOnceTheGamePlaysItsName)
{
    struct
    {
        const char* scene;
        const char* played; // what the game plays on the object holding the scene
        float seconds;      // how long after that the picture is taken
        bool (*looks)(uint32_t);
        int least; // changed pixels of the effect's colour
    } const cases[] = {
        {"buy_house_sfx", "done", 0.5f, IsGold, 40},          // a building finished or upgraded: stars
        {"sale_sfx", "sale_sfx", 0.6f, IsGold, 25},           // a building sold: coins
        {"income_tourist", "income_tourist", 0.5f, IsGold, 20}, // a rescued tourist pays: coins
        {"tourist", "working", 0.5f, IsSnowWhite, 4},          // a drowning tourist splashes
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.scene);
        auto* holder = new cGameObject("holder", &cSceneManager::GetInstance()->GetRoot());
        holder->GetNode().SetLocalMatrix(MakeTranslationMatrix(cVector3(512.0f, 300.0f, 0.0f)));
        ASSERT_NE(BuildShipped(c.scene, holder), nullptr);
        DrawFrame();
        Run(c.seconds);
        const std::vector<uint32_t> idle = DrawFrame();
        holder->PlayAnimation(c.played);
        Run(c.seconds);
        const std::vector<uint32_t> playing = DrawFrame();
        EXPECT_GE(CountChanged(idle, playing, c.looks), c.least);
        delete holder;
    }
}

// The level's snowfall: the weather shows "snowflake" and plays "snow1" on it; flakes fall from above the top edge
// over the whole width, and the gust "snow2" thickens them.
TEST_F(GameParticlesPixelTest, TheLevelsSnowFallsFromTheTopAndTheGustThickensIt)
{
    auto* level = new cGameObject("level", &cSceneManager::GetInstance()->GetRoot());
    ASSERT_NE(BuildShipped("stuff", level), nullptr);
    cGameObject* snow = level->FindDescendant("snowflake");
    ASSERT_NE(snow, nullptr);
    const std::vector<uint32_t> dry = DrawFrame();
    snow->SetVisible(true);
    snow->PlayAnimation("snow1");
    Run(4.0f);
    const std::vector<uint32_t> falling = DrawFrame();
    const int upper = CountChanged(dry, falling, IsSnowWhite, 0, kEffectsViewHeight / 3);
    EXPECT_GE(upper, 30) << "flakes in the upper third after 4 s";
    EXPECT_LE(CountChanged(dry, falling, IsSnowWhite, kEffectsViewHeight * 2 / 3, kEffectsViewHeight - 1), upper / 4)
        << "after 4 s the flakes have not reached the bottom";
    int left = 0, right = 0;
    for (int y = 0; y < kEffectsViewHeight / 3; ++y)
        for (int x = 0; x < kEffectsViewWidth; ++x)
        {
            const size_t at = size_t(y) * kEffectsViewWidth + size_t(x);
            (x < kEffectsViewWidth / 2 ? left : right) += dry[at] != falling[at] && IsSnowWhite(falling[at]);
        }
    EXPECT_GE(left, upper / 4) << "snow falls on the left";
    EXPECT_GE(right, upper / 4) << "and on the right";

    snow->PlayAnimation("snow2");
    Run(2.0f);
    const int withGust = CountChanged(dry, DrawFrame(), IsSnowWhite);
    EXPECT_GT(withGust, CountChanged(dry, falling, IsSnowWhite) * 3 / 2) << "the gust thickens the snow";
    delete level;
}

} // namespace
