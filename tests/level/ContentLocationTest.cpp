/*
 * Checks that the shipped first location, read from the content folder as the game reads it, has
 * what the game code expects. The fixture starts a game kit there, hangs a bare "level" object
 * under the scene root and builds the "location1" scene beneath it; the grid tests then initialise
 * a cFieldGrid on that scene's "field" child. The other tests each start their own kit and build a
 * work car through a resource panel, a whole cLevel, or the interface's game panel. Several tests
 * capture stderr around a build step and fail if the log holds known error phrases.
 */
#include "engine/core/xml/cXmlResource.h"
#include "engine/graphics/device/cDirectXIndexBuffer.h"
#include "engine/graphics/models/cMesh.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneTreeResource.h"
#include "game/buildings/cBuilding.h"
#include "game/level/cFieldGrid.h"
#include "game/level/cLevel.h"
#include "game/level/cResourcePanel.h"
#include "game/level/cRoadPiece.h"
#include "game/level/cWorkCar.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// The game's first location, read from content/data as the game reads it.
class ContentLocationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This runs before any scene handle or resource lookup below, and the path comes from the
        // source tree, so the tests read the checked-in content rather than a packaged copy.
        kit.StartIn(std::string(FM_SOURCE_DIR "/content"));
        level = new cGameObject("level", &GetSceneManager()->GetRoot());
        const cSceneTreeHandle scene("location1");
        ASSERT_TRUE(scene && scene->GetScene());
        // The scene's root node becomes a named object "location1" under the bare level; a null
        // result means the scene could not be turned into objects.
        location = GetSceneManager()->CreateNamedObjectFromNode(&scene->GetScene()->GetRoot(), "location1", level);
        ASSERT_NE(location, nullptr);
    }

    // The kit lives as long as the fixture, so the content it started stays loaded for the whole
    // test body.
    cGameLogicKit kit;
    cGameObject* level = nullptr;
    cGameObject* location = nullptr;
};

TEST_F(ContentLocationTest, TheFieldIsTwentyFourBySixteenCellsOfFortyUnitsWithItsOverlay)
{
    cFieldGrid grid(*level);
    // Only Init is captured, so an "Error" line from the grid fails the test and prints the log
    // with it.
    CaptureStderr();
    ASSERT_TRUE(grid.Init(location->FindChild("field")));
    const std::string log = GetCapturedStderr();
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(grid.GetWidth(), 24);
    EXPECT_EQ(grid.GetHeight(), 16);
    EXPECT_FLOAT_EQ(grid.GetCellBox().m_max.x - grid.GetCellBox().m_min.x, 40.0f);
    EXPECT_FLOAT_EQ(grid.GetFieldBox().m_min.x, 32.0f);
    EXPECT_FLOAT_EQ(grid.GetFieldBox().m_max.y, 680.0f);
    // Four overlay vertices per cell: 24 * 16 * 4 = 1536.
    EXPECT_EQ(grid.GetOverlayVertices().size(), 24u * 16u * 4u);
    cMesh* mesh = location->FindChild("field")->GetDrawable()->GetMesh();
    ASSERT_NE(mesh->GetOwnIndexBuffer(), nullptr);
    // Six indices per cell, two triangles per quad: 24 * 16 * 6 = 2304.
    EXPECT_EQ(mesh->GetOwnIndexBuffer()->GetCount(), 24u * 16u * 6u);
    ASSERT_FALSE(mesh->GetMaterialControllers().empty());
}

TEST_F(ContentLocationTest, EveryRoadShapeHasItsModel)
{
    cFieldGrid grid(*level);
    ASSERT_TRUE(grid.Init(location->FindChild("field")));
    // A plus of roads and its surroundings give the shapes; every piece must find its model part.
    for (int index = 0; index < grid.GetCellCount(); ++index)
        if ((index % 24) % 3 != 2 && (index / 24) % 3 != 2)
            grid.PlaceRoad(index);
    // The loop above fills every cell except column and row lines where the coordinate mod 3 is 2,
    // which leaves 2x2 blocks with gaps between them. These extra cells lie on those gap lines.
    // Index 2 is column 2, row 0; 26 and 50 continue down that column; 53 is row 2, column 5; 128
    // is row 5, column 8. They join the blocks into ends, bends and junctions.
    for (int index : {2, 26, 50, 24 * 2 + 5, 24 * 5 + 8})
        grid.PlaceRoad(index);
    // Shapes depend on neighbours, so they are worked out once after every road is placed.
    grid.UpdateRoadShapes();
    // Keyed by shape, so repeated shapes count once toward the check below.
    std::map<int32_t, bool> shapes;
    for (const cRoadPiece* road : grid.GetRoadPieces())
    {
        shapes[road->GetShape()] = true;
        // The const_cast is needed only because GetModelDrawable is called on a non-const piece.
        EXPECT_NE(const_cast<cRoadPiece*>(road)->GetModelDrawable().GetMesh()->GetMeshRecord(), nullptr)
            << road->GetModelName();
    }
    EXPECT_GE(shapes.size(), 6u);
}

