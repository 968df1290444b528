/*
 * Tests that a target object merges the geometry of its child tiles into one shared vertex buffer
 * and splits it into batches for drawing. Each test adds children with AddTile and runs Frame,
 * which updates and then renders. It then inspects the merged geometry: its batches, its counts,
 * the objects rewritten this frame and raw bytes of the vertex buffer. Children the merge cannot
 * take either draw themselves between batches or go back to the scene's frame list, which
 * InFrameList checks. The far-to-near render order decides where batches split, so the z each tile
 * gets matters.
 */
#include "engine/scene/batching/cGameTargetObject.h"
#include "engine/scene/drawables/cGameGeometry.h"
#include "tests/scene/SceneModelFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace gscene_test;

namespace {

// "tiles": unit quads "red" and "blue" (one texture each), "pair" (two layers), "bare" (no material), "big", a
// strip of 20000 vertices (one triangle drawn), and "wave", a triangle whose morph "ripple" lifts it from z 0 to
// z 1.
ModelDescription Tiles()
{
    ModelDescription d;
    d.meshes.push_back(Quad("red", {{"red.png", {}}}));
    d.meshes.push_back(Quad("blue", {{"blue.png", {}}}));
    d.meshes.push_back(Quad("pair", {{"red.png", {}}, {"blue.png", {}}}));
    ModelMesh bare = Quad("bare", {});
    bare.materials.clear();
    d.meshes.push_back(bare);
    ModelMesh big = Quad("big", {{"red.png", {}}});
    // Twenty thousand vertices but only three indices, so two "big" tiles are enough to pass the
    // buffer's room in the overflow test while each still draws a single triangle.
    big.vertices = BytesOf(std::vector<cColoredVertex>(20000, cColoredVertex{0, 0, 0, 0xffffffffu, 0, 0}));
    big.indices = {0, 1, 2};
    big.materials[0] = ModelMaterial{0, 1, {{"red.png", {}}}};
    d.meshes.push_back(big);
    d.meshes.push_back(MorphedTriangle());
    return d;
}

class TargetGeometryTest : public SceneModelTest
{
protected:
    void SetUp() override
    {
        SceneModelTest::SetUp();
        AddModel("tiles", Tiles());
        AddTexture("red.png");
        AddTexture("blue.png");
        AddTexture("water.png");
        MakeDefaultGameCamera(m_pManager->GetScreenCamera());
        // Every tile added later becomes a child of this target unless AddTile is given another
        // parent.
        m_pTarget = static_cast<cGameTargetObject*>(
            m_pManager->CreateObject("target_object", "batch", m_pManager->GetDefaultCamera()));
    }

    // A child tile at x (in the target's space), each one nearer than the one before, so that the render order
    // (far to near) is the order they were added in.
    cGameGeometry* AddTile(const std::string& part, float x, cGameObject* parent = nullptr)
    {
        auto* tile = new cGameGeometry("tile" + std::to_string(m_count), parent ? parent : m_pTarget);
        tile->SetModel("tiles." + part);
        // m_count is never reset within a test, so z falls by one per tile and every later tile is
        // nearer than all earlier ones; the names tile0, tile1, ... also stay unique.
        tile->GetNode().SetPosition(cVector3(x, 0.0f, -float(m_count++)));
        return tile;
    }
    void Frame()
    {
        // The log is cleared after Update, so Draws counts only the calls made by Render.
        m_pManager->Update(0.0f);
        Device()->ClearCallLog();
        m_pManager->Render();
    }
    cTargetGeometry& Geometry() { return m_pTarget->GetTargetGeometry(); }
    size_t Draws() const { return Device()->CountCalls(eGpuCall::Draw); }
    bool InFrameList(const cGameObject* object) const
    {
        for (const cRenderItem& item : m_pManager->GetRenderer().GetItems())
            if (item.m_pObject == object)
                return true;
        return false;
    }
    // The merged vertex's x (in the target's space) and u.
    void Vertex(uint32_t index, float& x, float& u)
    {
        // Each merged vertex is 24 bytes, laid out like cColoredVertex: x, y and z floats, a
        // 32-bit colour at byte 12, then u at byte 16 and v.
        const uint8_t* bytes = Geometry().GetVertexBuffer().GetBytes() + size_t(index) * 24;
        std::memcpy(&x, bytes, sizeof(float));
        std::memcpy(&u, bytes + 16, sizeof(float));
    }

