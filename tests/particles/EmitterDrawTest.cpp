/*
 * Draw-side tests of the emitter against a test graphics device that records its calls and keeps
 * the bound vertex buffer. The fixture creates a device and seeds the cosmetic generator so
 * emission repeats. SetUp also opens a frame that TearDown closes, so each draw's range is checked
 * against the bound buffers. Tests build effects from descriptions, play and update the emitter,
 * clear the call log, then call BuildVertices and read back the draws and vertices. These checks
 * cover batching, depth order, colours, and the emitter's timing, looping and rebinding rules.
 */
#include "EmitterTestSupport.h"

#include "engine/core/Random.h"
#include "engine/graphics/device/cCamera.h"
#include "engine/graphics/materials/cMaterial.h"
#include "engine/particles/cEmitter.h"
#include "engine/particles/cEmitterCamera.h"
#include "engine/particles/cEmitterInstance.h"
#include "platform/gpu/GpuResources.h"
#include "tests/graphics/GraphicsTestPlatform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using enum AffectorParameter;
using enum AffectorKind;

// A full white tint passed to every update, so the instances' own red and blue reach the drawn
// vertices unchanged.
const cColor kWhite{1, 1, 1, 1};

class EmitterDrawTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        CreateDevice(Mode(1024, 768, true));
        SeedCosmeticRandom(3);
        // Inside a frame, so the device checks every draw's range against the bound buffers.
        m_pGraphics->BeginFrame();
    }
    void TearDown() override
    {
        m_pGraphics->EndFrame();
        GraphicsTest::TearDown();
    }
    // Builds and draws; false when the device refused a draw (logged).
    static bool BuildAndDraw(cEmitter& emitter)
    {
        // A refused draw is reported only on stderr, so the log is captured around the build and
        // searched for the message.
        testing::internal::CaptureStderr();
        emitter.BuildVertices();
        return testing::internal::GetCapturedStderr().find("Failed to draw") == std::string::npos;
    }

    // The vertices the device drew from, as the emitter wrote them.
    std::vector<cEmitterVertex> DrawnVertices() const
    {
        // Reads the buffer bound as the stream source. Its byte size divided by the vertex size
        // gives the vertex count, and no bound buffer yields an empty list.
        const cGpuVertexBuffer* source = Device()->GetStreamSource();
        std::vector<cEmitterVertex> vertices;
        if (!source)
            return vertices;
        const uint32_t count = source->GetSize() / sizeof(cEmitterVertex);
        vertices.resize(count);
        std::memcpy(vertices.data(), source->GetBytes(), count * sizeof(cEmitterVertex));
        return vertices;
    }
    // Keeps only the draw calls from the device's call log. The tests read `a` as the base vertex
    // and `c` as the triangle count.
    std::vector<cGpuCall> Draws() const
    {
        std::vector<cGpuCall> draws;
        for (const cGpuCall& call : Device()->GetCallLog())
            if (call.kind == eGpuCall::Draw)
                draws.push_back(call);
        return draws;
    }
};

