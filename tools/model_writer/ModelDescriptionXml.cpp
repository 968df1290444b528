/*
 * Reads a model element of a description file into a ModelDescription. cDescriptionReader sends
 * each child to ReadMesh, ReadMotion or ReadCollision. These parse attributes and child texts
 * through helpers that route every number through the shared cDescriptionChecker. A failure is
 * recorded against the node that caused it, most loops stop once one is set, and Read returns
 * whether none was recorded. A mesh reads its vertex format first, because the format fixes how
 * many values, and of which kind, make up each vertex.
 */
#include "tools/model_writer/ModelDescriptionXml.h"

#include "engine/core/xml/cXmlNode.h"
#include "tools/common/cDescriptionChecker.h"

#include <iterator>

namespace
{
// One value of a vertex: a float, or a packed 0xAARRGGBB colour.
enum class eSlot
{
    Float,
    Color,
};

// The largest frame count of a texture-frame grid: the controller computes frame numbers in floats, which tell
// whole numbers apart only up to 2^24.
constexpr int64_t kMaxFrames = int64_t(1) << 24;
// ControllerKind returns a name's position in this array as the kind, so the order must match the
// GSCENE_CONTROLLER_ values.
constexpr const char* kControllerKinds[] = {"none", "morph", "frames", "skin"};

class cDescriptionReader
{
public:
    cDescriptionReader(std::string* error, const cDescriptionFile* file) : m_check(error, file, "name") {}

    bool Read(const cXmlNode& model, ModelDescription& out)
    {
        // Reading stops at the first failure, and the children after it are not read.
        for (const cXmlNode* e = model.firstChild; e && m_check.Ok(); e = e->next)
        {
            if (e->name == "mesh")
                out.meshes.push_back(ReadMesh(*e));
            else if (e->name == "motion")
                out.motions.push_back(ReadMotion(*e));
            else if (e->name == "collision")
                out.collisions.push_back(ReadCollision(*e));
            else
                m_check.Fail(*e, "is not a mesh, motion or collision");
        }
        // Any other kind of child has already failed, so this fires only for a model element with
        // no children at all.
        if (m_check.Ok() && !model.firstChild)
            m_check.Fail(model, "has no mesh, motion or collision: it would make an empty model");
        return m_check.Ok();
    }

private:
    static std::vector<std::string> Tokens(const std::string& text) { return SplitTokens(text); }

    float Float(const cXmlNode& e, const std::string& token) { return m_check.Float(e, token); }

    // A whole number from 0 up; negative numbers are refused rather than wrapped round.
    uint32_t Unsigned(const cXmlNode& e, const std::string& token, uint32_t high = 0xffffffffu)
    {
        // high caps the value; ControllerKind passes GSCENE_CONTROLLER_SKIN so that larger numbers
        // fail.
        return uint32_t(m_check.Whole(e, token, 0, high));
    }

    // A count that is not a multiple of the group size fails, but the values are still returned;
    // callers group them and drop the remainder.
    std::vector<float> Floats(const cXmlNode& e, const std::string& text, size_t multiple)
    {
        std::vector<float> values = m_check.Floats(e, text);
        if (values.size() % multiple != 0)
            m_check.Fail(e, "has a number of values that is not a multiple of " + std::to_string(multiple));
        return values;
    }

    std::string Attribute(const cXmlNode& e, const char* name, const char* fallback = "")
    {
        return cXmlNode::GetAttributeString(&e, name, fallback);
    }

    // Attribute numbers are refused at the attribute, so that the message gives its line.
    uint32_t UnsignedAttribute(const cXmlNode& e, const char* name, uint32_t fallback)
    {
        const cXmlNode* a = e.FindAttribute(name);
        // A missing attribute, or one with empty text, gives the fallback.
        return a && !a->value.empty() ? Unsigned(*a, a->value) : fallback;
    }

    float FloatAttribute(const cXmlNode& e, const char* name, float fallback)
    {
        const cXmlNode* a = e.FindAttribute(name);
        return a && !a->value.empty() ? Float(*a, a->value) : fallback;
    }

