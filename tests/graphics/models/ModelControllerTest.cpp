#include "engine/core/xml/cXmlDocument.h"
#include "engine/graphics/models/cFrameController.h"
#include "engine/graphics/models/cMorphController.h"
#include "engine/graphics/models/cSkinController.h"
#include "engine/graphics/device/cDirectXVertexBuffer.h"
#include "engine/graphics/models/cMesh.h"
#include "engine/graphics/models/cSceneData.h"
#include "tests/graphics/models/ModelTestFixture.h"
#include "tests/support/TestText.h"
#include "tools/model_writer/ModelDescriptionXml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

using namespace gscene_test;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace
{
constexpr float kTolerance = 1e-3f;

// A triangle whose z is the key number at every key: key times 0, 5 and 10; texture set 0 moves with it.
ModelMesh MorphLadder(uint32_t clipFlags, float duration = 2.0f)
{
    ModelMesh mesh = MorphedTriangle();
    mesh.keyTimes = {0.0f, 5.0f, 10.0f};
    mesh.clips = {ModelClip{"ripple", 0.0f, 10.0f, duration, clipFlags},
                  ModelClip{"middle", 5.0f, 10.0f, 1.0f, 0}};
    mesh.morph.clear();
    ModelMorphChannel position{GSCENE_MORPH_POSITION, {}};
    ModelMorphChannel uv{GSCENE_MORPH_TEXTURE0, {}};
    for (float z : {0.0f, 1.0f, 2.0f})
    {
        position.keys.push_back({0, 0, z, 1, 0, z, 0, 1, z});
        uv.keys.push_back({z, 0, z, 0, z, 1});
    }
    mesh.morph = {position, uv};
    return mesh;
}

// A quad whose texture walks a 4 x 2 grid of 8 frames; clip "walk" runs frames 0 to 8 over 2 seconds.
ModelMesh FrameQuad(uint32_t clipFlags, uint32_t columns = 4)
{
    ModelMesh mesh = Quad("sign");
    mesh.controllerKind = GSCENE_CONTROLLER_FRAMES;
    mesh.frames = FrameAnimRecord{0.25f, 0.5f, 8, columns};
    mesh.clips = {ModelClip{"walk", 0.0f, 8.0f, 2.0f, clipFlags}};
    return mesh;
}

// The skinned arm with clips that hold one key each: "down" the rest pose at key 0, "up" the root turned 90
// degrees about z with the tip bone scaled 2 and moved to y 2 (key 1); "wave" moves from key 0 to key 1.
ModelMesh PosedArm()
{
    ModelMesh mesh = SkinnedArm();
    mesh.clips = {ModelClip{"wave", 0.0f, 1.0f, 5.0f, 0}, ModelClip{"down", 0.0f, 0.0f, 1.0f, 0},
                  ModelClip{"up", 1.0f, 1.0f, 1.0f, 0}};
    return mesh;
}

// Meshes loaded from models registered by name on the recording device; what a test checks of the vertices is
// what the device was given to draw.
class ModelControllerTest : public ModelTest
{
public:
    // Registers the meshes as the model "model" (a new name each call) and loads the named one.
    cModelController* Make(const std::vector<ModelMesh>& meshes, const std::string& name)
    {
        ModelDescription d;
        d.meshes = meshes;
        const std::string model = "model" + std::to_string(m_models++);
        AddModel(model, d);
        m_mesh = std::make_unique<cMesh>();
        m_mesh->Load(model + "." + name, false);
        EXPECT_NE(m_mesh->GetMeshRecord(), nullptr) << name;
        return m_mesh->GetController();
    }
    // Advances the mesh's controller, as the model drawable does while it plays, and draws the mesh.
    void Step(float seconds) { Step(*m_mesh, seconds); }
    void Step(cMesh& mesh, float seconds)
    {
        if (mesh.GetController()->IsPlaying())
            mesh.GetController()->Update(seconds);
        Draw(mesh);
    }
    void Draw(cMesh& mesh)
    {
        m_pGraphics->BeginFrame();
        mesh.Draw(cColor(1, 1, 1, 1));
        m_pGraphics->EndFrame();
        m_drawn = &mesh;
    }
    // Float at the byte offset of vertex v in the vertices the device drew last.
    float Float(uint32_t v, uint32_t byteOffset) const
    {
        const cGpuVertexBuffer* drawn = Device()->GetStreamSource();
        EXPECT_NE(drawn, nullptr);
        if (!drawn)
            return NAN;
        const size_t stride = m_drawn->GetVertexBuffer()->GetStride();
        float f;
        std::memcpy(&f, drawn->GetBytes() + (m_drawn->GetFirstVertex() + v) * stride + byteOffset, 4);
        return f;
    }
    cVector3 Position(uint32_t v) const { return {Float(v, 0), Float(v, 4), Float(v, 8)}; }
    static std::pair<float, float> UvOffset(const cMesh& mesh)
    {
        float u = -1.0f, v = -1.0f;
        mesh.GetMaterialControllers()[0].GetUvOffset(u, v);
        return {u, v};
    }

    std::unique_ptr<cMesh> m_mesh;
    const cMesh* m_drawn = nullptr;
    int m_models = 0;
};

void ExpectNear(const cVector3& actual, const cVector3& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}
} // namespace

