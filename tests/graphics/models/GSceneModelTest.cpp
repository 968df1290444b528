/*
 * Checks the gscene reader end to end. Files come from shared model descriptions, are built from
 * memory bytes with cSceneData::Build, and are checked by writing them back byte for byte and by
 * following record cross-references. Damaged or cut files must give null with exactly one "gscene
 * file refused" log line. Other tests cover cSceneResource keeping its last good data on a failed
 * reload, resource-manager registration with its duplicate warning, and the XML model description
 * reader with its error messages. Every test starts and ends with all singletons destroyed, so
 * registries and the resource manager begin empty.
 */
#include "engine/core/SingletoneBase.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/graphics/models/GSceneReader.h"
#include "engine/graphics/device/cDirectXIndexBuffer.h"
#include "engine/graphics/device/cDirectXVertexBuffer.h"
#include "engine/graphics/models/cSceneData.h"
#include "engine/graphics/models/cSceneResource.h"
#include "tests/graphics/models/GSceneTestModels.h"
#include "tests/support/TestText.h"
#include "tools/model_writer/ModelDescriptionXml.h"
#include "engine/core/xml/cXmlDocument.h"

#include <gtest/gtest.h>

#include <functional>

using namespace gscene_test;

namespace
{
std::unique_ptr<cSceneData> Load(const std::string& bytes)
{
    cMemoryStream stream;
    // The bytes are written and then the stream is rewound to the start, because Build reads from
    // the stream's current position.
    stream.Write(bytes.data(), uint32_t(bytes.size()));
    stream.Seek(0, cStream::ORIGIN_BEGIN);
    return cSceneData::Build(stream);
}

// The loaded file written out again: sections as loaded, buffer bytes as the buffers hold them.
std::string Rewrite(const cSceneData& data)
{
    // The sections are copied as loaded; the buffers are rebuilt from the bytes the device buffers
    // hold, so a byte-equal rewrite shows that loading changed neither.
    GSceneModel model;
    model.sections = data.GetSections();
    for (size_t i = 0; i < data.GetVertexBufferCount(); ++i)
    {
        const cDirectXVertexBuffer* vb = data.GetVertexBuffer(uint32_t(i));
        // Each vertex buffer contributes count times stride bytes, starting from its first vertex.
        model.vertexData.emplace_back(vb->GetBytes(), vb->GetBytes() + size_t(vb->GetCount()) * vb->GetStride());
    }
    for (size_t i = 0; i < data.GetIndexBufferCount(); ++i)
    {
        const cDirectXIndexBuffer* ib = data.GetIndexBuffer(uint32_t(i));
        // Index bytes are read as 16-bit values, with count values per buffer.
        const auto* first = reinterpret_cast<const uint16_t*>(ib->GetBytes());
        model.indexData.emplace_back(first, first + ib->GetCount());
    }
    return WriteGScene(model);
}

class GSceneModelTest : public ::testing::Test
{
protected:
    // Destroying the singletons in both SetUp and TearDown keeps state from one test out of the
    // next.
    void SetUp() override { SingletoneBase::DestroyAll(); }
    void TearDown() override { SingletoneBase::DestroyAll(); }
};
} // namespace

