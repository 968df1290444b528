#include "engine/scene/cSceneManager.h"
#include "game/flow/cGameQuestHost.h"
#include "game/flow/map/cLevelMap.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <gtest/gtest.h>

namespace {

// Quest speech bubbles go beside the portraits only while the level map shows: the host looks for the map under
// the scene root each time, so a map made later or gone again is seen as it is.
TEST(GameQuestHostTest, TheMapCountsAsShownOnlyWhileTheLevelMapIsVisible)
{
    cGameLogicKit kit;
    kit.Start();
    const cGameQuestHost host;
    EXPECT_FALSE(host.IsLevelMapVisible()) << "no map yet";
    auto* map = new cGameObject(cLevelMap::kName, &GetSceneManager()->GetRoot());
    map->SetVisible(true);
    EXPECT_TRUE(host.IsLevelMapVisible());
    map->SetVisible(false);
    EXPECT_FALSE(host.IsLevelMapVisible());
    delete map;
    EXPECT_FALSE(host.IsLevelMapVisible()) << "the map has gone";
}

} // namespace
