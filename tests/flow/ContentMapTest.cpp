#include "engine/forms/popups/cHintController.h"
#include "game/flow/kinds/FlowKinds.h"
#include "game/flow/map/cLevelMap.h"
#include "game/flow/map/cLevelResults.h"
#include "tests/flow/MapTestSupport.h"

#include <string>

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

} // namespace
