#include "engine/forms/cGameForm.h"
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

// The quests bring back what they showed on the map once it works again: not while it appears or goes.
TEST(GameQuestHostTest, TheMapWorksOnlyInItsWorkingState)
{
    cGameLogicKit kit;
    kit.Start();
    const cGameQuestHost host;
    EXPECT_FALSE(host.IsLevelMapWorking()) << "no map yet";
    auto* map = new cGameForm(cLevelMap::kName, &GetSceneManager()->GetRoot());
    map->SelectState(cGameForm::STATE_APPEAR);
    EXPECT_FALSE(host.IsLevelMapWorking()) << "appearing";
    map->SelectState(cGameForm::STATE_WORKING);
    EXPECT_TRUE(host.IsLevelMapWorking());
    map->SelectState(cGameForm::STATE_DISAPPEAR);
    EXPECT_FALSE(host.IsLevelMapWorking()) << "on its way out";
    map->SelectState(cGameForm::STATE_WORKING);
    map->SetEnabled(false);
    EXPECT_FALSE(host.IsLevelMapWorking()) << "zooming to a chosen location";
    map->SetEnabled(true);
    map->SetVisible(false);
    EXPECT_FALSE(host.IsLevelMapWorking()) << "hidden";
    delete map;
    EXPECT_FALSE(host.IsLevelMapWorking()) << "the map has gone";
}

} // namespace
