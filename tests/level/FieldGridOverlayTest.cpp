#include "engine/graphics/device/cGraphics.h"
#include "platform/gpu/cRenderDevice.h"
#include "tests/level/FieldTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using field_test::cFieldFixture;
using cCellRect = cFieldGrid::cCellRect;
using cVertex = cFieldGrid::cOverlayVertex;

// A 3 x 2 field: (2, 0) water, (1, 1) blocked, (0, 1) holds a shed.
class FieldGridOverlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        f.SetWater(2, 0);
        f.SetBlocked(1, 1);
        ASSERT_NE(f.grid->PlaceBuilding(f.Index(0, 1), "shed", true), nullptr);
        f.grid->ShowOverlay(true);
    }

    // The overlay's vertices as the device drew them: the field is drawn through the recording device and the
    // vertex buffer bound for the draw is read back.
    std::vector<cVertex> DrawnVertices()
    {
        cGraphics* graphics = cGraphics::GetInstance();
        graphics->BeginFrame();
        f.level->UpdateHierarchy(true, true);
        f.field->Render();
        graphics->EndFrame();
        std::vector<cVertex> vertices;
        const cGpuVertexBuffer* source = cGraphics::GetRenderDevice()->GetStreamSource();
        if (!source)
            return vertices;
        EXPECT_EQ(source->GetFVF(), uint32_t(D3DFVF_XYZ | D3DFVF_TEX1));
        vertices.resize(source->GetSize() / sizeof(cVertex));
        std::memcpy(vertices.data(), source->GetBytes(), vertices.size() * sizeof(cVertex));
        return vertices;
    }

    // The tile corner each cell's first vertex shows, in cell order, checking that each quad shows the quarter
    // tile at that corner.
    std::vector<std::pair<float, float>> Tiles(const std::vector<cVertex>& vertices)
    {
        std::vector<std::pair<float, float>> tiles;
        for (size_t cell = 0; cell + 4 <= vertices.size() && cell < 6 * 4; cell += 4)
        {
            const cVertex* q = &vertices[cell];
            EXPECT_FLOAT_EQ(q[1].u, q[0].u);
            EXPECT_FLOAT_EQ(q[1].v, q[0].v + 0.25f);
            EXPECT_FLOAT_EQ(q[2].u, q[0].u + 0.25f);
            EXPECT_FLOAT_EQ(q[2].v, q[0].v + 0.25f);
            EXPECT_FLOAT_EQ(q[3].u, q[0].u + 0.25f);
            EXPECT_FLOAT_EQ(q[3].v, q[0].v);
            tiles.emplace_back(q[0].u, q[0].v);
        }
        return tiles;
    }

    cFieldFixture f{3, 2};
};

constexpr std::pair<float, float> kTile0{0.0f, 0.0f};
constexpr std::pair<float, float> kTile1{0.5f, 0.0f};
constexpr std::pair<float, float> kTile2{0.0f, 0.5f};
constexpr std::pair<float, float> kTile3{0.5f, 0.5f};

TEST_F(FieldGridOverlayTest, EachCellShowsTheQuarterOfTheTileItsStateChooses)
{
    // Free cells tile 1; blocked or built cells without a mark tile 0; water counts as free.
    EXPECT_EQ(Tiles(DrawnVertices()), (std::vector<std::pair<float, float>>{kTile1, kTile1, kTile1, kTile0, kTile0,
                                                                             kTile1}));
    // A check marks cells: fitting free cells tile 2, unfitting free cells and marked built ones tile 3.
    f.grid->CheckPlacement(cCellRect{0, 0, 2, 2}, f.Type("hut"));
    EXPECT_EQ(Tiles(DrawnVertices()), (std::vector<std::pair<float, float>>{kTile2, kTile2, kTile1, kTile3, kTile3,
                                                                             kTile1}));
    f.grid->CheckPlacement(cCellRect{2, 0, 3, 1}, f.Type("hut"));
    EXPECT_EQ(Tiles(DrawnVertices())[2], kTile3) << "land building on water";
    // While a land type is being placed, water shows tile 0 whatever its mark.
    f.panel.selected = &f.Type("hut");
    f.grid->UpdateOverlay();
    EXPECT_EQ(Tiles(DrawnVertices())[2], kTile0);
    f.grid->ShowOverlay(true);
    EXPECT_EQ(Tiles(DrawnVertices())[0], kTile1) << "showing the overlay clears the marks";
}

TEST_F(FieldGridOverlayTest, QuadsCoverTheirCellsFromTheTopRowWithTheSeamOverlapOnTheFieldsPlane)
{
    const std::vector<cVertex> vertices = DrawnVertices();
    ASSERT_GE(vertices.size(), 24u) << "four per cell (the buffer may hold room for more)";
    // Cell (1, 1): left 40, top 40 (row 1 counts down from y = 80).
    const cVertex* q = &vertices[(1 + 3 * 1) * 4];
    const float expected[4][2] = {{40.0f, -1.0f}, {40.0f, 40.0f}, {82.0f, 40.0f}, {82.0f, -1.0f}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(q[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(q[i].y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(q[i].z, 0.0f) << i << ": on the field, behind the buildings placed on it";
    }
    // Six quads, two triangles each, from the field mesh's own indices.
    size_t draws = 0;
    for (const cGpuCall& call : cGraphics::GetRenderDevice()->GetCallLog())
        if (call.kind == eGpuCall::Draw)
        {
            ++draws;
            EXPECT_EQ(call.c, 12u);
        }
    EXPECT_GE(draws, 1u);
    ASSERT_NE(cGraphics::GetRenderDevice()->GetIndices(), nullptr);
    std::vector<uint16_t> indices(cGraphics::GetRenderDevice()->GetIndices()->GetSize() / 2);
    std::memcpy(indices.data(), cGraphics::GetRenderDevice()->GetIndices()->GetBytes(), indices.size() * 2);
    ASSERT_GE(indices.size(), 12u);
    EXPECT_EQ(std::vector<uint16_t>(indices.begin() + 6, indices.begin() + 12),
              (std::vector<uint16_t>{4, 5, 6, 6, 7, 4}));
}

// While a building is placed, the owned buildings standing on the field keep their ranges hidden: on a busy field
// they covered the buildings, and the reach the player looks for is the one of the building being placed.
TEST_F(FieldGridOverlayTest, TheOverlayShowsNoRangeOfTheBuildingsStanding)
{
    auto* shed = dynamic_cast<field_test::cAskRecordingBuilding*>(f.grid->FindBuildingAt(f.Index(0, 1)));
    ASSERT_NE(shed, nullptr);
    ASSERT_TRUE(shed->IsOwned());
    shed->ShowRangeMarker();
    f.grid->ShowOverlay(true);
    EXPECT_FALSE(shed->rangeShown) << "the overlay on";
    f.grid->CheckPlacement(cCellRect{1, 0, 2, 1}, f.Type("shed"));
    EXPECT_FALSE(shed->rangeShown) << "a placement checked";
}

TEST_F(FieldGridOverlayTest, TheFieldShowsExactlyWhileTheOverlayIsOn)
{
    EXPECT_TRUE(f.field->IsVisible());
    f.grid->ShowOverlay(false);
    EXPECT_FALSE(f.field->IsVisible());
    EXPECT_FALSE(f.grid->IsOverlayVisible());
}

} // namespace
