/*
 * Tests cMesh against models that the ModelTest fixture builds from ModelDescription values and
 * registers by name, with the recording device's call log as the evidence of drawing. A mesh is
 * reached by a name of the form "model" or "model.record", through SetModel or through Load, whose
 * second argument decides whether textures are resolved at once or later by LoadTextures. The
 * tests cover how names pick records, how materials turn into draw calls, sampler and stage
 * states, textures, controllers, copies and assignment, vertex and index locks, the private vertex
 * copy, and failed or damaged loads.
 */
#include "engine/graphics/device/cDirectXIndexBuffer.h"
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/graphics/device/cDirectXVertexBuffer.h"
#include "engine/graphics/materials/cMaterial.h"
#include "engine/graphics/models/cMesh.h"
#include "engine/graphics/models/cModelController.h"
#include "engine/graphics/models/cSceneData.h"
#include "tests/graphics/models/ModelTestFixture.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

using namespace gscene_test;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace
{
// Adds a shared "house" model, a filter over the device's call log, and direct access to a
// material's texture layers.
class MeshTest : public ModelTest
{
protected:
    // "house": the records "dummy" (4 vertices), "roof" (4 vertices after them in the same buffer, two materials)
    // and "" (the empty name).
    cSceneResource* AddHouse()
    {
        ModelDescription d;
        d.meshes.push_back(Quad("dummy", {{"wall.png", {}}}));
        ModelMesh roof = Quad("roof", {{"roof.png", {}}});
        // The roof's two materials start at index 0 and index 3 of the roof's own indices; the
        // draw test expects them at 6 and 9, because the dummy's six indices come first in the
        // shared index buffer.
        roof.materials = {ModelMaterial{0, 1, {{"roof.png", {}}}}, ModelMaterial{3, 1, {{"wall.png", {}}}}};
        d.meshes.push_back(roof);
        // This record is reached only through the name "house.", with nothing after the dot.
        d.meshes.push_back(Quad("", {}));
        return AddModel("house", d);
    }
    // Keeps only Draw calls, so a test that clears the log just before drawing counts one call per
    // material.
    std::vector<cGpuCall> Draws() const
    {
        std::vector<cGpuCall> draws;
        for (const cGpuCall& c : Device()->GetCallLog())
            if (c.kind == eGpuCall::Draw)
                draws.push_back(c);
        return draws;
    }
    // Reaches the material through its controller, so layers edited here are the ones every mesh
    // sharing that material sees.
    static cTextureLayer& Layer(cMesh& mesh, size_t material, size_t layer)
    {
        return mesh.GetMaterialControllers()[material].GetMaterial()->m_layers[layer];
    }
};
} // namespace

// A bare model name picks the first record; an unknown record, an unknown model or an empty name
// leaves the mesh with no record and no vertex buffer.
TEST_F(MeshTest, NamesChooseTheFileAndTheRecord)
{
    AddHouse();
    AddTexture("wall.png");
    AddTexture("roof.png");
    const struct
    {
        const char* name;
        const char* record; // null: nothing loaded
    } cases[] = {{"house", "dummy"}, {"house.roof", "roof"}, {"house.", ""}, {"house.chimney", nullptr},
                 {"barn", nullptr}, {"barn.roof", nullptr}, {"", nullptr}};
    for (const auto& c : cases)
    {
        cMesh mesh;
        mesh.SetModel(c.name);
        if (!c.record)
        {
            EXPECT_EQ(mesh.GetMeshRecord(), nullptr) << c.name;
            EXPECT_EQ(mesh.GetVertexBuffer(), nullptr) << c.name;
            continue;
        }
        ASSERT_NE(mesh.GetMeshRecord(), nullptr) << c.name;
        // The record's name is an id that is resolved through the scene that owns the record.
        EXPECT_STREQ(mesh.GetMeshRecord()->pScene->GetString(mesh.GetMeshRecord()->name), c.record) << c.name;
    }
}

