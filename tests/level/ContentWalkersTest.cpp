/*
 * Loads the walkers' scenes from the shipped content and checks them the way a level uses them.
 * Each scene tree resource is compiled into a fresh game object under one shared root, with stderr
 * captured around the load so any "Error" the loader prints fails the test. Each of the five
 * humans must have five poses, each with a coat geometry and a "move" motion, and a step that
 * still plays after 20 frames but has ended after 40. The suitcase must have its four drawn parts.
 * Load depends on SetUp having started the kit in the content directory.
 */
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneTreeResource.h"
#include "engine/scene/drawables/cGameGeometry.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// The walkers' own content, read from content/data as the game reads it.
class ContentWalkersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kit.StartIn(std::string(FM_SOURCE_DIR "/content"));
        // Every loaded object hangs under this "level" object, which sits in the scene manager's
        // root the way a level does.
        root = new cGameObject("level", &GetSceneManager()->GetRoot());
    }
    // Returns null, after recording a failure, when the name yields no resource or the resource
    // has no compiled scene, so callers ASSERT on the result before using it; the object is named
    // after the scene and parented to root.
    cGameObject* Load(const std::string& name)
    {
        const cSceneTreeHandle scene(name);
        EXPECT_TRUE(scene && scene->GetScene()) << name;
        if (!scene || !scene->GetScene())
            return nullptr;
        auto* object = new cGameObject(name, root);
        object->LoadFromNode(scene->GetScene()->GetRoot());
        return object;
    }

    cGameLogicKit kit;
    cGameObject* root = nullptr;
};

TEST_F(ContentWalkersTest, EachPersonHasItsFivePosesAndEachStepLastsHalfASecond)
{
    for (int model = 1; model <= 5; ++model)
    {
        const std::string name = "human_" + std::to_string(model);
        // Capturing only around the load ties any "Error" line to the model being loaded, not to
        // frames stepped earlier.
        CaptureStderr();
        cGameObject* human = Load(name);
        const std::string log = GetCapturedStderr();
        ASSERT_NE(human, nullptr);
        EXPECT_EQ(log.find("Error"), std::string::npos) << name << "\n" << log;
        for (const char* pose : {"up", "left", "right", "down", "stand"})
        {
            // Poses are looked up under the object's "parent" child, so a pose named only at the
            // top level would fail here.
            cGameObject* part = human->FindByPath(std::string("parent/") + pose);
            ASSERT_NE(part, nullptr) << name << " " << pose;
            EXPECT_NE(dynamic_cast<cGameGeometry*>(part->FindByPath("figure/coat")), nullptr) << name << " " << pose;
            part->PlayMotion("move");
            part->PlayAnimation("move");
            EXPECT_TRUE(part->IsMotionPlayingByName("move")) << name << " " << pose;
            // Standing keeps the feet together; every walking pose steps.
            EXPECT_EQ(part->IsAnimationPlaying("move"), std::string(pose) != "stand") << name << " " << pose;
        }
        // Twenty of the kit's default frames in, the step must still play, and twenty more must
        // end it; this brackets the step's length between those two frame counts.
        kit.StepFrames(20);
        EXPECT_TRUE(human->IsMotionPlayingByName("move")) << name;
        kit.StepFrames(20);
        EXPECT_FALSE(human->IsMotionPlayingByName("move")) << name << ": one step has ended";
        EXPECT_FALSE(human->IsAnimationPlaying("move")) << name;
    }
}

TEST_F(ContentWalkersTest, TheSuitcaseIsDrawn)
{
    CaptureStderr();
    cGameObject* suitcase = Load("suitcase");
    const std::string log = GetCapturedStderr();
    ASSERT_NE(suitcase, nullptr);
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    // Each part must be drawable geometry, not just a named node; dynamic_cast yields null for a
    // missing child as well as for one of another kind.
    for (const char* part : {"case", "strap", "handle", "wheels"})
        EXPECT_NE(dynamic_cast<cGameGeometry*>(suitcase->FindChild(part)), nullptr) << part;
}

} // namespace