TEST_F(GSceneModelTest, EveryRecordKindSurvivesWritingAndReading)
{
    const std::string bytes = FileOf(FullModel());
    const std::unique_ptr<cSceneData> data = Load(bytes);
    ASSERT_NE(data, nullptr);
    // Writing the loaded data again must give exactly the input bytes.
    EXPECT_EQ(Rewrite(*data), bytes);

    const GSceneSections& s = data->GetSections();
    EXPECT_EQ(s.meshes.size(), 3u);
    EXPECT_EQ(s.frameAnims.size(), 1u);
    EXPECT_EQ(s.morphs.size(), 1u);
    EXPECT_EQ(s.morphChannels.size(), 2u);
    EXPECT_EQ(s.morphKeys.size(), 4u);
    EXPECT_EQ(s.skins.size(), 1u);
    EXPECT_EQ(s.bones.size(), 3u);
    EXPECT_EQ(s.palettes.size(), 2u);
    EXPECT_EQ(s.vertexWeights.size(), 4u);
    EXPECT_EQ(s.boneTracks.size(), 2u);
    EXPECT_EQ(s.clips.size(), 3u);
    // Two vertex formats give two shared vertex buffers; all indices share one index buffer.
    EXPECT_EQ(data->GetVertexBufferCount(), 3u);
    EXPECT_EQ(data->GetIndexBufferCount(), 1u);
    // All three meshes share one index buffer: 6 quad indices, 3 triangle indices and 3 arm
    // indices make 12.
    EXPECT_EQ(data->GetIndexBuffer(0)->GetCount(), 12u);

    const MeshRecord* quad = data->FindMeshRecord("dummy");
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->pScene, data.get());
    EXPECT_EQ(quad->boxMin, cVector3(-0.5f, -0.5f, 0.0f));
    EXPECT_EQ(quad->boxMax, cVector3(0.5f, 0.5f, 0.0f));
    EXPECT_EQ(quad->controllerKind, uint32_t(GSCENE_CONTROLLER_FRAMES));
    // controllerData indexes the section that matches controllerKind, here the frame grid with its
    // 4 columns.
    EXPECT_EQ(s.frameAnims[quad->controllerData].columns, 4u);
    const MaterialRecord& material = s.materials[quad->materials.first];
    EXPECT_EQ(material.primitiveCount, 2u);
    ASSERT_EQ(material.textures.Count(), 2u);
    EXPECT_STREQ(data->GetString(s.textureNames[material.textures.first]), "atlas.png");
    // The quad's second layer is written with an empty texture name, and it reads back as an empty
    // string.
    EXPECT_STREQ(data->GetString(s.textureNames[material.textures.first + 1]), "");
    EXPECT_EQ(s.addressModes[material.addressModes.first].u, kGSceneAddressClamp);
    EXPECT_STREQ(data->GetString(s.clips[quad->clips.first].name), "spin");
    EXPECT_EQ(s.clips[quad->clips.first].flags, kGSceneClipLoop | kGSceneClipStepped);

    const MeshRecord* wave = data->FindMeshRecord("wave");
    ASSERT_NE(wave, nullptr);
    const cDirectXVertexBuffer* vb = data->GetVertexBuffer(wave->vertexBuffer);
    EXPECT_EQ(vb->GetFVF(), 0xffffffffu);
    // Stride 32 is position (12 bytes), then normal (12 bytes), then two floats of texture
    // coordinates (8 bytes); the normal therefore starts at offset 12.
    EXPECT_EQ(vb->GetStride(), 32u);
    EXPECT_EQ(vb->GetElementOffset(D3DFVF_NORMAL), 12u);
    // Channel ranges are offsets into the morphChannels section; the wave's second channel is its
    // texture-coordinate morph.
    const MorphChannelRecord& uv = s.morphChannels[s.morphs[wave->controllerData].channels.first + 1];
    EXPECT_EQ(uv.component, uint32_t(GSCENE_MORPH_TEXTURE0));
    // The second key's first texture value has u = 0.5, as MorphedTriangle gives it.
    EXPECT_EQ(s.values2[s.morphKeys[uv.keys.first + 1].values.first].x, 0.5f);

    const MeshRecord* arm = data->FindMeshRecord("arm");
    ASSERT_NE(arm, nullptr);
    // Bones are stored flat, and each bone's children range indexes the bones section; the walk
    // goes 1 to 2 to 3.
    const SkinRecord& skin = s.skins[arm->controllerData];
    ASSERT_EQ(skin.rootBones.Count(), 1u);
    const BoneRecord& root = s.bones[skin.rootBones.first];
    EXPECT_EQ(root.id, 1u);
    ASSERT_EQ(root.children.Count(), 1u);
    const BoneRecord& child = s.bones[root.children.first];
    EXPECT_EQ(child.id, 2u);
    EXPECT_EQ(s.bones[child.children.first].id, 3u);
    EXPECT_STREQ(data->GetString(s.palettes[skin.palette.first + 1].name), "tip");
    // The "tip" palette entry keeps its offset matrix, whose y translation is -1.
    EXPECT_EQ(s.palettes[skin.palette.first + 1].offset.m[3][1], -1.0f);

    const MotionRecord* bounce = data->FindMotion("bounce");
    ASSERT_NE(bounce, nullptr);
    EXPECT_EQ(bounce->pScene, data.get());
    EXPECT_EQ(bounce->keyTimes.Count(), 3u);
    EXPECT_EQ(s.values4[bounce->colors.first + 1], cVector4(1, 0, 0, 0.5f));
    const CollisionRecord* crate = data->FindCollision("crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->shape, kGSceneShapeBox);
    EXPECT_EQ(crate->boxMax, cVector3(1, 1, 1));
    const CollisionRecord* floor = data->FindCollision("floor");
    ASSERT_NE(floor, nullptr);
    // The floor's triangle range counts indices, six for its two triangles.
    EXPECT_EQ(floor->triangles.Count(), 6u);
    EXPECT_EQ(floor->pScene, data.get());
}