TEST_F(EmitterDrawTest, AllParticlesGoInOneDrawEachInstanceSortedByDepthAndNotInterleaved)
{
    // Two instances spawning through a deep box, the first tinted red, the second blue.
    const auto effect = MakeEffect(Descriptions(MakeDesc({SpawnBox(0, 0, 50, 3), Tinted(1, 0, 0, 3)}),
                                              MakeDesc({SpawnBox(0, 0, 50, 3), Tinted(0, 0, 1, 3)})));
    cEmitter emitter(*effect);
    emitter.Play();
    // Five updates of 0.1 s fill both boxes with well over 50 particles.
    for (int i = 0; i < 5; ++i)
        emitter.Update(0.1f, kWhite, cEmitterCamera());
    const uint32_t particles = emitter.GetParticleCount();
    ASSERT_GT(particles, 50u);
    // Depth test is switched on first, so the check can see whether drawing changes it and puts it
    // back.
    m_pGraphics->SetDepthTest(true);
    const bool depthTest = m_pGraphics->IsDepthTest();
    // Clearing the log leaves only the calls made by this build.
    Device()->ClearCallLog();
    ASSERT_TRUE(BuildAndDraw(emitter));

    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].c, particles * 2) << "two triangles a square";
    EXPECT_EQ(m_pGraphics->IsDepthTest(), depthTest) << "the depth setting before the draw is restored";
    const auto vertices = DrawnVertices();
    // Each particle is a square of four vertices, so square q starts at vertex q * 4. The first
    // instance's squares come first, then the second's.
    ASSERT_GE(vertices.size(), particles * 4u);
    const size_t firstCount = emitter.GetInstances()[0]->GetParticles().size();
    for (size_t q = 0; q < particles; ++q)
    {
        const bool first = q < firstCount;
        ASSERT_EQ(vertices[q * 4].color, first ? 0xFFFF0000u : 0xFF0000FFu) << "square " << q;
        // Depth must not decrease within an instance. The boundary square at firstCount is skipped
        // because each instance is sorted on its own.
        if (q > 0 && q != firstCount)
        {
            ASSERT_LE(vertices[(q - 1) * 4].position.z, vertices[q * 4].position.z) << "square " << q;
        }
    }
}

TEST_F(EmitterDrawTest, NegativeAndNanDepthsSortWithoutBreakingTheOrder)
{
    const auto effect = MakeEffect(Descriptions(MakeDesc({EmitPerSecond(0, 3)})));
    cEmitter emitter(*effect);
    emitter.Play();
    std::vector<cEmitterParticle>& particles = emitter.GetInstances()[0]->GetParticles();
    // Particles are pushed in by hand, with a NaN and a negative zero among their depths; the
    // zero-rate emitter adds none of its own.
    for (float z : {3.0f, std::nanf(""), -2.0f, 1.0f, -0.0f, -7.5f})
    {
        cEmitterParticle particle;
        particle.Init({0, 0, z}, 10);
        particles.push_back(particle);
    }
    // One update integrates the hand-made particles so BuildVertices has their vertices.
    emitter.Update(0.1f, kWhite, cEmitterCamera());
    ASSERT_TRUE(BuildAndDraw(emitter));
    const auto vertices = DrawnVertices();
    ASSERT_GE(vertices.size(), 24u);
    EXPECT_TRUE(std::isnan(vertices[0].position.z)) << "a NaN depth sorts first";
    // Negative zero compares equal to 0.0f, so the third square passes against 0 whichever zero it
    // keeps.
    const float expected[] = {-7.5f, -2.0f, 0.0f, 1.0f, 3.0f};
    for (size_t q = 1; q < 6; ++q)
        EXPECT_EQ(vertices[q * 4].position.z, expected[q - 1]) << "square " << q;
}

TEST_F(EmitterDrawTest, BatchesPastTheQuadIndexBufferAreSplitSoNoIndexWraps)
{
    // An effectively unbounded rate in two instances fills each to kMaxParticles within two
    // updates, since the first update only accumulates.
    const auto effect = MakeEffect(Descriptions(MakeDesc({EmitPerSecond(1e9f, 3)}), MakeDesc({EmitPerSecond(1e9f, 3)})));
    cEmitter emitter(*effect);
    emitter.Play();
    emitter.Update(0.1f, kWhite, cEmitterCamera());
    emitter.Update(0.1f, kWhite, cEmitterCamera());
    ASSERT_EQ(emitter.GetParticleCount(), 2 * cEmitterInstance::kMaxParticles);
    Device()->ClearCallLog();
    ASSERT_TRUE(BuildAndDraw(emitter));
    const auto draws = Draws();
    // Two batches, each a full kQuadCount squares, the second starting right after the first, so
    // no draw indexes past the quad index buffer.
    ASSERT_EQ(draws.size(), 2u);
    for (size_t i = 0; i < draws.size(); ++i)
    {
        EXPECT_EQ(draws[i].a, i * cGraphics::kQuadCount * 4) << "base vertex of batch " << i;
        EXPECT_EQ(draws[i].c, cGraphics::kQuadCount * 2) << "triangles of batch " << i;
    }
}