TEST_F(MeshTest, DrawsEachMaterialWithTheRecordsFirstVertexAsBase)
{
    AddHouse();
    AddTexture("wall.png");
    AddTexture("roof.png");
    cMesh roof;
    roof.SetModel("house.roof");
    ASSERT_EQ(roof.GetMaterialControllers().size(), 2u);
    // The dummy's four vertices come before the roof in the same buffer, so the roof spans 4 up to
    // 4 + 4 = 8.
    EXPECT_EQ(roof.GetFirstVertex(), 4u);
    EXPECT_EQ(roof.GetEndVertex(), 8u);
    m_pGraphics->BeginFrame();
    // The log is cleared after BeginFrame, so only the roof's draws are counted.
    Device()->ClearCallLog();
    roof.Draw(cColor(1.0f, 0.5f, 0.25f, 0.75f));
    const std::vector<cGpuCall> draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    // Field a is the base vertex, 4, which is the record's first vertex. The roof's indices
    // therefore stay local to the roof.
    EXPECT_EQ(draws[0].a, 4u);
    EXPECT_EQ(draws[0].b, 6u) << "the roof's indices follow the first mesh's six";
    EXPECT_EQ(draws[0].c, 1u);
    EXPECT_EQ(draws[1].b, 9u);
    // The alpha of the colour passed to Draw reaches the device's constant colour unchanged.
    EXPECT_EQ(m_pGraphics->m_constantColor.a, 0.75f);
    // Stage 0 still holds the texture of the last material drawn, which is material 1 (wall.png).
    EXPECT_EQ(m_pGraphics->GetCachedTexture(0), roof.GetMaterialControllers()[1].GetMaterial()->m_layers[0].GetTexture());
    m_pGraphics->EndFrame();

    cMesh nothing;
    nothing.Draw(cColor(1, 1, 1, 1));
    nothing.SetModel("house.chimney");
    nothing.Draw(cColor(1, 1, 1, 1));
    // The log was not cleared after the roof, so a count still of 2 shows that neither call on the
    // empty mesh added a draw.
    EXPECT_EQ(Draws().size(), 2u) << "a mesh without a record draws nothing";
}

TEST_F(MeshTest, AddressModesGoToTheLayersThatHaveThem)
{
    ModelDescription d;
    ModelMesh mesh = Quad("dummy", {{"a.png", {kGSceneAddressClamp, kGSceneAddressClamp}},
                                    {"b.png", {kGSceneAddressClamp, 2}},
                                    {"c.png", {kGSceneAddressClamp, kGSceneAddressClamp}}});
    // Only the first two layers take address modes, so the clamp modes listed for the third layer
    // are ignored.
    mesh.materials[0].addressModeCount = 2;
    d.meshes.push_back(mesh);
    AddModel("stone", d);
    cMesh stone;
    stone.Load("stone", false);
    ASSERT_EQ(stone.GetMaterialControllers()[0].GetMaterial()->m_layers.size(), 3u);
    EXPECT_EQ(Layer(stone, 0, 0).GetSamplerState()->addressV, uint32_t(D3DTADDRESS_CLAMP));
    EXPECT_EQ(Layer(stone, 0, 1).GetSamplerState()->addressU, uint32_t(D3DTADDRESS_CLAMP));
    EXPECT_EQ(Layer(stone, 0, 1).GetSamplerState()->addressV, uint32_t(D3DTADDRESS_WRAP)) << "2 means wrap";
    // A layer given no mode keeps wrap in U.
    EXPECT_EQ(Layer(stone, 0, 2).GetSamplerState()->addressU, uint32_t(D3DTADDRESS_WRAP)) << "no mode for layer 3";
    // There is one stage state per layer. The test checks that stage 0's second colour argument is
    // the texture factor.
    const std::vector<cTextureStageState>& stages = stone.GetMaterialControllers()[0].GetMaterial()->m_stageStates;
    ASSERT_EQ(stages.size(), 3u);
    EXPECT_EQ(stages[0].colorArg2, uint32_t(D3DTA_TFACTOR));
    EXPECT_EQ(stages[1].colorOp, uint32_t(D3DTOP_SELECTARG1));
    EXPECT_EQ(stages[2].alphaArg2, uint32_t(D3DTA_CURRENT));
}

