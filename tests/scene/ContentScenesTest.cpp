#include "engine/core/io/FileSystem.h"
#include "engine/core/SingletoneBase.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cGameObject.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneTreeResource.h"
#include "tests/support/TestStreams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <utility>

namespace {

// The game's own scene sources, read from content/data as the game reads them.
class ContentScenesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SingletoneBase::DestroyAll();
        PushCurrentDirectory(std::string(FM_SOURCE_DIR "/content"));
        GetSceneManager();
        cResourceManager::GetInstance()->AddResourceFile("data");
    }
    void TearDown() override
    {
        SingletoneBase::DestroyAll();
        PopCurrentDirectory();
    }
};

TEST_F(ContentScenesTest, EverySceneCompilesAndSurvivesItsBinaryForm)
{
    size_t scenes = 0;
    cSceneTreeResource::Registry().ForEach([&](const std::string& name, cSceneTreeResource* resource) {
        SCOPED_TRACE(name);
        ++scenes;
        testing::internal::CaptureStderr();
        cSceneTreeHandle handle(name);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_NE(resource->GetScene(), nullptr);
        EXPECT_STREQ(resource->GetScene()->GetString(resource->GetScene()->GetRoot().name), name.c_str());
        EXPECT_GT(resource->GetScene()->GetTables().nodes.size(), 1u);
        cMemoryStream binary;
        ASSERT_TRUE(resource->WriteBinary(binary));
        binary.Seek(0, cStream::ORIGIN_BEGIN);
        const auto again = cCompiledScene::Read(binary, name);
        ASSERT_NE(again, nullptr);
        cMemoryStream rewritten;
        ASSERT_TRUE(again->Write(rewritten));
        EXPECT_EQ(BytesOf(rewritten), BytesOf(binary));
    });
    EXPECT_GE(scenes, 2u);
}

// Calls f(name, scene) for each of the game's scenes, each loaded without looking at the log (the tests that
// read the log load their scenes themselves).
template <class F>
void ForEachScene(F&& f)
{
    cSceneTreeResource::Registry().ForEach([&](const std::string& name, cSceneTreeResource*) {
        SCOPED_TRACE(name);
        testing::internal::CaptureStderr();
        cSceneTreeHandle handle(name);
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(handle && handle->GetScene());
        f(name, *handle->GetScene());
    });
}

