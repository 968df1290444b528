#include "engine/graphics/device/cCamera.h"
#include "engine/scene/cSceneManager.h"
#include "game/buildings/cBuildingType.h"
#include "game/level/cFieldGrid.h"
#include "tests/graphics/GpuPixelTest.h"
#include "tests/graphics/models/ModelTestFixture.h"
#include "tests/scene/SceneModelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// The logical screen in a 256 x 192 window: one pixel per 4 x 4 logical units, y up as under the game's camera.
constexpr int kLocationViewWidth = 256;
constexpr int kLocationViewHeight = 192;

// The first location's scene from the content, its field turned into the overlay by the grid, with roads, drawn by
// the scene manager through the OpenGL device as the game's screen camera shows it.
class LocationPixelTest : public GpuPixelTest, protected cTestResources
{
protected:
    LocationPixelTest() : GpuPixelTest(kLocationViewWidth, kLocationViewHeight, kLocationViewWidth, kLocationViewHeight)
    {
    }
    void SetUp() override
    {
        GpuPixelTest::SetUp();
        ASSERT_TRUE(m_pGraphics->CreateDevice(Mode(kLocationViewWidth, kLocationViewHeight, false)));
        for (const char* model : {"panel_quad", "field", "road_piece", "terrain_piece"})
        {
            const std::string bytes = ContentFile(std::string("models/") + model + ".gscene");
            ASSERT_FALSE(bytes.empty()) << model;
            Add("gscene", model, bytes.data(), bytes.size());
        }
        for (const char* texture :
             {"engine_atlas", "field_overlay", "terrain_snow", "terrain_water", "terrain_slope", "terrain_atlas"})
        {
            const std::string bytes = ContentFile(std::string("textures/") + texture + ".png");
            Add("png", texture, bytes.data(), bytes.size());
        }
        cCamera& camera = cSceneManager::GetInstance()->GetScreenCamera();
        MakeDefaultGameCamera(camera);
        camera.SetDepthOverride(true, false);
        m_scene = CompileSceneText(ContentFile("scenes/location1.rscene"), "location1");
        ASSERT_NE(m_scene, nullptr);
        cSceneManager* manager = cSceneManager::GetInstance();
        m_level = new cGameObject("level", &manager->GetRoot());
        cGameObject* location = manager->CreateObjectFromNode(&m_scene->GetRoot(), m_level);
        m_grid = std::make_unique<cFieldGrid>(*m_level);
        ASSERT_TRUE(m_grid->Init(location->FindChild("field")));
    }
    void TearDown() override
    {
        m_grid.reset();
        delete m_level;
        Clear();
        GpuPixelTest::TearDown();
    }

    // The pixel over the centre of the cell.
    uint32_t CellPixel(int x, int y)
    {
        const cVector3 centre = m_grid->CellPosition(x, y);
        return Pixel(uint32_t(centre.x / 4.0f), uint32_t(kLocationViewHeight - 1 - int(centre.y / 4.0f)));
    }
    // The pixels over the cell (10 by 10 at this size), inside a one-pixel margin.
    std::vector<uint32_t> CellPixels(int x, int y)
    {
        const cVector3 centre = m_grid->CellPosition(x, y);
        const int left = int(centre.x / 4.0f) - 4, top = kLocationViewHeight - 1 - int(centre.y / 4.0f) - 4;
        std::vector<uint32_t> pixels;
        for (int py = top; py < top + 8; ++py)
            for (int px = left; px < left + 8; ++px)
                pixels.push_back(Pixel(uint32_t(px), uint32_t(py)));
        return pixels;
    }
    void DrawFrame()
    {
        cSceneManager* manager = cSceneManager::GetInstance();
        manager->Update(0.0f);
        m_pGraphics->BeginFrame();
        manager->Render();
    }

    std::unique_ptr<cCompiledScene> m_scene;
    // A stand-in for a building placed on the field.
    std::unique_ptr<cCompiledScene> m_building;
    cGameObject* m_level = nullptr;
    std::unique_ptr<cFieldGrid> m_grid;
};

int Red(uint32_t c) { return int((c >> 16) & 0xff); }
int Green(uint32_t c) { return int((c >> 8) & 0xff); }
int Blue(uint32_t c) { return int(c & 0xff); }

