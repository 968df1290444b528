#include "game/buildings/cBuildingConfig.h"
#include "game/flow/panels/cUpgradeRow.h"
#include "game/progress/cGameState.h"
#include "tests/flow/FlowScenePixelTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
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

// The map's upgrade tiles in a 1024 x 768 window, one pixel per logical unit: the tiles' small text is drawn with the
// full ink of its strokes, as a player's window of that size shows it.
class UpgradeTilePixelTest : public FlowScenePixelTest
{
protected:
    UpgradeTilePixelTest() : FlowScenePixelTest(1024, 768) {}
};

// The relative luminance of a pixel (0xRRGGBB, sRGB), as the web's accessibility rules define it.
double TileLuminance(uint32_t pixel)
{
    const auto linear = [](uint32_t channel) {
        const double c = double(channel & 0xFFu) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(pixel >> 16) + 0.7152 * linear(pixel >> 8) + 0.0722 * linear(pixel);
}

// How a label stands out from its tile: the region's most frequent colour is the tile, the pixel whose luminance
// lies farthest from it the core of a stroke; their contrast ratio is (lighter + 0.05) / (darker + 0.05).
double LabelContrast(const std::vector<uint32_t>& region)
{
    std::map<uint32_t, size_t> counts;
    for (uint32_t pixel : region)
        ++counts[pixel];
    const uint32_t tile =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
    const double ground = TileLuminance(tile);
    double ink = ground;
    for (uint32_t pixel : region)
        if (std::abs(TileLuminance(pixel) - ground) > std::abs(ink - ground))
            ink = TileLuminance(pixel);
    return (std::max(ink, ground) + 0.05) / (std::min(ink, ground) + 0.05);
}

// A tile's name and price read on it however the row shows it: cream with dark ink while the player can buy the
// level, dim (the buttons' disabled grey under the "no_stars" shade) while the points fall short, dim with the gold
// star once the research is complete (no price then). The rules of readable text ask a contrast of 4.5 to 1 of
// small text; the dark ink on the dim grey reached about 2.
TEST_F(UpgradeTilePixelTest, ATilesNameAndPriceReadOnItWhetherItsLevelIsOnOfferShortOrComplete)
{
    struct sCase
    {
        const char* why;
        int32_t points;
        int32_t level;
        bool priced;
    };
    const sCase cases[] = {
        {"the next level on offer", 5000, 0, true},
        {"the points short of the next level", 0, 0, true},
        {"the research complete", 0, 3, false},
    };
    constexpr double kLeastContrast = 4.5;
    cGameObject* panel = BuildShipped("global_panel", &cSceneManager::GetInstance()->GetRoot());
    ASSERT_NE(panel, nullptr);
    cUpgradeRow::sParts parts;
    panel->FindByPath("line")->FindNumberedChildren("upg_button_", parts.buttons, 0);
    ASSERT_FALSE(parts.buttons.empty());
    cUpgradeRow row;
    row.Attach(parts, {});
    std::vector<std::string> names;
    cBuildingConfig::GetInstance()->GetGroupButtons(0, names);
    ASSERT_FALSE(names.empty()) << "the first group of upgrades";
    for (const sCase& test : cases)
    {
        SCOPED_TRACE(test.why);
        cGameState state;
        state.MakeCurrent();
        state.GetPurse().Set(cPurse::eItem::ResearchPoints, test.points);
        for (const std::string& name : names)
            state.m_researchLevels[name] = test.level;
        row.Refresh();
        ASSERT_TRUE(parts.buttons[0]->IsVisible());
        // The first tile stands at (110, 48): its name around y 51, its price around y 26 (window rows from the top).
        EXPECT_GE(LabelContrast(DrawAndRead(86, 708, 134, 726)), kLeastContrast) << "the name";
        if (test.priced)
        {
            EXPECT_GE(LabelContrast(DrawAndRead(92, 734, 128, 750)), kLeastContrast) << "the price";
        }
    }
}

} // namespace