TEST_F(MeshTest, TexturesAreResolvedOncePerRequest)
{
    AddHouse();
    cTextureResource* wall = AddTexture("wall.png");
    cMesh mesh;
    // Load with false defers textures, so the layer stays empty until LoadTextures is called.
    mesh.Load("house", false);
    EXPECT_FALSE(mesh.AreTexturesRequested());
    EXPECT_EQ(Layer(mesh, 0, 0).GetTexture(), nullptr);
    mesh.LoadTextures();
    EXPECT_TRUE(mesh.AreTexturesRequested());
    EXPECT_EQ(Layer(mesh, 0, 0).GetTexture(), wall->GetTexture());
    // One mesh resolving wall.png leaves the resource's count at 1.
    EXPECT_EQ(wall->GetRefCount(), 1);
    // The layer is emptied, so a second LoadTextures call that resolved again would refill it.
    mesh.GetMaterialControllers()[0].SetLayerTextureResource(0, nullptr);
    mesh.LoadTextures();
    EXPECT_EQ(Layer(mesh, 0, 0).GetTexture(), nullptr) << "the second call does nothing";

    cMesh eager;
    // Load with true resolves textures during the load itself, so a later LoadTextures call adds
    // nothing.
    eager.Load("house", true);
    EXPECT_EQ(Layer(eager, 0, 0).GetTexture(), wall->GetTexture());
    eager.GetMaterialControllers()[0].SetLayerTextureResource(0, nullptr);
    eager.LoadTextures();
    EXPECT_EQ(Layer(eager, 0, 0).GetTexture(), nullptr) << "textures were loaded with the mesh";

    // SetModel resolves textures. roof.png is not registered in this test, so its layer is marked
    // missing and the warning is logged once, while material 1 still finds wall.png.
    CaptureStderr();
    cMesh roof;
    roof.SetModel("house.roof");
    const std::string log = GetCapturedStderr();
    EXPECT_EQ(CountOf(log, "texture missing: roof.png"), 1u) << log;
    EXPECT_EQ(Layer(roof, 0, 0).GetTexture(), nullptr);
    EXPECT_TRUE(Layer(roof, 0, 0).IsMissing()) << "drawn as the missing-texture checker";
    EXPECT_EQ(Layer(roof, 1, 0).GetTexture(), wall->GetTexture());
    EXPECT_FALSE(Layer(roof, 1, 0).IsMissing());
}

TEST_F(MeshTest, ControllerComesFromTheRecordsKind)
{
    ModelDescription d;
    for (uint32_t kind : {0u, 4u})
    {
        ModelMesh mesh = Quad("kind" + std::to_string(kind), {});
        mesh.controllerKind = kind;
        d.meshes.push_back(mesh);
    }
    d.meshes.push_back(MorphedTriangle());
    AddModel("kinds", d);
    for (const char* name : {"kinds.kind0", "kinds.kind4"})
    {
        cMesh mesh;
        mesh.SetModel(name);
        EXPECT_EQ(mesh.GetController(), nullptr) << name;
        // Kinds 0 and 4 get no controller, and the mesh draws the scene's first vertex buffer
        // directly.
        EXPECT_EQ(mesh.GetVertexBuffer(), mesh.GetMeshRecord()->pScene->GetVertexBuffer(0))
            << "the file's vertices are drawn unchanged";
    }
    cMesh wave;
    wave.SetModel("kinds.wave");
    ASSERT_NE(wave.GetController(), nullptr);
    EXPECT_TRUE(wave.GetController()->NeedsOwnVertexBuffer());
    // The morph record is drawn from the mesh's private buffer, which ends at its three vertices.
    EXPECT_EQ(wave.GetVertexBuffer(), wave.GetOwnVertexBuffer()) << "a morph draws its private vertices";
    EXPECT_EQ(wave.GetEndVertex(), 3u);
    // Copying a mesh with a morph controller gives the copy its own controller and its own vertex
    // buffer.
    cMesh copy(wave);
    ASSERT_NE(copy.GetController(), nullptr);
    EXPECT_NE(copy.GetController(), wave.GetController());
    EXPECT_NE(copy.GetVertexBuffer(), wave.GetVertexBuffer()) << "each animated copy writes vertices of its own";
}

