/*
 * Draws the content's building models through the real graphics device into a 128 x 96 window and
 * checks single pixels, so part placement and layering are judged from the rendered frame. The
 * fixture adds each model's gscene bytes as a resource, builds one cMesh per "file.part" name on
 * first use, and draws every listed part in its own flat colour after setting the projection, view
 * and world matrices. ExpectAt maps a model-space point to its pixel with PixelX and PixelY, which
 * use the same scale and centre as the world matrix. The meshes are kept for the whole test, so a
 * controller started on a part affects that part's next Draw.
 */
#include "engine/core/geometry/MatrixMath.h"
#include "engine/graphics/models/cMesh.h"
#include "engine/graphics/models/cModelController.h"
#include "tests/graphics/GpuPixelTest.h"
#include "tests/graphics/models/ModelTestFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The game's 1024 x 768 logical screen in a 128 x 96 window: one pixel per 8 x 8 logical units.
constexpr int kWidth = 128;
constexpr int kHeight = 96;
// The models are drawn three times their size around the screen's centre (pixel 64, 48).
constexpr float kScale = 3.0f;

// The pixel that shows the model point (x, y); y grows upwards, as under the game's camera.
uint32_t PixelX(float x)
{
    // Model x times 3 gives logical units, and 8 logical units make one pixel; x = -30 gives 64 -
    // 11.25 = 52.75, truncated to pixel 52.
    return static_cast<uint32_t>(64.0f + x * kScale / 8.0f);
}
uint32_t PixelY(float y)
{
    // Subtracting flips y so that up in the model is up on screen; y = -35 gives 48 + 13.125 =
    // 61.125, which becomes row 61.
    return static_cast<uint32_t>(48.0f - y * kScale / 8.0f);
}

// The building models of the content, drawn as the game's default camera shows them.
class BuildingModelPixelTest : public GpuPixelTest, protected cTestResources
{
protected:
    BuildingModelPixelTest() : GpuPixelTest(kWidth, kHeight, kWidth, kHeight) {}
    void SetUp() override
    {
        GpuPixelTest::SetUp();
        // Without a device nothing can be drawn or read back, so the test stops here if creation
        // fails.
        ASSERT_TRUE(m_pGraphics->CreateDevice(Mode(kWidth, kHeight, false)));
        const std::string atlas = ContentFile("textures/engine_atlas.png");
        ASSERT_FALSE(atlas.empty());
        // The texture atlas is registered before any model is added or drawn.
        Add("png", "engine_atlas", atlas.data(), atlas.size());
    }
    void TearDown() override
    {
        // The meshes are released before the resources are cleared on the next line.
        m_meshes.clear();
        Clear();
        GpuPixelTest::TearDown();
    }

    // Registers the content model file under its name, as a content folder does.
    void AddContentModel(const std::string& file)
    {
        const std::string bytes = ContentFile("models/" + file + ".gscene");
        ASSERT_FALSE(bytes.empty()) << file;
        Add("gscene", file, bytes.data(), bytes.size());
    }
    // Draws the parts ("file.part") alone on a black screen, each in its own colour, in order.
    void Draw(const std::vector<std::pair<std::string, uint32_t>>& parts)
    {
        cMatrix ortho, world;
        // The projection covers the whole 1024 x 768 logical screen, with depth from 1 to 2000.
        MakeOrthoOffCenterMatrix(ortho, 0, 1024, 0, 768, 1, 2000);
        world.m[0][0] = world.m[1][1] = kScale;
        // The translation puts the model origin at the logical centre (512, 384), which is pixel
        // (64, 48), at depth 100, inside the projection's range.
        world.m[3][0] = 512.0f;
        world.m[3][1] = 384.0f;
        world.m[3][2] = 100.0f;
        m_pGraphics->BeginFrame();
        m_pGraphics->SetProjectionMatrix(ortho);
        // An identity view matrix leaves only the world and projection transforms.
        m_pGraphics->SetViewMatrix(cMatrix());
        m_pGraphics->SetWorldMatrix(world);
        // Parts are drawn in the list's order within one frame.
        for (const auto& [part, color] : parts)
        {
            cMesh& mesh = MeshOf(part);
            ASSERT_NE(mesh.GetMeshRecord(), nullptr) << part;
            mesh.Draw(ColorOf(color));
        }
    }
    // The mesh of the part, loaded once per test.
    cMesh& MeshOf(const std::string& part)
    {
        // operator[] inserts an empty pointer the first time a part is asked for; that empty
        // pointer is the signal to create and load the mesh.
        std::unique_ptr<cMesh>& mesh = m_meshes[part];
        if (!mesh)
        {
            mesh = std::make_unique<cMesh>();
            mesh->SetModel(part);
        }
        return *mesh;
    }
    static cColor ColorOf(uint32_t packed)
    {
        // Reads 0xAARRGGBB with alpha ignored and forced to 1; kRed 0xffff0000 becomes (1, 0, 0,
        // 1).
        return cColor(((packed >> 16) & 0xffu) / 255.0f, ((packed >> 8) & 0xffu) / 255.0f, (packed & 0xffu) / 255.0f,
                      1.0f);
    }