float Luminance(const cColor& c)
{
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// A drawn button's child texts are tinted by it: each label's own colour must keep it well apart from the button.
void ExpectReadableLabels(const cCompiledScene& scene, const cCompiledSceneNode& node)
{
    const cCompiledSceneNode* children = scene.GetChildren(node);
    const bool drawnButton = std::string(scene.GetString(node.kind)) == "button" && node.model >= 0;
    for (int32_t i = 0; i < node.endChild - node.firstChild; ++i)
    {
        const cCompiledSceneNode& child = children[i];
        if (drawnButton && std::string(scene.GetString(child.kind)) == "text")
        {
            const cColor& button = scene.GetColor(node);
            const cColor& own = scene.GetColor(child);
            const cColor label{button.r * own.r, button.g * own.g, button.b * own.b, button.a * own.a};
            EXPECT_GT(std::fabs(Luminance(button) - Luminance(label)), 0.4f) << scene.GetString(child.name);
        }
        ExpectReadableLabels(scene, child);
    }
}

TEST_F(ContentScenesTest, EveryButtonLabelStandsOutFromItsButton)
{
    ForEachScene([](const std::string&, const cCompiledScene& scene) { ExpectReadableLabels(scene, scene.GetRoot()); });
}

// A text's colour is its ink, and whatever hangs under the text is drawn through that ink: a picture there turns
// the ink's colour (a coin under a dark label draws as a black disc) and a coloured label is darkened twice. Under a
// dark text only texts of no colour of their own (drawn in its ink) may be drawn.
void ExpectNothingDrawnThroughDarkInk(const cCompiledScene& scene, const cCompiledSceneNode& node, bool underDarkInk)
{
    const bool text = std::string(scene.GetString(node.kind)) == "text";
    const cColor& own = scene.GetColor(node);
    if (underDarkInk && node.model >= 0)
    {
        EXPECT_TRUE(text && own.r == 1.0f && own.g == 1.0f && own.b == 1.0f) << scene.GetString(node.name);
    }
    const bool darkInk = underDarkInk || (text && Luminance(own) < 0.5f);
    const cCompiledSceneNode* children = scene.GetChildren(node);
    for (int32_t i = 0; i < node.endChild - node.firstChild; ++i)
        ExpectNothingDrawnThroughDarkInk(scene, children[i], darkInk);
}

TEST_F(ContentScenesTest, NothingIsDrawnThroughADarkTextsInk)
{
    ForEachScene([](const std::string&, const cCompiledScene& scene) {
        ExpectNothingDrawnThroughDarkInk(scene, scene.GetRoot(), false);
    });
}

// An attribute that the object's kind neither binds nor reads is dead content (a misspelt name, or the property
// of another kind): building a scene says so, and the game's own scenes have none. Kinds this test program does
// not register (the forms', particles' and movies') are left out of the build.
TEST_F(ContentScenesTest, NoSceneGivesAnObjectAnAttributeItsKindDoesNotUse)
{
    cSceneTreeResource::Registry().ForEach([&](const std::string& name, cSceneTreeResource*) {
        SCOPED_TRACE(name);
        testing::internal::CaptureStderr();
        cSceneTreeHandle handle(name);
        std::unique_ptr<cGameObject> built;
        if (handle && handle->GetScene())
            built.reset(GetSceneManager()->CreateObjectFromNode(&handle->GetScene()->GetRoot(), nullptr));
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find("which its kind does not use"), std::string::npos) << log;
    });
}

// The models are wound for the game's y-up screen camera, so no scene needs a mirroring matrix to show them the
// right way round (a mirrored object also mirrors its picking and every child).
void ExpectNoMirroring(const cCompiledScene& scene, const cCompiledSceneNode& node)
{
    const cMatrix& m = node.matrix >= 0 ? scene.GetMatrix(node) : cMatrix{};
    const float determinant = m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[1][2] * m.m[2][1]) -
                              m.m[0][1] * (m.m[1][0] * m.m[2][2] - m.m[1][2] * m.m[2][0]) +
                              m.m[0][2] * (m.m[1][0] * m.m[2][1] - m.m[1][1] * m.m[2][0]);
    EXPECT_GT(determinant, 0.0f) << scene.GetString(node.name);
    const cCompiledSceneNode* children = scene.GetChildren(node);
    for (int32_t i = 0; i < node.endChild - node.firstChild; ++i)
        ExpectNoMirroring(scene, children[i]);
}

TEST_F(ContentScenesTest, NoSceneMirrorsAnObject)
{
    ForEachScene([](const std::string&, const cCompiledScene& scene) { ExpectNoMirroring(scene, scene.GetRoot()); });
}

