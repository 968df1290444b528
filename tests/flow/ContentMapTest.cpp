#include "engine/forms/popups/cHintController.h"
#include "game/flow/kinds/FlowKinds.h"
#include "game/flow/map/cLevelMap.h"
#include "game/flow/map/cLevelMapEffect.h"
#include "game/flow/map/cLevelResults.h"
#include "game/progress/cGameState.h"
#include "game/progress/quests/cQuestManager.h"
#include "tests/flow/MapTestSupport.h"

#include <string>
#include <vector>

namespace {

// The game's own map content: six locations of which the first opens at the start, the sixth beyond the first
// group of five, each with its description; the results window with every line.
class ContentMapTest : public MapTestBase
{
protected:
    void SetUp() override
    {
        StartWorld(FM_SOURCE_DIR "/content");
        RegisterFlowKinds(GetSceneManager()->GetKinds());
        map = new cLevelMap(&GetSceneManager()->GetRoot());
        kit.Step();
    }
    cLevelMap* map = nullptr;
};

TEST_F(ContentMapTest, EveryLocationHasItsDescriptionAndOnlyTheFirstOpensAtTheStart)
{
    ASSERT_EQ(map->GetLocations().size(), 6u);
    ASSERT_EQ(map->GetRoutes().size(), 1u);
    map->Refresh();
    for (cGameObject* location : map->GetLocations())
    {
        SCOPED_TRACE(location->GetName());
        const cLocationDesc& desc = map->GetDescription(location->GetName());
        EXPECT_TRUE(desc.HasFile());
        EXPECT_GT(desc.GetResearchPointsFor(1), 0);
        EXPECT_GT(desc.GetMoneyFor(4), desc.GetMoneyFor(1));
        EXPECT_EQ(location->IsEnabled(), location->GetName() == "location1");
        EXPECT_NE(location->FindByPath("cups/gold"), nullptr);
        EXPECT_NE(map->GetShadow()->FindChild(location->GetName()), nullptr);
    }
    EXPECT_FALSE(map->GetLocations()[5]->IsVisible()) << "the sixth comes with the second group";
    EXPECT_EQ(map->GetDescription("location6").m_island, 1);
}

TEST_F(ContentMapTest, PassingTheFirstFiveOpensTheSixth)
{
    for (int i = 1; i <= 5; ++i)
        Pass(i, 4, 5);
    map->Refresh();
    EXPECT_TRUE(map->GetLocations()[5]->IsVisible());
    EXPECT_TRUE(map->GetLocations()[5]->IsEnabled());
    EXPECT_EQ(state->m_nPeopleTotal, 25);
}

TEST_F(ContentMapTest, TheRequirementPopUpsHaveTheirSlots)
{
    size_t popups = 0;
    for (const cHintEntry& entry : map->GetHintController()->GetEntries())
        if (entry.target && entry.target->GetName().rfind("location", 0) == 0)
            ++popups;
    EXPECT_EQ(popups, 4u) << "locations 3 to 6 name their requirements";
}

TEST_F(ContentMapTest, TheResultsWindowHasEveryLine)
{
    auto* results = new cLevelResults(&GetSceneManager()->GetRoot());
    for (const char* path : {"window_results/line_1/money", "window_results/line_2/bonus", "window_results/line_3/rp",
                             "window_results/line_4/time", "window_results/line_5/rp_sum", "window_results/ok",
                             "window_results/gold", "window_results/done"})
        EXPECT_NE(results->FindByPath(path), nullptr) << path;
}

TEST_F(ContentMapTest, TheFifthLocationRevealsTheHotelInItsOwnTimeThenLocationFiveBeginsTheSecondQuest)
{
    GetQuestManager(); // the quests' script functions, before location5's script is made
    for (int i = 1; i <= 5; ++i)
        Pass(i, 4, 5);
    state->m_nNewLocation = 5;
    map->Show();
    cLevelMapEffect* effect = map->GetEffect();
    ASSERT_EQ(effect->GetIndex(), 0);
    EXPECT_NE(effect->FindByPath("effect/box/text"), nullptr) << "the balloon's text names the building";
    effect->Activate();
    kit.Step();
    ASSERT_EQ(effect->GetStage(), 2);
    cGameObject* building = effect->GetBuildings()[0];
    EXPECT_TRUE(building->IsVisible());
    EXPECT_TRUE(building->IsMotionPlayingByName("building_appear"));
    EXPECT_TRUE(effect->IsMotionPlayingByName("reveal1")) << "the cloud parts";
    EXPECT_TRUE(effect->FindChild("new_building")->IsMotionPlayingByName("show_building"));
    kit.Click(512, 384);
    kit.StepFrames(20);
    EXPECT_EQ(effect->GetStage(), 2) << "a click does not shorten the reveal's motions";
    for (int frame = 0; frame < 300 && effect->GetStage() != 4; ++frame)
        kit.Step();
    ASSERT_EQ(effect->GetStage(), 4);
    EXPECT_TRUE(effect->FindChild("effect")->IsVisible());
    EXPECT_TRUE(state->m_activeQuests.empty());
    kit.StepFrames(int(10.0f / cGameLogicKit::kFrameTime) + 2);
    for (int frame = 0; frame < 120 && effect->GetStage() != cLevelMapEffect::kIdle; ++frame)
        kit.Step();
    EXPECT_EQ(effect->GetStage(), cLevelMapEffect::kIdle);
    EXPECT_EQ(state->m_activeQuests, std::vector<std::string>{"grand_hotel"}) << "location5's OnLevelComplete ran";
    EXPECT_TRUE(building->IsVisible()) << "the earned building stays";
}

} // namespace
