/*
 * Builds the model descriptions shared by the gscene tests, from plain meshes up to a model with
 * every record kind. FullModel puts together a frame-animated quad, a morphed triangle, a skinned
 * three-bone arm, one motion and two collisions, and the reader tests check its exact counts and
 * values. FileOf turns a description into file bytes by running BuildGSceneModel and then
 * WriteGScene.
 */
#pragma once

#include "tools/model_writer/GSceneWriter.h"

#include <cstring>
#include <string>
#include <vector>

// Model descriptions the gscene, mesh and material tests share, written by the model writer.
namespace gscene_test
{
// Position, colour and one texture set.
struct cColoredVertex
{
    float x, y, z;
    uint32_t color;
    // The fields follow kColoredFVF's order, 12 + 4 + 8 bytes for each vertex.
    float u, v;
};
constexpr uint32_t kColoredFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

inline std::vector<uint8_t> BytesOf(const std::vector<cColoredVertex>& vertices)
{
    std::vector<uint8_t> bytes(vertices.size() * sizeof(cColoredVertex));
    // Vertices are copied byte for byte, so the buffer layout is exactly the struct layout.
    std::memcpy(bytes.data(), vertices.data(), bytes.size());
    return bytes;
}

// A unit quad in the xy plane: two triangles, one material with the given layers.
inline ModelMesh Quad(const std::string& name, std::vector<ModelLayer> layers = {{"atlas.png", {}}})
{
    ModelMesh mesh;
    mesh.name = name;
    mesh.fvf = kColoredFVF;
    // v runs opposite to y, so the bottom corners have v = 1.
    mesh.vertices = BytesOf({{-0.5f, -0.5f, 0, 0xffffffffu, 0, 1},
                             {-0.5f, 0.5f, 0, 0xffffffffu, 0, 0},
                             {0.5f, 0.5f, 0, 0xffffffffu, 1, 0},
                             {0.5f, -0.5f, 0, 0xffffffffu, 1, 1}});
    // Two triangles, 0-1-2 and 2-3-0, share the diagonal from vertex 0 to vertex 2.
    mesh.indices = {0, 1, 2, 2, 3, 0};
    // The material starts at index 0 and covers 2 triangles, all 6 indices.
    mesh.materials.push_back(ModelMaterial{0, 2, std::move(layers)});
    return mesh;
}

// A triangle with a declaration (position, normal, texture set 0) morphed over two key times.
inline ModelMesh MorphedTriangle()
{
    ModelMesh mesh;
    mesh.name = "wave";
    mesh.fvf = 0xffffffffu;
    mesh.declaration = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                        {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                        {0, 24, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0}};
    // 24 floats make 3 vertices of 8 floats each: positions (0,0,0), (1,0,0) and (0,1,0), each
    // with normal (0,0,-1) and texture coordinates (0,0), (1,0) and (0,1).
    for (float f : {0.f, 0.f, 0.f, 0.f, 0.f, -1.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, -1.f, 1.f, 0.f,
                    0.f, 1.f, 0.f, 0.f, -1.f, 0.f, 1.f, 0.f})
        AppendFloat(mesh.vertices, f);
    mesh.indices = {0, 1, 2};
    mesh.materials.push_back(ModelMaterial{0, 1, {{"water.png", {kGSceneAddressClamp, 1}}}});
    mesh.controllerKind = GSCENE_CONTROLLER_MORPH;
    mesh.keyTimes = {0.0f, 10.0f};
    mesh.clips.push_back(ModelClip{"ripple", 0.0f, 10.0f, 2.0f, kGSceneClipLoop});
    mesh.morph.push_back(ModelMorphChannel{GSCENE_MORPH_POSITION,
                                           {{0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1, 1, 0, 1, 0, 1, 1}}});
    // The texture channel has 2 values per vertex for each key.
    mesh.morph.push_back(ModelMorphChannel{GSCENE_MORPH_TEXTURE0, {{0, 0, 1, 0, 0, 1}, {0.5f, 0, 1, 0.5f, 0, 1}}});
    return mesh;
}

// A skinned strip of three bones (root, child, grandchild) with two palette entries and two tracks.
inline ModelMesh SkinnedArm()
{
    ModelMesh mesh;
    mesh.name = "arm";
    mesh.fvf = D3DFVF_XYZ;
    // Three vertices on the y axis at 0, 1 and 2, one for each bone.
    for (float f : {0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 2.f, 0.f})
        AppendFloat(mesh.vertices, f);
    mesh.indices = {0, 1, 2};
    mesh.materials.push_back(ModelMaterial{0, 1, {}});
    mesh.controllerKind = GSCENE_CONTROLLER_SKIN;
    mesh.keyTimes = {0.0f, 1.0f};
    mesh.clips.push_back(ModelClip{"wave", 0.0f, 1.0f, 1.0f, 0});
    // Bones nest by value here: the grandchild sits inside the child, which sits inside the root.
    ModelBone grandchild{BoneRecord{3, 1, {1, 1, 1}, {0, 1, 0}, {0, 0, 0, 1}, {}}, {}};
    ModelBone child{BoneRecord{2, 0xffffffffu, {1, 1, 1}, {0, 1, 0}, {0, 0, 0, 1}, {}}, {grandchild}};
    mesh.skin.roots.push_back(ModelBone{BoneRecord{1, 0, {1, 1, 1}, {0, 0, 0}, {0, 0, 0, 1}, {}}, {child}});
    cMatrix offset;
    offset.m[3][1] = -1.0f;
    mesh.skin.palette.push_back(ModelPaletteEntry{"root", {{0, 1.0f}, {1, 0.5f}}, cMatrix()});
    // The two palette entries hold 4 vertex weights in all, which is the vertexWeights count the
    // reader test expects.
    mesh.skin.palette.push_back(ModelPaletteEntry{"tip", {{1, 0.5f}, {2, 1.0f}}, offset});
    mesh.skin.tracks.push_back(ModelBoneTrack{1, {}, {{0, 0, 0, 1}, {0, 0, 0.7071f, 0.7071f}}, {}});
    // Each track holds two keys of a kind, one per key time.
    mesh.skin.tracks.push_back(ModelBoneTrack{3, {{1, 1, 1}, {2, 2, 2}}, {}, {{0, 1, 0}, {0, 2, 0}}});
    return mesh;
}

// Every record kind of the format at least once.
inline ModelDescription FullModel()
{
    ModelDescription d;
    ModelMesh quad = Quad("dummy", {{"atlas.png", {kGSceneAddressClamp, kGSceneAddressClamp}}, {"", {}}});
    quad.controllerKind = GSCENE_CONTROLLER_FRAMES;
    // 8 frames in a grid 4 columns wide; the spin clip runs from frame 0 to frame 7.
    quad.frames = FrameAnimRecord{0.25f, 0.5f, 8, 4};
    quad.keyTimes = {0.0f};
    quad.clips.push_back(ModelClip{"spin", 0.0f, 7.0f, 1.0f, kGSceneClipLoop | kGSceneClipStepped});
    d.meshes.push_back(quad);
    d.meshes.push_back(MorphedTriangle());
    d.meshes.push_back(SkinnedArm());
    // The motion has three key times and three translations, but two rotations, one scale and two
    // colours.
    d.motions.push_back(ModelMotion{"bounce", {0.0f, 0.5f, 1.0f}, {{0, 0, 0}, {0, 1, 0}, {0, 0, 0}},
                                    {{0, 0, 0, 1}, {0, 0.7071f, 0, 0.7071f}}, {{1, 1, 1}}, {{1, 1, 1, 1}, {1, 0, 0, 0.5f}}});
    // The floor's 4 vertices and 6 indices make two triangles; the crate is only a box from -1 to
    // 1.
    d.collisions.push_back(ModelCollision{"floor", 0, false, {}, {}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                                          {0, 1, 2, 2, 3, 0}});
    d.collisions.push_back(ModelCollision{"crate", kGSceneShapeBox, true, {-1, -1, -1}, {1, 1, 1}, {}, {}});
    return d;
}

inline std::string FileOf(const ModelDescription& d)
{
    return WriteGScene(BuildGSceneModel(d));
}
} // namespace gscene_test
