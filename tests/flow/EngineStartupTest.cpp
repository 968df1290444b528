#include "engine/scene/cObjectKindRegistry.h"
#include "engine/scene/cSceneManager.h"
#include "game/flow/cEngineStartup.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The real start-up's scene step, reached on the kit's services.
class cSceneStartup : public cEngineStartup
{
public:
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

} // namespace
