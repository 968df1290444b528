/*
 * Builds emitter objects from scene XML and checks how the emitter object kind wires a named
 * emitter resource into a cEmitterDrawable: which effect it plays, how it follows its scene node,
 * what it draws, and how it answers when the resource cannot be found. SetUp registers the emitter
 * kinds and the "snow" resource before any Build compiles a scene. Time moves only through
 * manager->Update, so the object's per-frame logic runs as it would in the game. Drawables are
 * reached by casting the built object to cGameEmitter. Draw counts come from the device call log,
 * which is cleared just before each Render so only that call is counted.
 */
#include "EmitterTestSupport.h"

#include "engine/core/Random.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/core/xml/cXmlDocument.h"
#include "engine/graphics/device/cCamera.h"
#include "engine/particles/cEmitter.h"
#include "engine/particles/cEmitterInstance.h"
#include "engine/particles/cGameEmitter.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneCompiler.h"
#include "engine/scene/cSceneManager.h"
#include "ParticleSceneTest.h"
#include "tests/support/TestStreams.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using enum AffectorParameter;
using enum AffectorKind;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// "snow" lasts 2 s and loops; the file is written by the engine's writer (its bytes are checked elsewhere).
std::string SnowFile()
{
    // The "snow" resource holds one description lasting 2 s, and its effect is named "snowfall"
    // with looping on. The first test relies on the effect name differing from the resource name.
    auto effect = MakeEffect(Descriptions(MakeDesc({Lasting(2)})), "snowfall", true);
    cMemoryStream stream;
    EXPECT_TRUE(WriteEmitterEffect(stream, *effect));
    return BytesOf(stream);
}

class EmitterObjectTest : public ParticleSceneTest
{
protected:
    void SetUp() override
    {
        StartDevice(5);
        RegisterEmitterKinds();
        // This is registered before StartFrame and before any Build, so a scene naming
        // emitter="snow" can resolve it.
        resources.Add("emitter", "snow", SnowFile());
        StartFrame();
    }

    static cEmitterDrawable& DrawableOf(cGameObject* object)
    {
        // A reference dynamic_cast throws std::bad_cast when the object is not a cGameEmitter, so
        // building the wrong kind fails the test instead of yielding null.
        return dynamic_cast<cGameEmitter&>(*object).GetEmitterDrawable();
    }
};

TEST_F(EmitterObjectTest, TheKindBuildsTheEmitterNamedInTheSceneAndPlaysItByItsEffectName)
{
    cGameObject* root = Build(R"(<scene><emitter name="fx" emitter="snow"/></scene>)");
    cGameObject* object = root->FindChild("fx");
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->GetTypeName(), "emitter");
    cEmitterDrawable& drawable = DrawableOf(object);
    ASSERT_NE(drawable.GetEmitter(), nullptr);
    // With no shader attribute in the scene, the drawable reports this default shader name.
    EXPECT_EQ(drawable.GetShader(), "default_color_attr");
    EXPECT_TRUE(drawable.IsAnimationLooping()) << "the effect's loop flag";
    EXPECT_EQ(drawable.GetAnimationName(), "snowfall");
    EXPECT_FALSE(drawable.IsAnimationPlaying());

    object->PlayAnimation("snow");
    EXPECT_FALSE(drawable.IsAnimationPlaying()) << "the resource name is not the effect's name";
    object->PlayAnimation("snowfall");
    EXPECT_TRUE(drawable.IsAnimationPlayingByName("snowfall"));

    // The value 4 becomes the animation length. Against the 2 s effect, the emitter's time scale
    // then reads 2.
    object->SetAnimationSpeed("snowfall", 4.0f);
    EXPECT_FLOAT_EQ(drawable.GetEmitter()->GetTimeScale(), 2.0f);
    EXPECT_FLOAT_EQ(drawable.GetAnimationLength(), 4.0f);
    object->StopAnimation();
    EXPECT_FALSE(drawable.IsAnimationPlaying());
}

TEST_F(EmitterObjectTest, TheFirstUpdateIsSkippedThenTheEmitterFollowsTheObject)
{
    cGameObject* root = Build(R"(<scene><emitter name="fx" emitter="snow" local="1 0 0 0 1 0 0 0 1 300 200 0"/></scene>)");
    cGameObject* object = root->FindChild("fx");
    object->PlayAnimation("snowfall");
    cEmitter* emitter = DrawableOf(object).GetEmitter();
    // Three half-second updates are made, but the first is swallowed, so the emitter's clock ends
    // at 1.0 rather than 1.5.
    manager->Update(0.5f);
    EXPECT_EQ(emitter->GetTime(), 0.0f) << "a new emitter is neither moved nor advanced in its first frame";
    manager->Update(0.5f);
    manager->Update(0.5f);
    EXPECT_FLOAT_EQ(emitter->GetTime(), 1.0f);
    ASSERT_EQ(emitter->GetParticleCount(), 50u);
    // The first particle is born at the translation (300, 200, 0) from the object's local matrix.
    // This shows the emitter was placed at the node before it emitted.
    EXPECT_EQ(emitter->GetInstances()[0]->GetParticles()[0].origin, cVector3(300, 200, 0));
}

