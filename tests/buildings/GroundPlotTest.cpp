/*
 * Tests how a ground plot is offered, bought and removed, and how it reads its cell size from its
 * name. The fixture writes a 2 x 2 plot scene with a sale sign and a "buy" clip, a bare 1 x 1 plot
 * and one scene per named plot. It then runs the base setup, preloads the two plain plots and
 * makes the 2 x 2 one. The tests drive the plot with kit steps and read what it leaves in the
 * ledger, the panel's money entries and the level service's removal and sound records.
 */
#include "game/buildings/cGroundPlot.h"
#include "tests/buildings/BuildingTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using building_test::cBuildingTest;

// Plots whose names give their sizes, each with the cells it covers and the line a refused name gets.
struct sNamedPlot
{
    // The model is both the scene written and the type made; width and height are the cell rect
    // expected; logged is null when no line may appear, else the text that must precede "; the
    // plot takes its type's size".
    const char* model;
    int32_t width;
    int32_t height;
    const char* logged;
};
// 64 is the largest size kept and 65 and 0 fall outside. 4294967299 is 2^32 + 3, so a read wrapped
// to 32 bits would give the valid 3 where the line must name the whole number. A hex form, a
// trailing "_1" and a missing second part each count as no number.
constexpr sNamedPlot kNamedPlots[] = {
    {"ground_3_2", 3, 2, nullptr},
    {"ground_64_1", 64, 1, nullptr},
    {"ground_65_1", 1, 1, "ground_65_1: cells in the name is 65, outside 1 to 64"},
    {"ground_0_2", 1, 1, "ground_0_2: cells in the name is 0, outside 1 to 64"},
    {"ground_4294967299_2", 1, 1, "ground_4294967299_2: cells in the name is 4294967299, outside 1 to 64"},
    {"ground_3_2x", 1, 1, "ground_3_2x: cells in the name is \"2x\", which is no number"},
    {"ground_3_2_1", 1, 1, "ground_3_2_1: cells in the name is \"2_1\", which is no number"},
    {"ground_0x3_2", 1, 1, "ground_0x3_2: cells in the name is \"0x3\", which is no number"},
    {"ground_3", 1, 1, "ground_3: cells in the name is \"\", which is no number"},
};

// A plot of 2 x 2 cells on sale, with a "buy" animation of one second on its meadow.
class GroundPlotTest : public cBuildingTest
{
protected:
    // The scene files are written before the base SetUp is called, and the models are preloaded
    // and the plot made only after it.
    void SetUp() override
    {
        ModelMesh meadow = gscene_test::MorphedTriangle();
        // Renaming the first clip "buy" gives the meadow the animation that must end before the
        // bought plot is removed.
        meadow.clips[0] = ModelClip{"buy", 0.0f, 10.0f, 1.0f, 0};
        ModelDescription model;
        model.meshes.push_back(meadow);
        kit.WriteData("models/plot.gscene", gscene_test::FileOf(model));
        // Only this scene has "parent/sales", "cost" and "not_owned", which the sale, price label
        // and ownership checks read.
        kit.WriteScene("ground_2_2", R"(<ground_2_2>
            <object name="parent"><geometry name="meadow" model="plot.wave"/>
                <object name="sales"><button name="buy"/></object></object>
            <object name="cost"/><object name="not_owned"/><object name="pb"/>
        </ground_2_2>)");
        // Without a sale sign or cost label this plot is never on sale, as the last test checks.
        kit.WriteScene("ground_1_1", "<ground_1_1><object name=\"parent\"/><object name=\"pb\"/></ground_1_1>");
        // Each named plot's scene holds only a parent; its size comes from the name alone.
        for (const sNamedPlot& named : kNamedPlots)
            kit.WriteScene(named.model,
                           std::string("<") + named.model + "><object name=\"parent\"/></" + named.model + ">");
        cBuildingTest::SetUp();
        cBuildingLibrary::GetInstance()->PreloadModel("ground_2_2");
        cBuildingLibrary::GetInstance()->PreloadModel("ground_1_1");
        // Stays null if the library makes something other than a cGroundPlot; the first test
        // asserts it is set.
        plot = dynamic_cast<cGroundPlot*>(Make("ground_2_2"));
    }

    // Only ground_2_2 has a "cost" child, so this is only for the fixture's plot.
    std::string Label() const { return plot->FindChild("cost")->GetPropertyString("text"); }
    // Compares pointers only, so it may be asked about a plot that has already been deleted.
    bool OnLevel(const cGameObject* object) const
    {
        return std::find(level->GetChildren().begin(), level->GetChildren().end(), object) !=
               level->GetChildren().end();
    }

    cGroundPlot* plot = nullptr;
};

// The name drops the size part: the "ground_2_2" model answers "ground". The price is 1000 until a
// min_cost is set.
TEST_F(GroundPlotTest, APlotIsOnOfferFromTheStartAtItsMinCostAndTheOfferNeverRunsOut)
{
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->GetName(), "ground");
    EXPECT_FALSE(plot->IsOwned());
    EXPECT_TRUE(plot->FindChild("not_owned")->IsVisible());
    EXPECT_TRUE(plot->IsOnSale());
    EXPECT_EQ(plot->GetSalePrice(), 1000);

    // The level's settings give the price after the plot is placed: the offer shows it from the next frame.
    plot->SetProperty("min_cost", "450");
    // One step is needed before the new min_cost shows in the price and the label.
    kit.Step();
    EXPECT_EQ(plot->GetSalePrice(), 450);
    EXPECT_EQ(Label(), "450");
    EXPECT_TRUE(plot->FindChild("cost")->IsVisible());

    // 600 frames is ten seconds at the kit's frame time, and the offer is still open.
    kit.StepFrames(600);
    EXPECT_TRUE(plot->IsOnSale()) << "ten seconds on, still offered";
    EXPECT_FALSE(plot->IsOfferExpired());
    EXPECT_EQ(levelService.removed.size(), 0u);
}