    std::vector<float> AttributeFloats(const cXmlNode& e, const char* name, size_t multiple)
    {
        const cXmlNode* a = e.FindAttribute(name);
        // A missing attribute gives no values; callers use the result only when it has the exact
        // count they need.
        return a ? Floats(*a, a->value, multiple) : std::vector<float>();
    }

    // The numbers of a child element's text (none when it is missing), refused at the child.
    std::vector<float> ChildFloats(const cXmlNode& e, const char* child, size_t multiple)
    {
        const cXmlNode* c = e.FindChild(child);
        return c ? Floats(*c, c->value, multiple) : std::vector<float>();
    }

    std::vector<cVector3> Vectors3(const cXmlNode& e, const char* child)
    {
        const std::vector<float> f = ChildFloats(e, child, 3);
        std::vector<cVector3> v;
        for (size_t i = 0; i + 2 < f.size(); i += 3)
            v.push_back({f[i], f[i + 1], f[i + 2]});
        return v;
    }

    std::vector<cVector4> Vectors4(const cXmlNode& e, const char* child)
    {
        const std::vector<float> f = ChildFloats(e, child, 4);
        std::vector<cVector4> v;
        for (size_t i = 0; i + 3 < f.size(); i += 4)
            v.push_back({f[i], f[i + 1], f[i + 2], f[i + 3]});
        return v;
    }

    // Three indices per triangle: a count that is not a multiple of three would draw its last triangle from the
    // indices that happen to follow.
    std::vector<uint16_t> Indices(const cXmlNode& e, const char* child, const char* what)
    {
        const cXmlNode* c = e.FindChild(child);
        std::vector<uint16_t> indices;
        if (!c)
            return indices;
        for (const std::string& t : Tokens(c->value))
        {
            const uint32_t v = Unsigned(*c, t);
            if (v > 0xffff)
                m_check.Fail(*c, "has an index above 65535 (indices run from 0 to 65535)");
            indices.push_back(uint16_t(v));
        }
        if (indices.size() % 3 != 0)
            m_check.Fail(*c, "has " + std::to_string(indices.size()) + " " + what +
                                 ", which is not a multiple of three (three per triangle)");
        return indices;
    }

    bool Box(const cXmlNode& e, cVector3& lo, cVector3& hi)
    {
        // A missing or empty box attribute returns false, so the writer computes the box from
        // positions or vertices instead.
        const cXmlNode* box = e.FindAttribute("box");
        if (!box || box->value.empty())
            return false;
        const std::vector<float> f = Floats(*box, box->value, 6);
        // Floats has already failed counts that are not a multiple of six; this also refuses 0 or
        // 12 values.
        if (f.size() != 6)
        {
            m_check.Fail(*box, "is not six numbers (minimum x y z, maximum x y z)");
            return false;
        }
        lo = {f[0], f[1], f[2]};
        hi = {f[3], f[4], f[5]};
        return true;
    }

    // "xyz normal diffuse tex2": a format code and its value slots.
    bool ReadFormat(const cXmlNode& e, ModelMesh& mesh, std::vector<eSlot>& slots)
    {
        // fvf is built up from zero, and each token appends its value slots in the order the
        // tokens are written. "xyz diffuse tex1" gives D3DFVF_XYZ | D3DFVF_DIFFUSE | 1 <<
        // D3DFVF_TEXCOUNT_SHIFT and the slots float x3, colour, float x2, which is six values per
        // vertex. Without a format attribute, the format is "xyz".
        mesh.fvf = 0;
        for (const std::string& t : Tokens(Attribute(e, "format", "xyz")))
        {
            if (t == "xyz")
                mesh.fvf |= D3DFVF_XYZ, slots.insert(slots.end(), 3, eSlot::Float);
            else if (t == "normal")
                mesh.fvf |= D3DFVF_NORMAL, slots.insert(slots.end(), 3, eSlot::Float);
            else if (t == "diffuse")
                mesh.fvf |= D3DFVF_DIFFUSE, slots.push_back(eSlot::Color);
            else if (t.size() == 4 && t.compare(0, 3, "tex") == 0 && t[3] >= '1' && t[3] <= '8')
            {
                // tex1 to tex8 give 1 to 8 texture sets of two floats each.
                const uint32_t sets = uint32_t(t[3] - '0');
                mesh.fvf |= sets << D3DFVF_TEXCOUNT_SHIFT;
                slots.insert(slots.end(), size_t(sets) * 2, eSlot::Float);
            }
            else
                m_check.Fail(e, "has the unknown vertex component \"" + t + "\" in its format");
        }
        return m_check.Ok();
    }