TEST_F(ModelControllerTest, ControllerKindOfTheRecordChoosesTheClass)
{
    ModelMesh plain = Quad("plain");
    ModelMesh odd = Quad("odd");
    odd.controllerKind = 4;
    const std::vector<ModelMesh> meshes = {plain, odd, FrameQuad(0), MorphLadder(0), PosedArm()};
    const auto kindOf = [&](const char* name) -> std::string {
        const cModelController* c = Make(meshes, name);
        if (!c)
            return "none";
        if (dynamic_cast<const cMorphController*>(c))
            return "morph";
        if (dynamic_cast<const cFrameController*>(c))
            return "frames";
        return dynamic_cast<const cSkinController*>(c) ? "skin" : "other";
    };
    EXPECT_EQ(kindOf("plain"), "none");
    EXPECT_EQ(kindOf("odd"), "none");
    EXPECT_EQ(kindOf("sign"), "frames");
    EXPECT_EQ(kindOf("wave"), "morph");
    EXPECT_EQ(kindOf("arm"), "skin");
}

TEST_F(ModelControllerTest, MorphMixesTheKeysAroundTheClipTime)
{
    cModelController* c = Make({MorphLadder(0)}, "wave");
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->NeedsOwnVertexBuffer());
    c->Play(0, PlayRequest{1.0f, "ripple"});
    EXPECT_TRUE(c->IsPlaying());
    EXPECT_FLOAT_EQ(c->GetLength(), 2.0f);
    // 0.5 s of 2 s is key time 2.5: halfway from key 0 to key 1.
    Step(0.5f);
    ExpectNear(Position(1), {1, 0, 0.5f}, "position at 0.5 s");
    EXPECT_NEAR(Float(2, 24), 0.5f, kTolerance);         // u of vertex 2 follows its channel
    EXPECT_NEAR(Float(0, 12 + 8), -1.0f, kTolerance);    // the normal has no channel and stays
    Step(1.0f);
    ExpectNear(Position(0), {0, 0, 1.5f}, "position at 1.5 s");
    // A non-looping clip stops on its last key.
    Step(1.0f);
    EXPECT_FALSE(c->IsPlaying());
    EXPECT_FLOAT_EQ(c->GetTime(), 2.0f);
    ExpectNear(Position(2), {0, 1, 2}, "position after the end");
}

TEST_F(ModelControllerTest, SteppedMorphSwitchesKeysAtHalfway)
{
    cMorphController* c = static_cast<cMorphController*>(Make({MorphLadder(kGSceneClipStepped)}, "wave"));
    ASSERT_NE(c, nullptr);
    c->Play(0, PlayRequest{1.0f, "ripple"});
    Step(0.45f); // key time 2.25: fraction 0.45 from key 0 to key 1
    EXPECT_FLOAT_EQ(c->GetFraction(), 0.0f);
    ExpectNear(Position(0), {0, 0, 0}, "before halfway");
    Step(0.1f); // key time 2.75, fraction 0.55
    EXPECT_FLOAT_EQ(c->GetFraction(), 1.0f);
    ExpectNear(Position(0), {0, 0, 1}, "after halfway");
}

