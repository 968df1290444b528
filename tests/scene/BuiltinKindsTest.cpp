/*
 * Checks the kind registry and the objects of the scene manager's built-in kinds. Kinds must
 * appear in the order of a fixed table and each must create an object that reports its kind and
 * given name. The default camera must be a "camera" object holding the screen camera itself. The
 * post-effect kinds must be neither registered nor creatable while shader effects are off. Each
 * test runs between two calls to SingletoneBase::DestroyAll, so singletons left by one test are
 * not seen by the next.
 */
#include "engine/core/SingletoneBase.h"
#include "engine/scene/cGameObject.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cameras/cGameCamera.h"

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
    // The kinds this build has, in the order of the kind table (the post-effect kinds are off); the others join
    // them in their places.
    const char* const table[] = {"object",        "geometry",      "camera",      "camera_ex",     "camera_screen",
                                 "button",        "anim_button",   "text",        "flash",         "slider",
                                 "checkbox",      "render_target", "editbox",     "button_text",   "menu_item",
                                 "clip_rect",     "sound_control", "target_object", "clear_z",     "radio",
                                 "scene_light",   "water2d",       "focus_group", "subscene"};
    // Starting below zero lets the first kind sit at index 0; each later kind must have a strictly
    // larger index, which checks the relative order while allowing gaps where kinds outside the
    // table sit.
    int32_t previous = -1;
    for (const char* kind : table)
    {
        const int32_t index = kinds.FindKind(kind);
        EXPECT_GT(index, previous) << kind;
        previous = index;
        // With a null parent no tree holds the object, so the unique_ptr owns it and deletes it
        // before the next kind is made.
        std::unique_ptr<cGameObject> object(scene->CreateObject(kind, "made", nullptr));
        ASSERT_NE(object, nullptr) << kind;
        EXPECT_STREQ(object->GetTypeName(), kind);
        EXPECT_EQ(object->GetName(), "made");
    }
    // Pins the first two entries absolutely, which the relative order check alone would not.
    EXPECT_EQ(kinds.FindKind("object"), 0);
    EXPECT_EQ(kinds.FindKind("geometry"), 1);
}

TEST_F(BuiltinKindsTest, TheDefaultCameraIsACameraObjectWhoseCameraIsTheScreens)
{
    cSceneManager* scene = GetSceneManager();
    cGameObject* camera = scene->GetDefaultCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_STREQ(camera->GetTypeName(), "camera");
    // Addresses are compared, so this holds only when the camera object's camera is the screen
    // camera instance itself.
    EXPECT_EQ(&static_cast<cGameCamera*>(camera)->GetCamera(), &scene->GetScreenCamera());
}

TEST_F(BuiltinKindsTest, PostEffectKindsAreUnknownWhileShaderEffectsAreOff)
{
    cSceneManager* scene = GetSceneManager();
    // Every check below depends on effects being off, so the test stops here otherwise.
    ASSERT_FALSE(scene->AreShaderEffectsAvailable());
    for (const char* kind : {"posteffect", "motionblur"})
    {
        EXPECT_EQ(scene->GetKinds().FindKind(kind), -1) << kind;
        EXPECT_EQ(scene->CreateObject(kind, "effect", &scene->GetRoot()), nullptr) << kind;
    }
    // Proves the refused creation attached nothing under the root it was given as parent.
    EXPECT_EQ(scene->GetRoot().FindChild("effect"), nullptr);
}

} // namespace