    // "position:float3 texcoord0:float2": a declaration and its value slots.
    bool ReadDeclaration(const cXmlNode& e, ModelMesh& mesh, std::vector<eSlot>& slots)
    {
        static const std::pair<const char*, uint8_t> kUsages[] = {
            {"position", D3DDECLUSAGE_POSITION}, {"normal", D3DDECLUSAGE_NORMAL},
            {"texcoord", D3DDECLUSAGE_TEXCOORD}, {"color", D3DDECLUSAGE_COLOR}};
        static const std::pair<const char*, uint8_t> kTypes[] = {{"float1", D3DDECLTYPE_FLOAT1},
                                                                  {"float2", D3DDECLTYPE_FLOAT2},
                                                                  {"float3", D3DDECLTYPE_FLOAT3},
                                                                  {"float4", D3DDECLTYPE_FLOAT4},
                                                                  {"d3dcolor", D3DDECLTYPE_D3DCOLOR}};
        // This fvf marks the mesh as declaration-based; offset tracks each element's byte position
        // within the vertex.
        mesh.fvf = 0xffffffffu;
        uint16_t offset = 0;
        for (const std::string& t : Tokens(Attribute(e, "declaration")))
        {
            const size_t colon = t.find(':');
            std::string usage = t.substr(0, colon);
            const std::string type = colon == std::string::npos ? "" : t.substr(colon + 1);
            D3DVERTEXELEMENT9 element{0, offset, D3DDECLTYPE_UNUSED, 0, 0, 0};
            // One trailing digit is the usage index, so "texcoord1" is texcoord with index 1.
            if (!usage.empty() && usage.back() >= '0' && usage.back() <= '9')
            {
                element.UsageIndex = uint8_t(usage.back() - '0');
                usage.pop_back();
            }
            bool known = false;
            for (const auto& [name, value] : kUsages)
                if (usage == name)
                    element.Usage = value, known = true;
            for (const auto& [name, value] : kTypes)
                if (type == name)
                    element.Type = value;
            // D3DDECLTYPE_UNUSED stands for a type not found in kTypes; the first unknown element
            // ends the reading.
            if (!known || element.Type == D3DDECLTYPE_UNUSED)
            {
                m_check.Fail(e, "has the unknown declaration element \"" + t + "\"");
                return false;
            }
            if (element.Type == D3DDECLTYPE_D3DCOLOR)
                slots.push_back(eSlot::Color), offset += 4;
            else
                slots.insert(slots.end(), element.Type + 1u, eSlot::Float), offset += uint16_t(4 * (element.Type + 1));
            mesh.declaration.push_back(element);
        }
        return m_check.Ok();
    }

    void ReadVertices(const cXmlNode& e, ModelMesh& mesh, const std::vector<eSlot>& slots)
    {
        const cXmlNode* vertices = e.FindChild("vertices");
        const cXmlNode& at = vertices ? *vertices : e;
        // A mesh without a vertices child reads as zero vertices, which passes the test below when
        // the format has slots; a declaration with no tokens leaves no slots and fails there.
        const std::vector<std::string> tokens = Tokens(vertices ? std::string(vertices->value) : std::string());
        if (slots.empty() || tokens.size() % slots.size() != 0)
        {
            m_check.Fail(e, "has vertices that do not fill whole vertices of its format");
            return;
        }
        for (size_t i = 0; i < tokens.size(); ++i)
        {
            // Token i fills slot i modulo the slot count: colour slots take a whole number packed
            // by AppendColor, and float slots take a float.
            if (slots[i % slots.size()] == eSlot::Color)
                AppendColor(mesh.vertices, Unsigned(at, tokens[i]));
            else
                AppendFloat(mesh.vertices, Float(at, tokens[i]));
        }
    }