TEST_F(ModelControllerTest, MorphWritesTheVerticesOnlyWhenTheyChanged)
{
    cModelController* c = Make({MorphLadder(0)}, "wave");
    ASSERT_NE(c, nullptr);
    c->Play(0, PlayRequest{1.0f, "ripple"});
    Step(0.5f);
    // Something else writes the copy; without a change of time the controller leaves it alone.
    const float marker = 42.0f;
    auto* vertices = static_cast<uint8_t*>(m_mesh->LockVertices(0));
    ASSERT_NE(vertices, nullptr);
    std::memcpy(vertices + 8, &marker, 4);
    m_mesh->UnlockVertices();
    Draw(*m_mesh);
    EXPECT_FLOAT_EQ(Float(0, 8), 42.0f);
    c->SetTime(0.5f);
    Draw(*m_mesh);
    EXPECT_NEAR(Float(0, 8), 0.5f, kTolerance);
}

TEST_F(ModelControllerTest, LoopingMorphIsNotRestartedButAFrameClipIs)
{
    cModelController* morph = Make({MorphLadder(kGSceneClipLoop)}, "wave");
    ASSERT_NE(morph, nullptr);
    morph->Play(0, PlayRequest{1.0f, "ripple"});
    Step(0.75f);
    morph->Play(0, PlayRequest{1.0f, "ripple"});
    EXPECT_FLOAT_EQ(morph->GetTime(), 0.75f);
    // Past its end a looping morph wraps and keeps playing.
    Step(1.5f);
    EXPECT_TRUE(morph->IsPlaying());
    EXPECT_NEAR(morph->GetTime(), 0.25f, 1e-5f);

    cModelController* frames = Make({FrameQuad(kGSceneClipLoop)}, "sign");
    ASSERT_NE(frames, nullptr);
    frames->Play(0, PlayRequest{1.0f, "walk"});
    Step(0.75f);
    frames->SetForward(false);
    frames->Play(0, PlayRequest{1.0f, "walk"});
    EXPECT_FLOAT_EQ(frames->GetTime(), 0.0f);
    EXPECT_TRUE(frames->IsForward());
    EXPECT_EQ(static_cast<cFrameController*>(frames)->GetFrame(), 0);
}

TEST_F(ModelControllerTest, MorphClipOfLengthZeroStaysOnItsStartKey)
{
    cMorphController* c = static_cast<cMorphController*>(Make({MorphLadder(kGSceneClipLoop)}, "wave"));
    ASSERT_NE(c, nullptr);
    c->SetClipLength("middle", 0.0f);
    c->Play(0, PlayRequest{1.0f, "middle"});
    for (float dt : {0.0f, 0.3f, 1.0f, 5.0f})
    {
        Step(dt);
        EXPECT_EQ(c->GetPreviousKey(), 1u);
        EXPECT_EQ(c->GetNextKey(), 1u);
        ExpectNear(Position(1), {1, 0, 1}, "start key of the clip");
    }
}

TEST_F(ModelControllerTest, MorphOverridesDecideLengthAndLoop)
{
    cModelController* c = Make({MorphLadder(0)}, "wave");
    ASSERT_NE(c, nullptr);
    c->SetClipLength("ripple", 4.0f);
    c->SetClipLoop("ripple", true);
    c->Play(0, PlayRequest{1.0f, "ripple"});
    EXPECT_FLOAT_EQ(c->GetLength(), 4.0f);
    EXPECT_TRUE(c->IsLooping());
    // The loop override of the current clip applies at once.
    c->SetClipLoop("ripple", false);
    EXPECT_FALSE(c->IsLooping());
    Step(1.0f);
    ExpectNear(Position(0), {0, 0, 0.5f}, "1 s of 4 s");
    // A clip the mesh lacks changes nothing.
    c->Play(0, PlayRequest{1.0f, "missing"});
    EXPECT_EQ(c->GetCurrentClipName(), "ripple");
    EXPECT_FLOAT_EQ(c->GetTime(), 1.0f);
    c->Stop(0);
    EXPECT_FALSE(c->IsPlaying());
    c->Resume();
    EXPECT_TRUE(c->IsPlaying());
}