TEST_F(GroundPlotTest, BuyingChecksTheMoneyAtTheClickAndPaysOnce)
{
    plot->SetProperty("min_cost", "450");
    kit.Step();
    // 300 is below the 450 price, so the click is refused and no money entry is recorded.
    state.GetLedger().Set(cLedger::eItem::Money, 300);
    plot->Buy();
    EXPECT_FALSE(plot->IsBought()) << "300 do not pay for 450";
    EXPECT_TRUE(plot->IsOnSale());
    EXPECT_TRUE(panel.resources.money.empty());

    state.GetLedger().Set(cLedger::eItem::Money, 2000);
    // The plot is selected first so that the buy can be seen clearing the selection.
    SelectBuilding(plot);
    plot->Buy();
    EXPECT_TRUE(plot->IsBought());
    // 2000 - 450 = 1550, recorded as one -450 entry on the panel.
    EXPECT_EQ(state.GetLedger().GetMoney(), 1550);
    EXPECT_EQ(panel.resources.money, std::vector<int32_t>{-450});
    EXPECT_EQ(levelService.sounds, std::vector<std::string>{"play money"});
    EXPECT_FALSE(plot->IsOwned()) << "a plot is never owned";
    EXPECT_FALSE(plot->FindChild("cost")->IsVisible());
    EXPECT_FALSE(plot->FindByPath("parent/sales")->IsVisible());
    EXPECT_EQ(GetSelectedBuilding(), nullptr);
    EXPECT_FALSE(panel.frozen);

    // The plot is already bought, so neither the ledger nor the money entries change.
    plot->Buy();
    EXPECT_EQ(state.GetLedger().GetMoney(), 1550) << "a second click buys nothing";
    EXPECT_EQ(panel.resources.money.size(), 1u);
}

TEST_F(GroundPlotTest, ABoughtPlotLeavesTheFieldOnceItsBuyAnimationHasEnded)
{
    plot->Buy();
    ASSERT_TRUE(plot->IsBought());
    ASSERT_TRUE(plot->IsAnimationPlaying("buy"));
    // 30 frames is half a second, and the plot is still on the level.
    kit.StepFrames(30);
    EXPECT_TRUE(levelService.removed.empty()) << "half a second in, the animation still plays";
    EXPECT_TRUE(OnLevel(plot));

    // Kept as a bare pointer for OnLevel once the plot is deleted; it is never dereferenced.
    const cGameObject* gone = plot;
    // Steps at most 120 more frames, stopping on the frame the removal is recorded.
    for (int frame = 0; frame < 120 && levelService.removed.empty(); ++frame)
        kit.Step();
    ASSERT_EQ(levelService.removed, std::vector<cBuilding*>{plot}) << "its cells are freed once";
    // Removal frees the cells; the plot leaves the level's children only on the next step.
    kit.Step();
    EXPECT_FALSE(OnLevel(gone)) << "and the plot is deleted";
    EXPECT_EQ(levelService.removed.size(), 1u);
}

TEST_F(GroundPlotTest, APlotCoversTheCellsItsNameGives)
{
    EXPECT_EQ(plot->GetCellRect().Width(), 2);
    EXPECT_EQ(plot->GetCellRect().Height(), 2);
    // The test owns and deletes this plot through the unique_ptr.
    const std::unique_ptr<cBuilding> small(Make("ground_1_1"));
    EXPECT_EQ(small->GetCellRect().Width(), 1);
    EXPECT_EQ(small->GetCellRect().Height(), 1);
}

// The size is read from the name as whole numbers from 1 to 64; a name that gives none takes the type's size (here
// none: one cell), with a line, rather than a size read as far as the name goes or wrapped past 32 bits.
TEST_F(GroundPlotTest, APlotsNameGivesItsSizeInWholeNumbersOrTheTypesSizeIsTaken)
{
    for (const sNamedPlot& c : kNamedPlots)
    {
        SCOPED_TRACE(c.model);
        // The named models are preloaded here, outside the capture, so only lines from Make are
        // checked.
        ASSERT_TRUE(cBuildingLibrary::GetInstance()->PreloadModel(c.model));
        testing::internal::CaptureStderr();
        const std::unique_ptr<cBuilding> made(Make(c.model));
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetCellRect().Width(), c.width);
        EXPECT_EQ(made->GetCellRect().Height(), c.height);
        if (c.logged)
            EXPECT_NE(log.find(std::string(c.logged) + "; the plot takes its type's size"), std::string::npos) << log;
        else
            EXPECT_EQ(log.find("cells in the name"), std::string::npos) << log;
    }
}

TEST_F(GroundPlotTest, APlotWithoutASaleSignCannotBeBoughtAndIsNotRemoved)
{
    // The 1 x 1 plot's scene has no sale sign, so Buy must leave it unbought, unremoved and
    // unpaid.
    cGroundPlot* bare = dynamic_cast<cGroundPlot*>(Make("ground_1_1"));
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->IsOnSale());
    bare->Buy();
    EXPECT_FALSE(bare->IsBought());
    kit.StepFrames(5);
    EXPECT_TRUE(levelService.removed.empty());
    EXPECT_TRUE(panel.resources.money.empty());
}

} // namespace