TEST_F(MeshTest, CopiesShareTheirMaterials)
{
    AddHouse();
    cTextureResource* roofTexture = AddTexture("roof.png");
    // Holds a reference that the Release at the end of the test balances.
    roofTexture->Acquire();
    cMesh source;
    source.Load("house", false);
    cMesh copy(source);
    EXPECT_EQ(copy.GetMeshRecord(), source.GetMeshRecord());
    EXPECT_EQ(copy.GetResource(), source.GetResource());
    // The copy shares the source's scene resource, so the count is 2: one for the source, one for
    // the copy.
    EXPECT_EQ(source.GetResource()->GetRefCount(), 2);
    EXPECT_EQ(copy.GetMaterialControllers()[0].GetMaterial().Get(), source.GetMaterialControllers()[0].GetMaterial().Get());
    // The material object is shared, so a texture set through the copy shows in the source.
    copy.GetMaterialControllers()[0].SetLayerTexture(0, roofTexture->GetTexture());
    EXPECT_EQ(Layer(source, 0, 0).GetTexture(), roofTexture->GetTexture());
    EXPECT_FALSE(copy.AreTexturesRequested());
    // The UV offset set on the copy is read back from the source's controller, so it lives in the
    // shared material.
    copy.SetUvOffset(0.5f, 0.25f);
    float u = 0, v = 0;
    source.GetMaterialControllers()[0].GetUvOffset(u, v);
    EXPECT_EQ(u, 0.5f);
    EXPECT_EQ(v, 0.25f);
    cMesh assigned;
    assigned.SetModel("house.roof");
    // Assignment replaces the roof's two material controllers with the source's one and adds a
    // third reference to the resource.
    assigned = source;
    EXPECT_EQ(assigned.GetMaterialControllers().size(), 1u);
    EXPECT_EQ(source.GetResource()->GetRefCount(), 3);
    roofTexture->Release();
}

TEST_F(MeshTest, LocksReachTheRecordsVerticesAndIndices)
{
    AddHouse();
    cMesh roof;
    roof.Load("house.roof", false);
    const uint16_t* indices = roof.LockIndices(1);
    ASSERT_NE(indices, nullptr);
    // The values 2 and 3 are local to the roof; the base vertex 4 is added only when drawing.
    EXPECT_EQ(indices[2], 2u);
    EXPECT_EQ(indices[4], 3u);
    roof.UnlockIndices();
    const auto* vertices = static_cast<const cColoredVertex*>(roof.LockVertices(1));
    ASSERT_NE(vertices, nullptr);
    EXPECT_EQ(vertices[2].x, 0.5f);
    EXPECT_EQ(vertices[2].u, 1.0f);
    roof.UnlockVertices();
    // Diffuse comes after the three position floats, at 3 × 4 = 12 bytes.
    EXPECT_EQ(roof.GetVertexBuffer()->GetElementOffset(D3DFVF_DIFFUSE), 12u);
    // A mesh with no record returns null from both locks.
    EXPECT_EQ(cMesh().LockVertices(1), nullptr);
    EXPECT_EQ(cMesh().LockIndices(1), nullptr);
}

