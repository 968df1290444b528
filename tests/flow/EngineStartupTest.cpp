#include "engine/scene/cObjectKindRegistry.h"
#include "engine/scene/cSceneManager.h"
#include "game/flow/cEngineStartup.h"
#include "engine/core/Random.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The real start-up's scene step, reached on the kit's services.
class cSceneStartup : public cEngineStartup
{
public:
    using cEngineStartup::SeedRandom;
    using cEngineStartup::StartScene;
};

// The scene step registers the game's own object kinds before any content is built, and from then on a model loads
// its textures when it is first prepared or drawn.
TEST(EngineStartup, TheSceneStepRegistersTheGamesKindsThenModelsLoadTheirTexturesLater)
{
    cGameLogicKit kit;
    kit.Start();
    ASSERT_TRUE(GetSceneManager()->GetLoadTexturesAtOnce()) << "a new scene loads textures as models are made";

    cSceneStartup startup;
    startup.StartScene();

    const cObjectKindRegistry& kinds = GetSceneManager()->GetKinds();
    const std::vector<std::string> gameKinds = {"touristmetr",       "building_page", "material_page",
                                                "worker_page",       "construction_page", "level_button",
                                                "icon_switcher",     "ignore_z",      "ogv_movie_player",
                                                "emitter",           "psystem",       "api_button"};
    for (const std::string& kind : gameKinds)
        EXPECT_GE(kinds.FindKind(kind), 0) << kind;
    EXPECT_FALSE(GetSceneManager()->GetLoadTexturesAtOnce());
}

// A run can be replayed: the seed is in the log, and the test hook sets it. From the seed 12345 the generator's
// sequence (state * 214013 + 2531011, bits 16 to 30) begins 7584, 19164.
TEST(EngineStartup, TheSeedIsLoggedAndTheHookSetsIt)
{
    ::setenv("FROSTMARROWBAY_SEED", "12345", 1);
    cSceneStartup startup;
    testing::internal::CaptureStderr();
    startup.SeedRandom();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("starts from the seed 12345"), std::string::npos) << log;
    EXPECT_EQ(Random(), 7584);
    EXPECT_EQ(Random(), 19164);
    EXPECT_EQ(CosmeticRandom(), 7584) << "the looks replay from the same seed";
    ::unsetenv("FROSTMARROWBAY_SEED");
}

// The hook's seed is a whole number as the content's are (blanks and a sign around decimal digits), from 0 to
// 4294967295; any other value is refused with a line, and the seed comes from the clock, logged too.
TEST(EngineStartup, TheSeedHookTakesAWholeNumberInItsRangeOnly)
{
    const struct
    {
        const char* value;
        const char* seed;
    } cases[] = {
        {" 12345 ", "12345"}, {"+12345", "12345"},   {"0", "0"},        {"4294967295", "4294967295"},
        {"12345x", nullptr},  {"4294967296", nullptr}, {"-1", nullptr}, {"0x10", nullptr},
        {"1e4", nullptr},     {"", nullptr},
    };
    cSceneStartup startup;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        ::setenv("FROSTMARROWBAY_SEED", c.value, 1);
        testing::internal::CaptureStderr();
        startup.SeedRandom();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find("is not a number from 0 to 4294967295") != std::string::npos, c.seed == nullptr) << log;
        if (c.seed)
            EXPECT_NE(log.find(std::string("starts from the seed ") + c.seed + " "), std::string::npos) << log;
        else
            EXPECT_NE(log.find("starts from the seed"), std::string::npos) << "the clock's seed is logged: " << log;
    }
    ::unsetenv("FROSTMARROWBAY_SEED");
}

} // namespace
