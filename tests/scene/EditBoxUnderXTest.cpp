#include "engine/core/resources/cResourceManager.h"
#include "engine/core/xml/cXmlDocument.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/graphics/text/cGraphicsText.h"
#include "engine/graphics/text/cTextObject.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneCompiler.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/widgets/cGameEditBox.h"
#include "tests/scene/SceneUnderX.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class EditBoxUnderX : public SceneUnderX
{
};

// Real key strokes, typed by xdotool on a private X server into the game's window (an accented letter among them,
// on a key of its own as a layout with that letter has it), travel through SDL's text input, the input manager and
// the scene's input walk into an edit box of a scene built from its source, as a player's typing would.
TEST_F(EditBoxUnderX, TextTypedIntoTheWindowArrivesInTheEditBox)
{
    // The graphics service knows the font kind; the glyphs are looked up without a device.
    cGraphics::GetInstance();
    cResourceManager::GetInstance()->AddResourceFile(FM_SOURCE_DIR "/content/data/fonts");
    ASSERT_EQ(CreateGraphicsText()->AddFont(0, "main_font"), 0);
    ASSERT_TRUE(CreateGraphicsText()->HasFont(0));

    cXmlDocument source;
    ASSERT_TRUE(source.ParseText(R"(<scene><editbox name="player_name" font_id="0" max_length="30"/></scene>)"));
    std::unique_ptr<cCompiledScene> compiled =
        cCompiledScene::FromTables(cSceneCompiler::Compile(source.root, "typing"), "typing");
    ASSERT_NE(compiled, nullptr);
    cSceneManager* scene = GetSceneManager();
    std::unique_ptr<cGameObject> built(scene->CreateObjectFromNode(&compiled->GetRoot(), &scene->GetRoot()));
    auto* box = dynamic_cast<cGameEditBox*>(built->FindChild("player_name"));
    ASSERT_NE(box, nullptr);

    ASSERT_TRUE(BindSpareKey(display.Display(), "eacute"));
    const std::u16string expected = u"Ski Ren\u00E9 7";
    // One key at a time, pressed and let go at once: a key held for a quarter of a second repeats, and a loaded
    // machine may keep xdotool from letting a key go that long between its two halves of a slower stroke.
    std::vector<std::vector<std::string>> commands = {{"windowfocus", "--sync", WindowId()}};
    for (const char* key : {"S", "k", "i", " ", "R", "e", "n", "\xC3\xA9", " ", "7"})
        commands.push_back({"type", "--delay", "0", key});
    Run(
        commands,
        [&](float dt) {
            input->Update(dt);
            scene->ProcessInput();
            scene->GetRoot().Update(dt);
        },
        [&] { return box->GetText() == expected; });
    EXPECT_EQ(box->GetPropertyString("text"), "Ski Ren\xC3\xA9 7");
}

} // namespace