    cGameTargetObject* m_pTarget = nullptr;
    int m_count = 0;
};

TEST_F(TargetGeometryTest, ObjectsSharingATextureMakeOneBatchAndAnotherTextureSplitsIt)
{
    for (int i = 0; i < 10; ++i)
        AddTile("red", float(i) * 10.0f);
    Frame();
    // Ten quads of four vertices and six indices each give 40 vertices and 60 indices in a single
    // batch.
    ASSERT_EQ(Geometry().GetBatches().size(), 1u);
    EXPECT_EQ(Geometry().GetBatches()[0].indexCount, 60u);
    EXPECT_EQ(Geometry().GetBatches()[0].vertexCount, 40u);
    EXPECT_EQ(Draws(), 1u) << "one draw call for ten objects";

    // A blue tile between the fifth and the sixth.
    cGameGeometry* blue = AddTile("blue", 45.0f);
    // A z of -4.5 lies between the fifth tile (z -4) and the sixth (z -5), so the order reads five
    // red, blue, five red: three batches, with the blue one's 6 indices in the middle.
    blue->GetNode().SetPosition(cVector3(45.0f, 0.0f, -4.5f));
    Frame();
    ASSERT_EQ(Geometry().GetBatches().size(), 3u);
    EXPECT_EQ(Geometry().GetBatches()[1].indexCount, 6u);
    EXPECT_EQ(Draws(), 3u);
}

TEST_F(TargetGeometryTest, WhatCannotBeMergedDrawsItselfInItsTurnOrGoesBackToTheScene)
{
    cGameGeometry* first = AddTile("red", 0.0f);
    cGameGeometry* layered = AddTile("pair", 10.0f);
    cGameGeometry* last = AddTile("red", 20.0f);
    cGameGeometry* opaque = AddTile("red", 30.0f);
    opaque->SetOpaque(true);
    Frame();
    const std::vector<cTargetGeometry::cBatch>& batches = Geometry().GetBatches();
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].pPassThrough, nullptr);
    EXPECT_EQ(batches[1].pPassThrough, layered) << "several layers: the object draws itself between the batches";
    EXPECT_EQ(batches[2].pPassThrough, nullptr);
    // Four draws: the two merged batches, the layered tile drawing itself, and the opaque tile
    // drawn by the scene.
    EXPECT_EQ(Draws(), 4u) << "an opaque item is drawn by the scene in its own place";
    EXPECT_TRUE(InFrameList(opaque));
    EXPECT_FALSE(InFrameList(first));
    EXPECT_FALSE(InFrameList(last));
    EXPECT_FALSE(InFrameList(layered));
}

TEST_F(TargetGeometryTest, WithOneTextureOtherTexturesGoBackToTheSceneAndTheRestIsOneDraw)
{
    // With one texture given at init, only red tiles without FLAG_NO_BATCHING are merged. The two
    // plain red tiles give 12 indices, and the three draws are the merged one plus the blue and
    // the marked tile drawn by the scene.
    m_pTarget->InitGeometry("red.png");
    AddTile("red", 0.0f);
    cGameGeometry* blue = AddTile("blue", 10.0f);
    cGameGeometry* marked = AddTile("red", 20.0f);
    marked->SetFlag(cGameObject::FLAG_NO_BATCHING, true);
    AddTile("red", 30.0f);
    Frame();
    EXPECT_TRUE(Geometry().IsSingleTexture());
    EXPECT_EQ(Geometry().GetIndexCount(), 12u);
    EXPECT_TRUE(InFrameList(blue));
    EXPECT_TRUE(InFrameList(marked));
    EXPECT_EQ(Draws(), 3u);
}

