/*
 * Lays a ModelDescription out as gscene sections and writes them out as bytes. cModelBuilder
 * appends meshes, then motions, then collisions to the shared section vectors of a GSceneModel,
 * and records where each one landed as half-open GSceneRange pairs. Names are interned once,
 * meshes of one vertex format share a vertex buffer, and all indices go to one index buffer.
 * WriteGScene then serialises the sections through cFieldWriter and appends the raw vertex and
 * index data. It fills the header table of section offsets and counts last.
 */
#include "tools/model_writer/GSceneWriter.h"

#include "engine/graphics/models/GSceneReader.h"
#include "platform/gpu/VertexFormats.h"

#include <cstring>
#include <map>

namespace
{
// The fvf value that marks a mesh whose vertex is described by its declaration instead of by fvf
// bits.
constexpr uint32_t kDeclarationFormat = 0xffffffffu;

// Appends fields to a string in little-endian order by building wider integers from narrower ones,
// so 0x11223344 is written as 44 33 22 11.
class cFieldWriter
{
public:
    explicit cFieldWriter(std::string& out) : m_out(out) {}

    void operator()(uint8_t v) { m_out.push_back(char(v)); }
    void operator()(char v) { m_out.push_back(v); }
    void operator()(uint16_t v)
    {
        (*this)(uint8_t(v));
        (*this)(uint8_t(v >> 8));
    }
    void operator()(uint32_t v)
    {
        (*this)(uint16_t(v));
        (*this)(uint16_t(v >> 16));
    }
    // A float goes out as its raw bit pattern through the uint32_t overload.
    void operator()(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        (*this)(bits);
    }
    void Reserved() { (*this)(uint32_t(0)); }

private:
    std::string& m_out;
};

// Appends values to a section and returns where they landed as [first, end). A section of 5 given
// 3 values returns {5, 8}; no values gives an empty range at the current end.
template <class T>
GSceneRange Append(std::vector<T>& section, const std::vector<T>& values)
{
    const GSceneRange r{uint32_t(section.size()), uint32_t(section.size() + values.size())};
    section.insert(section.end(), values.begin(), values.end());
    return r;
}

// Build moves m_model out, so a builder serves only one description; BuildGSceneModel makes a
// fresh one for each call.
class cModelBuilder
{
public:
    GSceneModel Build(const ModelDescription& d)
    {
        for (const ModelMesh& mesh : d.meshes)
            AddMesh(mesh);
        for (const ModelMotion& motion : d.motions)
            AddMotion(motion);
        for (const ModelCollision& collision : d.collisions)
            AddCollision(collision);
        return std::move(m_model);
    }

private:
    // Each distinct text is stored once in strings, NUL-terminated, and its index into
    // stringOffsets is returned. Adding "a" then "bc" gives strings "a\0bc\0" and offsets {0, 2};
    // a second "a" returns 0 again.
    uint32_t Name(const std::string& text)
    {
        const auto it = m_names.find(text);
        if (it != m_names.end())
            return it->second;
        const uint32_t index = uint32_t(m_s.stringOffsets.size());
        m_s.stringOffsets.push_back(uint32_t(m_s.strings.size()));
        m_s.strings.insert(m_s.strings.end(), text.begin(), text.end());
        m_s.strings.push_back('\0');
        m_names.emplace(text, index);
        return index;
    }

    // The shared vertex buffer of the mesh's format, made on first use.
    uint32_t VertexBufferFor(const ModelMesh& mesh)
    {
        // The key is the fvf's four bytes, plus six bytes per element for declarations (stream,
        // offset low and high byte, type, usage, usage index). Two meshes share a buffer only when
        // these bytes agree.
        std::string key(reinterpret_cast<const char*>(&mesh.fvf), 4);
        if (mesh.fvf == kDeclarationFormat)
            for (const D3DVERTEXELEMENT9& e : mesh.declaration)
                key += std::string{char(e.Stream), char(e.Offset), char(e.Offset >> 8), char(e.Type),
                                   char(e.Usage), char(e.UsageIndex)};
        const auto it = m_buffers.find(key);
        if (it != m_buffers.end())
            return it->second;
        VertexBufferRecord record;
        record.fvf = mesh.fvf;
        if (mesh.fvf == kDeclarationFormat)
        {
            std::vector<D3DVERTEXELEMENT9> elements = mesh.declaration;
            elements.push_back(kDeclEnd);
            record.elements = Append(m_s.vertexElements, elements);
        }
        const uint32_t index = uint32_t(m_s.vertexBuffers.size());
        m_s.vertexBuffers.push_back(record);
        // vertexData is kept parallel to vertexBuffers, with one byte vector per buffer record
        // that AddMesh fills.
        m_model.vertexData.emplace_back();
        m_buffers.emplace(key, index);
        return index;
    }