TEST_F(ContentLocationTest, TheSettingsUseEveryElementKindAndMarkEveryKindOfCell)
{
    cXmlResource* settings = FindXmlResource("location1_settings");
    ASSERT_NE(settings, nullptr);
    const cXmlNode* cells = settings->GetRoot().FindChild("cells");
    ASSERT_NE(cells, nullptr);
    std::map<std::string, int> marks;
    for (const cXmlNode* cell = cells->firstChild; cell; cell = cell->next)
    {
        // A cell with no index attribute reads as -1, which fails the range check.
        const int index = std::atoi(cXmlNode::GetAttributeString(cell, "index", "-1").c_str());
        EXPECT_GE(index, 0);
        EXPECT_LT(index, 24 * 16);
        for (const char* mark : {"water", "unavailable", "slope", "road", "view", "work"})
            marks[mark] += cXmlNode::GetAttributeString(cell, mark, "") == "True";
    }
    for (const char* mark : {"water", "unavailable", "slope", "road", "view", "work"})
        EXPECT_GT(marks[mark], 0) << mark;

    // Every element kind of the file at least once, in the order the reader walks them.
    std::vector<std::string> elements;
    for (const cXmlNode* element = settings->GetRoot().firstChild; element; element = element->next)
        elements.push_back(element->name);
    // Compared as a whole vector, so an extra, missing or reordered top-level element fails.
    EXPECT_EQ(elements, (std::vector<std::string>{"settings", "available_building_types", "buildings", "cells",
                                                  "events"}));
    const cXmlNode* building = settings->GetRoot().FindChild("buildings")->firstChild;
    ASSERT_NE(building, nullptr);
    for (const char* attribute : {"index", "type", "player_own", "cost", "upgrade"})
        EXPECT_NE(cXmlNode::GetAttributeString(building, attribute, ""), "") << attribute;
    // Released before the loop, which looks up location1's settings again.
    ReleaseResource(settings);
    // The locations together use every event kind (the first has no building of the location's own to offer).
    std::map<std::string, int> events;
    // Event kinds are tallied across locations 1 to 6, since the check asks that each kind appears
    // somewhere, not in every file.
    for (int location = 1; location <= 6; ++location)
    {
        cXmlResource* file = FindXmlResource("location" + std::to_string(location) + "_settings");
        ASSERT_NE(file, nullptr) << location;
        for (const cXmlNode* event = file->GetRoot().FindChild("events")->firstChild; event; event = event->next)
            ++events[cXmlNode::GetAttributeString(event, "type", "")];
        ReleaseResource(file);
    }
    for (const char* kind : {"breakdown", "drown_tourist", "run_out_of_stock", "building_sale", "sale_by_type"})
        EXPECT_GT(events[kind], 0) << kind;
}

} // namespace

namespace {

TEST(ContentWorkCarTest, TheWorkCarIsBuiltFromItsSceneWithoutErrors)
{
    cGameLogicKit kit;
    kit.StartIn(std::string(FM_SOURCE_DIR "/content"));
    cGameObject owner("game_panel");
    CaptureStderr();
    cResourcePanel panel(owner);
    // This discards the construction log, so only the SetWorkers log below is checked for errors.
    GetCapturedStderr(); // this bare owner lacks the panel's own objects; only the car is looked at
    CaptureStderr();
    panel.SetWorkers(1, 0);
    const std::string log = GetCapturedStderr();
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    // One car is expected after SetWorkers(1, 0).
    ASSERT_EQ(panel.GetCars().size(), 1u);
    const cGameObject* body = panel.GetCars().front()->FindChild("body");
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body->GetDrawable(), nullptr);
    EXPECT_NE(panel.GetCars().front()->FindChild("cab"), nullptr);
}

} // namespace

