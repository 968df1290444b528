#pragma once

#include "engine/graphics/models/GSceneFormat.h"

#include <string>
#include <vector>

// What the model writer turns into a "gscene" file. Meshes keep their own vertices and indices (indices count
// from the mesh's first vertex); the writer packs meshes of one vertex format into one shared vertex buffer and
// all indices into one index buffer, as the engine expects of an exported file.

struct ModelLayer
{
    std::string texture; // may be empty: a layer without texture
    AddressModeRecord addressMode;
};

struct ModelMaterial
{
    uint32_t firstIndex = 0;         // within the mesh's indices
    uint32_t primitiveCount = 0;     // triangles
    std::vector<ModelLayer> layers;
    // Address modes are written for the first addressModeCount layers only (all of them by default).
    uint32_t addressModeCount = 0xffffffffu;
};

struct ModelClip
{
    std::string name;
    float start = 0.0f;
    float end = 0.0f;
    float duration = 0.0f;
    uint32_t flags = 0; // kGSceneClipLoop, kGSceneClipStepped
};

struct ModelMorphChannel
{
    uint32_t component = GSCENE_MORPH_POSITION;
    // One key per key time of the mesh: 3 floats per vertex (position, normal), 4 (diffuse) or 2 (texture sets).
    std::vector<std::vector<float>> keys;
};

struct ModelBone
{
    BoneRecord rest; // children are filled in by the writer
    std::vector<ModelBone> children;
};

struct ModelPaletteEntry
{
    std::string name;
    std::vector<VertexWeightRecord> weights;
    cMatrix offset;
};

struct ModelBoneTrack
{
    uint32_t bone = 0;
    std::vector<cVector3> scales;
    std::vector<cVector4> rotations;
    std::vector<cVector3> translations;
};

struct ModelSkin
{
    std::vector<ModelPaletteEntry> palette;
    std::vector<ModelBone> roots;
    std::vector<ModelBoneTrack> tracks;
};

struct ModelMesh
{
    std::string name;
    uint32_t fvf = D3DFVF_XYZ; // 0xffffffff: the declaration below describes the vertex
    std::vector<D3DVERTEXELEMENT9> declaration; // without the end marker
    std::vector<uint8_t> vertices;              // vertex count x stride bytes
    std::vector<uint16_t> indices;
    std::vector<ModelMaterial> materials;
    bool hasBox = false; // otherwise the box of the positions
    cVector3 boxMin;
    cVector3 boxMax;
    uint32_t controllerKind = GSCENE_CONTROLLER_NONE;
    std::vector<float> keyTimes;
    std::vector<ModelClip> clips;
    std::vector<ModelMorphChannel> morph;
    FrameAnimRecord frames;
    ModelSkin skin;
};

struct ModelMotion
{
    std::string name;
    std::vector<float> keyTimes;
    std::vector<cVector3> translations;
    std::vector<cVector4> rotations;
    std::vector<cVector3> scales;
    std::vector<cVector4> colors;
};

struct ModelCollision
{
    std::string name;
    uint32_t shape = 0; // kGSceneShapeBox: the box alone
    bool hasBox = false;
    cVector3 boxMin;
    cVector3 boxMax;
    std::vector<cVector3> vertices;
    std::vector<uint16_t> triangles; // empty: the vertices are a plain triangle list
};

struct ModelDescription
{
    std::vector<ModelMesh> meshes;
    std::vector<ModelMotion> motions;
    std::vector<ModelCollision> collisions;
};

// Appends one vertex's worth of values to a mesh (floats and packed colours in the order of its format).
void AppendFloat(std::vector<uint8_t>& bytes, float value);
void AppendColor(std::vector<uint8_t>& bytes, uint32_t color);