TEST_F(GSceneModelTest, FileWithEveryCountZeroLoadsEmpty)
{
    // A header whose every section offset and count is zero is accepted as an empty scene.
    const std::unique_ptr<cSceneData> data = Load(std::string(GSceneSections::kHeaderSize, '\0'));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetVertexBufferCount(), 0u);
    EXPECT_EQ(data->GetIndexBufferCount(), 0u);
    EXPECT_EQ(data->FindMeshRecord("dummy"), nullptr);
    EXPECT_EQ(data->FindMeshRecord(""), nullptr);
    EXPECT_EQ(data->FindMotion("bounce"), nullptr);
    EXPECT_EQ(data->FindCollision("floor"), nullptr);
    // String 0 reads as an empty string even when the scene has no strings.
    EXPECT_STREQ(data->GetString(0), "");
}

TEST_F(GSceneModelTest, LaterRecordOfANameWins)
{
    ModelDescription d;
    d.meshes.push_back(Quad("dummy", {{"first.png", {}}}));
    d.meshes.push_back(Quad("dummy", {{"second.png", {}}}));
    const std::unique_ptr<cSceneData> data = Load(FileOf(d));
    ASSERT_NE(data, nullptr);
    // When two meshes share a name, lookup returns the later record, index 1.
    EXPECT_EQ(data->FindMeshRecord("dummy"), &data->GetSections().meshes[1]);
}

TEST_F(GSceneModelTest, DamagedFilesAreRefusedWholeWithOneLogLine)
{
    using Mutation = std::function<void(GSceneModel&)>;
    // Each case names the rule it breaks, and that name is printed when the expectation fails.
    const struct
    {
        const char* rule;
        Mutation change;
    } cases[] = {
        {"mesh names a missing vertex buffer", [](GSceneModel& m) { m.sections.meshes[0].vertexBuffer = 7; }},
        {"mesh names a missing index buffer", [](GSceneModel& m) { m.sections.meshes[0].indexBuffer = 1; }},
        {"vertex range past the buffer", [](GSceneModel& m) { m.sections.meshes[0].vertices.end = 99; }},
        {"vertex range backwards", [](GSceneModel& m) { m.sections.meshes[0].vertices = {3, 1}; }},
        {"index range past the buffer", [](GSceneModel& m) { m.sections.meshes[2].indices.end = 13; }},
        {"index value beyond the mesh's vertices", [](GSceneModel& m) { m.indexData[0][1] = 4; }},
        {"material triangles beyond the mesh's indices",
         [](GSceneModel& m) { m.sections.materials[0].primitiveCount = 3; }},
        {"material starting before the mesh's indices", [](GSceneModel& m) { m.sections.materials[1].startIndex = 0; }},
        {"name beyond the string table", [](GSceneModel& m) { m.sections.motions[0].name = 1000; }},
        {"string offset beyond the pool", [](GSceneModel& m) { m.sections.stringOffsets[1] = 5000; }},
        {"string pool without its last NUL", [](GSceneModel& m) { m.sections.strings.back() = 'x'; }},
        {"texture name beyond the string table", [](GSceneModel& m) { m.sections.textureNames[0] = 77; }},
        {"clip name beyond the string table", [](GSceneModel& m) { m.sections.clips[0].name = 77; }},
        {"range beyond its section", [](GSceneModel& m) { m.sections.motions[0].translations.end = 1000; }},
        {"collision triangle beyond its vertices", [](GSceneModel& m) { m.sections.collisionIndices[2] = 4; }},
        {"declaration without end marker",
         [](GSceneModel& m) { m.sections.vertexElements.back() = m.sections.vertexElements[0]; }},
        {"declaration element not packed", [](GSceneModel& m) { m.sections.vertexElements[1].Offset = 16; }},
        {"declaration element of an unknown type", [](GSceneModel& m) { m.sections.vertexElements[2].Type = 9; }},
        {"declaration element of another stream", [](GSceneModel& m) { m.sections.vertexElements[0].Stream = 1; }},
        {"more than eight texture sets", [](GSceneModel& m) { m.sections.vertexBuffers[0].fvf |= 0xf00; }},
        {"missing frame grid", [](GSceneModel& m) { m.sections.meshes[0].controllerData = 1; }},
        {"missing morph", [](GSceneModel& m) { m.sections.meshes[1].controllerData = 1; }},
        {"missing skin", [](GSceneModel& m) { m.sections.meshes[2].controllerData = 1; }},
        {"morph of a component the vertex lacks", [](GSceneModel& m) { m.sections.morphChannels[1].component = 4; }},
        {"morph channel of an unknown component", [](GSceneModel& m) { m.sections.morphChannels[0].component = 11; }},
        {"morph channel with fewer keys than key times",
         [](GSceneModel& m) { m.sections.morphChannels[0].keys.end -= 1; }},
        {"morph key with more values than vertices",
         [](GSceneModel& m) {
             // One extra value is added so the range can be valid inside the section yet still
             // hold 4 values for a 3-vertex mesh.
             m.sections.values3.push_back({});
             m.sections.morphKeys[1].values.end = uint32_t(m.sections.values3.size());
             m.sections.morphKeys[1].values.first = m.sections.morphKeys[1].values.end - 4;
         }},
        {"bone whose children come before it", [](GSceneModel& m) { m.sections.bones[1].children = {0, 1}; }},
        {"bone child range past the bones", [](GSceneModel& m) { m.sections.bones[2].children = {3, 4}; }},
        {"vertex weight of a vertex the mesh lacks", [](GSceneModel& m) { m.sections.vertexWeights[3].vertex = 3; }},
        {"bone track with fewer keys than key times",
         [](GSceneModel& m) { m.sections.boneTracks[1].scales.end -= 1; }},
        {"palette weights beyond their section", [](GSceneModel& m) { m.sections.palettes[1].weights.end = 9; }},
    };
    for (const auto& c : cases)
    {
        // Every case starts from a fresh model, so the changes do not stack. Each change is made
        // after BuildGSceneModel and just before writing, so only the reader can catch it.
        GSceneModel model = BuildGSceneModel(FullModel());
        c.change(model);
        ::testing::internal::CaptureStderr();
        // Mesh 0 is the quad, mesh 1 the wave and mesh 2 the arm. For example, index end 13 passes
        // the 12 shared indices, and index value 4 passes the quad's 4 vertices.
        EXPECT_EQ(Load(WriteGScene(model)), nullptr) << c.rule;
        const std::string log = ::testing::internal::GetCapturedStderr();
        // A refused file must log exactly one refusal line, neither none nor one per failed check.
        EXPECT_EQ(CountOf(log, "gscene file refused"), 1u) << c.rule << "\n" << log;
    }
}

