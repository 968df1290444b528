#pragma once

// The "gscene" model file: a 220-byte header with two tables of (offset, count), 23 record sections, three buffer
// sections, then the vertex data of every vertex buffer and the 16-bit indices of every index buffer. All values
// are little-endian; records are read and written field by field through one field list per record (Fields
// below), so the reader, the writer and the record sizes cannot disagree.

#include "engine/core/geometry/GeometryTypes.h"
#include "platform/gpu/GpuTypes.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

class cSceneData;

// Elements first .. end - 1 of a section. The reader refuses a file with end < first.
struct GSceneRange
{
    uint32_t first = 0;
    uint32_t end = 0;

    constexpr uint32_t Count() const { return end - first; }
    constexpr bool operator==(const GSceneRange&) const = default;
};

struct GSceneVector2
{
    float x = 0.0f;
    float y = 0.0f;
    constexpr bool operator==(const GSceneVector2&) const = default;
};

// Controller kinds of a mesh record; any other value means none.
enum eGSceneController : uint32_t
{
    GSCENE_CONTROLLER_NONE = 0,
    GSCENE_CONTROLLER_MORPH = 1,
    GSCENE_CONTROLLER_FRAMES = 2,
    GSCENE_CONTROLLER_SKIN = 3,
};

// Morph channel components: 0 position, 1 normal, 2 diffuse colour, 3 + k texture set k (k < 8).
enum eGSceneMorphComponent : uint32_t
{
    GSCENE_MORPH_POSITION = 0,
    GSCENE_MORPH_NORMAL = 1,
    GSCENE_MORPH_DIFFUSE = 2,
    GSCENE_MORPH_TEXTURE0 = 3,
    GSCENE_MORPH_TEXTURE7 = 10,
};

// Clip flags.
constexpr uint32_t kGSceneClipLoop = 1;
constexpr uint32_t kGSceneClipStepped = 2;
// The collision shape that means "the bounding box alone".
constexpr uint32_t kGSceneShapeBox = 3;
// The address mode that means clamp; every other value wraps.
constexpr uint32_t kGSceneAddressClamp = 3;

// The reserved first word of mesh, motion and collision records holds, once loaded, the file the record belongs
// to (pScene); the stored value is ignored and written as 0.
struct MeshRecord
{
    cSceneData* pScene = nullptr;
    uint32_t name = 0;
    cVector3 boxMin;
    cVector3 boxMax;
    GSceneRange materials;
    uint32_t controllerKind = GSCENE_CONTROLLER_NONE;
    uint32_t controllerData = 0;
    GSceneRange clips;
    GSceneRange keyTimes;
    uint32_t vertexBuffer = 0;
    GSceneRange vertices;
    uint32_t indexBuffer = 0;
    GSceneRange indices;
};

struct MotionRecord
{
    cSceneData* pScene = nullptr;
    uint32_t name = 0;
    GSceneRange keyTimes;
    GSceneRange translations;
    GSceneRange rotations;
    GSceneRange scales;
    GSceneRange colors;
};

struct CollisionRecord
{
    cSceneData* pScene = nullptr;
    uint32_t unused = 0; // stored, never interpreted
    uint32_t name = 0;
    uint32_t shape = 0;
    cVector3 boxMin;
    cVector3 boxMax;
    GSceneRange vertices;
    GSceneRange triangles;
};

struct MaterialRecord
{
    uint32_t startIndex = 0;
    uint32_t primitiveCount = 0;
    GSceneRange addressModes;
    GSceneRange textures;
};

struct AddressModeRecord
{
    uint32_t u = 1;
    uint32_t v = 1;
};

struct MotionClipRecord
{
    uint32_t name = 0;
    float start = 0.0f;
    float end = 0.0f;
    float duration = 0.0f;
    uint32_t flags = 0;
};

struct FrameAnimRecord
{
    float uStep = 0.0f;
    float vStep = 0.0f;
    uint32_t frameCount = 0;
    uint32_t columns = 0;
};

struct MorphRecord
{
    GSceneRange channels;
};

struct SkinRecord
{
    GSceneRange unused;
    GSceneRange palette;
    GSceneRange rootBones;
    GSceneRange tracks;
};

struct MorphKeyRecord
{
    GSceneRange values;
};

struct MorphChannelRecord
{
    uint32_t component = 0;
    GSceneRange keys;
};

struct BoneTrackRecord
{
    uint32_t bone = 0;
    GSceneRange scales;
    GSceneRange rotations;
    GSceneRange translations;
};

struct BoneRecord
{
    uint32_t id = 0;
    uint32_t paletteSlot = 0;
    cVector3 scale{1.0f, 1.0f, 1.0f};
    cVector3 translation;
    cVector4 rotation{0.0f, 0.0f, 0.0f, 1.0f};
    GSceneRange children;
};

