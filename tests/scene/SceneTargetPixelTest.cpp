#include "tests/scene/ScenePixelFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using gscene_test::Quad;

namespace {

using namespace scene_pixels;

// "local" text of a rectangle of the size centred at (x, y).
std::string Rect(float width, float height, float x, float y)
{
    return std::to_string(width) + " 0 0 0 " + std::to_string(height) + " 0 0 0 1 " + std::to_string(x) + " " +
           std::to_string(y) + " 0";
}

std::string Tile(const std::string& name, const std::string& part, const std::string& local)
{
    return "<geometry name=\"" + name + "\" model=\"tiles." + part + "\" local=\"" + local + "\"/>";
}

// Scenes from source drawn by the scene manager through the OpenGL device, one frame each, read back whole.
class SceneTargetPixelTest : public ScenePixelFixture
{
protected:
    void SetUp() override
    {
        ScenePixelFixture::SetUp();
        AddTexture("white.png", 0xffffffffu);
        ModelDescription tiles;
        tiles.meshes.push_back(Quad("red", {{"red.png", {}}}));
        tiles.meshes.push_back(Quad("blue", {{"blue.png", {}}}));
        // The right half of the screen (x 512..1024), textured upright, for a screen whose children keep the
        // screen's own coordinates.
        ModelMesh right = Quad("right", {{"white.png", {}}});
        right.vertices = gscene_test::BytesOf({{512, 0, 0, 0xffffffffu, 0, 1},
                                               {512, 768, 0, 0xffffffffu, 0, 0},
                                               {1024, 768, 0, 0xffffffffu, 1, 0},
                                               {1024, 0, 0, 0xffffffffu, 1, 1}});
        tiles.meshes.push_back(right);
        // A box without a look of its own.
        ModelMesh bare = Quad("bare", {});
        bare.materials.clear();
        tiles.meshes.push_back(bare);
        AddModel("tiles", tiles);
    }

    // The scene's elements drawn in one frame; the window's pixels, rows from the top.
    std::vector<uint32_t> Draw(const std::string& elements)
    {
        std::unique_ptr<cCompiledScene> scene = CompileSceneText("<scene>" + elements + "</scene>");
        cSceneManager* manager = cSceneManager::GetInstance();
        cGameObject* built = manager->CreateObjectFromNode(&scene->GetRoot(), manager->GetDefaultCamera());
        manager->Update(0.0f);
        m_pGraphics->BeginFrame();
        m_pGraphics->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
        manager->Render();
        std::vector<uint32_t> pixels = m_pWindow->ReadPixels(0, 0, kWidth, kHeight);
        m_pGraphics->EndFrame();
        delete built;
        return pixels;
    }
    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) { return pixels[size_t(y) * kWidth + x]; }
    // The first pixel where the two images differ by more than an eighth of the range; -1 when they match. A
    // target drawn back at its own size may blend the edge texels of a shape by a few percent (the device moves
    // pixel centres a hair less than half a pixel); anything misplaced, mirrored or missing differs by the range.
    static int FirstDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
    {
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (!ColorNear(a[i], b[i], 32))
                return int(i);
        return a.size() == b.size() ? -1 : int(std::min(a.size(), b.size()));
    }
};

// A red block in the upper left quarter (x 128..384, y 448..704: pixels 16..48, rows 8..40) and a blue one in
// the lower right: anything mirrored or turned shows them elsewhere.
const std::string kMarkers = Tile("mark", "red", Rect(256, 256, 256, 576)) + Tile("low", "blue", Rect(128, 128, 832, 192));

