/*
 * Starts the test kit on the shipped content directory and checks the building library and
 * building config against it. The panel types in kPanelTypes are looked up as records and models,
 * built as buildings with their named parts, and walked for opaque model parts. The ground plots
 * are built to check their class, cell size, sale state and buy motion. Where a call may log
 * problems, stderr is captured around just that call and searched for Warning, Error or Create
 * object failed, so any such message fails the test and is printed with it.
 */
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneTreeResource.h"
#include "engine/scene/drawables/cGameGeometry.h"
#include "game/buildings/cBuilding.h"
#include "game/buildings/cBuildingConfig.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/cGroundPlot.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Every building type the construction panel offers.
const char* const kPanelTypes[] = {
    "hotel_button_0",   "hotel_button_1",   "hotel_button_2",   "hotel_button_3",   "hotel_button_4",
    "income_button_0",  "income_button_1",  "income_button_2",  "income_button_3",  "income_button_4",
    "income_button_5",  "raiting_button_0", "raiting_button_1", "raiting_button_2", "raiting_button_3",
    "raiting_button_4", "raiting_button_5"};

// The game's own building content, read from content/data as the game reads it.
class ContentBuildingsTest : public ::testing::Test
{
protected:
    // FM_SOURCE_DIR is joined to the literal by adjacent-literal concatenation, so it must expand
    // to a string literal. gtest makes a new fixture for each test, so each test gets a fresh kit
    // started in that directory.
    void SetUp() override { kit.StartIn(std::string(FM_SOURCE_DIR "/content")); }

    cGameLogicKit kit;
};

TEST_F(ContentBuildingsTest, EveryTypeReadsCompleteAndEveryButtonTypeHasItsModel)
{
    // Only the GetInstance call is inside the capture; messages from the lookups below are not
    // searched.
    CaptureStderr();
    cBuildingLibrary* library = cBuildingLibrary::GetInstance();
    const std::string log = GetCapturedStderr();
    EXPECT_EQ(log.find("Warning"), std::string::npos) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    for (const char* type : kPanelTypes)
    {
        const cBuildingType* record = library->FindBuildingType(type);
        // ASSERT ends the test at the first type without a record, so types after it are not
        // checked in that run.
        ASSERT_NE(record, nullptr) << type;
        EXPECT_EQ(record->m_padType, cBuildingType::PAD_LAND) << type;
        EXPECT_GT(record->m_materials, 0) << type;
        EXPECT_NE(library->FindModel(type), nullptr) << type;
    }
    EXPECT_NE(library->FindBuildingType("ground"), nullptr);
    // value_or(0.0f) turns a missing slope entry into 0, which fails the comparison rather than
    // reading an empty optional.
    EXPECT_FLOAT_EQ(library->GetCellTypeValue("slope").value_or(0.0f), 0.25f);
    for (const char* bars : {"building", "demolishing", "upgrading", "repairing", "sell"})
        EXPECT_NE(FindResource<cSceneTreeResource>(std::string(bars) + "_bars"), nullptr) << bars;
    EXPECT_NE(library->GetBuildingBars(), nullptr);
    EXPECT_NE(library->GetNoRoad(), nullptr);
}

TEST_F(ContentBuildingsTest, EachBuildingAndPlotIsMadeWithThePartsAPlacedBuildingUses)
{
    cBuildingLibrary* library = cBuildingLibrary::GetInstance();
    cGameObject* level = new cGameObject("level", &GetSceneManager()->GetRoot());
    for (const char* type : kPanelTypes)
    {
        // The unique_ptr deletes each building at the end of its iteration, before the next type
        // is made.
        const std::unique_ptr<cBuilding> building(library->CreateBuilding(type, level));
        ASSERT_NE(building, nullptr) << type;
        EXPECT_NE(building->GetType(), nullptr) << type;
        // The same five paths are required of every type, including the money effect under pb.
        for (const char* path : {"parent", "parent/glow", "parent/sales/buy", "not_owned", "pb/sfx/income/money"})
            EXPECT_NE(building->FindByPath(path), nullptr) << type << " " << path;
    }
    for (const char* plot : {"ground_3_3", "ground_4_4", "ground_5_5", "ground_6_6", "ground_9_5", "ground_9_6"})
    {
        const std::unique_ptr<cBuilding> building(library->CreateBuilding(plot, level));
        // A plot must come back as the cGroundPlot subclass; the cast yields null for any other
        // cBuilding.
        ASSERT_NE(dynamic_cast<cGroundPlot*>(building.get()), nullptr) << plot;
        EXPECT_NE(building->FindByPath("parent/sales/buy"), nullptr) << plot;
    }
}

