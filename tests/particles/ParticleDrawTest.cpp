/*
 * Exercises the particle-system drawing path and the psystem object kind on a recording device.
 * Some tests render a cParticleSystem directly and inspect the call log and the bytes of the bound
 * vertex buffer. Others build a psystem object from scene XML and reach its cParticleDrawable.
 * They check how animation calls map onto the effect's sequences and how the system follows the
 * object's node. SetUp registers the kinds and a "sparks" resource before StartFrame, so every
 * Build can resolve it. Each log is cleared right before the call being measured.
 */
#include "PsysTestSupport.h"

#include "engine/core/Random.h"
#include "engine/core/xml/cXmlDocument.h"
#include "engine/graphics/device/cCamera.h"
#include "engine/particles/cGamePSystem.h"
#include "engine/particles/cParticle.h"
#include "engine/particles/cParticleSystem.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneCompiler.h"
#include "engine/scene/cSceneManager.h"
#include "platform/gpu/GpuResources.h"
#include "ParticleSceneTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class ParticleDrawTest : public ParticleSceneTest
{
protected:
    void SetUp() override
    {
        StartDevice(9);
        RegisterParticleKinds();
        resources.Add("psys", "sparks", PsysBytes(SimpleEffect(4, 0.1f, 10.0f)));
        StartFrame();
    }

    static cParticleDrawable& DrawableOf(cGameObject* object)
    {
        return dynamic_cast<cGamePSystem&>(*object).GetParticleDrawable();
    }
    // Copies the bound vertex buffer back as particle vertices. It returns an empty list when no
    // buffer is bound, and the integer division drops trailing bytes that do not fill a whole
    // vertex.
    std::vector<cParticleVertex> DrawnVertices() const
    {
        const cGpuVertexBuffer* source = Device()->GetStreamSource();
        std::vector<cParticleVertex> vertices;
        if (!source)
            return vertices;
        vertices.resize(source->GetSize() / sizeof(cParticleVertex));
        std::memcpy(vertices.data(), source->GetBytes(), vertices.size() * sizeof(cParticleVertex));
        return vertices;
    }
    // Keeps only the calls of one kind, in log order.
    std::vector<cGpuCall> Calls(eGpuCall kind) const
    {
        std::vector<cGpuCall> calls;
        for (const cGpuCall& call : Device()->GetCallLog())
            if (call.kind == kind)
                calls.push_back(call);
        return calls;
    }

};

TEST_F(ParticleDrawTest, AllSquaresAreDrawnInOneBatchInListOrderWithTheDepthTestOffAndRestored)
{
    cParticleEffectDesc d = SimpleEffect(5, 0.1f, 10.0f);
    // A texture name that resolves to nothing exercises the untextured path. Render must still
    // draw without logging a failure.
    d.textureName = "no such texture";
    cParticleSystem system(d);
    system.Play("loop");
    for (int i = 0; i < 3; ++i)
        system.Update(0.1f);
    const size_t count = system.GetParticles().size();
    // SimpleEffect(5, 0.1f, 10.0f) adds 5 particles per 0.1 s update here, so three updates leave
    // 15.
    ASSERT_EQ(count, 15u);
    // The depth test is switched on first, so the test can see Render turn it off and then restore
    // it.
    m_pGraphics->SetDepthTest(true);
    Device()->ClearCallLog();
    testing::internal::CaptureStderr();
    system.Render();
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("Failed to draw"), std::string::npos);

    const auto draws = Calls(eGpuCall::Draw);
    ASSERT_EQ(draws.size(), 1u);
    // Field c holds the primitive count: 15 squares × 2 triangles = 30.
    EXPECT_EQ(draws[0].c, count * 2) << "two triangles a square";
    EXPECT_TRUE(m_pGraphics->IsDepthTest());
    const auto vertices = DrawnVertices();
    ASSERT_GE(vertices.size(), count * 4);
    // Vertices come four per particle in the system's list order, so particle q fills slots 4q to
    // 4q+3.
    for (size_t q = 0; q < count; ++q)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(vertices[q * 4 + k].position, system.GetParticles()[q]->GetVertices()[k].position);
    EXPECT_FLOAT_EQ(vertices[0].u, 1.0f);
    EXPECT_FLOAT_EQ(vertices[2].v, 0.0f);
    bool selectsDiffuse = false;
    for (const cGpuCall& call : Calls(eGpuCall::StageState))
        selectsDiffuse = selectsDiffuse || (call.a == 0 && call.b == D3DTSS_COLOROP && call.c == D3DTOP_SELECTARG2);
    EXPECT_TRUE(selectsDiffuse) << "without its texture a square shows its colour alone";
}

TEST_F(ParticleDrawTest, AnEmptySystemDrawsNothing)
{
    const cParticleEffectDesc effect = SimpleEffect();
    cParticleSystem system(effect);
    Device()->ClearCallLog();
    system.Render();
    EXPECT_TRUE(Calls(eGpuCall::Draw).empty());
}