TEST_F(GSceneModelTest, CutOrLyingBytesAreRefused)
{
    const std::string good = FileOf(FullModel());
    // Writes value little-endian into the 4 bytes at offset of a copy, leaving good unchanged. The
    // offsets are 4 + 8 * section plus 0 for the section's offset word, or plus 4 for its count
    // word.
    const auto setHeaderWord = [](std::string bytes, size_t offset, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[offset + size_t(i)] = char(value >> (8 * i));
        return bytes;
    };
    const struct
    {
        const char* rule;
        std::string bytes;
    } cases[] = {
        {"shorter than the header", good.substr(0, 219)},
        {"last index cut off", good.substr(0, good.size() - 1)},
        {"vertex data cut off", good.substr(0, good.size() - 24)},
        {"section offset past the end", setHeaderWord(good, 4 + 8 * 3, 0x7fffffffu)},
        {"section count past the end", setHeaderWord(good, 4 + 8 * 3 + 4, 0xffffffffu)},
        {"buffer section count past the end", setHeaderWord(good, 4 + 8 * 23 + 4, 0x10000000u)},
    };
    for (const auto& c : cases)
    {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Load(c.bytes), nullptr) << c.rule;
        // Each cut or lying file, like each damaged one, must log exactly one refusal line.
        EXPECT_EQ(CountOf(::testing::internal::GetCapturedStderr(), "gscene file refused"), 1u) << c.rule;
    }
}

TEST_F(GSceneModelTest, ResourceKeepsItsModelWhenNewBytesAreDamaged)
{
    cResourceInfo info;
    auto* stream = new cMemoryStream();
    const std::string good = FileOf(FullModel());
    stream->Write(good.data(), uint32_t(good.size()));
    info.SetStream(stream);
    cSceneResource resource("house", info);
    EXPECT_STREQ(resource.GetTypeName(), "gscene");
    ASSERT_TRUE(resource.Load());
    cSceneData* loaded = resource.GetData();
    ASSERT_NE(loaded, nullptr);

    // Shrinking the stream to 100 bytes makes the next load read a cut file.
    stream->SetSize(100);
    ::testing::internal::CaptureStderr();
    // The reload still reports success and keeps the earlier data pointer, and the log names the
    // resource as damaged.
    EXPECT_TRUE(resource.Load());
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(resource.GetData(), loaded);
    EXPECT_NE(log.find("model \"house\" is damaged"), std::string::npos) << log;
    EXPECT_TRUE(resource.Unload());
    // After Unload the resource holds no data.
    EXPECT_EQ(resource.GetData(), nullptr);
}