TEST_F(SceneTargetPixelTest, ASceneDrawnThroughARenderTargetLandsInPlaceAndUpright)
{
    const std::vector<uint32_t> direct = Draw(kMarkers);
    const std::vector<uint32_t> through = Draw("<camera_screen name=\"tv\">" + kMarkers + "</camera_screen>");
    EXPECT_TRUE(ColorNear(At(direct, 32, 24), kRed)) << std::hex << At(direct, 32, 24);
    EXPECT_TRUE(ColorNear(At(through, 32, 24), kRed)) << std::hex << At(through, 32, 24);
    EXPECT_TRUE(ColorNear(At(through, 104, 72), kBlue)) << std::hex << At(through, 104, 72);
    EXPECT_TRUE(ColorNear(At(through, 32, 72), kBlack)) << "nothing where a flipped image would put the red block";
    EXPECT_EQ(FirstDifference(direct, through), -1);
}

TEST_F(SceneTargetPixelTest, ARenderTargetShownOnAModelFollowsTheModelUpright)
{
    // The target shown on a quad over the right half of the screen (x 512..1024): the red block of the upper left
    // quarter of the target appears in the upper left quarter of that half.
    const std::vector<uint32_t> pixels =
        Draw("<camera_screen name=\"tv\" model=\"tiles.right\">" + kMarkers + "</camera_screen>");
    EXPECT_TRUE(ColorNear(At(pixels, 64 + 16, 24), kRed)) << std::hex << At(pixels, 80, 24);
    EXPECT_TRUE(ColorNear(At(pixels, 64 + 52, 72), kBlue)) << std::hex << At(pixels, 116, 72);
    EXPECT_TRUE(ColorNear(At(pixels, 64 + 16, 72), kBlack)) << std::hex << At(pixels, 80, 72);
    EXPECT_TRUE(ColorNear(At(pixels, 32, 24), kBlack)) << "the left half shows nothing";
}

TEST_F(SceneTargetPixelTest, AClipRectangleCutsItsChild)
{
    // The clip box is the middle of the screen (x 256..768, y 192..576: pixels 32..96, rows 24..72); its child
    // covers the whole screen.
    const std::vector<uint32_t> pixels =
        Draw("<clip_rect name=\"clip\" model=\"tiles.bare\" local=\"" +
             Rect(512, 384, 512, 384) + "\">" + Tile("all", "red", Rect(1024 / 512.0f, 768 / 384.0f, 0, 0)) +
             "</clip_rect>" + Tile("later", "blue", Rect(64, 64, 64, 64)));
    EXPECT_TRUE(ColorNear(At(pixels, 64, 48), kRed)) << std::hex << At(pixels, 64, 48);
    EXPECT_TRUE(ColorNear(At(pixels, 34, 26), kRed)) << std::hex << At(pixels, 34, 26);
    for (const auto& [x, y] : {std::pair{16, 48}, {110, 48}, {64, 10}, {64, 80}})
        EXPECT_TRUE(ColorNear(At(pixels, x, y), kBlack)) << x << "," << y << ": " << std::hex << At(pixels, x, y);
    EXPECT_TRUE(ColorNear(At(pixels, 8, 88), kBlue)) << "a later sibling is not clipped";
}

TEST_F(SceneTargetPixelTest, BatchedTargetGeometryDrawsTheSameImageAsTheObjectsOneByOne)
{
    std::string tiles;
    for (int i = 0; i < 6; ++i)
        tiles += Tile('t' + std::to_string(i), i % 3 == 2 ? "blue" : "red",
                      Rect(96, 96, 96.0f + 160.0f * float(i), 200.0f + 60.0f * float(i)));
    const std::vector<uint32_t> single = Draw("<object name=\"plain\">" + tiles + "</object>");
    const std::vector<uint32_t> batched = Draw("<target_object name=\"batch\">" + tiles + "</target_object>");
    const std::vector<uint32_t> oneTexture =
        Draw("<target_object name=\"batch\" texture=\"red.png\">" + tiles + "</target_object>");
    EXPECT_TRUE(ColorNear(At(single, 12, 71), kRed)) << std::hex << At(single, 12, 71);
    EXPECT_EQ(FirstDifference(single, batched), -1);
    EXPECT_EQ(FirstDifference(single, oneTexture), -1);
}

} // namespace
