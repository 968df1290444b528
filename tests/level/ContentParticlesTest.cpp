#include "engine/particles/cEmitterEffect.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneTreeResource.h"
#include "game/level/cLevel.h"
#include "game/flow/panels/cGamePanel.h"
#include "game/buildings/panel/cResourcePanelPart.h"
#include "tests/gamekit/cGameLogicKit.h"
#include "tests/gamekit/cShippedLocation.h"
#include "tests/graphics/GpuPixelTest.h"
#include "tests/support/TestStreams.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

namespace {

// Every emitter effect a shipped scene names, with the scene that names it.
std::set<std::pair<std::string, std::string>> EmittersNamedByScenes()
{
    std::set<std::pair<std::string, std::string>> named;
    const std::regex emitter(R"re(<emitter [^>]*emitter="([^"]+)")re");
    for (const auto& entry : std::filesystem::directory_iterator(std::string(FM_SOURCE_DIR) + "/content/data/scenes"))
    {
        const std::string scene = entry.path().stem().string();
        const std::string text = ContentFile("scenes/" + scene + ".rscene");
        for (std::sregex_iterator it(text.begin(), text.end(), emitter), end; it != end; ++it)
            named.emplace(scene, (*it)[1].str());
    }
    return named;
}

// A scene naming an effect that is not in the content shows nothing where the game plays it: every named effect
// is a readable emitter file whose sprite is a texture of the content.
TEST(ContentParticlesTest, EveryEffectAShippedSceneNamesIsReadableWithItsSprite)
{
    const auto named = EmittersNamedByScenes();
    EXPECT_GE(named.size(), 8u) << "snow, its gust, stars, coins twice, splashes in four tourists";
    for (const auto& [scene, name] : named)
    {
        SCOPED_TRACE(scene + " names " + name);
        const std::string bytes = ContentFile("emitters/" + name + ".emitter");
        ASSERT_FALSE(bytes.empty()) << "the effect is in the content";
        cMemoryStream stream = StreamOf(bytes);
        cEmitterEffect effect;
        ASSERT_TRUE(ReadEmitterEffect(stream, effect, name));
        EXPECT_FALSE(ContentFile("textures/" + effect.GetTextureName() + ".png").empty())
            << "its sprite " << effect.GetTextureName();
    }
}

// The game plays an effect on an object by name; each of these scenes shows one of its effects when the game plays
// that name on it, as the shipped content is loaded by the game.
class ContentParticlesPlayTest : public ::testing::Test
{
protected:
    void SetUp() override { kit.StartIn(std::string(FM_SOURCE_DIR "/content")); }
    cGameLogicKit kit;
};

TEST_F(ContentParticlesPlayTest, EachEffectTheGamePlaysStartsInItsScene)
{
    const struct
    {
        const char* scene;
        const char* played;
        const char* shown; // what the game shows first, if anything
    } cases[] = {{"stuff", "snow1", "snowflake"},
                 {"stuff", "snow2", "snowflake"},
                 {"buy_house_sfx", "done", nullptr},
                 {"sale_sfx", "sale_sfx", nullptr},
                 {"tourist", "working", nullptr},
                 {"tourist_3", "working", nullptr},
                 {"income_tourist", "income_tourist", nullptr}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.scene) + " plays " + c.played);
        const cSceneTreeHandle scene(c.scene);
        ASSERT_TRUE(scene && scene->GetScene());
        cGameObject* object = GetSceneManager()->CreateObjectFromNode(&scene->GetScene()->GetRoot(),
                                                                      &GetSceneManager()->GetRoot());
        ASSERT_NE(object, nullptr);
        if (c.shown)
            object->FindDescendant(c.shown)->SetVisible(true);
        EXPECT_FALSE(object->IsAnimationPlaying(c.played)) << "nothing plays before the game asks";
        object->PlayAnimation(c.played);
        kit.Step(0.1f);
        EXPECT_TRUE(object->IsAnimationPlaying(c.played));
        delete object;
    }
}

// A snowfall ends: the weather starts it on the level's "snowflake", the flakes fall while "snow1" lasts, and once
// the snowfall's time is up no new flakes come and the next snowfall starts later.
TEST_F(ContentParticlesPlayTest, ASnowfallStartsFallsAndEnds)
{
    auto* level = new cLevel("location1", cLocationDesc::ForLocation("location1"));
    level->SetParent(&GetSceneManager()->GetRoot(), false);
    level->Show();
    cGameObject* snow = level->FindChild("snowflake");
    ASSERT_NE(snow, nullptr);
    float waited = 0.0f;
    for (; waited < 40.0f && !level->IsMotionPlayingByName("snow1"); waited += 0.5f)
        kit.Step(0.5f);
    ASSERT_TRUE(level->IsMotionPlayingByName("snow1")) << "the first snowfall comes within 30 s";
    EXPECT_TRUE(snow->IsVisible());
    EXPECT_TRUE(snow->IsAnimationPlaying("snow1")) << "the flakes fall";
    for (waited = 0.0f; waited < 50.0f && level->IsMotionPlayingByName("snow1"); waited += 0.5f)
        kit.Step(0.5f);
    EXPECT_GE(waited, 20.0f) << "it snows at least 20 s";
    EXPECT_LT(waited, 50.0f) << "and stops within 40 s";
    for (int i = 0; i < 10; ++i)
        kit.Step(0.5f);
    EXPECT_FALSE(level->IsMotionPlayingByName("snow1")) << "a pause follows";
    delete level;
}

// Money coming in sends coins up from the control panel's money figure; money going out does not.
TEST(ContentParticlesPanelTest, AGainSendsCoinsFromTheMoneyFigureAndASpendingDoesNot)
{
    cShippedLocation location;
    ASSERT_TRUE(location.Start("location1"));
    ASSERT_TRUE(location.WaitForGoals(0.1f));
    ASSERT_TRUE(location.CloseGoals(0.1f));
    cGameObject* popup = location.GetPanel().FindDescendant("small_money");
    ASSERT_NE(popup, nullptr);
    location.GetPanel().GetResources().SpendMoney(10);
    location.GetKit().Step(0.1f);
    EXPECT_FALSE(popup->IsAnimationPlaying("money_in")) << "a spending shows its figure only";
    location.GetPanel().GetResources().AddMoney(100, false);
    location.GetKit().Step(0.1f);
    EXPECT_TRUE(popup->IsAnimationPlaying("money_in")) << "a gain sends coins";
}

} // namespace