TEST_F(GSceneModelTest, KindIsFoundByExtensionAndDuplicateNamesWarn)
{
    RegisterSceneResourceKind();
    cResourceManager* manager = cResourceManager::GetInstance();
    EXPECT_EQ(manager->GetTypeByExtension("gscene"), "gscene");
    // The two resources have the same type and name; one is made by extension and one by type
    // name.
    std::unique_ptr<cResource> first(manager->CreateResourceByExtension("gscene", "house", cResourceInfo()));
    std::unique_ptr<cResource> second(manager->CreateResource("gscene", "house", cResourceInfo()));
    first->RegisterName();
    ::testing::internal::CaptureStderr();
    // Registering the second "house" logs the duplicate and leaves the second one as what the
    // registry finds.
    second->RegisterName();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Duplicated:          gscene  \"house\""), std::string::npos) << log;
    EXPECT_EQ(cSceneResource::Registry().Find("house"), second.get());
    // Names are unregistered in reverse order of registration.
    second->UnregisterName();
    first->UnregisterName();
}

TEST_F(GSceneModelTest, XmlDescriptionGivesTheSameFileAsTheBuiltOne)
{
    cXmlDocument doc;
    // This XML describes the same mesh as FullModel's first mesh: six numbers per vertex for xyz,
    // diffuse and tex1, the same indices, layers, clip and frame grid.
    ASSERT_TRUE(doc.ParseText(R"(<model>
  <mesh name="dummy" format="xyz diffuse tex1" controller="frames">
    <vertices>-0.5 -0.5 0 0xffffffff 0 1  -0.5 0.5 0 0xffffffff 0 0
              0.5 0.5 0 0xffffffff 1 0  0.5 -0.5 0 0xffffffff 1 1</vertices>
    <indices>0 1 2 2 3 0</indices>
    <material><layer texture="atlas.png" u="clamp" v="clamp"/><layer/></material>
    <keys>0</keys>
    <clip name="spin" start="0" end="7" duration="1" loop="1" stepped="1"/>
    <frames u_step="0.25" v_step="0.5" count="8" columns="4"/>
  </mesh>
</model>)"));
    // The parsed root may be the model element itself or may hold it as a child, so both are
    // accepted.
    const cXmlNode* model = doc.root.name == "model" ? &doc.root : doc.root.FindChild("model");
    ASSERT_NE(model, nullptr);
    ModelDescription fromXml;
    std::string error;
    ASSERT_TRUE(ReadModelDescription(*model, fromXml, &error)) << error;
    ModelDescription built;
    built.meshes.push_back(FullModel().meshes[0]);
    // Equal file bytes show that the XML reader and the built description agree field for field.
    EXPECT_EQ(FileOf(fromXml), FileOf(built));
}

TEST_F(GSceneModelTest, XmlDescriptionErrorsNameTheElement)
{
    const struct
    {
        const char* xml;
        const char* message;
    } cases[] = {
        {R"(<model><mesh name="a" format="xyz tex9"/></model>)", "unknown vertex component \"tex9\""},
        {R"(<model><mesh name="b"><vertices>1 2</vertices></mesh></model>)", "do not fill whole vertices"},
        {R"(<model><mesh name="c"><vertices>1 2 x</vertices></mesh></model>)", "\"x\" where a number belongs"},
        {R"(<model><mesh name="d"><vertices>0 0 0</vertices><indices>70000</indices></mesh></model>)",
         "index above 65535"},
        {R"(<model><lamp name="e"/></model>)", "is not a mesh, motion or collision"},
    };
    for (const auto& c : cases)
    {
        cXmlDocument doc;
        ASSERT_TRUE(doc.ParseText(c.xml)) << c.xml;
        // The model element is found the same way as in the test above.
        const cXmlNode* model = doc.root.name == "model" ? &doc.root : doc.root.FindChild("model");
        ASSERT_NE(model, nullptr);
        ModelDescription out;
        std::string error;
        EXPECT_FALSE(ReadModelDescription(*model, out, &error)) << c.xml;
        // Each error must contain the case's message fragment, so a wrong or vague message fails.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}