TEST_F(TargetGeometryTest, OnlyChangedObjectsAreWrittenAgain)
{
    cGameGeometry* a = AddTile("red", 0.0f);
    cGameGeometry* b = AddTile("red", 10.0f);
    cGameGeometry* c = AddTile("red", 20.0f);
    Frame();
    EXPECT_EQ(Geometry().GetRewritten(), (std::vector<cGameObject*>{a, b, c})) << "the first build writes all";
    Frame();
    EXPECT_TRUE(Geometry().GetRewritten().empty()) << "nothing changed";

    c->GetNode().SetPosition(cVector3(25.0f, 0.0f, -2.0f));
    Frame();
    EXPECT_EQ(Geometry().GetRewritten(), (std::vector<cGameObject*>{c})) << "moving the last one";
    float x = 0.0f, u = 0.0f;
    // Vertex 8 is the first vertex of the third quad, since each tile has 4; moved to x 25, that
    // corner sits at 25 - 0.5 = 24.5.
    Vertex(8, x, u);
    EXPECT_FLOAT_EQ(x, 24.5f);

    a->GetNode().SetPosition(cVector3(0.0f, 0.0f, -100.0f)); // now the nearest: drawn last
    Frame();
    // At z -100, a becomes the nearest, so the order becomes b, c, a. Every object from the first
    // changed position onward is written, and here that position is the first, so all three are
    // written.
    EXPECT_EQ(Geometry().GetRewritten().size(), 3u) << "a new order writes every object after the first change";
}

TEST_F(TargetGeometryTest, AFadedOutObjectAddsNothingAndTheOnesAfterItAreWrittenWhereTheyNowStart)
{
    cGameGeometry* a = AddTile("red", 0.0f);
    AddTile("red", 10.0f);
    cGameGeometry* c = AddTile("red", 20.0f);
    Frame();
    c->GetNode().SetLocalColor(cColor(1.0f, 1.0f, 1.0f, 0.0f));
    Frame();
    // c is last in the order, so dropping its four vertices shifts nothing; the 8 vertices left
    // belong to a and b.
    EXPECT_TRUE(Geometry().GetRewritten().empty()) << "the last one fading out moves nothing";
    EXPECT_EQ(Geometry().GetVertexCount(), 8u);

    a->GetNode().SetLocalColor(cColor(1.0f, 1.0f, 1.0f, 0.0f));
    Frame();
    // With a adding nothing, b becomes the first object: 4 vertices, with its corner at 10 - 0.5 =
    // 9.5 as vertex 0.
    EXPECT_EQ(Geometry().GetVertexCount(), 4u);
    float x = 0.0f, u = 0.0f;
    Vertex(0, x, u);
    EXPECT_FLOAT_EQ(x, 9.5f) << "the second tile's vertices now start the buffer";
}

TEST_F(TargetGeometryTest, MergedVerticesAreInTheTargetsSpaceWithTheObjectsTint)
{
    // The target moves to x 100, yet the merged vertex stays at 50 - 0.5 = 49.5; the offset shows
    // only in the world matrix checked at the end.
    m_pTarget->GetNode().SetPosition(cVector3(100.0f, 0.0f, 0.0f));
    cGameGeometry* tile = AddTile("red", 50.0f);
    tile->GetNode().SetLocalColor(cColor(1.0f, 1.0f, 1.0f, 0.5f));
    Frame();
    float x = 0.0f, u = 0.0f;
    Vertex(0, x, u);
    EXPECT_FLOAT_EQ(x, 49.5f);
    uint32_t colour = 0;
    std::memcpy(&colour, Geometry().GetVertexBuffer().GetBytes() + 12, sizeof(colour));
    EXPECT_EQ(colour, 0xffffffffu) << "the mesh's own vertex colours are copied";
    EXPECT_TRUE(Device()->GetTransform(D3DTS_WORLD).m[12] == 100.0f) << "drawn with the target's world matrix";
}

