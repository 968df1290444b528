#include "engine/core/SingletoneBase.h"
#include "engine/scene/cGameObject.h"
#include "engine/scene/cSceneManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class BuiltinKindsTest : public ::testing::Test
{
protected:
    void SetUp() override { SingletoneBase::DestroyAll(); }
    void TearDown() override { SingletoneBase::DestroyAll(); }
};

TEST_F(BuiltinKindsTest, TheSceneRegistersItsKindsInTableOrderAndEachNamesItself)
{
    cSceneManager* scene = GetSceneManager();
    const cObjectKindRegistry& kinds = scene->GetKinds();
    // The kinds this build has, in the table's order (the post-effect kinds are off).
    const char* const table[] = {"object",      "geometry",  "button",        "anim_button", "text",
                                 "flash",       "slider",    "checkbox",      "editbox",     "button_text",
                                 "menu_item",   "sound_control", "radio",     "scene_light", "water2d",
                                 "focus_group", "subscene"};
    for (int32_t index = 0; index < int32_t(std::size(table)); ++index)
    {
        EXPECT_EQ(kinds.FindKind(table[index]), index) << table[index];
        std::unique_ptr<cGameObject> object(scene->CreateObject(table[index], "made", nullptr));
        ASSERT_NE(object, nullptr) << table[index];
        EXPECT_STREQ(object->GetTypeName(), table[index]);
        EXPECT_EQ(object->GetName(), "made");
    }
}

TEST_F(BuiltinKindsTest, PostEffectKindsAreUnknownWhileShaderEffectsAreOff)
{
    cSceneManager* scene = GetSceneManager();
    ASSERT_FALSE(scene->AreShaderEffectsAvailable());
    for (const char* kind : {"posteffect", "motionblur"})
    {
        EXPECT_EQ(scene->GetKinds().FindKind(kind), -1) << kind;
        EXPECT_EQ(scene->CreateObject(kind, "effect", &scene->GetRoot()), nullptr) << kind;
    }
    EXPECT_EQ(scene->GetRoot().FindChild("effect"), nullptr);
}

} // namespace