TEST_F(EmitterObjectTest, SimulatingOverTheParentKeepsParticlesInItsSpaceAndDrawsWithItsMatrix)
{
    cGameObject* root = Build(R"(<scene>
        <object name="sled" local="1 0 0 0 1 0 0 0 1 100 0 0">
            <emitter name="trail" emitter="snow" sim_over_parent="1" local="1 0 0 0 1 0 0 0 1 10 5 0"/>
        </object>
    </scene>)");
    cGameObject* sled = root->FindChild("sled");
    cGameObject* trail = sled->FindChild("trail");
    trail->PlayAnimation("snowfall");
    for (int i = 0; i < 3; ++i)
        manager->Update(0.5f);
    cEmitter* emitter = DrawableOf(trail).GetEmitter();
    // With sim_over_parent, the emitter sits at the child's local offset (10, 5, 0) and not at the
    // world point (110, 5, 0). The parent's matrix is applied at draw time instead.
    EXPECT_EQ(emitter->GetPosition(), cVector3(10, 5, 0)) << "relative to the parent";
    trail->Render();
    EXPECT_EQ(m_pGraphics->GetWorldMatrix(), sled->GetNode().GetWorldMatrix());

    // A second scene with the same offset but no parent option serves as the control case.
    cGameObject* plain = Build(R"(<scene><emitter name="p" emitter="snow" local="1 0 0 0 1 0 0 0 1 10 5 0"/></scene>)");
    cGameObject* loose = plain->FindChild("p");
    loose->PlayAnimation("snowfall");
    for (int i = 0; i < 3; ++i)
        manager->Update(0.5f);
    loose->Render();
    EXPECT_EQ(m_pGraphics->GetWorldMatrix(), cMatrix()) << "world-space particles draw with the identity";
}

// A level count that is no number or below 0 leaves the particles in world space, named in the log.
TEST_F(EmitterObjectTest, ALevelCountThatIsNoCountKeepsTheParticlesInWorldSpace)
{
    // Both a word that is no number and a negative count are refused. SCOPED_TRACE tags any
    // failure with the value under test.
    for (const char* levels : {"parent", "-1"})
    {
        SCOPED_TRACE(levels);
        testing::internal::CaptureStderr();
        cGameObject* root = Build(std::string(R"(<scene><object name="sled" local="1 0 0 0 1 0 0 0 1 100 0 0">
            <emitter name="trail" emitter="snow" sim_over_parent=")") + levels + R"("/></object></scene>)");
        const std::string logged = testing::internal::GetCapturedStderr();
        // The log line begins with the object's name, which lets the check match the message for
        // this object.
        EXPECT_NE(logged.find("trail: sim_over_parent is"), std::string::npos) << logged;
        cGameObject* trail = root->FindChild("sled")->FindChild("trail");
        trail->PlayAnimation("snowfall");
        for (int i = 0; i < 3; ++i)
            manager->Update(0.5f);
        trail->Render();
        EXPECT_EQ(m_pGraphics->GetWorldMatrix(), cMatrix());
    }
}

TEST_F(EmitterObjectTest, AStoppedEmitterDrawsNothingEvenWithLiveParticles)
{
    cGameObject* root = Build(R"(<scene><emitter name="fx" emitter="snow"/></scene>)");
    cGameObject* object = root->FindChild("fx");
    object->PlayAnimation("snowfall");
    for (int i = 0; i < 3; ++i)
        manager->Update(0.5f);
    ASSERT_GT(DrawableOf(object).GetEmitter()->GetParticleCount(), 0u);
    // The log is cleared before each Render so Count sees only that draw.
    Device()->ClearCallLog();
    object->Render();
    EXPECT_EQ(Count(eGpuCall::Draw), 1u);
    // Stopping hides particles that are still alive, so the next Render issues no draw at all.
    object->StopAnimation();
    Device()->ClearCallLog();
    object->Render();
    EXPECT_EQ(Count(eGpuCall::Draw), 0u);
}

TEST_F(EmitterObjectTest, AnUnknownEmitterLeavesTheObjectWithoutOneAndNeutralAnswers)
{
    CaptureStderr();
    // The shader attribute is kept even though the emitter lookup fails.
    cGameObject* root = Build(R"(<scene><emitter name="fx" emitter="blizzard" shader="glow"/></scene>)");
    EXPECT_NE(GetCapturedStderr().find("\"blizzard\" is unknown"), std::string::npos);
    cGameObject* object = root->FindChild("fx");
    cEmitterDrawable& drawable = DrawableOf(object);
    EXPECT_EQ(drawable.GetEmitter(), nullptr);
    EXPECT_EQ(drawable.GetShader(), "glow");
    // With no emitter, every query gives a neutral value: not playing, an empty name and zero
    // length. Neither Update nor Render draws anything.
    object->PlayAnimation("");
    EXPECT_FALSE(drawable.IsAnimationPlaying());
    EXPECT_EQ(drawable.GetAnimationName(), "");
    EXPECT_EQ(drawable.GetAnimationLength(), 0.0f);
    Device()->ClearCallLog();
    manager->Update(0.5f);
    object->Render();
    EXPECT_EQ(Count(eGpuCall::Draw), 0u);
}

} // namespace