TEST_F(LocationPixelTest, RoadsShowOnTheSnowAndTheOverlayTintsFittingAndBlockedCells)
{
    for (int x = 0; x < 8; ++x)
        m_grid->PlaceRoad(x + 24 * 7);
    m_grid->PlaceRoad(7 + 24 * 8);
    m_grid->UpdateRoadShapes();
    DrawFrame();
    const uint32_t snow = CellPixel(12, 3);
    const uint32_t road = CellPixel(3, 7);
    const uint32_t corner = CellPixel(7, 8);
    m_pGraphics->EndFrame();
    EXPECT_GT(Blue(snow), 200) << std::hex << snow;
    EXPECT_TRUE(ColorNear(road, 0xffa8998au, 12)) << std::hex << road << ": the road's trodden-snow colour";
    EXPECT_TRUE(ColorNear(corner, road, 12)) << std::hex << corner << ": the piece below the road's end";

    // Placing a 2 x 2 land building over the road's end: the free cells fit (green), the road cells do not (red).
    cBuildingType hotel;
    hotel.m_padType = cBuildingType::PAD_LAND;
    m_grid->ShowOverlay(true);
    m_grid->CheckPlacement(cFieldGrid::cCellRect{8, 7, 10, 9}, hotel);
    m_grid->CheckPlacement(cFieldGrid::cCellRect{6, 8, 8, 10}, hotel);
    DrawFrame();
    const uint32_t fits = CellPixel(9, 7);
    const uint32_t blocked = CellPixel(7, 8);
    const uint32_t free = CellPixel(12, 3);
    m_pGraphics->EndFrame();
    EXPECT_GT(Green(fits), Red(fits) + 20) << std::hex << fits;
    EXPECT_GT(Red(blocked), Green(blocked) + 20) << std::hex << blocked;
    EXPECT_TRUE(ColorNear(free, snow, 40)) << std::hex << free << ": a free cell is only lightly washed";
}

// While a building is placed, the overlay tints the cells around the buildings already on the field and leaves
// those buildings in sight: a building stands 5 units in front of the field (the field at z -10).
TEST_F(LocationPixelTest, TheOverlayLeavesThePlacedBuildingsInSight)
{
    const cVector3 cell = m_grid->CellPosition(9, 7);
    m_building = CompileSceneText(
        "<building><geometry name=\"walls\" model=\"panel_quad\" local=\"40 0 0 0 40 0 0 0 1 " +
            std::to_string(cell.x) + " " + std::to_string(cell.y) +
            " -15\" color=\"1 0.8 0.1 0.7\"/></building>",
        "building");
    ASSERT_NE(m_building, nullptr);
    cSceneManager::GetInstance()->CreateObjectFromNode(&m_building->GetRoot(), m_level);
    DrawFrame();
    const uint32_t alone = CellPixel(9, 7);
    m_pGraphics->EndFrame();
    EXPECT_GT(Red(alone), Green(alone) + 100) << std::hex << alone << ": the building's walls";

    cBuildingType hotel;
    hotel.m_padType = cBuildingType::PAD_LAND;
    m_grid->ShowOverlay(true);
    m_grid->CheckPlacement(cFieldGrid::cCellRect{8, 6, 11, 9}, hotel);
    DrawFrame();
    const uint32_t covered = CellPixel(9, 7);
    const uint32_t beside = CellPixel(10, 8);
    m_pGraphics->EndFrame();
    EXPECT_TRUE(ColorNear(covered, alone, 12)) << std::hex << covered << ": the overlay hides the building";
    EXPECT_GT(Green(beside), Red(beside) + 20) << std::hex << beside << ": the free cells beside it still fit";
}