TEST_F(ModelControllerTest, MorphClipWithoutKeysCannotBeResumed)
{
    ModelMesh mesh = MorphLadder(0);
    mesh.clips.push_back(ModelClip{"beyond", 20.0f, 30.0f, 1.0f, 0});
    cModelController* c = Make({mesh}, "wave");
    ASSERT_NE(c, nullptr);
    c->Play(0, PlayRequest{1.0f, "beyond"});
    Step(0.5f);
    c->Stop(0);
    c->Resume();
    EXPECT_FALSE(c->IsPlaying());
    c->SetTime(0.25f);
    EXPECT_FLOAT_EQ(c->GetTime(), 0.25f);
}

TEST_F(ModelControllerTest, MorphKeysOfAnotherVertexCountRefuseTheController)
{
    ModelMesh mesh = MorphLadder(0);
    mesh.morph[0].keys[1].resize(6); // two vertices of three
    CaptureStderr();
    EXPECT_EQ(Make({mesh}, "wave"), nullptr);
    EXPECT_EQ(CountOf(GetCapturedStderr(), "morph of mesh \"wave\" refused"), 1u);
    // The mesh draws the file's vertices.
    EXPECT_EQ(m_mesh->GetVertexBuffer(), m_mesh->GetMeshRecord()->pScene->GetVertexBuffer(0));
}

TEST_F(ModelControllerTest, NonLoopingFrameClipStopsOnTheLastCellButSetTimeDoesNotClamp)
{
    cFrameController* c = static_cast<cFrameController*>(Make({FrameQuad(0)}, "sign"));
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->NeedsOwnVertexBuffer());
    EXPECT_TRUE(c->IsFrameController());
    c->Play(0, PlayRequest{1.0f, "walk"});
    EXPECT_EQ(c->GetFrame(), 0);
    Step(1.3f); // 0.65 of the clip: frame 5.2 + 0.5
    EXPECT_EQ(c->GetFrame(), 5);
    EXPECT_FLOAT_EQ(UvOffset(*m_mesh).first, 0.25f);
    EXPECT_FLOAT_EQ(UvOffset(*m_mesh).second, 0.5f);
    Step(1.7f);
    EXPECT_FALSE(c->IsPlaying());
    EXPECT_EQ(c->GetFrame(), 7);
    EXPECT_FLOAT_EQ(UvOffset(*m_mesh).first, 0.75f);
    EXPECT_FLOAT_EQ(UvOffset(*m_mesh).second, 0.5f);
    c->SetTime(2.0f);
    EXPECT_EQ(c->GetFrame(), 8);
    EXPECT_FLOAT_EQ(UvOffset(*m_mesh).first, 0.0f);
    EXPECT_FLOAT_EQ(UvOffset(*m_mesh).second, 1.0f);
}

TEST_F(ModelControllerTest, BackwardFramePlayWrapsOrStopsAtZero)
{
    const struct
    {
        uint32_t flags;
        float timeAfter;
        bool playing;
        int32_t frame;
    } cases[] = {
        {kGSceneClipLoop, 1.5f, true, 6}, // 0.5 s before the start wraps to 1.5 s of 2: frame 6
        {0, 0.0f, false, 0},
    };
    for (const auto& k : cases)
    {
        cFrameController* c = static_cast<cFrameController*>(Make({FrameQuad(k.flags)}, "sign"));
        ASSERT_NE(c, nullptr);
        c->Play(0, PlayRequest{1.0f, "walk"});
        c->SetForward(false);
        Step(0.5f);
        EXPECT_FLOAT_EQ(c->GetTime(), k.timeAfter) << k.flags;
        EXPECT_EQ(c->IsPlaying(), k.playing) << k.flags;
        EXPECT_EQ(c->GetFrame(), k.frame) << k.flags;
    }
}