TEST_F(TargetGeometryTest, TextureUpdateShiftsMergedCoordinatesByTheMaterialsOffset)
{
    cGameGeometry* tile = AddTile("red", 0.0f);
    tile->GetModelDrawable().SetUvOffset(0.25f, 0.0f);
    const struct
    {
        const char* value;
        float u;
    } cases[] = {{"false", 0.0f}, {"true", 0.25f}};
    for (const auto& c : cases)
    {
        m_pTarget->SetProperty("texture_update", c.value);
        // Without a new x each round, the unchanged tile would not be written again and u would
        // keep the previous case's value.
        tile->GetNode().SetPosition(cVector3(float(m_count++), 0.0f, 0.0f)); // moved: written this frame
        Frame();
        float x = 0.0f, u = 0.0f;
        Vertex(0, x, u);
        EXPECT_FLOAT_EQ(u, c.u) << c.value;
    }
}

TEST_F(TargetGeometryTest, AnObjectThatWouldOverflowTheBufferIsRefusedWithALogLineAndDrawnOnItsOwn)
{
    cGameGeometry* first = AddTile("big", 0.0f);
    cGameGeometry* second = AddTile("big", 10.0f);
    cGameGeometry* small = AddTile("red", 20.0f);
    testing::internal::CaptureStderr();
    Frame();
    const std::string log = testing::internal::GetCapturedStderr();
    // The first big tile's 20000 vertices fit. The second would bring the total to 40000, past the
    // room of 30000, so it is refused and the log line carries both numbers.
    EXPECT_NE(log.find("targetgeometry vb overflow 40000/30000"), std::string::npos) << log;
    // 20004 is the first big tile plus the small red tile, which comes after the refused one and
    // still fits.
    EXPECT_EQ(Geometry().GetVertexCount(), 20004u) << "nothing past the room";
    EXPECT_FALSE(InFrameList(first));
    EXPECT_TRUE(InFrameList(second));
    EXPECT_FALSE(InFrameList(small));
    testing::internal::CaptureStderr();
    Frame();
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("overflow"), std::string::npos) << "said once";
}

TEST_F(TargetGeometryTest, APlayingMorphIsWrittenAgainEveryFrameWithItsCurrentShape)
{
    AddTile("red", 0.0f);
    cGameGeometry* wave = AddTile("wave", 10.0f);
    Frame();
    wave->PlayAnimationLoop("ripple", true);
    const auto lift = [this]() {
        float z = 0.0f;
        // Vertex 4 is the wave's first vertex, after the red tile's four, and its z sits 8 bytes
        // into that vertex.
        std::memcpy(&z, Geometry().GetVertexBuffer().GetBytes() + 4 * 24 + 8, sizeof(z));
        return z;
    };
    float previous = lift();
    for (int frame = 0; frame < 3; ++frame)
    {
        // Each quarter-second update advances the playing morph, so only the wave is rewritten and
        // its z rises frame by frame.
        m_pManager->Update(0.25f);
        m_pManager->Render();
        EXPECT_EQ(Geometry().GetRewritten(), (std::vector<cGameObject*>{wave})) << frame;
        EXPECT_GT(lift(), previous) << frame;
        previous = lift();
    }
    wave->StopAnimation();
    Frame();
    EXPECT_TRUE(Geometry().GetRewritten().empty()) << "a stopped morph is left alone";
}

TEST_F(TargetGeometryTest, AnObjectWithoutAMaterialIsNotMergedWhileItsChildrenAre)
{
    cGameGeometry* bare = AddTile("bare", 0.0f);
    cGameGeometry* inner = AddTile("red", 5.0f, bare);
    Frame();
    // The six indices are the inner red tile alone; the bare parent has no material, so it adds
    // none and is not written.
    EXPECT_EQ(Geometry().GetIndexCount(), 6u);
    EXPECT_EQ(Geometry().GetRewritten(), (std::vector<cGameObject*>{inner}));
}

} // namespace
