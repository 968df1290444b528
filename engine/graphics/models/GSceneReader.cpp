// Reader of "gscene" model files. What it enforces (a file that breaks any rule is refused whole):
// - the file holds the 220-byte header; every section lies inside the file: base + offset + count x element size,
//   computed in 64 bits, at most the file size; so does the vertex data (count x stride per buffer) and the
//   index data (count x 2 per buffer) that follow the sections;
// - every range has first <= end and end <= the element count of the section it points into;
// - string offsets lie inside the string pool and a NUL follows each before the pool ends; every name (meshes,
//   motions, collisions, clips, palette entries, texture names) indexes the string offsets;
// - a mesh names an existing vertex buffer and index buffer; its vertex range lies in that buffer's vertex count,
//   its index range in that buffer's index count, every index value of the range is below the range's vertex
//   count, every material's triangles lie inside the mesh's index range; its controller data names an existing
//   morph, frame-grid or skin record for controller kinds 1, 2 and 3;
// - a morph channel names a component the vertex has (position, normal or a two-float texture set; diffuse
//   channels are never applied and only range-checked), has at least one key per key time of the mesh, and each
//   key holds at most one value per vertex of the mesh, from the value section of its component;
// - a skin's vertex weights name vertices of the mesh; non-empty bone-track key ranges hold at least one key per
//   key time of the mesh; bone children come after their parent (no cycles) and nest at most 64 levels;
// - collision triangle indices are below the collision's vertex count;
// - a vertex buffer with a declaration has 2 to 64 elements: stream 0, known types, offsets packed in order,
//   then the end marker; a vertex buffer with vertices has a non-zero stride and at most 8 texture sets.
// Nothing is clamped or repaired: the loader either gets a file its users can index without further checks, or
// nothing.
#include "engine/graphics/models/GSceneReader.h"

#include "engine/core/cLogger.h"
#include "platform/gpu/VertexFormats.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint32_t kMaxBoneDepth = 64;
constexpr uint32_t kDeclarationFormat = 0xffffffffu;

const char* const kSectionNames[GSceneSections::kBlock1Count + GSceneSections::kBlock2Count] = {
    "string pool",  "string offsets", "texture names",  "meshes",        "motions",     "collisions",
    "triangle indices", "key times",  "materials",      "address modes", "2-float values", "3-float values",
    "4-float values", "clips",        "frame grids",    "morphs",        "skins",       "morph keys",
    "morph channels", "bone tracks",  "bones",          "palette",       "vertex weights", "vertex buffers",
    "index counts",   "vertex elements"};

class cFieldReader
{
public:
    explicit cFieldReader(const uint8_t* p) : m_p(p) {}

    void operator()(uint8_t& v) { v = *m_p++; }
    void operator()(char& v) { v = char(*m_p++); }
    void operator()(uint16_t& v)
    {
        v = uint16_t(m_p[0] | (m_p[1] << 8));
        m_p += 2;
    }
    void operator()(uint32_t& v)
    {
        v = uint32_t(m_p[0]) | uint32_t(m_p[1]) << 8 | uint32_t(m_p[2]) << 16 | uint32_t(m_p[3]) << 24;
        m_p += 4;
    }
    void operator()(float& v)
    {
        uint32_t bits;
        (*this)(bits);
        std::memcpy(&v, &bits, 4);
    }
    void Reserved() { m_p += 4; }

private:
    const uint8_t* m_p;
};

struct cTableEntry
{
    uint32_t offset = 0;
    uint32_t count = 0;
};

// Refusals share one log line form; the first rule broken is the one reported.
bool Refuse(const char* rule, uint32_t record, uint64_t value)
{
    LOG_ERROR("gscene file refused: %s (record %u, value %llu); the model is not loaded", rule, unsigned(record),
              static_cast<unsigned long long>(value));
    return false;
}

class cGSceneParser
{
public:
    cGSceneParser(std::string_view bytes, GSceneContents& out)
        : m_bytes(reinterpret_cast<const uint8_t*>(bytes.data())), m_size(bytes.size()), m_out(out),
          m_s(out.sections)
    {
    }