TEST_F(ContentBuildingsTest, EveryPlotSizeIsOfferedWithItsPriceAndFadesOutInASecondWhenBought)
{
    cGameObject* level = new cGameObject("level", &GetSceneManager()->GetRoot());
    const struct
    {
        const char* name;
        int32_t width;
        int32_t height;
    } plots[] = {{"ground_3_3", 3, 3}, {"ground_4_4", 4, 4}, {"ground_5_5", 5, 5},
                 {"ground_6_6", 6, 6}, {"ground_9_5", 9, 5}, {"ground_9_6", 9, 6}};
    // Structured bindings unpack the anonymous struct's three fields in declaration order.
    for (const auto& [name, width, height] : plots)
    {
        // The capture restarts for each plot, so the printed log belongs to that plot alone.
        CaptureStderr();
        cBuilding* plot = cBuildingLibrary::GetInstance()->CreateBuilding(name, level);
        const std::string log = GetCapturedStderr();
        ASSERT_NE(plot, nullptr) << name;
        EXPECT_EQ(log.find("Error"), std::string::npos) << name << "\n" << log;
        EXPECT_TRUE(plot->IsOnSale()) << name;
        EXPECT_EQ(plot->GetCellRect().Width(), width) << name;
        EXPECT_EQ(plot->GetCellRect().Height(), height) << name;
        // A fresh plot is expected on sale at exactly its minimum cost.
        EXPECT_EQ(plot->GetSalePrice(), plot->GetMinCost()) << name;
        EXPECT_TRUE(plot->FindChild("cost")->IsVisible()) << name;
        plot->PlayMotion("buy");
        EXPECT_TRUE(plot->IsMotionPlayingByName("buy")) << name;
        // The two waits bracket the motion. After 30 frames it must still be playing, with the
        // parent already below 0.75 alpha. By 70 frames in total it must have ended.
        kit.StepFrames(30);
        EXPECT_TRUE(plot->IsMotionPlayingByName("buy")) << name;
        EXPECT_LT(plot->FindChild("parent")->GetWorldAlpha(), 0.75f) << name << " fades";
        kit.StepFrames(40);
        EXPECT_FALSE(plot->IsMotionPlayingByName("buy")) << name;
        // The plot is held by a raw pointer here, so it is deleted by hand before the next plot is
        // made.
        delete plot;
    }
}

TEST_F(ContentBuildingsTest, TheDrawnPartsAreModelObjectsAndEveryPartIsCreated)
{
    cBuildingLibrary* library = cBuildingLibrary::GetInstance();
    cGameObject* level = new cGameObject("level", &GetSceneManager()->GetRoot());
    const struct
    {
        const char* type;
        const char* drawn;
    } cases[] = {{"hotel_button_0", "parent/look_0/walls"},    {"income_button_0", "parent/look_3/roof"},
                 {"raiting_button_0", "parent/pylon"},        {"ground_3_3", "parent/meadow/grass"},
                 {"ground_4_4", "parent/meadow/fence"},       {"ground_6_6", "parent/meadow/grass"}};
    for (const auto& c : cases)
    {
        CaptureStderr();
        const std::unique_ptr<cBuilding> building(library->CreateBuilding(c.type, level));
        const std::string log = GetCapturedStderr();
        ASSERT_NE(building, nullptr) << c.type;
        EXPECT_EQ(log.find("Create object failed"), std::string::npos) << c.type << "\n" << log;
        EXPECT_EQ(log.find("Error"), std::string::npos) << c.type << "\n" << log;
        // The cast rejects a part that exists but was made as some other object class, so mere
        // presence is not enough.
        EXPECT_NE(dynamic_cast<cGameGeometry*>(building->FindByPath(c.drawn)), nullptr) << c.type << " " << c.drawn;
    }
}

// Scenes give colours alpha first; a building scene that gave them red first would show its walls three quarters
// transparent and blue.
TEST_F(ContentBuildingsTest, EveryModelPartOfABuildingIsOpaque)
{
    cBuildingLibrary* library = cBuildingLibrary::GetInstance();
    cGameObject* level = new cGameObject("level", &GetSceneManager()->GetRoot());
    // The lambda is declared as std::function so it can call itself through the reference capture;
    // an auto lambda cannot name itself in its own body.
    const std::function<void(const cGameObject&, const std::string&)> check = [&](const cGameObject& object,
                                                                                  const std::string& type) {
        // The glows and markers are panel quads, meant to be see-through; the building models' parts are not.
        if (object.GetModelName().find('.') != std::string::npos)
        {
            // This is an exact comparison: any alpha other than 1.0f fails, for every part whose
            // model name contains a dot.
            EXPECT_EQ(object.GetNode().GetLocalColor().a, 1.0f) << type << " " << object.GetName();
        }
        // Children are visited depth first, and the same type label is used in every message.
        for (const cGameObject* child : object.GetChildren())
            check(*child, type);
    };
    for (const char* type : kPanelTypes)
    {
        const std::unique_ptr<cBuilding> building(library->CreateBuilding(type, level));
        ASSERT_NE(building, nullptr) << type;
        check(*building, type);
    }
    const std::unique_ptr<cBuilding> plot(library->CreateBuilding("ground_3_3", level));
    ASSERT_NE(plot, nullptr);
    check(*plot, "ground_3_3");
    // The bars scene is checked too: its bars object is made with no parent and owned through a
    // unique_ptr.
    const cSceneTreeHandle bars("building_bars");
    ASSERT_TRUE(bars && bars->GetScene());
    const std::unique_ptr<cGameObject> bar(
        GetSceneManager()->CreateNamedObjectFromNode(&bars->GetScene()->GetRoot(), "bars", nullptr));
    check(*bar, "building_bars");
}

TEST_F(ContentBuildingsTest, TheResearchScreensSeeTheButtonsSpecialBuildingsAndPrices)
{
    cBuildingConfig* config = cBuildingConfig::GetInstance();
    std::vector<std::string> names;
    // Level 0 is passed, and the expected list pins down both membership and order.
    config->GetAvailableButtons(names, 0);
    // The special buildings first (the level bonuses and the map's routes among them), then the first group's
    // button.
    EXPECT_EQ(names, (std::vector<std::string>{"heliport", "str", "tour", "dop", "mat", "route", "hotel_button_0"}));
    config->GetAllButtons(names);
    for (const std::string& name : names)
        EXPECT_GT(config->GetMoneyTime(name, 0), 0) << name << " has a first research price";
    EXPECT_EQ(config->GetMoneyTime("hotel_button_0", 2), 1000);
    EXPECT_EQ(config->GetSpecialValue("heliport"), "rescue");
}

} // namespace