    void ExpectAt(float x, float y, uint32_t color, const char* what)
    {
        const uint32_t seen = Pixel(PixelX(x), PixelY(y));
        // A tolerance of 12 goes to ColorNear, and on failure the pixel actually seen is printed
        // in hex.
        EXPECT_TRUE(ColorNear(seen, color, 12)) << std::hex << seen << " for " << what;
    }

    std::map<std::string, std::unique_ptr<cMesh>> m_meshes;
};

constexpr uint32_t kRed = 0xffff0000u;
constexpr uint32_t kGreen = 0xff00ff00u;
constexpr uint32_t kBlue = 0xff0000ffu;
constexpr uint32_t kWhite = 0xffffffffu;
constexpr uint32_t kBlack = 0xff000000u;

TEST_F(BuildingModelPixelTest, TheHotelStandsUprightWithItsRoofAboveItsWalls)
{
    AddContentModel("hotel");
    Draw({{"hotel.walls", kRed}, {"hotel.roof", kGreen}, {"hotel.windows", kBlue}, {"hotel.door", kWhite}});
    ExpectAt(0, 45, kGreen, "the roof");
    ExpectAt(-30, -35, kRed, "the wall beside the door");
    ExpectAt(-28, 5, kBlue, "the left window, in front of the wall");
    ExpectAt(0, -40, kWhite, "the door, in front of the wall");
    // A point below the models: PixelY(-62) is row 71, which must stay black.
    ExpectAt(0, -62, kBlack, "nothing below the ground line");
    ExpectAt(-56, -30, kBlack, "nothing left of the walls");
    ExpectAt(-45, 50, kBlack, "nothing beside the roof");
}

TEST_F(BuildingModelPixelTest, TheCafeAndTheLiftShowTheirParts)
{
    AddContentModel("cafe");
    // The window and the sign share blue; they are checked at separate points, so the colours can
    // still be told apart.
    Draw({{"cafe.walls", kRed}, {"cafe.roof", kGreen}, {"cafe.window", kBlue}, {"cafe.door", kWhite},
          {"cafe.sign", kBlue}});
    ExpectAt(0, 16, kGreen, "the cafe's roof");
    ExpectAt(-10, -8, kBlue, "the cafe's window");
    ExpectAt(-30, -25, kRed, "the cafe's wall");
    ExpectAt(19, -25, kWhite, "the cafe's door");
    ExpectAt(0, 45, kBlue, "the sign above the roof");

    // A second model is added in the same test; the next Draw starts a new frame that shows only
    // the lift's parts.
    AddContentModel("lift");
    Draw({{"lift.station", kRed}, {"lift.station_roof", kGreen}, {"lift.pylon", kBlue}, {"lift.cable", kWhite},
          {"lift.chair", kGreen}});
    ExpectAt(-30, -25, kRed, "the valley station");
    ExpectAt(26, 30, kBlue, "the pylon");
    ExpectAt(-5, 0, kWhite, "the cable");
    ExpectAt(10, -17, kGreen, "the chair");
}

TEST_F(BuildingModelPixelTest, TheSiteAndTheSignShowTheirParts)
{
    AddContentModel("building_site");
    Draw({{"building_site.ground", kRed}, {"building_site.scaffold", kGreen}});
    ExpectAt(0, -40, kRed, "the site's ground at the bottom");
    ExpectAt(-37, 20, kGreen, "a scaffold pole");
    ExpectAt(0, 20, kBlack, "open between the poles");

    AddContentModel("no_road_sign");
    Draw({{"no_road_sign.post", kRed}, {"no_road_sign.board", kGreen}, {"no_road_sign.bar", kWhite}});
    ExpectAt(0, -12, kRed, "the post under the board");
    ExpectAt(-10, 20, kGreen, "the board");
    ExpectAt(0, 12, kWhite, "the bar across the board");
}

TEST_F(BuildingModelPixelTest, TheProgressBarFillsAlongItsBuildClip)
{
    AddContentModel("progress_bar");
    const std::vector<std::pair<std::string, uint32_t>> bar = {{"progress_bar.frame", kRed},
                                                               {"progress_bar.fill", kGreen}};
    Draw(bar);
    // No clip has been played yet, so the fill must not cover x = -20.
    ExpectAt(-20, 0, kRed, "an empty bar at the start of the clip");
    // MeshOf returns the same cached mesh that Draw used, so this controller acts on the fill
    // drawn next.
    cModelController* fill = MeshOf("progress_bar.fill").GetController();
    ASSERT_NE(fill, nullptr);
    fill->Play(0, PlayRequest{1.0f, "build"});
    // Advancing by 0.5 moves the build clip far enough that the fill covers x = -20 but not x =
    // 20.
    fill->Update(0.5f);
    Draw(bar);
    ExpectAt(-20, 0, kGreen, "filled on the left half way through");
    ExpectAt(20, 0, kRed, "still empty on the right");
}

} // namespace