    bool Parse()
    {
        if (m_size < GSceneSections::kHeaderSize)
            return Refuse("shorter than the header", 0, m_size);
        cFieldReader header(m_bytes + 4); // the tag is not used
        cTableEntry table[GSceneSections::kBlock1Count + GSceneSections::kBlock2Count];
        for (cTableEntry& e : table)
        {
            header(e.offset);
            header(e.count);
        }
        // Block-1 offsets count from the end of the header, block-2 offsets from the end of the last block-1
        // section read, and the vertex data starts where the last block-2 section read ended.
        uint64_t position = GSceneSections::kHeaderSize;
        uint32_t section = 0;
        bool ok = true;
        const uint64_t base1 = position;
        GSceneSections::ForEachBlock1(m_s, [&](auto& v) {
            ok = ok && ReadSection(v, table[section], base1, section, position);
            ++section;
        });
        const uint64_t base2 = position;
        GSceneSections::ForEachBlock2(m_s, [&](auto& v) {
            ok = ok && ReadSection(v, table[section], base2, section, position);
            ++section;
        });
        return ok && CheckVertexBuffers() && ReadBufferData(position) && CheckRecords();
    }

private:
    template <class T>
    bool ReadSection(std::vector<T>& v, const cTableEntry& e, uint64_t base, uint32_t section, uint64_t& position)
    {
        if (e.count == 0)
            return true;
        constexpr size_t kSize = GSceneElementSize<T>();
        const uint64_t start = base + e.offset;
        const uint64_t end = start + uint64_t(e.count) * kSize;
        if (end > m_size)
        {
            LOG_ERROR("gscene file refused: section %u (%s) of %u elements at byte %llu runs past the %llu-byte file;"
                      " the model is not loaded",
                      unsigned(section + 1), kSectionNames[section], unsigned(e.count),
                      static_cast<unsigned long long>(start), static_cast<unsigned long long>(m_size));
            return false;
        }
        v.resize(e.count);
        cFieldReader reader(m_bytes + start);
        for (T& element : v)
            Fields(reader, element);
        position = end;
        return true;
    }