    ModelMaterial ReadMaterial(const cXmlNode& e, uint32_t meshIndexCount)
    {
        ModelMaterial m;
        m.firstIndex = UnsignedAttribute(e, "first", 0);
        // By default a material runs from first to the end of the mesh's indices. With 12 indices
        // and first 3, that is (12 - 3) / 3 = 3 triangles; min keeps a first beyond the count from
        // wrapping and gives 0.
        m.primitiveCount = UnsignedAttribute(e, "triangles", (meshIndexCount - std::min(meshIndexCount, m.firstIndex)) / 3);
        m.addressModeCount = UnsignedAttribute(e, "address_modes", 0xffffffffu);
        for (const cXmlNode* layer = e.firstChild; layer; layer = layer->next)
        {
            // Children other than layer are skipped.
            if (layer->name != "layer")
                continue;
            ModelLayer l;
            l.texture = Attribute(*layer, "texture");
            l.addressMode.u = AddressMode(*layer, "u");
            l.addressMode.v = AddressMode(*layer, "v");
            m.layers.push_back(l);
        }
        return m;
    }

    uint32_t AddressMode(const cXmlNode& e, const char* name)
    {
        const cXmlNode* a = e.FindAttribute(name);
        // A missing u or v attribute counts as "wrap"; text other than "wrap" or "clamp" must be a
        // whole number.
        if (!a || a->value == "wrap")
            return 1;
        if (a->value == "clamp")
            return kGSceneAddressClamp;
        return Unsigned(*a, a->value);
    }

    ModelClip ReadClip(const cXmlNode& e)
    {
        ModelClip c;
        c.name = Attribute(e, "name");
        c.start = FloatAttribute(e, "start", 0.0f);
        c.end = FloatAttribute(e, "end", 0.0f);
        c.duration = FloatAttribute(e, "duration", 0.0f);
        // Any non-zero number in loop or stepped sets its flag.
        c.flags = (UnsignedAttribute(e, "loop", 0) ? kGSceneClipLoop : 0) |
                  (UnsignedAttribute(e, "stepped", 0) ? kGSceneClipStepped : 0);
        return c;
    }

    uint32_t MorphComponent(const cXmlNode& e)
    {
        const std::string text = Attribute(e, "component", "position");
        if (text == "position")
            return GSCENE_MORPH_POSITION;
        if (text == "normal")
            return GSCENE_MORPH_NORMAL;
        if (text == "diffuse")
            return GSCENE_MORPH_DIFFUSE;
        // tex0 to tex7 map onto consecutive values starting at GSCENE_MORPH_TEXTURE0.
        if (text.size() == 4 && text.compare(0, 3, "tex") == 0 && text[3] >= '0' && text[3] <= '7')
            return GSCENE_MORPH_TEXTURE0 + uint32_t(text[3] - '0');
        m_check.Fail(e, "has the unknown morph component \"" + text + "\"");
        // 0 is returned after the failure only so that reading can go on; Read will return false.
        return 0;
    }

    void ReadMorph(const cXmlNode& morph, ModelMesh& mesh)
    {
        // Every child is taken as a channel whatever its name, and every child of a channel as one
        // key.
        for (const cXmlNode* c = morph.firstChild; c; c = c->next)
        {
            ModelMorphChannel channel;
            channel.component = MorphComponent(*c);
            // The key widths match AppendValues in the writer: 3 floats per vertex for position
            // and normal, 4 for diffuse, and 2 for texture sets.
            const size_t width = channel.component <= GSCENE_MORPH_NORMAL   ? 3
                                 : channel.component == GSCENE_MORPH_DIFFUSE ? 4
                                                                             : 2;
            for (const cXmlNode* key = c->firstChild; key; key = key->next)
                channel.keys.push_back(Floats(*key, key->value, width));
            mesh.morph.push_back(channel);
        }
    }