// The reach of the building being placed lies under the buildings standing: the ghost floats far in front of the
// field, but its reach is laid on the field, so a building inside it keeps its own colours and the free cells
// beside it take the reach's tint.
TEST_F(LocationPixelTest, TheReachOfTheBuildingPlacedLiesUnderTheBuildingsStanding)
{
    const cVector3 cell = m_grid->CellPosition(9, 7);
    m_building = CompileSceneText(
        "<placing><geometry name=\"walls\" model=\"panel_quad\" local=\"40 0 0 0 40 0 0 0 1 " +
            std::to_string(cell.x) + " " + std::to_string(cell.y) +
            " -15\" color=\"1 0.8 0.1 0.7\"/><object name=\"ghost\" local=\"1 0 0 0 1 0 0 0 1 " +
            std::to_string(cell.x + 40.0f) + " " + std::to_string(cell.y) +
            " -1200\"><object name=\"range_0\" visible=\"false\"><geometry name=\"reach\" model=\"panel_quad\" "
            "local=\"200 0 0 0 200 0 0 0 1 0 0 2\" color=\"0.6 0.9 0.1 0.9\"/></object></object></placing>", // a translucent magenta
        "placing");
    ASSERT_NE(m_building, nullptr);
    cGameObject* placing = cSceneManager::GetInstance()->CreateObjectFromNode(&m_building->GetRoot(), m_level);
    cGameObject* ghost = placing->FindChild("ghost");
    ghost->SetVisible(false);
    DrawFrame();
    const uint32_t building = CellPixel(9, 7);
    const uint32_t free = CellPixel(11, 7);
    m_pGraphics->EndFrame();

    ghost->SetVisible(true);
    ghost->UpdateHierarchy(true, false);
    m_grid->LayReachUnderBuildings(*ghost);
    DrawFrame();
    const uint32_t buildingInReach = CellPixel(9, 7);
    const uint32_t freeInReach = CellPixel(11, 7);
    m_pGraphics->EndFrame();
    EXPECT_TRUE(ColorNear(buildingInReach, building, 12)) << std::hex << buildingInReach << ": the reach hides the building";
    EXPECT_GT(Green(free) - Green(freeInReach), 60) << std::hex << free << " -> " << freeInReach
                                                    << ": the reach's magenta tints the free cells";
}

// The ground of the first location as its map lays it out: each kind of cell shows its own picture, and the
// snow and the slope are textured, not flat colour.
TEST_F(LocationPixelTest, EachKindOfCellShowsItsPicture)
{
    struct sCase
    {
        const char* what;
        int x, y;
        std::function<bool(uint32_t)> shows;
    };
    const sCase cases[] = {
        {"open water: deep blue", 19, 11, [](uint32_t c) { return Blue(c) > Red(c) + 60 && Red(c) < 120; }},
        {"rocks: dark grey stone", 1, 1,
         [](uint32_t c) { return Red(c) < 150 && std::abs(Red(c) - Green(c)) < 20 && Blue(c) < Red(c) + 30; }},
        {"a fir: green needles", 9, 4, [](uint32_t c) { return Green(c) > Red(c) + 30 && Green(c) > Blue(c); }},
        {"the view point: a wooden deck", 14, 0, [](uint32_t c) { return Red(c) > Blue(c) + 50; }},
        {"the slope: a groomed blue-white", 20, 3,
         [](uint32_t c) { return Blue(c) > 200 && Blue(c) > Red(c) + 12 && Red(c) > 150; }},
    };
    DrawFrame();
    for (const sCase& c : cases)
    {
        const std::vector<uint32_t> pixels = CellPixels(c.x, c.y);
        EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), c.shows)) << c.what << " at cell " << c.x << ", " << c.y
                                                                        << ": " << std::hex << pixels[27];
    }
    // A flat picture has one colour; snow and slope carry drifts, grain and grooming.
    for (const auto& [what, x, y] : {std::tuple{"snow", 5, 5}, std::tuple{"slope", 17, 3}})
    {
        std::set<uint32_t> colours;
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                for (uint32_t pixel : CellPixels(x + dx, y + dy))
                    colours.insert(pixel);
        EXPECT_GE(colours.size(), 12u) << what << " looks flat";
    }
    m_pGraphics->EndFrame();
}

// The water drifts once its "ripple" plays: the same pixels differ a few seconds later.
TEST_F(LocationPixelTest, TheWaterMovesWhileItsRipplePlays)
{
    cGameObject* ground = m_level->FindDescendant("ground");
    ASSERT_NE(ground, nullptr);
    ground->PlayAnimationLoop("ripple", true);
    DrawFrame();
    const std::vector<uint32_t> before = CellPixels(19, 11);
    m_pGraphics->EndFrame();
    cSceneManager::GetInstance()->Update(5.0f);
    DrawFrame();
    const std::vector<uint32_t> after = CellPixels(19, 11);
    m_pGraphics->EndFrame();
    size_t changed = 0;
    for (size_t i = 0; i < before.size(); ++i)
        changed += before[i] != after[i] ? 1 : 0;
    EXPECT_GT(changed, before.size() / 4) << "of " << before.size() << " water pixels";
}

} // namespace
