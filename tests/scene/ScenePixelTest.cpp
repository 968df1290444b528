#include "tests/scene/ScenePixelFixture.h"

#include <gtest/gtest.h>

#include <string>

using gscene_test::Quad;

namespace {

using namespace scene_pixels;

// Two overlapping squares of 400 logical units, a red one centred at x 400 and a blue one at x 600, built from a
// scene source and drawn by the scene manager through the OpenGL device. The overlap (x 400 .. 600, pixels 50 to
// 75) shows whichever is drawn last.
class ScenePixelTest : public ScenePixelFixture
{
protected:
    void SetUp() override
    {
        ScenePixelFixture::SetUp();
        ModelDescription tiles;
        tiles.meshes.push_back(Quad("red", {{"red.png", {}}}));
        tiles.meshes.push_back(Quad("blue", {{"blue.png", {}}}));
        AddModel("tiles", tiles);
    }

    // Builds the two squares with their sort values and depths, draws one frame and reads the overlap's colour.
    uint32_t DrawOverlap(int redSort, float redZ, int blueSort, float blueZ)
    {
        const std::string source = "<scene>"
                                   "<geometry name=\"red\" model=\"tiles.red\" sort=\"" + std::to_string(redSort) +
                                   "\" local=\"400 0 0 0 400 0 0 0 1 400 384 " + std::to_string(redZ) + "\"/>"
                                   "<geometry name=\"blue\" model=\"tiles.blue\" sort=\"" + std::to_string(blueSort) +
                                   "\" local=\"400 0 0 0 400 0 0 0 1 600 384 " + std::to_string(blueZ) + "\"/>"
                                   "</scene>";
        m_scene = CompileSceneText(source);
        cSceneManager* manager = cSceneManager::GetInstance();
        cGameObject* built = manager->CreateObjectFromNode(&m_scene->GetRoot(), &manager->GetRoot());
        manager->Update(0.0f);
        m_pGraphics->BeginFrame();
        manager->Render();
        const uint32_t overlap = Pixel(62, 48);
        m_red = Pixel(30, 48);
        m_blue = Pixel(90, 48);
        m_outside = Pixel(10, 48);
        m_above = Pixel(62, 10);
        m_pGraphics->EndFrame();
        delete built;
        return overlap;
    }

    std::unique_ptr<cCompiledScene> m_scene;
    uint32_t m_red = 0, m_blue = 0, m_outside = 0, m_above = 0;
};

} // namespace

TEST_F(ScenePixelTest, OverlappingSquaresFromASceneSourceShowInSortThenDepthOrder)
{
    const struct
    {
        const char* rule;
        int redSort;
        float redZ;
        int blueSort;
        float blueZ;
        uint32_t overlap;
    } cases[] = {
        {"equal sort: the far one first, the near red one over it", 0, 10.0f, 0, 50.0f, kRed},
        {"equal sort: the near blue one over the far red one", 0, 50.0f, 0, 10.0f, kBlue},
        {"a higher sort value is drawn later, even when farther", 0, 10.0f, 1, 50.0f, kBlue},
        {"a lower sort value is drawn first, even when nearer", 1, 50.0f, 0, 10.0f, kRed},
    };
    for (const auto& c : cases)
    {
        const uint32_t overlap = DrawOverlap(c.redSort, c.redZ, c.blueSort, c.blueZ);
        EXPECT_TRUE(ColorNear(overlap, c.overlap)) << std::hex << overlap << ": " << c.rule;
        EXPECT_TRUE(ColorNear(m_red, kRed)) << std::hex << m_red << ": the red square's own part, " << c.rule;
        EXPECT_TRUE(ColorNear(m_blue, kBlue)) << std::hex << m_blue << ": the blue square's own part, " << c.rule;
        EXPECT_TRUE(ColorNear(m_outside, kBlack)) << std::hex << m_outside << ": left of both";
        EXPECT_TRUE(ColorNear(m_above, kBlack)) << std::hex << m_above << ": above both";
    }
}