    ModelBone ReadBone(const cXmlNode& e, int depth)
    {
        ModelBone bone;
        bone.rest.id = UnsignedAttribute(e, "id", 0);
        bone.rest.paletteSlot = UnsignedAttribute(e, "slot", 0xffffffffu);
        // Scale, translation and rotation replace the rest values only when they have exactly 3, 3
        // and 4 numbers.
        const auto vector = [&](const char* name, size_t n) { return AttributeFloats(e, name, n); };
        if (const std::vector<float> s = vector("scale", 3); s.size() == 3)
            bone.rest.scale = {s[0], s[1], s[2]};
        if (const std::vector<float> t = vector("translation", 3); t.size() == 3)
            bone.rest.translation = {t[0], t[1], t[2]};
        if (const std::vector<float> r = vector("rotation", 4); r.size() == 4)
            bone.rest.rotation = {r[0], r[1], r[2], r[3]};
        // Past depth 60 the failure stops the child loop below, which bounds the recursion on
        // deeply nested input.
        if (depth > 60)
            m_check.Fail(e, "nests bones too deep (at most 60 levels)");
        for (const cXmlNode* child = e.firstChild; child && m_check.Ok(); child = child->next)
            if (child->name == "bone")
                bone.children.push_back(ReadBone(*child, depth + 1));
        return bone;
    }

    void ReadSkin(const cXmlNode& skin, ModelMesh& mesh)
    {
        for (const cXmlNode* e = skin.firstChild; e && m_check.Ok(); e = e->next)
        {
            if (e->name == "palette")
            {
                ModelPaletteEntry entry;
                entry.name = Attribute(*e, "name");
                // An offset of exactly 16 numbers fills the matrix in the order of its storage;
                // otherwise the matrix stays default.
                const std::vector<float> offset = AttributeFloats(*e, "offset", 16);
                if (offset.size() == 16)
                    std::copy(offset.begin(), offset.end(), &entry.offset.m[0][0]);
                // The palette's text is read as pairs of a whole number and a weight; the first of
                // each pair goes through m_check's range test from 0 to UINT32_MAX.
                const std::vector<float> weights = Floats(*e, e->value, 2);
                for (size_t i = 0; i + 1 < weights.size(); i += 2)
                    entry.weights.push_back(
                        VertexWeightRecord{uint32_t(m_check.Whole(*e, weights[i], 0, UINT32_MAX)), weights[i + 1]});
                mesh.skin.palette.push_back(entry);
            }
            else if (e->name == "bone")
                mesh.skin.roots.push_back(ReadBone(*e, 0));
            else if (e->name == "track")
            {
                ModelBoneTrack track;
                track.bone = UnsignedAttribute(*e, "bone", 0);
                track.scales = Vectors3(*e, "scales");
                track.rotations = Vectors4(*e, "rotations");
                track.translations = Vectors3(*e, "translations");
                mesh.skin.tracks.push_back(track);
            }
        }
    }

    // A name of kControllerKinds or its number; the engine animates no other kind.
    uint32_t ControllerKind(const cXmlNode& e)
    {
        const cXmlNode* controller = e.FindAttribute("controller");
        if (!controller)
            return GSCENE_CONTROLLER_NONE;
        for (uint32_t k = 0; k < std::size(kControllerKinds); ++k)
            if (controller->value == kControllerKinds[k])
                return k;
        // Numbers above GSCENE_CONTROLLER_SKIN fail.
        return Unsigned(*controller, controller->value, GSCENE_CONTROLLER_SKIN);
    }

