#include "tools/model_writer/ModelDescriptionXml.h"

#include "engine/core/xml/cXmlNode.h"

#include <cstdlib>
#include <sstream>

namespace
{
// One value of a vertex: a float, or a packed 0xAARRGGBB colour.
enum class eSlot
{
    Float,
    Color,
};

class cDescriptionReader
{
public:
    explicit cDescriptionReader(std::string* error) : m_error(error) {}

    bool Read(const cXmlNode& model, ModelDescription& out)
    {
        for (const cXmlNode* e = model.firstChild; e && m_ok; e = e->next)
        {
            if (e->name == "mesh")
                out.meshes.push_back(ReadMesh(*e));
            else if (e->name == "motion")
                out.motions.push_back(ReadMotion(*e));
            else if (e->name == "collision")
                out.collisions.push_back(ReadCollision(*e));
            else
                Fail(*e, "is not a mesh, motion or collision");
        }
        return m_ok;
    }

private:
    void Fail(const cXmlNode& e, const std::string& what)
    {
        if (m_ok && m_error)
            *m_error = "<" + e.name + " name=\"" + cXmlNode::GetAttributeString(&e, "name", "") + "\"> " + what;
        m_ok = false;
    }

    static std::vector<std::string> Tokens(const std::string& text)
    {
        std::istringstream in(text);
        std::vector<std::string> tokens;
        for (std::string t; in >> t;)
            tokens.push_back(t);
        return tokens;
    }

    float Float(const cXmlNode& e, const std::string& token)
    {
        char* end = nullptr;
        const float f = std::strtof(token.c_str(), &end);
        if (token.empty() || *end)
            Fail(e, "has \"" + token + "\" where a number belongs");
        return f;
    }

    uint32_t Unsigned(const cXmlNode& e, const std::string& token)
    {
        char* end = nullptr;
        const unsigned long v = std::strtoul(token.c_str(), &end, 0);
        if (token.empty() || *end || v > 0xffffffffUL)
            Fail(e, "has \"" + token + "\" where a whole number belongs");
        return uint32_t(v);
    }

    std::vector<float> Floats(const cXmlNode& e, const std::string& text, size_t multiple)
    {
        std::vector<float> values;
        for (const std::string& t : Tokens(text))
            values.push_back(Float(e, t));
        if (values.size() % multiple != 0)
            Fail(e, "has a number of values that is not a multiple of " + std::to_string(multiple));
        return values;
    }

    // The text of a child element (empty when it is missing).
    static std::string ChildText(const cXmlNode& e, const char* child)
    {
        const cXmlNode* c = e.FindChild(child);
        return c ? c->value : std::string();
    }

    std::string Attribute(const cXmlNode& e, const char* name, const char* fallback = "")
    {
        return cXmlNode::GetAttributeString(&e, name, fallback);
    }

    uint32_t UnsignedAttribute(const cXmlNode& e, const char* name, uint32_t fallback)
    {
        const std::string text = Attribute(e, name);
        return text.empty() ? fallback : Unsigned(e, text);
    }

    float FloatAttribute(const cXmlNode& e, const char* name, float fallback)
    {
        const std::string text = Attribute(e, name);
        return text.empty() ? fallback : Float(e, text);
    }

    std::vector<cVector3> Vectors3(const cXmlNode& e, const std::string& text)
    {
        const std::vector<float> f = Floats(e, text, 3);
        std::vector<cVector3> v;
        for (size_t i = 0; i + 2 < f.size(); i += 3)
            v.push_back({f[i], f[i + 1], f[i + 2]});
        return v;
    }

    std::vector<cVector4> Vectors4(const cXmlNode& e, const std::string& text)
    {
        const std::vector<float> f = Floats(e, text, 4);
        std::vector<cVector4> v;
        for (size_t i = 0; i + 3 < f.size(); i += 4)
            v.push_back({f[i], f[i + 1], f[i + 2], f[i + 3]});
        return v;
    }

    std::vector<uint16_t> Indices(const cXmlNode& e, const std::string& text)
    {
        std::vector<uint16_t> indices;
        for (const std::string& t : Tokens(text))
        {
            const uint32_t v = Unsigned(e, t);
            if (v > 0xffff)
                Fail(e, "has an index above 65535");
            indices.push_back(uint16_t(v));
        }
        return indices;
    }

