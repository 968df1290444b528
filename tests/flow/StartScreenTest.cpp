#include "engine/core/resources/cResourceManager.h"
#include "engine/core/cThread.h"
#include "engine/forms/cFrameworkUtils.h"
#include "engine/forms/loading/cLogoForm.h"
#include "engine/graphics/materials/cMaterial.h"
#include "engine/graphics/models/cMaterialController.h"
#include "engine/graphics/materials/cMaterialPtr.h"
#include "engine/graphics/models/cMesh.h"
#include "engine/graphics/textures/cTextureResource.h"
#include "engine/scene/cDrawable.h"
#include "engine/scene/cSceneManager.h"
#include "game/flow/cInGameMenu.h"
#include "game/flow/cStartScreen.h"
#include "tests/graphics/GraphicsTestPlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The game's start on its own content, as GameMain runs it: the studio logo, the loading screen whose thread
// builds the main menu's screen, then that screen.
class StartScreenTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        CreateDevice(Mode(1024, 768, true));
        // The scene's resource kind must be known before the sources are read.
        manager = GetSceneManager();
        const std::string content = FM_SOURCE_DIR "/content/";
        cResourceManager* resources = cResourceManager::GetInstance();
        resources->AddResourceFile(content + "data");
        resources->AddResourceFile(cFrameworkUtils::GetLocalizationFolder(content));
        resources->AddResourceFile(content + "splash");
    }
    // As at the end of the game's loop: no loading thread outlives the test's services.
    void TearDown() override
    {
        cThread::StopAll();
        GraphicsTest::TearDown();
    }

    // The texture on the logo's picture.
    static const cTextureResource* LogoTexture(const cGameObject& logo)
    {
        const cGameObject* picture = logo.FindDescendant("logo");
        cMesh* mesh = picture && picture->GetDrawable() ? picture->GetDrawable()->GetMesh() : nullptr;
        if (!mesh || mesh->GetMaterialControllers().empty())
            return nullptr;
        return mesh->GetMaterialControllers()[0].GetMaterial()->m_layers[0].GetTextureResource();
    }

    cSceneManager* manager = nullptr;
};

TEST_F(StartScreenTest, TheLogoThenTheLoadingScreenThenTheMainMenu)
{
    auto* start = new cStartScreen(&manager->GetRoot());
    start->Start();
    const std::vector<cLogoForm*> logos = start->GetLogos();
    ASSERT_EQ(logos.size(), 1u);
    EXPECT_EQ(logos[0]->GetName(), "corvex_logo");
    EXPECT_NE(logos[0]->FindDescendant("logo"), nullptr) << "built from its scene";
    const cTextureResource* texture = LogoTexture(*logos[0]);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetName(), "studio_logo");

    std::vector<std::string> seen;
    float progressLength = 0.0f;
    cGameObject* menu = nullptr;
    // A bound in frames of 10 ms at least: the loading thread of a sanitizer build on a busy machine is slow.
    for (int frame = 0; frame < 4000 && !(menu && menu->IsVisible()); ++frame)
    {
        manager->Update(0.1f);
        cGameObject* loading = manager->GetRoot().FindChild("loading");
        if (loading && loading->IsVisible() && (seen.empty() || seen.back() != "loading"))
        {
            seen.push_back("loading");
            progressLength = static_cast<cStartScreen*>(loading)->GetProgressLength();
        }
        menu = manager->GetRoot().FindChild("Main Menu");
    }
    ASSERT_NE(menu, nullptr) << "the stage's screen reached the scene";
    EXPECT_TRUE(menu->IsVisible());
    EXPECT_NE(menu->FindDescendant("buttons"), nullptr) << "built from the scene \"mainmenu\"";
    EXPECT_EQ(seen, std::vector<std::string>{"loading"});
    EXPECT_FLOAT_EQ(progressLength, 2.0f) << "the bar's clip \"loading\"";
    const cGameObject* loading = manager->GetRoot().FindChild("loading");
    EXPECT_TRUE(!loading || !loading->IsVisible()) << "the screen has faded out before the menu shows";
    // The closed screen is deleted at the next updates.
    for (int frame = 0; frame < 30 && manager->GetRoot().FindChild("loading"); ++frame)
        manager->Update(0.1f);
    EXPECT_EQ(manager->GetRoot().FindChild("loading"), nullptr) << "the screen deleted itself";
    EXPECT_EQ(manager->GetRoot().FindChild("corvex_logo"), nullptr) << "with its logo";
}

