#include "engine/core/resources/cResourceManager.h"
#include "engine/graphics/device/cCamera.h"
#include "engine/graphics/text/cGraphicsText.h"
#include "engine/graphics/text/cTextObject.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/widgets/cGameEditBox.h"
#include "tests/graphics/GpuPixelTest.h"
#include "tests/scene/SceneModelFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The logical screen in a 256 x 192 window: 4 logical units a pixel, y up as under the game's camera.
constexpr int kBoxViewWidth = 256;
constexpr int kBoxViewHeight = 192;

// An edit box of the game's main font, drawn by the scene manager through the OpenGL device while its caret
// blinks.
class EditBoxPixelTest : public GpuPixelTest
{
protected:
    EditBoxPixelTest() : GpuPixelTest(kBoxViewWidth, kBoxViewHeight, kBoxViewWidth, kBoxViewHeight) {}
    void SetUp() override
    {
        GpuPixelTest::SetUp();
        ASSERT_TRUE(m_pGraphics->CreateDevice(Mode(kBoxViewWidth, kBoxViewHeight, false)));
        cResourceManager::GetInstance()->AddResourceFile(FM_SOURCE_DIR "/content/data/fonts");
        ASSERT_EQ(CreateGraphicsText()->AddFont(0, "main_font"), 0);
        ASSERT_TRUE(CreateGraphicsText()->HasFont(0));
        cCamera& camera = cSceneManager::GetInstance()->GetScreenCamera();
        MakeDefaultGameCamera(camera);
        camera.SetDepthOverride(true, false);
    }
    void TearDown() override
    {
        built.reset();
        GpuPixelTest::TearDown();
    }

    cGameEditBox* Build(const std::string& alignment)
    {
        // The text area is the device's viewport (256 x 192): scaled by 4 it covers the logical screen.
        scene = CompileSceneText(R"(<scene><editbox name="entry" font_id="0" local="4 0 0 0 4 0 0 0 1 0 0 0" )"
                                 R"(alignment=")" + alignment + R"("/></scene>)");
        cSceneManager* manager = cSceneManager::GetInstance();
        built.reset(manager->CreateObjectFromNode(&scene->GetRoot(), &manager->GetRoot()));
        return static_cast<cGameEditBox*>(built->FindChild("entry"));
    }
    // Draws a frame and gives the first and last lit column of the window's middle row (-1, -1 when none).
    std::pair<int, int> LitColumns()
    {
        cSceneManager* manager = cSceneManager::GetInstance();
        manager->UpdateHierarchy(&manager->GetRoot());
        m_pGraphics->BeginFrame();
        manager->Render();
        const std::vector<uint32_t> row = m_pWindow->ReadPixels(0, kBoxViewHeight / 2, kBoxViewWidth, 1);
        m_pGraphics->EndFrame();
        std::pair<int, int> lit(-1, -1);
        for (int x = 0; x < kBoxViewWidth; ++x)
        {
            if ((row[x] & 0xffu) < 0x80u) // the text is white on black
                continue;
            lit.first = lit.first < 0 ? x : lit.first;
            lit.second = x;
        }
        return lit;
    }

    std::unique_ptr<cCompiledScene> scene;
    std::unique_ptr<cGameObject> built;
};

TEST_F(EditBoxPixelTest, AlignedTextStandsStillWhileTheCaretBlinks)
{
    for (const char* alignment : {"rc", "cc"})
    {
        cGameEditBox* box = Build(alignment);
        ASSERT_NE(box, nullptr);
        ASSERT_GT(box->GetCaretWidth(), 0.0f) << alignment;
        box->SetText(u"HIH");
        box->Update(0.01f);
        ASSERT_TRUE(box->IsCaretShown());
        const std::pair<int, int> shown = LitColumns();
        box->Update(0.51f);
        ASSERT_FALSE(box->IsCaretShown());
        const std::pair<int, int> hidden = LitColumns();
        ASSERT_GE(shown.first, 0) << alignment;
        EXPECT_NEAR(hidden.first, shown.first, 1) << alignment;
        EXPECT_NEAR(hidden.second, shown.second, 1) << alignment;
        if (std::string(alignment) == "cc")
            EXPECT_NEAR(shown.first + shown.second, kBoxViewWidth, 2) << "the text itself is centred";
        else
            EXPECT_LT(shown.second, kBoxViewWidth - 1) << "room for the caret on the right";
    }
}

} // namespace