TEST_F(ModelControllerTest, FrameGridWithoutColumnsShowsFrameZero)
{
    cFrameController* c = static_cast<cFrameController*>(Make({FrameQuad(0, 0)}, "sign"));
    ASSERT_NE(c, nullptr);
    c->Play(0, PlayRequest{1.0f, "walk"});
    Step(1.0f);
    EXPECT_FLOAT_EQ(UvOffset(*m_mesh).first, 0.0f);
    EXPECT_FLOAT_EQ(UvOffset(*m_mesh).second, 0.0f);
}

TEST_F(ModelControllerTest, ClipNumbersThatAreNotNumbersShowTheFirstFrameOrKey)
{
    ModelMesh frames = FrameQuad(kGSceneClipLoop);
    frames.clips[0].start = NAN;
    cFrameController* f = static_cast<cFrameController*>(Make({frames}, "sign"));
    ASSERT_NE(f, nullptr);
    f->Play(0, PlayRequest{1.0f, "walk"});
    Step(0.5f);
    EXPECT_EQ(f->GetFrame(), 0);
    EXPECT_EQ(UvOffset(*m_mesh), std::make_pair(0.0f, 0.0f));

    ModelMesh morph = MorphLadder(kGSceneClipStepped);
    morph.keyTimes[1] = NAN;
    cMorphController* m = static_cast<cMorphController*>(Make({morph}, "wave"));
    ASSERT_NE(m, nullptr);
    m->Play(0, PlayRequest{1.0f, "ripple"});
    Step(1.2f);
    EXPECT_TRUE(m->GetFraction() == 0.0f || m->GetFraction() == 1.0f) << m->GetFraction();
    for (uint32_t v = 0; v < 3; ++v)
        EXPECT_FALSE(std::isnan(Position(v).z)) << v;
}