    void AddMesh(const ModelMesh& mesh)
    {
        MeshRecord r;
        r.name = Name(mesh.name);
        r.vertexBuffer = VertexBufferFor(mesh);
        VertexBufferRecord& buffer = m_s.vertexBuffers[r.vertexBuffer];
        // The vertex count is the mesh's byte size divided by the buffer's stride, dropping any
        // trailing partial vertex; a zero stride gives no vertices.
        const uint32_t stride = GSceneVertexStride(m_s, buffer);
        const uint32_t count = stride ? uint32_t(mesh.vertices.size() / stride) : 0;
        // The mesh's vertices follow those of earlier meshes in the same buffer: with 10 already
        // there and 4 new ones, the range is {10, 14}.
        r.vertices = {buffer.vertexCount, buffer.vertexCount + count};
        buffer.vertexCount += count;
        std::vector<uint8_t>& bytes = m_model.vertexData[r.vertexBuffer];
        bytes.insert(bytes.end(), mesh.vertices.begin(), mesh.vertices.begin() + size_t(count) * stride);
        // The single index buffer and its count are created with the first mesh.
        if (m_s.indexCounts.empty())
        {
            m_s.indexCounts.push_back(0);
            m_model.indexData.emplace_back();
        }
        r.indexBuffer = 0;
        // Indices are copied unchanged and still count from the mesh's first vertex; r.indices and
        // r.vertices record where the mesh sits in the shared buffers.
        r.indices = Append(m_model.indexData[0], mesh.indices);
        m_s.indexCounts[0] = uint32_t(m_model.indexData[0].size());
        // SetBox reads r.vertices, so it must run after that range is set.
        SetBox(mesh, buffer, r);
        r.materials.first = uint32_t(m_s.materials.size());
        for (const ModelMaterial& material : mesh.materials)
            AddMaterial(material, r.indices.first);
        r.materials.end = uint32_t(m_s.materials.size());
        r.keyTimes = Append(m_s.keyTimes, mesh.keyTimes);
        r.clips.first = uint32_t(m_s.clips.size());
        for (const ModelClip& clip : mesh.clips)
            m_s.clips.push_back(MotionClipRecord{Name(clip.name), clip.start, clip.end, clip.duration, clip.flags});
        r.clips.end = uint32_t(m_s.clips.size());
        r.controllerKind = mesh.controllerKind;
        // The returned index points into the section for controllerKind's kind; a mesh without a
        // controller gets 0.
        r.controllerData = AddController(mesh);
        m_s.meshes.push_back(r);
    }

    void SetBox(const ModelMesh& mesh, const VertexBufferRecord& buffer, MeshRecord& r)
    {
        if (mesh.hasBox)
        {
            r.boxMin = mesh.boxMin;
            r.boxMax = mesh.boxMax;
            return;
        }
        // The position offset and stride come from the same fvf or declaration that chose the
        // buffer.
        const cVertexLayout layout = buffer.fvf == kDeclarationFormat
                                         ? LayoutFromDeclaration(GSceneDeclaration(m_s, buffer))
                                         : LayoutFromFVF(buffer.fvf);
        // With no position element or no vertices, the box stays default-constructed.
        if (layout.position < 0 || r.vertices.Count() == 0)
            return;
        std::vector<cVector3> positions;
        for (uint32_t v = 0; v < r.vertices.Count(); ++v)
        {
            cVector3 p;
            // Positions are read from the mesh's own bytes, not from the shared buffer: three
            // floats at the position offset of each vertex.
            std::memcpy(&p.x, mesh.vertices.data() + size_t(v) * layout.stride + size_t(layout.position), 12);
            positions.push_back(p);
        }
        BoxOf(positions, r.boxMin, r.boxMax);
    }