TEST_F(EmitterDrawTest, NothingIsDrawnWithoutParticles)
{
    // The emitter is never played, so there are no particles and BuildVertices must issue no draw.
    const auto effect = MakeEffect(Descriptions(MakeDesc({Lasting(1)})));
    cEmitter emitter(*effect);
    Device()->ClearCallLog();
    emitter.BuildVertices();
    EXPECT_TRUE(Draws().empty());
}

TEST_F(EmitterDrawTest, ANonLoopingEffectStopsWhenItsLongestEmitterIsDoneAndItsLastParticleHasDied)
{
    // Durations 1 and 3; the effect's duration is the longest, 3.
    const auto effect = MakeEffect(Descriptions(MakeDesc({Lasting(1)}), MakeDesc({Lasting(3)})));
    cEmitter emitter(*effect);
    EXPECT_FLOAT_EQ(emitter.GetDuration(), 3.0f);
    emitter.Play();
    float time = 0;
    // The loop is bounded at 10 s so an emitter that never stops ends it instead of hanging. Up to
    // 3 s the effect must still be playing.
    while (emitter.IsPlaying() && time < 10)
    {
        emitter.Update(0.125f, kWhite, cEmitterCamera());
        time += 0.125f;
        if (time <= 3.0f)
        {
            ASSERT_TRUE(emitter.IsPlaying()) << time;
        }
    }
    // The last particles were spawned in the update that reached 2.875 s; they die when their age reaches 1 s.
    EXPECT_FLOAT_EQ(time, 3.75f);
    EXPECT_EQ(emitter.GetParticleCount(), 0u);
    // Stopping resets the effect clock to 0.
    EXPECT_EQ(emitter.GetTime(), 0.0f);
}

TEST_F(EmitterDrawTest, ALoopingEffectWhoseInstancesRestartThemselvesNeverCountsAsFinished)
{
    const auto effect = MakeEffect(Descriptions(MakeDesc({Lasting(1)}), MakeDesc({Lasting(3)})), "fx", true);
    cEmitter emitter(*effect);
    emitter.SetLooping(true);
    emitter.Play();
    for (int i = 0; i < 40; ++i)
    {
        emitter.Update(0.125f, kWhite, cEmitterCamera());
        ASSERT_TRUE(emitter.IsPlaying());
    }
    // Each instance restarts by itself when it reaches its duration, so the effect clock is never reset and the
    // short instance never resets the long one.
    EXPECT_FLOAT_EQ(emitter.GetTime(), 5.0f);
    EXPECT_FLOAT_EQ(emitter.GetInstances()[0]->GetTime(), 0.0f);
    EXPECT_FLOAT_EQ(emitter.GetInstances()[1]->GetTime(), 2.0f);
}

TEST_F(EmitterDrawTest, ATimeScaleOfTwoRunsEveryInstanceTwiceAsFast)
{
    auto effect = MakeEffect(Descriptions(MakeDesc({Lasting(3)})));
    cEmitter normal(*effect), fast(*effect);
    // At scale 2, four updates of 0.0625 s advance the instance by 0.5 s, the same as four
    // unscaled steps of 0.125 s. The emitter clock matches too, so equal particle counts follow.
    fast.SetTimeScale(2);
    normal.Play();
    fast.Play();
    for (int i = 0; i < 4; ++i)
    {
        normal.Update(0.125f, kWhite, cEmitterCamera());
        fast.Update(0.0625f, kWhite, cEmitterCamera());
    }
    EXPECT_FLOAT_EQ(fast.GetTime(), normal.GetTime());
    EXPECT_FLOAT_EQ(fast.GetInstances()[0]->GetTime(), 0.5f);
    EXPECT_EQ(fast.GetParticleCount(), normal.GetParticleCount());
}

