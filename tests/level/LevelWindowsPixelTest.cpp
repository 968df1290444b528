#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/core/text/cTextManager.h"
#include "engine/core/xml/cXmlResource.h"
#include "engine/graphics/device/cCamera.h"
#include "engine/graphics/text/cGraphicsText.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneTreeResource.h"
#include "game/level/cPathWalker.h"
#include "tests/graphics/GpuPixelTest.h"
#include "tests/scene/SceneModelFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The logical screen in a 256 x 192 window: one pixel per 4 x 4 logical units.
constexpr int kWindowsViewWidth = 256;
constexpr int kWindowsViewHeight = 192;
// Behind every window and the field: the far end of the screen camera's depth range is 200.
constexpr float kBehindEverything = 150.0f;

// A level's layer as the game draws it: the scene every level adds ("stuff") and, in place of its walkers, one
// opaque magenta sheet over the whole screen at a chosen depth. Over it, the shipped scene of a window the game opens
// over a level. Drawn through the OpenGL device with the depth test on, as the game's screen camera leaves it.
class LevelWindowsPixelTest : public GpuPixelTest
{
protected:
    LevelWindowsPixelTest() : GpuPixelTest(kWindowsViewWidth, kWindowsViewHeight, kWindowsViewWidth, kWindowsViewHeight) {}
    void SetUp() override
    {
        GpuPixelTest::SetUp();
        ASSERT_TRUE(m_pGraphics->CreateDevice(Mode(kWindowsViewWidth, kWindowsViewHeight, false)));
        // The scene kinds are known once the scene manager exists: before the content is opened.
        cSceneManager* manager = cSceneManager::GetInstance();
        const std::string content = std::string(FM_SOURCE_DIR) + "/content/";
        cResourceManager::GetInstance()->AddResourceFile(content + "data");
        cResourceManager::GetInstance()->AddResourceFile(content + "localization.en");
        ASSERT_TRUE(cTextManager::GetInstance()->LoadTexts(cXmlHandle("texts"), "pc"));
        for (int32_t font : {0, 29, 31})
            ASSERT_EQ(CreateGraphicsText()->AddFont(font, "main_font"), font);
        MakeDefaultGameCamera(manager->GetScreenCamera());
        m_level = new cGameObject("level", &manager->GetRoot());
        ASSERT_NE(BuildShipped("stuff", m_level), nullptr);
    }
    void TearDown() override
    {
        cGameObject& root = cSceneManager::GetInstance()->GetRoot();
        while (root.GetChildren().Size() > 0)
            delete root.GetChildren()[root.GetChildren().Size() - 1];
        GpuPixelTest::TearDown();
    }

    // The shipped scene of that name built under the parent.
    cGameObject* BuildShipped(const std::string& name, cGameObject* parent)
    {
        m_handles.emplace_back(name);
        const cSceneTreeHandle& handle = m_handles.back();
        EXPECT_TRUE(handle && handle->GetScene()) << name;
        if (!handle || !handle->GetScene())
            return nullptr;
        return cSceneManager::GetInstance()->CreateObjectFromNode(&handle->GetScene()->GetRoot(), parent);
    }
    // The level's moving things, as one sheet at that depth.
    void PlaceWalkers(float depth)
    {
        delete m_walkers;
        m_sheet = CompileSceneText(R"(<walkers><geometry name="sheet" model="panel_quad" )"
                                   R"(local="1024 0 0 0 768 0 0 0 1 512 384 )" +
                                   std::to_string(depth) + R"(" color="1 1 0 1"/></walkers>)");
        ASSERT_NE(m_sheet, nullptr);
        m_walkers = cSceneManager::GetInstance()->CreateObjectFromNode(&m_sheet->GetRoot(), m_level);
    }
    std::vector<uint32_t> DrawFrame()
    {
        cSceneManager* manager = cSceneManager::GetInstance();
        manager->UpdateHierarchy(&manager->GetRoot());
        m_pGraphics->BeginFrame();
        manager->Render();
        std::vector<uint32_t> pixels = m_pWindow->ReadPixels(0, 0, kWindowsViewWidth, kWindowsViewHeight);
        m_pGraphics->EndFrame();
        return pixels;
    }

    cGameObject* m_level = nullptr;
    cGameObject* m_walkers = nullptr;
    std::unique_ptr<cCompiledScene> m_sheet;
    std::vector<cSceneTreeHandle> m_handles;
};

size_t CountChangedPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    size_t different = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        different += (a[i] & 0xffffffu) != (b[i] & 0xffffffu);
    return different;
}

// Walkers play nearer the camera than most windows stand; whatever the depths, a window over the level shows whole:
// the frame with the walkers at their depth is the frame with them far behind.
TEST_F(LevelWindowsPixelTest, EveryWindowOverTheLevelDrawsWholeOverItsWalkers)
{
    struct
    {
        const char* scene;
        // Pop-ups are laid out around their own origin, which their code moves beside their target: here the middle
        // of the screen.
        bool aroundOrigin;
    } const windows[] = {
        {"in_game_options", false}, {"options", false},        {"mb_yn", false},          {"mb_ok", false},
        {"window_goals", false},    {"window_awards", false},  {"window_result", false},  {"letter", false},
        {"quest_bubble", false},    {"quest_note", false},     {"location1_flight", false}, {"upgrade_popup", true},
        {"repair_popup", true},     {"sell_popup", true},      {"demolish_popup", true},  {"buy_popup", true},
        {"button_popup", true},     {"hotel_popup_1", true},   {"income_popup_1", true},  {"hotel_popup", true},
        {"help_popup", true},       {"heliport_hint", true},
    };
    PlaceWalkers(kBehindEverything);
    const std::vector<uint32_t> levelAlone = DrawFrame();
    for (const auto& window : windows)
    {
        SCOPED_TRACE(window.scene);
        auto* holder = new cGameObject("holder", &cSceneManager::GetInstance()->GetRoot());
        if (window.aroundOrigin)
            holder->GetNode().SetLocalMatrix(MakeTranslationMatrix(cVector3(512.0f, 384.0f, 0.0f)));
        ASSERT_NE(BuildShipped(window.scene, holder), nullptr);

        PlaceWalkers(kBehindEverything);
        const std::vector<uint32_t> behind = DrawFrame();
        PlaceWalkers(cPathWalker::kDepth);
        const std::vector<uint32_t> walking = DrawFrame();
        EXPECT_GT(CountChangedPixels(behind, levelAlone), 100u) << "the window shows";
        EXPECT_EQ(CountChangedPixels(walking, behind), 0u) << "no walker shows through the window";
        delete holder;
    }
}

} // namespace