    // Takes the minimum and maximum of each component; an empty list leaves lo and hi unchanged.
    // Points (1,5,0) and (3,2,-1) give lo (1,2,-1) and hi (3,5,0).
    static void BoxOf(const std::vector<cVector3>& points, cVector3& lo, cVector3& hi)
    {
        if (points.empty())
            return;
        lo = hi = points[0];
        for (const cVector3& p : points)
        {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }

    // Address modes are written for only the first addressModeCount layers, but texture names for
    // every layer. Three layers with addressModeCount 1 therefore give one address mode and three
    // names.
    void AddMaterial(const ModelMaterial& material, uint32_t meshFirstIndex)
    {
        MaterialRecord r;
        r.startIndex = meshFirstIndex + material.firstIndex;
        r.primitiveCount = material.primitiveCount;
        r.addressModes.first = uint32_t(m_s.addressModes.size());
        r.textures.first = uint32_t(m_s.textureNames.size());
        for (size_t i = 0; i < material.layers.size(); ++i)
        {
            if (i < material.addressModeCount)
                m_s.addressModes.push_back(material.layers[i].addressMode);
            m_s.textureNames.push_back(Name(material.layers[i].texture));
        }
        r.addressModes.end = uint32_t(m_s.addressModes.size());
        r.textures.end = uint32_t(m_s.textureNames.size());
        m_s.materials.push_back(r);
    }

    // Returns the index of the new record in the section for the mesh's controller kind; any other
    // kind adds nothing and returns 0.
    uint32_t AddController(const ModelMesh& mesh)
    {
        switch (mesh.controllerKind)
        {
        case GSCENE_CONTROLLER_MORPH: return AddMorph(mesh.morph);
        case GSCENE_CONTROLLER_FRAMES:
            m_s.frameAnims.push_back(mesh.frames);
            return uint32_t(m_s.frameAnims.size() - 1);
        case GSCENE_CONTROLLER_SKIN: return AddSkin(mesh.skin);
        default: return 0;
        }
    }

    // Ranges nest three levels deep: the morph holds a range of channels, each channel a range of
    // keys, and each key a range of values.
    uint32_t AddMorph(const std::vector<ModelMorphChannel>& channels)
    {
        MorphRecord morph;
        morph.channels.first = uint32_t(m_s.morphChannels.size());
        for (const ModelMorphChannel& channel : channels)
        {
            MorphChannelRecord c;
            c.component = channel.component;
            c.keys.first = uint32_t(m_s.morphKeys.size());
            for (const std::vector<float>& key : channel.keys)
                m_s.morphKeys.push_back(MorphKeyRecord{AppendValues(channel.component, key)});
            c.keys.end = uint32_t(m_s.morphKeys.size());
            m_s.morphChannels.push_back(c);
        }
        morph.channels.end = uint32_t(m_s.morphChannels.size());
        m_s.morphs.push_back(morph);
        return uint32_t(m_s.morphs.size() - 1);
    }

    // Groups the flat floats by the component's width. Components up to and including normal go in
    // threes, diffuse in fours, and every other component in twos. Leftover floats are dropped, so
    // 7 position floats give 2 vectors.
    GSceneRange AppendValues(uint32_t component, const std::vector<float>& f)
    {
        if (component <= GSCENE_MORPH_NORMAL)
        {
            std::vector<cVector3> v;
            for (size_t i = 0; i + 2 < f.size(); i += 3)
                v.push_back({f[i], f[i + 1], f[i + 2]});
            return Append(m_s.values3, v);
        }
        if (component == GSCENE_MORPH_DIFFUSE)
        {
            std::vector<cVector4> v;
            for (size_t i = 0; i + 3 < f.size(); i += 4)
                v.push_back({f[i], f[i + 1], f[i + 2], f[i + 3]});
            return Append(m_s.values4, v);
        }
        std::vector<GSceneVector2> v;
        for (size_t i = 0; i + 1 < f.size(); i += 2)
            v.push_back({f[i], f[i + 1]});
        return Append(m_s.values2, v);
    }

    // Palette entries, bones and tracks each go to their own section; each track's scales,
    // rotations and translations are ranges into the shared vector sections.
    uint32_t AddSkin(const ModelSkin& skin)
    {
        SkinRecord r;
        r.palette.first = uint32_t(m_s.palettes.size());
        for (const ModelPaletteEntry& entry : skin.palette)
            m_s.palettes.push_back(PaletteRecord{Name(entry.name), Append(m_s.vertexWeights, entry.weights),
                                                 entry.offset});
        r.palette.end = uint32_t(m_s.palettes.size());
        r.rootBones = AddBones(skin.roots);
        r.tracks.first = uint32_t(m_s.boneTracks.size());
        for (const ModelBoneTrack& track : skin.tracks)
            m_s.boneTracks.push_back(BoneTrackRecord{track.bone, Append(m_s.values3, track.scales),
                                                     Append(m_s.values4, track.rotations),
                                                     Append(m_s.values3, track.translations)});
        r.tracks.end = uint32_t(m_s.boneTracks.size());
        m_s.skins.push_back(r);
        return uint32_t(m_s.skins.size() - 1);
    }

    // Breadth first: the roots side by side, then each bone's children side by side after everything before.
    GSceneRange AddBones(const std::vector<ModelBone>& roots)
    {
        const uint32_t base = uint32_t(m_s.bones.size());
        std::vector<const ModelBone*> order;
        for (const ModelBone& root : roots)
            order.push_back(&root);
        std::vector<BoneRecord> records;
        // order grows while it is walked, so the loop visits every bone, and records[i] is the
        // bone order[i]. Take roots A and B, where A has children C and D and B has child E. A
        // gets children {base+2, base+4}, B gets {base+4, base+5}, and C, D and E get none.
        for (size_t i = 0; i < order.size(); ++i)
        {
            BoneRecord record = order[i]->rest;
            record.children.first = base + uint32_t(order.size());
            for (const ModelBone& child : order[i]->children)
                order.push_back(&child);
            record.children.end = base + uint32_t(order.size());
            // A leaf stores a default range instead of an empty one that points at the current
            // end.
            if (record.children.Count() == 0)
                record.children = {};
            records.push_back(record);
        }
        m_s.bones.insert(m_s.bones.end(), records.begin(), records.end());
        return {base, base + uint32_t(roots.size())};
    }

    void AddMotion(const ModelMotion& motion)
    {
        MotionRecord r;
        r.name = Name(motion.name);
        r.keyTimes = Append(m_s.keyTimes, motion.keyTimes);
        r.translations = Append(m_s.values3, motion.translations);
        r.rotations = Append(m_s.values4, motion.rotations);
        r.scales = Append(m_s.values3, motion.scales);
        r.colors = Append(m_s.values4, motion.colors);
        m_s.motions.push_back(r);
    }

    void AddCollision(const ModelCollision& collision)
    {
        CollisionRecord r;
        r.name = Name(collision.name);
        r.shape = collision.shape;
        r.boxMin = collision.boxMin;
        r.boxMax = collision.boxMax;
        // Without a given box, a collision takes the box of its vertices; with no vertices it
        // keeps the description's boxMin and boxMax.
        if (!collision.hasBox)
            BoxOf(collision.vertices, r.boxMin, r.boxMax);
        r.vertices = Append(m_s.values3, collision.vertices);
        r.triangles = Append(m_s.collisionIndices, collision.triangles);
        m_s.collisions.push_back(r);
    }

    GSceneModel m_model;
    GSceneSections& m_s = m_model.sections;
    std::map<std::string, uint32_t> m_names;
    std::map<std::string, uint32_t> m_buffers;
};

// Records the section's offset from the start of its block and its element count in the header
// entry, then writes each element's fields.
template <class T>
void WriteSection(std::string& out, const std::vector<T>& section, uint64_t base, uint32_t (&entry)[2])
{
    entry[0] = uint32_t(out.size() - base);
    entry[1] = uint32_t(section.size());
    cFieldWriter writer(out);
    for (T element : section)
        Fields(writer, element);
}
} // namespace

// Copies the float's bytes in the machine's byte order; WriteGScene later appends these vertex
// bytes to the file as they are.
void AppendFloat(std::vector<uint8_t>& bytes, float value)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + 4);
}