TEST_F(ParticleDrawTest, ThePsystemKindBuildsTheNamedEffectAndMapsAnimationsOntoItsSequences)
{
    cGameObject* root = Build(R"(<scene><psystem name="fx" particles="sparks"/></scene>)");
    cGameObject* object = root->FindChild("fx");
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->GetTypeName(), "psystem");
    // A psystem object reports sort value 100 and own mode unless the scene says otherwise.
    EXPECT_EQ(object->GetSort(), 100);
    cParticleDrawable& drawable = DrawableOf(object);
    ASSERT_NE(drawable.GetParticleSystem(), nullptr);
    EXPECT_EQ(drawable.GetMode(), cParticleDrawable::MODE_OWN);
    EXPECT_FALSE(drawable.IsAnimationPlaying());

    object->PlayAnimation("once");
    EXPECT_TRUE(drawable.IsAnimationPlaying());
    EXPECT_FALSE(drawable.IsAnimationLooping());
    // The "once" sequence runs the 10 s that SetUp passed to SimpleEffect.
    EXPECT_FLOAT_EQ(drawable.GetAnimationLength(), 10.0f);
    drawable.PlayAnimationLoop("whatever", true);
    EXPECT_TRUE(drawable.IsAnimationLooping()) << "the name is ignored";

    // The name is ignored here. The value 4 becomes both the length and the remaining time.
    object->SetAnimationSpeed("ignored", 4.0f);
    EXPECT_FLOAT_EQ(drawable.GetAnimationLength(), 4.0f);
    EXPECT_FLOAT_EQ(drawable.GetAnimationTime(), 4.0f) << "the remaining time restarts at the new duration";

    // Stopping only clears looping, so the current pass still runs to its end.
    object->StopAnimation();
    EXPECT_FALSE(drawable.IsAnimationLooping());
    EXPECT_TRUE(drawable.IsAnimationPlaying()) << "it plays out once more";
}

TEST_F(ParticleDrawTest, TheFirstUpdateIsSkippedThenTheSystemFollowsTheObject)
{
    cGameObject* root = Build(R"(<scene><psystem name="fx" particles="sparks"/></scene>)");
    cGameObject* object = root->FindChild("fx");
    ASSERT_NE(object, nullptr);
    cParticleDrawable& drawable = DrawableOf(object);
    drawable.PlayAnimation("loop");
    cParticleSystem* system = drawable.GetParticleSystem();
    // The node is moved and the hierarchy updated before the first Update, so the world matrix is
    // current when the system reads it.
    object->GetNode().SetPosition({30.0f, 40.0f, 0.0f});
    root->UpdateHierarchy(true, true);
    drawable.Update(0.1f);
    EXPECT_FLOAT_EQ(system->GetClock(), 0.0f) << "the first update is skipped";
    drawable.Update(0.1f);
    EXPECT_FLOAT_EQ(system->GetClock(), 0.1f);
    ASSERT_FALSE(system->GetParticles().empty());
    // The first particle's origin is the position (30, 40, 0) set above, so the system followed
    // the node.
    EXPECT_EQ(system->GetParticles()[0]->GetOrigin(), cVector3(30.0f, 40.0f, 0.0f));

    m_pGraphics->SetDepthTest(true);
    Device()->ClearCallLog();
    // Draw issues one draw and leaves the depth test as it found it.
    drawable.Draw();
    EXPECT_EQ(Calls(eGpuCall::Draw).size(), 1u);
    EXPECT_TRUE(m_pGraphics->IsDepthTest());
}

TEST_F(ParticleDrawTest, ModeParentIsSelectedOnlyByTheExactWord)
{
    const struct
    {
        const char* text;
        cParticleDrawable::eMode mode;
    } cases[] = {{"parent", cParticleDrawable::MODE_PARENT},
                 {"Parent", cParticleDrawable::MODE_OWN},
                 {"PARENT", cParticleDrawable::MODE_OWN},
                 {"own", cParticleDrawable::MODE_OWN},
                 {"", cParticleDrawable::MODE_OWN}};
    for (const auto& c : cases)
    {
        // Each case uses a fresh object, so a mode set by an earlier case cannot leak. Only the
        // exact lower-case "parent" selects parent mode; anything else, including an empty string,
        // keeps own mode.
        cGamePSystem object("fx", nullptr);
        object.SetProperty("mode", c.text);
        EXPECT_EQ(object.GetParticleDrawable().GetMode(), c.mode) << '"' << c.text << '"';
    }
}

TEST_F(ParticleDrawTest, AnUnknownEffectLeavesTheObjectWithNeutralAnswersAndNothingToDraw)
{
    cGameObject* root = Build(R"(<scene><psystem name="fx" particles="nothing here"/></scene>)");
    cGameObject* object = root->FindChild("fx");
    ASSERT_NE(object, nullptr);
    cParticleDrawable& drawable = DrawableOf(object);
    EXPECT_EQ(drawable.GetParticleSystem(), nullptr);
    // Playing and updating with no system changes nothing, and the Draw below records no device
    // call at all.
    object->PlayAnimation("loop");
    drawable.Update(0.1f);
    drawable.Update(0.1f);
    EXPECT_FALSE(drawable.IsAnimationPlaying());
    EXPECT_FLOAT_EQ(drawable.GetAnimationLength(), 0.0f);
    Device()->ClearCallLog();
    drawable.Draw();
    EXPECT_TRUE(Device()->GetCallLog().empty());

    // Assigning the particles property again rebuilds the system, now that the name resolves to
    // "sparks".
    object->SetProperty("particles", "sparks");
    EXPECT_NE(drawable.GetParticleSystem(), nullptr) << "setting the name again builds the system";
}

} // namespace
