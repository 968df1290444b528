#include "engine/forms/FormScenes.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneTreeResource.h"
#include "engine/scene/widgets/cGameButtonBase.h"
#include "engine/sound/cSoundResource.h"
#include "engine/sound/movie/cMoviePlayer.h"
#include "game/flow/GameKinds.h"
#include "game/flow/kinds/cLevelButton.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The sound a clickable object plays, or null when it is no button.
const std::string* ClickSoundOf(const cGameObject& object)
{
    if (const auto* button = dynamic_cast<const cGameButtonBase*>(&object))
        return &button->GetClickSound();
    if (const auto* location = dynamic_cast<const cLevelButton*>(&object))
        return &location->GetClickSound();
    return nullptr;
}

// "scene: path" of every button under the object whose click plays nothing the content has.
void FindSilentButtons(const cGameObject& object, const std::string& path, std::vector<std::string>& silent,
                       size_t& buttons)
{
    if (const std::string* sound = ClickSoundOf(object))
    {
        ++buttons;
        if (sound->empty() || !GetSoundResourceRegistry().Find(*sound))
            silent.push_back(path + " (\"" + *sound + "\")");
    }
    for (const cGameObject* child : object.GetChildren())
        FindSilentButtons(*child, path + "/" + child->GetName(), silent, buttons);
}

// Builds every scene of the content on the object kinds the game registers, handing each one's root and what its
// building logged to `visit`.
void ForEachContentScene(const std::function<void(const std::string&, const cGameObject&, const std::string&)>& visit)
{
    cGameLogicKit kit;
    kit.StartIn(FM_SOURCE_DIR "/content");
    InitMoviePlayer("", 0.0f);
    RegisterGameKinds();
    std::vector<std::string> names;
    cSceneTreeResource::Registry().ForEach([&](const std::string& name, cSceneTreeResource*) { names.push_back(name); });
    for (const std::string& name : names)
    {
        cGameObject root(name);
        testing::internal::CaptureStderr(); // scenes built alone miss the services their screens bring
        const bool built = BuildFormFromScene(root, name);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(built) << name;
        visit(name, root, log);
    }
}

// Every button of every scene of the game answers a click with a sound the content holds.
TEST(ContentButtonSoundsTest, EveryButtonOfEverySceneHasAClickSoundTheContentHolds)
{
    std::vector<std::string> silent;
    size_t buttons = 0;
    ForEachContentScene([&](const std::string& name, const cGameObject& root, const std::string&) {
        FindSilentButtons(root, name, silent, buttons);
    });
    EXPECT_GT(buttons, 100u) << "the menus, panels, map and windows have buttons";
    EXPECT_EQ(silent, std::vector<std::string>{});
}

// A part of a scene whose kind the game does not know is left out with everything under it, buttons included.
TEST(ContentButtonSoundsTest, EveryKindASceneNamesIsOneTheGameRegisters)
{
    std::vector<std::string> unknown;
    ForEachContentScene([&](const std::string& name, const cGameObject&, const std::string& log) {
        if (log.find("Create object failed") != std::string::npos)
            unknown.push_back(name + ": " + log);
    });
    EXPECT_EQ(unknown, std::vector<std::string>{});
}

} // namespace