// Writes the colour low byte first, so 0xAARRGGBB becomes BB GG RR AA.
void AppendColor(std::vector<uint8_t>& bytes, uint32_t color)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(uint8_t(color >> shift));
}

GSceneModel BuildGSceneModel(const ModelDescription& description)
{
    return cModelBuilder().Build(description);
}

std::string WriteGScene(const GSceneModel& model)
{
    // The header is reserved as zeros first, because its table of offsets is known only after
    // every section has been written.
    std::string out(GSceneSections::kHeaderSize, '\0');
    uint32_t table[GSceneSections::kBlock1Count + GSceneSections::kBlock2Count][2] = {};
    // One running index serves both blocks. The table therefore lists block 1's sections and then
    // block 2's, in the order ForEachBlock1 and ForEachBlock2 visit them; each block's offsets
    // count from that block's own start.
    uint32_t section = 0;
    const uint64_t base1 = out.size();
    GSceneSections::ForEachBlock1(model.sections,
                                  [&](const auto& v) { WriteSection(out, v, base1, table[section++]); });
    const uint64_t base2 = out.size();
    GSceneSections::ForEachBlock2(model.sections,
                                  [&](const auto& v) { WriteSection(out, v, base2, table[section++]); });
    for (const std::vector<uint8_t>& bytes : model.vertexData)
        out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Indices go out as little-endian 16-bit values after all the vertex data.
    cFieldWriter writer(out);
    for (const std::vector<uint16_t>& indices : model.indexData)
        for (uint16_t index : indices)
            writer(index);
    std::string header;
    cFieldWriter headerWriter(header);
    headerWriter(uint32_t(0)); // tag: not used by the engine
    for (const auto& entry : table)
    {
        headerWriter(entry[0]);
        headerWriter(entry[1]);
    }
    headerWriter(uint32_t(0));
    headerWriter(uint32_t(0));
    // The built header overwrites the reserved zeros in place, and the string's length stays the
    // same.
    out.replace(0, header.size(), header);
    return out;
}