TEST_F(ModelControllerTest, SkinnedPositionsFollowTheComposedBones)
{
    cSkinController* c = static_cast<cSkinController*>(Make({PosedArm()}, "arm"));
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->GetBones().size(), 3u);
    EXPECT_EQ(c->GetBones()[2].parent, 1);
    c->Play(0, PlayRequest{1.0f, "wave", 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(c->GetLength(), 1.0f); // no override: 1 second whatever the clip says
    // Half of the clip: the root turned 45 degrees, the tip bone scaled 1.5 at y 1.5.
    Step(0.5f);
    const float h = 0.70710678f;
    ExpectNear(Position(0), {0, 0, 0}, "root vertex");
    ExpectNear(Position(2), {-4 * h, 4 * h, 0}, "tip vertex");
    // Vertex 1 is half root (y 1) and half tip (y 2.5), both turned.
    ExpectNear(Position(1), {-1.75f * h, 1.75f * h, 0}, "shared vertex");
    // The tip's palette matrix by its palette name; an unknown name gives the identity.
    const cMatrix tip = c->GetBoneMatrix("tip");
    EXPECT_NEAR(tip.m[3][0], -h, kTolerance);
    EXPECT_EQ(c->GetBoneMatrix("nothing"), cMatrix());
}

TEST_F(ModelControllerTest, SkinClipWithoutOverrideLastsOneSecondAndWraps)
{
    cSkinController* c = static_cast<cSkinController*>(Make({PosedArm()}, "arm"));
    ASSERT_NE(c, nullptr);
    c->Play(0, PlayRequest{1.0f, "wave", 0.0f, 0.0f});
    Step(1.25f); // wraps to 0.25: the root turned 22.5 degrees
    const float s = 0.38268343f, co = 0.92387953f;
    const cVector3 p = Position(2);
    const float len = std::sqrt(p.x * p.x + p.y * p.y);
    EXPECT_NEAR(p.x / len, -s, kTolerance);
    EXPECT_NEAR(p.y / len, co, kTolerance);
    EXPECT_TRUE(c->IsPlaying());
    EXPECT_FLOAT_EQ(c->GetLayerLength(0), 1.0f);
    EXPECT_FLOAT_EQ(c->GetLayerLength(1), 0.0f);

    c->SetClipLength("wave", 2.0f);
    c->Stop(0);
    Step(0.0f); // no fade-out: the track stops and leaves
    EXPECT_FALSE(c->IsPlaying());
    c->Play(0, PlayRequest{1.0f, "wave", 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(c->GetLayerLength(0), 2.0f);
}

TEST_F(ModelControllerTest, CrossFadeOnALayerBlendsByWeight)
{
    cSkinController* c = static_cast<cSkinController*>(Make({PosedArm()}, "arm"));
    ASSERT_NE(c, nullptr);
    c->Play(0, PlayRequest{1.0f, "up", 0.0f, 0.3f});
    Step(0.1f);
    const float h = 0.70710678f;
    // "up": the root at 90 degrees, the tip bone scaled 2 at y 2: vertex 2 at (-5, 0).
    ExpectNear(Position(2), {-5, 0, 0}, "up");
    c->Play(0, PlayRequest{1.0f, "down"}); // fades of 0.3 s, as the model drawable asks
    const cClipTrack* up = c->FindTrack("up");
    const cClipTrack* down = c->FindTrack("down");
    EXPECT_EQ(up->GetState(), cClipTrack::STATE_FADING_OUT);
    EXPECT_EQ(down->GetState(), cClipTrack::STATE_FADING_IN);
    EXPECT_TRUE(c->IsLayerPlaying(0));
    Step(0.1f);
    EXPECT_NEAR(up->GetWeight(), 2.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(down->GetWeight(), 1.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(up->GetNormalizedWeight() + down->GetNormalizedWeight(), 1.0f, 1e-5f);
    Step(0.05f);
    // Halfway: rotation 45 degrees, tip scale 1.5 at y 1.5: vertex 2 at 4 along the 45-degree line, and the
    // bone keeps its length while the rotations blend.
    ExpectNear(Position(2), {-4 * h, 4 * h, 0}, "halfway");
    Step(0.2f);
    EXPECT_EQ(c->GetActiveTracks().size(), 1u);
    EXPECT_EQ(down->GetState(), cClipTrack::STATE_PLAYING);
    ExpectNear(Position(2), {0, 3, 0}, "down");
}

TEST_F(ModelControllerTest, ClipStillFadingOutCannotBePlayedUntilItHasLeft)
{
    cSkinController* c = static_cast<cSkinController*>(Make({PosedArm()}, "arm"));
    ASSERT_NE(c, nullptr);
    c->Play(0, PlayRequest{1.0f, "up", 0.0f, 0.3f});
    Step(0.1f);
    c->Stop(0);
    Step(0.1f);
    const cClipTrack* up = c->FindTrack("up");
    const float weight = up->GetWeight();
    c->Play(0, PlayRequest{1.0f, "up", 0.0f, 0.3f});
    EXPECT_EQ(up->GetState(), cClipTrack::STATE_FADING_OUT);
    EXPECT_FLOAT_EQ(up->GetWeight(), weight);
    EXPECT_EQ(c->GetActiveTracks().size(), 1u);
    Step(0.25f);
    EXPECT_TRUE(c->GetActiveTracks().empty());
    EXPECT_FALSE(c->IsPlaying());
    EXPECT_FALSE(c->IsLayerPlaying(0));
    c->Play(0, PlayRequest{1.0f, "up", 0.0f, 0.3f});
    EXPECT_EQ(up->GetState(), cClipTrack::STATE_FADING_IN);
    EXPECT_TRUE(c->IsPlaying());
}

TEST_F(ModelControllerTest, CopiedMeshesAnimateApartAndAClonedSkinStartsStill)
{
    cSkinController* c = static_cast<cSkinController*>(Make({PosedArm()}, "arm"));
    ASSERT_NE(c, nullptr);
    c->Play(0, PlayRequest{1.0f, "up", 0.0f, 0.0f});
    Step(0.1f);
    cMesh copy(*m_mesh);
    auto* skin = dynamic_cast<cSkinController*>(copy.GetController());
    ASSERT_NE(skin, nullptr);
    ASSERT_NE(skin, c);
    EXPECT_TRUE(skin->GetActiveTracks().empty());
    EXPECT_FALSE(skin->IsPlaying());
    EXPECT_EQ(skin->GetPaletteMatrices(), c->GetPaletteMatrices());
    // The clone's bones are composed in the rest pose: the tip bone sits at y 2.
    EXPECT_NEAR(skin->GetBones()[2].world.m[3][1], 2.0f, kTolerance);
    skin->Play(0, PlayRequest{1.0f, "down", 0.0f, 0.0f});
    Step(copy, 0.1f);
    ExpectNear(Position(2), {0, 3, 0}, "the copy shows its own clip");
    Draw(*m_mesh);
    ExpectNear(Position(2), {-5, 0, 0}, "the source keeps its clip");

    cModelController* morph = Make({MorphLadder(0)}, "wave");
    ASSERT_NE(morph, nullptr);
    morph->Play(0, PlayRequest{1.0f, "ripple"});
    const cMesh morphCopy(*m_mesh);
    ASSERT_NE(dynamic_cast<cMorphController*>(morphCopy.GetController()), nullptr);
    EXPECT_FALSE(morphCopy.GetController()->IsPlaying());
}

TEST_F(ModelControllerTest, BoneThatIsTheChildOfTwoBonesRefusesTheSkin)
{
    ModelDescription d;
    d.meshes = {PosedArm()};
    GSceneModel model = BuildGSceneModel(d);
    // The root's children are bones 1 and 2, and bone 1's child is bone 2 as well.
    model.sections.bones[0].children = {1, 3};
    const std::string bytes = WriteGScene(model);
    Add("gscene", "shared", bytes.data(), bytes.size());
    cMesh mesh;
    CaptureStderr();
    mesh.SetModel("shared.arm");
    EXPECT_EQ(CountOf(GetCapturedStderr(), "skin of mesh \"arm\" refused"), 1u);
    ASSERT_NE(mesh.GetMeshRecord(), nullptr);
    EXPECT_EQ(mesh.GetController(), nullptr);
}

namespace
{
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

// The committed models are what the writer makes of their descriptions, load, and move when their clip plays.
TEST_F(ModelControllerTest, SampleModelsInContentAreTheirDescriptionsAndAnimate)
{
    const struct
    {
        const char* name;
        const char* clip;
        std::function<bool(ModelControllerTest&)> moved;
    } samples[] = {
        {"sample_flag", "wave", [](ModelControllerTest& t) { return t.Position(1).z > 0.1f; }},
        {"sample_sign", "flip", [](ModelControllerTest& t) { return UvOffset(*t.m_mesh).first > 0.0f; }},
        {"sample_pendulum", "swing",
         [](ModelControllerTest& t) { return std::abs(t.Position(4).x + 0.1f) > 0.1f; }},
    };
    for (const auto& sample : samples)
    {
        const std::string stored =
            ReadFile(std::string(FM_SOURCE_DIR) + "/content/data/models/" + sample.name + ".gscene");
        cXmlDocument doc;
        ASSERT_TRUE(doc.ParseText(
            ReadFile(std::string(FM_SOURCE_DIR) + "/content/models/" + sample.name + ".xml")))
            << sample.name;
        const cXmlNode* model = doc.root.name == "model" ? &doc.root : doc.root.FindChild("model");
        ASSERT_NE(model, nullptr) << sample.name;
        ModelDescription description;
        std::string error;
        ASSERT_TRUE(ReadModelDescription(*model, description, &error)) << sample.name << ": " << error;
        EXPECT_EQ(FileOf(description), stored) << sample.name << " differs from its description";

        AddTexture("engine_atlas");
        Add("gscene", sample.name, stored.data(), stored.size());
        m_mesh = std::make_unique<cMesh>();
        CaptureStderr();
        m_mesh->SetModel(sample.name);
        EXPECT_EQ(GetCapturedStderr(), "") << sample.name << ": the model and its texture load quietly";
        cModelController* c = m_mesh->GetController();
        ASSERT_NE(c, nullptr) << sample.name;
        c->Play(0, PlayRequest{1.0f, sample.clip});
        EXPECT_TRUE(c->IsLooping()) << sample.name;
        for (int frame = 0; frame < 30; ++frame)
            Step(1.0f / 60.0f);
        EXPECT_TRUE(sample.moved(*this)) << sample.name;
    }
}