TEST_F(EmitterDrawTest, WithoutACameraTheClockRunsAndTheParticlesFreeze)
{
    const auto effect = MakeEffect(Descriptions(MakeDesc({Lasting(3)})));
    cEmitter emitter(*effect);
    emitter.Play();
    // With no current camera the update advances only the emitter clock and leaves the instance at
    // time 0.
    m_pGraphics->SetCurrentCamera(nullptr);
    emitter.Update(0.5f, kWhite);
    EXPECT_FLOAT_EQ(emitter.GetTime(), 0.5f);
    EXPECT_FLOAT_EQ(emitter.GetInstances()[0]->GetTime(), 0.0f);

    // Once a camera is current, two half-second updates bring the instance to 1 s. The first
    // accumulates 50 particles at 100 a second and the second emits them.
    cCamera camera;
    m_pGraphics->SetCurrentCamera(&camera);
    emitter.Update(0.5f, kWhite);
    emitter.Update(0.5f, kWhite);
    EXPECT_FLOAT_EQ(emitter.GetInstances()[0]->GetTime(), 1.0f);
    EXPECT_EQ(emitter.GetParticleCount(), 50u);
    // The camera is a local, so it is cleared before the test ends to leave no dangling pointer in
    // the graphics object.
    m_pGraphics->SetCurrentCamera(nullptr);
}

TEST_F(EmitterDrawTest, RebindingAnEffectKeepsMatchingInstancesAndAddsOrRemovesTheRest)
{
    auto three = MakeEffect(Descriptions(MakeDesc({Lasting(3)}), MakeDesc({Lasting(3)}), MakeDesc({Lasting(3)})));
    auto one = MakeEffect(Descriptions(MakeDesc({Lasting(5)})));
    cEmitter emitter(*one);
    emitter.Play();
    for (int i = 0; i < 4; ++i)
        emitter.Update(0.125f, kWhite, cEmitterCamera());
    // The first instance has run 0.5 s. After binding the three-description effect it keeps that
    // clock and its particles, the two new instances start at 0, and the duration becomes the new
    // maximum, 3.
    const size_t particles = emitter.GetInstances()[0]->GetParticles().size();
    emitter.SetEffect(*three);
    ASSERT_EQ(emitter.GetInstances().size(), 3u);
    EXPECT_FLOAT_EQ(emitter.GetDuration(), 3.0f);
    EXPECT_FLOAT_EQ(emitter.GetInstances()[0]->GetTime(), 0.5f);
    EXPECT_EQ(emitter.GetInstances()[0]->GetParticles().size(), particles);
    EXPECT_EQ(emitter.GetInstances()[2]->GetTime(), 0.0f);
    // Binding back to one description removes the extra instances.
    emitter.SetEffect(*one);
    EXPECT_EQ(emitter.GetInstances().size(), 1u);
}

TEST_F(EmitterDrawTest, WithoutATextureTheSquaresShowTheirVertexColours)
{
    const auto effect = MakeEffect(Descriptions(MakeDesc({Lasting(1)})));
    cEmitter emitter(*effect);
    // With no texture, the single stage selects its second argument for both colour and alpha, and
    // the colour's second argument is the diffuse vertex colour.
    const cMaterial& material = *emitter.GetMaterial();
    ASSERT_EQ(material.m_layers.size(), 1u);
    EXPECT_EQ(material.m_layers[0].GetTexture(), nullptr);
    ASSERT_EQ(material.m_stageStates.size(), 1u);
    EXPECT_EQ(material.m_stageStates[0].colorOp, uint32_t(D3DTOP_SELECTARG2));
    EXPECT_EQ(material.m_stageStates[0].colorArg2, uint32_t(D3DTA_DIFFUSE));
    EXPECT_EQ(material.m_stageStates[0].alphaOp, uint32_t(D3DTOP_SELECTARG2));
}

} // namespace