    bool Box(const cXmlNode& e, cVector3& lo, cVector3& hi)
    {
        const std::string text = Attribute(e, "box");
        if (text.empty())
            return false;
        const std::vector<float> f = Floats(e, text, 6);
        if (f.size() != 6)
        {
            Fail(e, "has a box that is not six numbers (minimum x y z, maximum x y z)");
            return false;
        }
        lo = {f[0], f[1], f[2]};
        hi = {f[3], f[4], f[5]};
        return true;
    }

    // "xyz normal diffuse tex2": a format code and its value slots.
    bool ReadFormat(const cXmlNode& e, ModelMesh& mesh, std::vector<eSlot>& slots)
    {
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
                const uint32_t sets = uint32_t(t[3] - '0');
                mesh.fvf |= sets << D3DFVF_TEXCOUNT_SHIFT;
                slots.insert(slots.end(), size_t(sets) * 2, eSlot::Float);
            }
            else
                Fail(e, "has the unknown vertex component \"" + t + "\" in its format");
        }
        return m_ok;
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
        mesh.fvf = 0xffffffffu;
        uint16_t offset = 0;
        for (const std::string& t : Tokens(Attribute(e, "declaration")))
        {
            const size_t colon = t.find(':');
            std::string usage = t.substr(0, colon);
            const std::string type = colon == std::string::npos ? "" : t.substr(colon + 1);
            D3DVERTEXELEMENT9 element{0, offset, D3DDECLTYPE_UNUSED, 0, 0, 0};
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
            if (!known || element.Type == D3DDECLTYPE_UNUSED)
            {
                Fail(e, "has the unknown declaration element \"" + t + "\"");
                return false;
            }
            if (element.Type == D3DDECLTYPE_D3DCOLOR)
                slots.push_back(eSlot::Color), offset += 4;
            else
                slots.insert(slots.end(), element.Type + 1u, eSlot::Float), offset += uint16_t(4 * (element.Type + 1));
            mesh.declaration.push_back(element);
        }
        return m_ok;
    }

    void ReadVertices(const cXmlNode& e, ModelMesh& mesh, const std::vector<eSlot>& slots)
    {
        const std::vector<std::string> tokens = Tokens(ChildText(e, "vertices"));
        if (slots.empty() || tokens.size() % slots.size() != 0)
        {
            Fail(e, "has vertices that do not fill whole vertices of its format");
            return;
        }
        for (size_t i = 0; i < tokens.size(); ++i)
        {
            if (slots[i % slots.size()] == eSlot::Color)
                AppendColor(mesh.vertices, Unsigned(e, tokens[i]));
            else
                AppendFloat(mesh.vertices, Float(e, tokens[i]));
        }
    }

    ModelMaterial ReadMaterial(const cXmlNode& e, uint32_t meshIndexCount)
    {
        ModelMaterial m;
        m.firstIndex = UnsignedAttribute(e, "first", 0);
        m.primitiveCount = UnsignedAttribute(e, "triangles", (meshIndexCount - std::min(meshIndexCount, m.firstIndex)) / 3);
        m.addressModeCount = UnsignedAttribute(e, "address_modes", 0xffffffffu);
        for (const cXmlNode* layer = e.firstChild; layer; layer = layer->next)
        {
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
        const std::string text = Attribute(e, name, "wrap");
        if (text == "wrap")
            return 1;
        if (text == "clamp")
            return kGSceneAddressClamp;
        return Unsigned(e, text);
    }

    ModelClip ReadClip(const cXmlNode& e)
    {
        ModelClip c;
        c.name = Attribute(e, "name");
        c.start = FloatAttribute(e, "start", 0.0f);
        c.end = FloatAttribute(e, "end", 0.0f);
        c.duration = FloatAttribute(e, "duration", 0.0f);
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
        if (text.size() == 4 && text.compare(0, 3, "tex") == 0 && text[3] >= '0' && text[3] <= '7')
            return GSCENE_MORPH_TEXTURE0 + uint32_t(text[3] - '0');
        Fail(e, "has the unknown morph component \"" + text + "\"");
        return 0;
    }

    void ReadMorph(const cXmlNode& morph, ModelMesh& mesh)
    {
        for (const cXmlNode* c = morph.firstChild; c; c = c->next)
        {
            ModelMorphChannel channel;
            channel.component = MorphComponent(*c);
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
        const auto vector = [&](const char* name, size_t n) { return Floats(e, Attribute(e, name), n); };
        if (const std::vector<float> s = vector("scale", 3); s.size() == 3)
            bone.rest.scale = {s[0], s[1], s[2]};
        if (const std::vector<float> t = vector("translation", 3); t.size() == 3)
            bone.rest.translation = {t[0], t[1], t[2]};
        if (const std::vector<float> r = vector("rotation", 4); r.size() == 4)
            bone.rest.rotation = {r[0], r[1], r[2], r[3]};
        if (depth > 60)
            Fail(e, "nests bones too deep");
        for (const cXmlNode* child = e.firstChild; child && m_ok; child = child->next)
            if (child->name == "bone")
                bone.children.push_back(ReadBone(*child, depth + 1));
        return bone;
    }

    void ReadSkin(const cXmlNode& skin, ModelMesh& mesh)
    {
        for (const cXmlNode* e = skin.firstChild; e && m_ok; e = e->next)
        {
            if (e->name == "palette")
            {
                ModelPaletteEntry entry;
                entry.name = Attribute(*e, "name");
                const std::vector<float> offset = Floats(*e, Attribute(*e, "offset"), 16);
                if (offset.size() == 16)
                    std::copy(offset.begin(), offset.end(), &entry.offset.m[0][0]);
                const std::vector<float> weights = Floats(*e, e->value, 2);
                for (size_t i = 0; i + 1 < weights.size(); i += 2)
                    entry.weights.push_back(VertexWeightRecord{uint32_t(weights[i]), weights[i + 1]});
                mesh.skin.palette.push_back(entry);
            }
            else if (e->name == "bone")
                mesh.skin.roots.push_back(ReadBone(*e, 0));
            else if (e->name == "track")
            {
                ModelBoneTrack track;
                track.bone = UnsignedAttribute(*e, "bone", 0);
                track.scales = Vectors3(*e, ChildText(*e, "scales"));
                track.rotations = Vectors4(*e, ChildText(*e, "rotations"));
                track.translations = Vectors3(*e, ChildText(*e, "translations"));
                mesh.skin.tracks.push_back(track);
            }
        }
    }

    uint32_t ControllerKind(const cXmlNode& e)
    {
        const std::string text = Attribute(e, "controller", "none");
        static const char* const kKinds[] = {"none", "morph", "frames", "skin"};
        for (uint32_t k = 0; k < 4; ++k)
            if (text == kKinds[k])
                return k;
        return Unsigned(e, text);
    }

    ModelMesh ReadMesh(const cXmlNode& e)
    {
        ModelMesh mesh;
        mesh.name = Attribute(e, "name");
        std::vector<eSlot> slots;
        const bool formatRead = Attribute(e, "declaration").empty() ? ReadFormat(e, mesh, slots)
                                                                    : ReadDeclaration(e, mesh, slots);
        if (!formatRead)
            return mesh;
        ReadVertices(e, mesh, slots);
        mesh.indices = Indices(e, ChildText(e, "indices"));
        mesh.hasBox = Box(e, mesh.boxMin, mesh.boxMax);
        mesh.controllerKind = ControllerKind(e);
        mesh.keyTimes = Floats(e, ChildText(e, "keys"), 1);
        for (const cXmlNode* c = e.firstChild; c && m_ok; c = c->next)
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
                mesh.frames = FrameAnimRecord{FloatAttribute(*c, "u_step", 0.0f), FloatAttribute(*c, "v_step", 0.0f),
                                              UnsignedAttribute(*c, "count", 0), UnsignedAttribute(*c, "columns", 0)};
        }
        return mesh;
    }

    ModelMotion ReadMotion(const cXmlNode& e)
    {
        ModelMotion m;
        m.name = Attribute(e, "name");
        m.keyTimes = Floats(e, ChildText(e, "keys"), 1);
        m.translations = Vectors3(e, ChildText(e, "translations"));
        m.rotations = Vectors4(e, ChildText(e, "rotations"));
        m.scales = Vectors3(e, ChildText(e, "scales"));
        m.colors = Vectors4(e, ChildText(e, "colors"));
        return m;
    }

    ModelCollision ReadCollision(const cXmlNode& e)
    {
        ModelCollision c;
        c.name = Attribute(e, "name");
        c.shape = UnsignedAttribute(e, "shape", 0);
        c.hasBox = Box(e, c.boxMin, c.boxMax);
        c.vertices = Vectors3(e, ChildText(e, "vertices"));
        c.triangles = Indices(e, ChildText(e, "triangles"));
        return c;
    }

    std::string* m_error;
    bool m_ok = true;
};
} // namespace

bool ReadModelDescription(const cXmlNode& model, ModelDescription& out, std::string* error)
{
    out = ModelDescription{};
    return cDescriptionReader(error).Read(model, out);
}