struct PaletteRecord
{
    uint32_t name = 0;
    GSceneRange weights;
    cMatrix offset;
};

struct VertexWeightRecord
{
    uint32_t vertex = 0;
    float weight = 0.0f;
};

struct VertexBufferRecord
{
    uint32_t fvf = 0; // 0xffffffff: the elements below describe the vertex
    GSceneRange elements;
    uint32_t vertexCount = 0;
};

// Field lists: the order and the stored width of every field. IO offers operator() for uint8_t, uint16_t,
// uint32_t and float, and Reserved() for a stored word the engine does not keep.
template <class IO>
constexpr void Fields(IO& io, GSceneRange& r)
{
    io(r.first);
    io(r.end);
}
template <class IO>
constexpr void Fields(IO& io, GSceneVector2& v)
{
    io(v.x);
    io(v.y);
}
template <class IO>
constexpr void Fields(IO& io, cVector3& v)
{
    io(v.x);
    io(v.y);
    io(v.z);
}
template <class IO>
constexpr void Fields(IO& io, cVector4& v)
{
    io(v.x);
    io(v.y);
    io(v.z);
    io(v.w);
}
template <class IO>
constexpr void Fields(IO& io, cMatrix& m)
{
    for (auto& row : m.m)
        for (float& f : row)
            io(f);
}
template <class IO>
constexpr void Fields(IO& io, MeshRecord& r)
{
    io.Reserved();
    io(r.name);
    Fields(io, r.boxMin);
    Fields(io, r.boxMax);
    Fields(io, r.materials);
    io(r.controllerKind);
    io(r.controllerData);
    Fields(io, r.clips);
    Fields(io, r.keyTimes);
    io(r.vertexBuffer);
    Fields(io, r.vertices);
    io(r.indexBuffer);
    Fields(io, r.indices);
}
template <class IO>
constexpr void Fields(IO& io, MotionRecord& r)
{
    io.Reserved();
    io(r.name);
    Fields(io, r.keyTimes);
    Fields(io, r.translations);
    Fields(io, r.rotations);
    Fields(io, r.scales);
    Fields(io, r.colors);
}
template <class IO>
constexpr void Fields(IO& io, CollisionRecord& r)
{
    io.Reserved();
    io(r.unused);
    io(r.name);
    io(r.shape);
    Fields(io, r.boxMin);
    Fields(io, r.boxMax);
    Fields(io, r.vertices);
    Fields(io, r.triangles);
}
template <class IO>
constexpr void Fields(IO& io, MaterialRecord& r)
{
    io(r.startIndex);
    io(r.primitiveCount);
    Fields(io, r.addressModes);
    Fields(io, r.textures);
}
template <class IO>
constexpr void Fields(IO& io, AddressModeRecord& r)
{
    io(r.u);
    io(r.v);
}
template <class IO>
constexpr void Fields(IO& io, MotionClipRecord& r)
{
    io(r.name);
    io(r.start);
    io(r.end);
    io(r.duration);
    io(r.flags);
}
template <class IO>
constexpr void Fields(IO& io, FrameAnimRecord& r)
{
    io(r.uStep);
    io(r.vStep);
    io(r.frameCount);
    io(r.columns);
}
template <class IO>
constexpr void Fields(IO& io, MorphRecord& r)
{
    Fields(io, r.channels);
}
template <class IO>
constexpr void Fields(IO& io, SkinRecord& r)
{
    Fields(io, r.unused);
    Fields(io, r.palette);
    Fields(io, r.rootBones);
    Fields(io, r.tracks);
}
template <class IO>
constexpr void Fields(IO& io, MorphKeyRecord& r)
{
    Fields(io, r.values);
}
template <class IO>
constexpr void Fields(IO& io, MorphChannelRecord& r)
{
    io(r.component);
    Fields(io, r.keys);
}
template <class IO>
constexpr void Fields(IO& io, BoneTrackRecord& r)
{
    io(r.bone);
    Fields(io, r.scales);
    Fields(io, r.rotations);
    Fields(io, r.translations);
}
template <class IO>
constexpr void Fields(IO& io, BoneRecord& r)
{
    io(r.id);
    io(r.paletteSlot);
    Fields(io, r.scale);
    Fields(io, r.translation);
    Fields(io, r.rotation);
    Fields(io, r.children);
}
template <class IO>
constexpr void Fields(IO& io, PaletteRecord& r)
{
    io(r.name);
    Fields(io, r.weights);
    Fields(io, r.offset);
}
template <class IO>
constexpr void Fields(IO& io, VertexWeightRecord& r)
{
    io(r.vertex);
    io(r.weight);
}
template <class IO>
constexpr void Fields(IO& io, VertexBufferRecord& r)
{
    io(r.fvf);
    Fields(io, r.elements);
    io(r.vertexCount);
}
template <class IO>
constexpr void Fields(IO& io, D3DVERTEXELEMENT9& e)
{
    io(e.Stream);
    io(e.Offset);
    io(e.Type);
    io(e.Method);
    io(e.Usage);
    io(e.UsageIndex);
}
// Plain values are their own single field.
template <class IO, class T>
    requires(std::is_arithmetic_v<T>)