// The stages run on this thread, one per call: the boxes first, then each stage's share of the work; the last
// stage builds the main menu and the call after it ends loading.
TEST_F(StartScreenTest, TheStagesMoveTheBarAndTheLastBuildsTheMainMenu)
{
    auto* start = new cStartScreen(&manager->GetRoot());
    ASSERT_TRUE(start->RunStage());
    EXPECT_TRUE(start->AreBoxesCreated());
    struct Row
    {
        float target;
        bool menu;
    };
    const Row rows[] = {{0.1f, false}, {0.1f, false}, {0.2f, false}, {0.4f, false},
                        {0.5f, false}, {0.6f, false}, {0.7f, false}, {1.0f, true}};
    for (int stage = 0; stage < cStartScreen::kStageCount; ++stage)
    {
        SCOPED_TRACE(stage);
        EXPECT_EQ(start->GetStage(), stage);
        EXPECT_TRUE(start->RunStage());
        EXPECT_FLOAT_EQ(start->GetStageProgress(), rows[stage].target);
        EXPECT_EQ(start->GetMainMenu() != nullptr, rows[stage].menu);
        EXPECT_FALSE(start->IsDone());
    }
    EXPECT_FALSE(start->RunStage()) << "the call after the last stage ends loading";
    EXPECT_TRUE(start->IsDone());
    EXPECT_FLOAT_EQ(start->GetStageProgress(), 1.0f);
    EXPECT_EQ(start->GetStage(), cStartScreen::kStageCount + 1);
    manager->Update(0.1f);
    EXPECT_EQ(manager->GetRoot().FindChild("Main Menu"), start->GetMainMenu()) << "adopted from the queue";
}

// The game's loading scene holds what the loading screen looks up: the bar's clip "loading" (posed at the
// progress), the fades of its appear and disappear states, and its two texts.
TEST_F(StartScreenTest, TheGamesLoadingSceneHasTheBarTheFadesAndTheTexts)
{
    auto* start = new cStartScreen(&manager->GetRoot());
    start->AddSplashLogos(true, {});
    manager->Update(0.1f);
    EXPECT_TRUE(start->IsVisible()) << "without logos the screen shows at the next update";
    EXPECT_FLOAT_EQ(start->GetProgressLength(), 2.0f) << "the bar's clip \"loading\"";
    EXPECT_FLOAT_EQ(start->GetMotionLengthByName("appear"), 0.8f);
    EXPECT_FLOAT_EQ(start->GetMotionLengthByName("disappear"), 0.8f);
    for (const char* text : {"fader/title", "fader/hint"})
    {
        const cGameObject* found = start->FindByPath(text);
        ASSERT_NE(found, nullptr) << text;
        EXPECT_NE(found->GetDrawable(), nullptr) << text;
    }
}

// The game's own in-game menu scene holds every button the menu binds, each with its label.
TEST_F(StartScreenTest, TheGamesInGameMenuSceneHasItsButtons)
{
    auto* menu = new cInGameMenu("in_game_options", &manager->GetRoot());
    for (const char* button : {"restart", "map", "to_main_menu", "options", "close"})
    {
        SCOPED_TRACE(button);
        const cGameObject* found = menu->FindByPath(std::string("window_options/") + button);
        ASSERT_NE(found, nullptr);
        EXPECT_NE(found->FindChild(std::string(button) + "_label"), nullptr);
    }
}

} // namespace