// The sorts the scene's objects give (the "sort" attribute), lowest and highest; (0, 0) without any.
std::pair<int, int> SortRange(const cCompiledScene& scene)
{
    std::pair<int, int> range{std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    const cSceneTables& tables = scene.GetTables();
    for (const cCompiledProperty& property : tables.properties)
    {
        if (std::string(scene.GetString(property.name)) != "sort")
            continue;
        const int sort = std::atoi(scene.GetString(property.value));
        range = {std::min(range.first, sort), std::max(range.second, sort)};
    }
    return range.first > range.second ? std::pair{0, 0} : range;
}

// A splash logo fades out in front of the screen behind it (the main menu, when loading ended behind the logo):
// drawn before that screen's labels it would hide them from the depth test until the fade ends.
TEST_F(ContentScenesTest, TheSplashLogoIsDrawnAfterEveryOtherScreen)
{
    cSceneTreeHandle logo("corvex_logo");
    ASSERT_TRUE(logo && logo->GetScene());
    const int logoSort = SortRange(*logo->GetScene()).first;
    ForEachScene([&](const std::string& name, const cCompiledScene& scene) {
        if (name != "corvex_logo")
        {
            EXPECT_LT(SortRange(scene).second, logoSort);
        }
    });
}

TEST_F(ContentScenesTest, TheMainMenuHasThePartsTheMenuLooksFor)
{
    cSceneTreeHandle menu("mainmenu");
    ASSERT_TRUE(menu && menu->GetScene());
    const cCompiledScene& scene = *menu->GetScene();
    for (const char* path : {"mainmenu/buttons/start", "mainmenu/buttons/options", "mainmenu/buttons/quit",
                             "mainmenu/text_parent/text_profile_select", "mainmenu/text_parent/text_profile_welcome",
                             "mainmenu/rating", "mainmenu/cheats", "mainmenu/jump", "mainmenu/more_games/mark",
                             "mainmenu/subscribe", "mainmenu/menu_board/credits", "mainmenu/main_menu_back/awards"})
        EXPECT_NE(scene.FindNode(path), nullptr) << path;
    // Kinds this test program does not register are logged and left out; the plain objects are all there.
    testing::internal::CaptureStderr();
    cGameObject* built = GetSceneManager()->CreateObjectFromNode(&scene.GetRoot(), &GetSceneManager()->GetRoot());
    testing::internal::GetCapturedStderr();
    ASSERT_NE(built, nullptr);
    EXPECT_NE(built->FindByPath("main_menu_back/title"), nullptr);
    EXPECT_EQ(built->FindChild("buttons")->GetSort(), 1);
}

TEST_F(ContentScenesTest, TheOptionsSceneHasEveryControlTheMenuLooksFor)
{
    cSceneTreeHandle options("options");
    ASSERT_TRUE(options && options->GetScene());
    for (const char* path : {"fullscreen", "widescreen", "sound", "music", "sound/plus", "sound/minus", "music/plus",
                             "music/minus", "hardware_cursor", "system_cursor", "low_quality", "close", "support"})
        EXPECT_NE(options->FindNode(std::string("options/window_options/") + path), nullptr) << path;
    // The menu shows "gc_of" whatever the scene says; it links to nothing here and would be an unlabelled square.
    EXPECT_EQ(options->FindNode("options/window_options/gc_of"), nullptr);
}

TEST_F(ContentScenesTest, TheProfileMenuSceneHasItsRowsAndButtons)
{
    cSceneTreeHandle menu("profile_menu");
    ASSERT_TRUE(menu && menu->GetScene());
    for (const char* part : {"user_text_0", "user_text_5", "create", "rename", "delete", "ok"})
        EXPECT_NE(menu->FindNode(std::string("profile_menu/window_users/") + part), nullptr) << part;
    EXPECT_EQ(menu->FindNode("profile_menu/window_users/user_text_6"), nullptr); // six players at most

    // Each row shows its marker while it is the current player's.
    std::unique_ptr<cGameObject> built(
        GetSceneManager()->CreateObjectFromNode(&menu->GetScene()->GetRoot(), nullptr));
    ASSERT_NE(built, nullptr);
    for (int row = 0; row < 6; ++row)
    {
        const std::string name = "window_users/user_text_" + std::to_string(row);
        SCOPED_TRACE(name);
        cGameObject* item = built->FindByPath(name);
        cGameObject* marker = built->FindByPath(name + "_selection");
        ASSERT_NE(item, nullptr);
        ASSERT_NE(marker, nullptr);
        EXPECT_FALSE(marker->IsVisible());
        item->SetProperty("checked", "true");
        EXPECT_TRUE(marker->IsVisible());
        item->SetProperty("checked", "false");
        EXPECT_FALSE(marker->IsVisible());
    }
}

} // namespace