TEST_F(MeshTest, PrivateVertexCopyHoldsTheRecordsVerticesFromZero)
{
    AddHouse();
    cMesh roof;
    roof.Load("house.roof", false);
    // The first call creates the private copy, the second returns the same buffer, and the mesh
    // then draws from it.
    cDirectXVertexBuffer* own = roof.GetOwnVertexBuffer();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(roof.GetOwnVertexBuffer(), own);
    EXPECT_EQ(roof.GetVertexBuffer(), own);
    EXPECT_EQ(own->GetCount(), 4u);
    // The private copy holds only the roof's four vertices, so the range restarts at 0.
    EXPECT_EQ(roof.GetFirstVertex(), 0u);
    EXPECT_EQ(roof.GetEndVertex(), 4u);
    auto* vertices = static_cast<cColoredVertex*>(roof.LockVertices(0));
    ASSERT_NE(vertices, nullptr);
    EXPECT_EQ(vertices[1].y, 0.5f);
    vertices[1].y = 9.0f;
    roof.UnlockVertices();
    cMesh file;
    file.Load("house.roof", false);
    // The write to the private copy did not reach the vertices from the file.
    EXPECT_EQ(static_cast<const cColoredVertex*>(file.LockVertices(1))[1].y, 0.5f) << "the file's vertices stay";
    file.UnlockVertices();

    cMesh copy(roof);
    EXPECT_EQ(copy.GetVertexBuffer(), own) << "a copy without a copy of its own shares the private vertices";
    // Assignment gives a mesh that had a private copy a fresh copy of the source's vertices,
    // rather than keeping the old buffer.
    roof = file;
    EXPECT_NE(roof.GetVertexBuffer(), own) << "a mesh that had a private copy gets a new one";
    EXPECT_EQ(static_cast<const cColoredVertex*>(roof.LockVertices(1))[1].y, 0.5f);
    roof.UnlockVertices();
    // The end vertex becomes first plus count: 0 + 2 = 2.
    roof.SetVertexCount(2);
    EXPECT_EQ(roof.GetEndVertex(), 2u);
}

TEST_F(MeshTest, FailedLoadClearsTheRecordAndKeepsTheMaterials)
{
    AddHouse();
    cMesh mesh;
    mesh.SetModel("house.roof");
    // The failed load drops the record and the vertex buffer but keeps the roof's two material
    // controllers.
    mesh.SetModel("house.chimney");
    EXPECT_EQ(mesh.GetMeshRecord(), nullptr);
    EXPECT_EQ(mesh.GetVertexBuffer(), nullptr);
    EXPECT_EQ(mesh.GetMaterialControllers().size(), 2u);
    mesh.SetModel("");
    EXPECT_EQ(mesh.GetMeshRecord(), nullptr);
}

// A model file damaged each way, or not there at all: the mesh draws nothing, and a line names the model.
TEST_F(MeshTest, ADamagedOrMissingModelDrawsNothingWithALineNamingIt)
{
    ModelDescription d;
    d.meshes.push_back(Quad("dummy", {}));
    const std::string whole = FileOf(d);
    std::string flipped = whole;
    flipped[4 + 8 * 3 + 3] ^= 0x40; // a section offset now points a gigabyte past the end
    std::string huge = whole;
    huge[4 + 8 * 3 + 4] = char(0xFF); // a section count far past the file's end
    huge[4 + 8 * 3 + 7] = char(0x7F);
    struct sCase
    {
        const char* damage;
        std::string bytes;
    };
    const sCase cases[] = {
        {"emptied", ""},
        {"cut in half", whole.substr(0, whole.size() / 2)},
        {"a bit flipped in a section offset", flipped},
        {"a huge count", huge},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.damage);
        // Each damaged file is registered as "shed.gscene"; Clear removes it so the next case
        // starts fresh.
        Add("gscene", "shed", c.bytes.data(), c.bytes.size());
        {
            CaptureStderr();
            cMesh mesh;
            mesh.Load("shed", false);
            const std::string log = GetCapturedStderr();
            EXPECT_EQ(mesh.GetMeshRecord(), nullptr);
            // Every kind of damage must produce a log line that quotes the model's name.
            EXPECT_NE(log.find("model \"shed\""), std::string::npos) << log;
        }
        Clear();
    }
    CaptureStderr();
    cMesh first;
    // Two loads of the same missing file, one with a record name and one without, must log the
    // missing-model line only once.
    first.Load("barn.roof", false);
    cMesh second;
    second.Load("barn", false);
    const std::string log = GetCapturedStderr();
    EXPECT_EQ(first.GetMeshRecord(), nullptr);
    EXPECT_EQ(CountOf(log, "Model barn.gscene is missing; the objects that use it draw nothing"), 1u) << log;
}