constexpr void Fields(IO& io, T& value)
{
    io(value);
}

// Stored size of one element of a section.
struct cGSceneFieldSize
{
    size_t bytes = 0;
    template <class T>
    constexpr void operator()(T&)
    {
        bytes += sizeof(T);
    }
    constexpr void Reserved() { bytes += 4; }
};
template <class T>
constexpr size_t GSceneElementSize()
{
    cGSceneFieldSize size;
    T element{};
    Fields(size, element);
    return size.bytes;
}

// Every section of a file in table order: 23 record sections (block 1), then 3 buffer sections (block 2).
struct GSceneSections
{
    static constexpr uint32_t kBlock1Count = 23;
    static constexpr uint32_t kBlock2Count = 3;
    static constexpr uint32_t kHeaderSize = 220;

    std::vector<char> strings;                      // 1: NUL-terminated strings
    std::vector<uint32_t> stringOffsets;            // 2: a name is an index into this
    std::vector<uint32_t> textureNames;             // 3: names of material layers
    std::vector<MeshRecord> meshes;                 // 4
    std::vector<MotionRecord> motions;              // 5
    std::vector<CollisionRecord> collisions;        // 6
    std::vector<uint16_t> collisionIndices;         // 7
    std::vector<float> keyTimes;                    // 8
    std::vector<MaterialRecord> materials;          // 9
    std::vector<AddressModeRecord> addressModes;    // 10
    std::vector<GSceneVector2> values2;             // 11: morphed texture coordinates
    std::vector<cVector3> values3;                  // 12: positions, normals, translations, scales
    std::vector<cVector4> values4;                  // 13: quaternions (x, y, z, w) and colours (r, g, b, a)
    std::vector<MotionClipRecord> clips;            // 14
    std::vector<FrameAnimRecord> frameAnims;        // 15
    std::vector<MorphRecord> morphs;                // 16
    std::vector<SkinRecord> skins;                  // 17
    std::vector<MorphKeyRecord> morphKeys;          // 18
    std::vector<MorphChannelRecord> morphChannels;  // 19
    std::vector<BoneTrackRecord> boneTracks;        // 20
    std::vector<BoneRecord> bones;                  // 21
    std::vector<PaletteRecord> palettes;            // 22
    std::vector<VertexWeightRecord> vertexWeights;  // 23
    std::vector<VertexBufferRecord> vertexBuffers;  // 24
    std::vector<uint32_t> indexCounts;              // 25
    std::vector<D3DVERTEXELEMENT9> vertexElements;  // 26

    // f(section vector) for each block-1 section in table order; S is GSceneSections or const GSceneSections.
    template <class S, class F>
    static void ForEachBlock1(S& s, F&& f)
    {
        f(s.strings), f(s.stringOffsets), f(s.textureNames), f(s.meshes), f(s.motions), f(s.collisions);
        f(s.collisionIndices), f(s.keyTimes), f(s.materials), f(s.addressModes), f(s.values2), f(s.values3);
        f(s.values4), f(s.clips), f(s.frameAnims), f(s.morphs), f(s.skins), f(s.morphKeys), f(s.morphChannels);
        f(s.boneTracks), f(s.bones), f(s.palettes), f(s.vertexWeights);
    }
    template <class S, class F>
    static void ForEachBlock2(S& s, F&& f)
    {
        f(s.vertexBuffers), f(s.indexCounts), f(s.vertexElements);
    }
};

static_assert(GSceneElementSize<MeshRecord>() == 88);
static_assert(GSceneElementSize<MotionRecord>() == 48);
static_assert(GSceneElementSize<CollisionRecord>() == 56);
static_assert(GSceneElementSize<MaterialRecord>() == 24);
static_assert(GSceneElementSize<MotionClipRecord>() == 20);
static_assert(GSceneElementSize<SkinRecord>() == 32);
static_assert(GSceneElementSize<BoneTrackRecord>() == 28);
static_assert(GSceneElementSize<BoneRecord>() == 56);
static_assert(GSceneElementSize<PaletteRecord>() == 76);
static_assert(GSceneElementSize<VertexBufferRecord>() == 16);
static_assert(GSceneElementSize<D3DVERTEXELEMENT9>() == 8);