    // A frame grid shows frame f at column f % columns, row f / columns: it needs a column, and at least one frame.
    FrameAnimRecord ReadFrames(const cXmlNode& e)
    {
        FrameAnimRecord frames{FloatAttribute(e, "u_step", 0.0f), FloatAttribute(e, "v_step", 0.0f), 0, 0};
        const cXmlNode* count = e.FindAttribute("count");
        const cXmlNode* columns = e.FindAttribute("columns");
        if (!count || !columns)
        {
            m_check.Fail(e, "needs a count and columns");
            return frames;
        }
        // count runs from 1 to 2^24 and columns from 1 to count. With count 16 and columns 4,
        // frame 5 shows at column 1, row 1.
        frames.frameCount = uint32_t(m_check.Whole(*count, count->value, 1, kMaxFrames));
        frames.columns = uint32_t(m_check.Whole(*columns, columns->value, 1, frames.frameCount));
        return frames;
    }

    ModelMesh ReadMesh(const cXmlNode& e)
    {
        ModelMesh mesh;
        mesh.name = Attribute(e, "name");
        std::vector<eSlot> slots;
        // A declaration attribute takes precedence over format. If the vertex layout cannot be
        // read, the rest of the mesh is not read.
        const bool formatRead = Attribute(e, "declaration").empty() ? ReadFormat(e, mesh, slots)
                                                                    : ReadDeclaration(e, mesh, slots);
        if (!formatRead)
            return mesh;
        ReadVertices(e, mesh, slots);
        // Indices are read before the children loop, because materials take their default triangle
        // counts from the index count.
        mesh.indices = Indices(e, "indices", "indices");
        mesh.hasBox = Box(e, mesh.boxMin, mesh.boxMax);
        mesh.controllerKind = ControllerKind(e);
        mesh.keyTimes = ChildFloats(e, "keys", 1);
        // Unrecognised mesh children are ignored here, unlike the model's children.
        for (const cXmlNode* c = e.firstChild; c && m_check.Ok(); c = c->next)
        {
            if (c->name == "material")
                mesh.materials.push_back(ReadMaterial(*c, uint32_t(mesh.indices.size())));
            else if (c->name == "clip")
                mesh.clips.push_back(ReadClip(*c));
            else if (c->name == "morph")
                ReadMorph(*c, mesh);
            else if (c->name == "skin")
                ReadSkin(*c, mesh);
            else if (c->name == "frames")
                mesh.frames = ReadFrames(*c);
        }
        // This check comes after the loop, so a frames child anywhere among the children counts.
        if (m_check.Ok() && mesh.controllerKind == GSCENE_CONTROLLER_FRAMES && !e.FindChild("frames"))
            m_check.Fail(e, "has the frames controller but no <frames> grid to step through");
        return mesh;
    }

    ModelMotion ReadMotion(const cXmlNode& e)
    {
        ModelMotion m;
        m.name = Attribute(e, "name");
        // Each channel is read on its own; nothing here ties the vector counts to the key count.
        m.keyTimes = ChildFloats(e, "keys", 1);
        m.translations = Vectors3(e, "translations");
        m.rotations = Vectors4(e, "rotations");
        m.scales = Vectors3(e, "scales");
        m.colors = Vectors4(e, "colors");
        return m;
    }

    ModelCollision ReadCollision(const cXmlNode& e)
    {
        ModelCollision c;
        c.name = Attribute(e, "name");
        // shape defaults to 0, and the box attribute is optional: without it, the writer takes the
        // box of the vertices.
        c.shape = UnsignedAttribute(e, "shape", 0);
        c.hasBox = Box(e, c.boxMin, c.boxMax);
        c.vertices = Vectors3(e, "vertices");
        c.triangles = Indices(e, "triangles", "triangle indices");
        return c;
    }

    cDescriptionChecker m_check;
};
} // namespace

bool ReadModelDescription(const cXmlNode& model, ModelDescription& out, std::string* error,
                          const cDescriptionFile* file)
{
    // out is cleared first so that earlier contents never mix with what is read; on failure it
    // holds whatever was read up to that point.
    out = ModelDescription{};
    return cDescriptionReader(error, file).Read(model, out);
}