    bool CheckVertexBuffers()
    {
        for (uint32_t i = 0; i < m_s.vertexBuffers.size(); ++i)
        {
            const VertexBufferRecord& r = m_s.vertexBuffers[i];
            if (r.fvf == kDeclarationFormat)
            {
                if (!CheckDeclaration(r, i))
                    return false;
            }
            else if (((r.fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT) > 8)
                return Refuse("vertex format with more than 8 texture sets", i, r.fvf);
            const uint32_t stride = GSceneVertexStride(m_s, r);
            if (r.vertexCount > 0 && stride == 0)
                return Refuse("vertices of no size", i, r.fvf);
            m_out.strides.push_back(stride);
        }
        return true;
    }

    bool CheckDeclaration(const VertexBufferRecord& r, uint32_t record)
    {
        if (!InSection(r.elements, m_s.vertexElements.size(), "vertex elements", record))
            return false;
        const uint32_t n = r.elements.Count();
        if (n < 2 || n > kMaxDeclarationElements)
            return Refuse("declaration with too few or too many elements", record, n);
        const D3DVERTEXELEMENT9& last = m_s.vertexElements[r.elements.end - 1];
        if (last.Stream != kDeclEnd.Stream || last.Type != kDeclEnd.Type)
            return Refuse("declaration without its end marker", record, last.Stream);
        uint32_t offset = 0;
        for (uint32_t i = r.elements.first; i + 1 < r.elements.end; ++i)
        {
            const D3DVERTEXELEMENT9& e = m_s.vertexElements[i];
            const uint32_t size = e.Type == D3DDECLTYPE_UNUSED ? 0 : DeclTypeSize(e.Type);
            if (e.Stream != 0 || size == 0)
                return Refuse("declaration element of another stream or of an unknown type", record, e.Type);
            if (e.Offset != offset)
                return Refuse("declaration element not packed after the one before", record, e.Offset);
            offset += size;
        }
        return true;
    }

    bool ReadBufferData(uint64_t position)
    {
        for (uint32_t i = 0; i < m_s.vertexBuffers.size(); ++i)
            if (!TakeBytes(uint64_t(m_s.vertexBuffers[i].vertexCount) * m_out.strides[i], position,
                           m_out.vertexData, "vertex data runs past the end of the file", i))
                return false;
        for (uint32_t i = 0; i < m_s.indexCounts.size(); ++i)
            if (!TakeBytes(uint64_t(m_s.indexCounts[i]) * 2, position, m_out.indexData,
                           "index data runs past the end of the file", i))
                return false;
        return true;
    }

    bool TakeBytes(uint64_t bytes, uint64_t& position, std::vector<std::string_view>& into, const char* rule,
                   uint32_t record)
    {
        if (position + bytes > m_size)
            return Refuse(rule, record, bytes);
        into.emplace_back(reinterpret_cast<const char*>(m_bytes) + position, size_t(bytes));
        position += bytes;
        return true;
    }

    bool InSection(const GSceneRange& r, size_t count, const char* what, uint32_t record)
    {
        if (r.first > r.end || r.end > count)
        {
            LOG_ERROR("gscene file refused: range %u..%u of %s (record %u) is outside the %zu elements there;"
                      " the model is not loaded",
                      unsigned(r.first), unsigned(r.end), what, unsigned(record), count);
            return false;
        }
        return true;
    }

    bool IsName(uint32_t name, uint32_t record)
    {
        return name < m_s.stringOffsets.size() || Refuse("name is not a string of the file", record, name);
    }

    bool CheckStrings()
    {
        const size_t poolSize = m_s.strings.size();
        for (uint32_t i = 0; i < m_s.stringOffsets.size(); ++i)
        {
            const uint32_t offset = m_s.stringOffsets[i];
            if (offset >= poolSize || !std::memchr(m_s.strings.data() + offset, 0, poolSize - offset))
                return Refuse("string outside the pool or without its terminating NUL", i, offset);
        }
        for (uint32_t i = 0; i < m_s.textureNames.size(); ++i)
            if (!IsName(m_s.textureNames[i], i))
                return false;
        for (uint32_t i = 0; i < m_s.clips.size(); ++i)
            if (!IsName(m_s.clips[i].name, i))
                return false;
        return true;
    }

    bool CheckRecords()
    {
        return CheckStrings() && CheckMaterials() && CheckMorphs() && CheckSkins() && CheckBones() &&
               CheckMotions() && CheckCollisions() && CheckMeshes();
    }

    bool CheckMaterials()
    {
        for (uint32_t i = 0; i < m_s.materials.size(); ++i)
        {
            const MaterialRecord& m = m_s.materials[i];
            if (!InSection(m.addressModes, m_s.addressModes.size(), "address modes", i) ||
                !InSection(m.textures, m_s.textureNames.size(), "texture names", i))
                return false;
        }
        return true;
    }

    bool CheckMorphs()
    {
        for (uint32_t i = 0; i < m_s.morphs.size(); ++i)
            if (!InSection(m_s.morphs[i].channels, m_s.morphChannels.size(), "morph channels", i))
                return false;
        for (uint32_t i = 0; i < m_s.morphChannels.size(); ++i)
        {
            const MorphChannelRecord& c = m_s.morphChannels[i];
            if (c.component > GSCENE_MORPH_TEXTURE7)
                return Refuse("morph channel of an unknown component", i, c.component);
            if (!InSection(c.keys, m_s.morphKeys.size(), "morph keys", i))
                return false;
            for (uint32_t k = c.keys.first; k < c.keys.end; ++k)
                if (!InSection(m_s.morphKeys[k].values, MorphValueCount(c.component), "morph values", k))
                    return false;
        }
        return true;
    }

    size_t MorphValueCount(uint32_t component) const
    {
        if (component <= GSCENE_MORPH_NORMAL)
            return m_s.values3.size();
        if (component == GSCENE_MORPH_DIFFUSE)
            return m_s.values4.size();
        return m_s.values2.size();
    }

    bool CheckSkins()
    {
        for (uint32_t i = 0; i < m_s.skins.size(); ++i)
        {
            const SkinRecord& s = m_s.skins[i];
            if (!InSection(s.palette, m_s.palettes.size(), "palette", i) ||
                !InSection(s.rootBones, m_s.bones.size(), "bones", i) ||
                !InSection(s.tracks, m_s.boneTracks.size(), "bone tracks", i))
                return false;
        }
        for (uint32_t i = 0; i < m_s.palettes.size(); ++i)
            if (!IsName(m_s.palettes[i].name, i) ||
                !InSection(m_s.palettes[i].weights, m_s.vertexWeights.size(), "vertex weights", i))
                return false;
        for (uint32_t i = 0; i < m_s.boneTracks.size(); ++i)
        {
            const BoneTrackRecord& t = m_s.boneTracks[i];
            if (!InSection(t.scales, m_s.values3.size(), "bone scale keys", i) ||
                !InSection(t.rotations, m_s.values4.size(), "bone rotation keys", i) ||
                !InSection(t.translations, m_s.values3.size(), "bone translation keys", i))
                return false;
        }
        return true;
    }

    // Children after their parent make the bones a forest whatever the ranges; the depth bound keeps walks short.
    bool CheckBones()
    {
        std::vector<uint32_t> depth(m_s.bones.size(), 0);
        for (uint32_t i = 0; i < m_s.bones.size(); ++i)
        {
            const GSceneRange& c = m_s.bones[i].children;
            if (!InSection(c, m_s.bones.size(), "child bones", i))
                return false;
            if (c.Count() > 0 && c.first <= i)
                return Refuse("child bone not after its parent", i, c.first);
            for (uint32_t k = c.first; k < c.end; ++k)
                depth[k] = std::max(depth[k], depth[i] + 1);
            if (c.Count() > 0 && depth[i] + 1 >= kMaxBoneDepth)
                return Refuse("bones nested too deep", i, depth[i] + 1);
        }
        return true;
    }

    bool CheckMotions()
    {
        for (uint32_t i = 0; i < m_s.motions.size(); ++i)
        {
            const MotionRecord& m = m_s.motions[i];
            if (!IsName(m.name, i) || !InSection(m.keyTimes, m_s.keyTimes.size(), "motion key times", i) ||
                !InSection(m.translations, m_s.values3.size(), "motion translations", i) ||
                !InSection(m.rotations, m_s.values4.size(), "motion rotations", i) ||
                !InSection(m.scales, m_s.values3.size(), "motion scales", i) ||
                !InSection(m.colors, m_s.values4.size(), "motion colours", i))
                return false;
        }
        return true;
    }

    bool CheckCollisions()
    {
        for (uint32_t i = 0; i < m_s.collisions.size(); ++i)
        {
            const CollisionRecord& c = m_s.collisions[i];
            if (!IsName(c.name, i) || !InSection(c.vertices, m_s.values3.size(), "collision vertices", i) ||
                !InSection(c.triangles, m_s.collisionIndices.size(), "collision triangles", i))
                return false;
            for (uint32_t k = c.triangles.first; k < c.triangles.end; ++k)
                if (m_s.collisionIndices[k] >= c.vertices.Count())
                    return Refuse("collision triangle index beyond its vertices", i, m_s.collisionIndices[k]);
        }
        return true;
    }

    bool CheckMeshes()
    {
        for (uint32_t i = 0; i < m_s.meshes.size(); ++i)
            if (!CheckMesh(m_s.meshes[i], i))
                return false;
        return true;
    }

    bool CheckMesh(const MeshRecord& m, uint32_t i)
    {
        if (!IsName(m.name, i) || !InSection(m.materials, m_s.materials.size(), "mesh materials", i) ||
            !InSection(m.clips, m_s.clips.size(), "mesh clips", i) ||
            !InSection(m.keyTimes, m_s.keyTimes.size(), "mesh key times", i))
            return false;
        if (m.vertexBuffer >= m_s.vertexBuffers.size())
            return Refuse("mesh names a vertex buffer the file does not have", i, m.vertexBuffer);
        if (m.indexBuffer >= m_s.indexCounts.size())
            return Refuse("mesh names an index buffer the file does not have", i, m.indexBuffer);
        if (!InSection(m.vertices, m_s.vertexBuffers[m.vertexBuffer].vertexCount, "mesh vertices", i) ||
            !InSection(m.indices, m_s.indexCounts[m.indexBuffer], "mesh indices", i))
            return false;
        const uint8_t* indices = reinterpret_cast<const uint8_t*>(m_out.indexData[m.indexBuffer].data());
        for (uint32_t k = m.indices.first; k < m.indices.end; ++k)
        {
            const uint32_t value = uint32_t(indices[2 * k] | (indices[2 * k + 1] << 8));
            if (value >= m.vertices.Count())
                return Refuse("index value beyond the mesh's vertices", i, value);
        }
        for (uint32_t k = m.materials.first; k < m.materials.end; ++k)
        {
            const MaterialRecord& mat = m_s.materials[k];
            const uint64_t end = uint64_t(mat.startIndex) + uint64_t(mat.primitiveCount) * 3;
            if (mat.startIndex < m.indices.first || end > m.indices.end)
                return Refuse("material triangles outside the mesh's indices", k, mat.startIndex);
        }
        return CheckController(m, i);
    }

    bool CheckController(const MeshRecord& m, uint32_t i)
    {
        switch (m.controllerKind)
        {
        case GSCENE_CONTROLLER_MORPH:
            return m.controllerData < m_s.morphs.size() ? CheckMorphOfMesh(m, i)
                                                        : Refuse("mesh names a morph the file does not have", i,
                                                                 m.controllerData);
        case GSCENE_CONTROLLER_FRAMES:
            return m.controllerData < m_s.frameAnims.size() ||
                   Refuse("mesh names a frame grid the file does not have", i, m.controllerData);
        case GSCENE_CONTROLLER_SKIN:
            return m.controllerData < m_s.skins.size() ? CheckSkinOfMesh(m, i)
                                                       : Refuse("mesh names a skin the file does not have", i,
                                                                m.controllerData);
        default: return true;
        }
    }

    bool CheckMorphOfMesh(const MeshRecord& m, uint32_t i)
    {
        const VertexBufferRecord& vb = m_s.vertexBuffers[m.vertexBuffer];
        const cVertexLayout layout = vb.fvf == kDeclarationFormat
                                         ? LayoutFromDeclaration(GSceneDeclaration(m_s, vb))
                                         : LayoutFromFVF(vb.fvf);
        const GSceneRange& channels = m_s.morphs[m.controllerData].channels;
        for (uint32_t c = channels.first; c < channels.end; ++c)
        {
            const MorphChannelRecord& channel = m_s.morphChannels[c];
            if (!VertexHas(layout, channel.component))
                return Refuse("morph channel of a component the mesh's vertices lack", i, channel.component);
            if (channel.keys.Count() < m.keyTimes.Count())
                return Refuse("morph channel with fewer keys than the mesh has key times", i, channel.keys.Count());
            for (uint32_t k = channel.keys.first; k < channel.keys.end; ++k)
                if (m_s.morphKeys[k].values.Count() > m.vertices.Count())
                    return Refuse("morph key with more values than the mesh has vertices", i,
                                  m_s.morphKeys[k].values.Count());
        }
        return true;
    }

    static bool VertexHas(const cVertexLayout& layout, uint32_t component)
    {
        switch (component)
        {
        case GSCENE_MORPH_POSITION: return layout.position >= 0 && layout.positionComponents == 3;
        case GSCENE_MORPH_NORMAL: return layout.normal >= 0;
        case GSCENE_MORPH_DIFFUSE: return true; // never applied
        default:
        {
            const int set = int(component - GSCENE_MORPH_TEXTURE0);
            return set < layout.texCount && layout.texOffset[set] >= 0 && layout.texComponents[set] >= 2;
        }
        }
    }

    bool CheckSkinOfMesh(const MeshRecord& m, uint32_t i)
    {
        const SkinRecord& skin = m_s.skins[m.controllerData];
        for (uint32_t p = skin.palette.first; p < skin.palette.end; ++p)
        {
            const GSceneRange& w = m_s.palettes[p].weights;
            for (uint32_t k = w.first; k < w.end; ++k)
                if (m_s.vertexWeights[k].vertex >= m.vertices.Count())
                    return Refuse("vertex weight of a vertex the mesh does not have", i, m_s.vertexWeights[k].vertex);
        }
        const uint32_t keys = m.keyTimes.Count();
        for (uint32_t t = skin.tracks.first; t < skin.tracks.end; ++t)
        {
            const BoneTrackRecord& track = m_s.boneTracks[t];
            for (const GSceneRange* r : {&track.scales, &track.rotations, &track.translations})
                if (r->Count() > 0 && r->Count() < keys)
                    return Refuse("bone track with fewer keys than the mesh has key times", i, r->Count());
        }
        return true;
    }

    const uint8_t* m_bytes;
    uint64_t m_size;
    GSceneContents& m_out;
    GSceneSections& m_s;
};
} // namespace

bool ReadGScene(std::string_view bytes, GSceneContents& out)
{
    out = GSceneContents{};
    if (cGSceneParser(bytes, out).Parse())
        return true;
    out = GSceneContents{};
    return false;
}

std::vector<D3DVERTEXELEMENT9> GSceneDeclaration(const GSceneSections& sections, const VertexBufferRecord& record)
{
    if (record.fvf != kDeclarationFormat)
        return {};
    return std::vector<D3DVERTEXELEMENT9>(sections.vertexElements.begin() + record.elements.first,
                                          sections.vertexElements.begin() + record.elements.end);
}

uint32_t GSceneVertexStride(const GSceneSections& sections, const VertexBufferRecord& record)
{
    if (record.fvf != kDeclarationFormat)
        return GetFVFVertexSize(record.fvf);
    uint32_t stride = 0;
    for (uint32_t i = record.elements.first; i + 1 < record.elements.end; ++i)
        stride += DeclTypeSize(sections.vertexElements[i].Type);
    return stride;
}