namespace {

// The first location as the game makes its level: every part the level looks for is in the content, every sound
// of its table was written, and its script loads.
TEST(ContentLevelTest, TheFirstLocationBuildsAsALevelWithEveryPartAndSound)
{
    cGameLogicKit kit;
    kit.StartIn(std::string(FM_SOURCE_DIR "/content"));
    CaptureStderr();
    auto* level = new cLevel("location1", cLocationDesc::ForLocation("location1"));
    // The log stays captured through parenting, so messages logged when the level joins the scene
    // are also checked.
    level->SetParent(&GetSceneManager()->GetRoot(), false);
    const std::string log = GetCapturedStderr();
    EXPECT_EQ(log.find("left out"), std::string::npos) << log;
    EXPECT_EQ(log.find("is missing"), std::string::npos) << log;
    EXPECT_EQ(log.find("never drowns"), std::string::npos) << log;
    EXPECT_NE(level->GetScript(), nullptr);
    EXPECT_EQ(level->GetLevelNumber(), 1);
    EXPECT_EQ(level->GetGrid().GetWidth(), 24);
    // The level's sound table must hold exactly 14 entries.
    EXPECT_EQ(level->GetSounds().GetTable().size(), 14u);
    for (const char* path : {"snowflake", "eagle_01", "eagle_02", "eagle_03"})
        EXPECT_NE(level->FindChild(path), nullptr) << path;
    // Each of the rescue's kTouristCount drowning tourists must exist before its parts are looked
    // up.
    for (int i = 0; i < cLevelRescue::kTouristCount; ++i)
    {
        ASSERT_NE(level->GetRescue().GetDrowningTourist(i), nullptr) << i;
        // What the rescue needs: the swimmer with the helicopter's target and the click area, and the rope.
        for (const char* path : {"tourist/focus", "tourist/click_area", "rescue"})
            EXPECT_NE(level->GetRescue().GetDrowningTourist(i)->FindByPath(path), nullptr) << i << " " << path;
    }
    EXPECT_NE(level->GetRescue().GetHelicopter()->FindChild("helicopter"), nullptr);
    EXPECT_NE(level->GetRescue().GetIncomeTourist()->FindByPath("income/money"), nullptr);
    for (const cSceneTreeHandle& popup : level->GetPopups())
        EXPECT_TRUE(popup);
    const cGameObject* ground = level->FindChild("ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_TRUE(ground->IsAnimationPlaying("ripple")) << "the lake's water drifts from the start";

    // Its script reads the settings file when the level starts: the shop stands below the road, finished.
    level->Show();
    // The level's script reads the settings once the level starts, so a few frames run before the
    // grid is queried.
    kit.StepFrames(3);
    // Cell 220 on the 24-wide grid is row 9, column 4 (220 / 24 = 9, remainder 4).
    const cBuilding* shop = level->GetGrid().FindBuildingAt(220);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->GetName(), "income_button_0");
    EXPECT_TRUE(shop->IsOwned());
    EXPECT_TRUE(shop->FindChild("parent")->IsVisible());
    // The level was made with new and is deleted here once the checks are done.
    delete level;
}

} // namespace

namespace {

// The control panel's income bar times one income cycle with its motion range "income".
TEST(ContentLevelTest, TheIncomeBarOfThePanelTimesTheIncomeCycle)
{
    cGameLogicKit kit;
    kit.StartIn(std::string(FM_SOURCE_DIR "/content"));
    const cSceneTreeHandle scene("interface");
    ASSERT_TRUE(scene && scene->GetScene());
    // The "game_panel" node becomes an object directly under the scene root, with no level around
    // it.
    cGameObject* panel =
        GetSceneManager()->CreateNamedObjectFromNode(&scene->GetScene()->GetRoot(), "game_panel", &GetSceneManager()->GetRoot());
    cGameObject* bar = panel->FindChild("income_progress");
    ASSERT_NE(bar, nullptr);
    // The "income" motion lasts 10, one income cycle.
    EXPECT_FLOAT_EQ(bar->GetMotionLengthByName("income"), 10.0f);
    bar->PlayMotion("income");
    EXPECT_TRUE(bar->IsMotionPlayingByName("income"));
}

} // namespace
