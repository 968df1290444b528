#include "tests/flow/FlowScenePixelTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The logical screen in a 256 x 192 window: one pixel per 4 x 4 logical units.
constexpr int kMapViewWidth = 256;
constexpr int kMapViewHeight = 192;

// The map's panels of the shipped content drawn as the game draws them over the map.
class MapPanelPixelTest : public FlowScenePixelTest
{
protected:
    MapPanelPixelTest() : FlowScenePixelTest(kMapViewWidth, kMapViewHeight) {}
};

// A finished upgrade shows its gold star beside its title, never over it: the first button's title (around the
// logical point (110, 56), window pixels 22 to 32 of rows 176 to 180) looks the same with the star as without.
TEST_F(MapPanelPixelTest, AFinishedUpgradesStarLeavesItsTitleInSight)
{
    cGameObject* panel = BuildShipped("global_panel", &cSceneManager::GetInstance()->GetRoot());
    ASSERT_NE(panel, nullptr);
    cGameObject* button = panel->FindByPath("line/upg_button_0");
    ASSERT_NE(button, nullptr);
    button->FindChild("title")->SetProperty("text", "Hotel");
    button->FindChild("no_stars")->SetVisible(false);
    cGameObject* done = button->FindChild("done");
    const auto title = [&] { return DrawAndRead(22, 176, 32, 180); };
    done->SetVisible(false);
    const std::vector<uint32_t> withoutStar = title();
    done->SetVisible(true);
    const std::vector<uint32_t> withStar = title();
    EXPECT_EQ(withStar, withoutStar) << "the star covers the title";
    // The star shows on the button all the same: somewhere in its upper left quarter (logical 74 to 110, 48 to 84).
    done->SetVisible(false);
    const std::vector<uint32_t> cornerWithout = DrawAndRead(18, 171, 27, 180);
    done->SetVisible(true);
    EXPECT_NE(DrawAndRead(18, 171, 27, 180), cornerWithout) << "the star shows";
}

} // namespace
