/*
 * Turns an XML element tree into flat tables: nodes, a pool of nul-terminated strings, matrices,
 * colours, properties, animations and motion ranges. Compile places the root node at index 0, and
 * ParseObjectNode then handles one element at a time. It first files the element's motion and
 * animation entries and records its table ranges. Next it reserves a contiguous block of nodes for
 * all of the element's object children. Only then does it fill and recurse into each child in
 * turn. Strings, matrices, colours, local texts and colour texts are de-duplicated through index
 * tables, so equal inputs share one entry.
 */
#include "engine/scene/cSceneCompiler.h"

#include "engine/core/geometry/Color.h"
#include "engine/core/properties/PropertyText.h"
#include "engine/core/text/StringEncoding.h"
#include "engine/core/text/TextUtils.h"
#include "engine/core/cLogger.h"
#include "engine/core/xml/cXmlNode.h"

#include <cstring>

namespace {

// Children with these two element names are data of their parent object, not objects themselves.
constexpr std::string_view kMotionElement = "add_motion";
constexpr std::string_view kAnimationElement = "animation";

bool IsObjectElement(const cXmlNode& element)
{
    // Any other element name, including an empty one, is an object; an empty name later becomes
    // the kind "object".
    return element.name != kMotionElement && element.name != kAnimationElement;
}

float AttributeFloat(const cXmlNode& element, std::string_view name, float fallback)
{
    const cXmlNode* attribute = element.FindAttribute(name);
    // Used only when the attribute is present; a missing attribute gives the fallback instead.
    return attribute ? TextToFloat(attribute->value) : fallback;
}

// The attribute's value, or an empty text.
std::string_view AttributeText(const cXmlNode& element, std::string_view name)
{
    const cXmlNode* attribute = element.FindAttribute(name);
    // A missing attribute and an empty value both give an empty view, and AddString turns that
    // into -1.
    return attribute ? std::string_view(attribute->value) : std::string_view();
}

// The attributes an object node keeps in fields of its own; every other attribute is a property.
enum eNodeAttribute
{
    // The answer for every name that is not matched exactly, including the empty name.
    ATTRIBUTE_PROPERTY,
    ATTRIBUTE_NAME,
    ATTRIBUTE_SHADER_REQ,
    ATTRIBUTE_LOCAL,
    ATTRIBUTE_MODEL,
    ATTRIBUTE_MOTION,
    ATTRIBUTE_ENABLE,
    ATTRIBUTE_VISIBLE,
    ATTRIBUTE_COLOR,
};

// Told apart by the first byte, so that an attribute costs one comparison of its bytes at most: a scene has
// thousands of them.
eNodeAttribute NodeAttributeOf(std::string_view name)
{
    // A kind is returned only when every byte matches, so "nam" and "names" both stay properties.
    const auto is = [name](std::string_view known, eNodeAttribute kind) {
        return SameBytes(name, known) ? kind : ATTRIBUTE_PROPERTY;
    };
    if (name.empty())
        return ATTRIBUTE_PROPERTY;
    switch (name[0])
    {
    case 'n': return is("name", ATTRIBUTE_NAME);
    case 's': return is("shader_req", ATTRIBUTE_SHADER_REQ);
    case 'l': return is("local", ATTRIBUTE_LOCAL);
    // Two known names begin with 'm'. A five-byte name can only be "model"; any other length is
    // compared with "motion".
    case 'm': return name.size() == 5 ? is("model", ATTRIBUTE_MODEL) : is("motion", ATTRIBUTE_MOTION);
    case 'e': return is("enable", ATTRIBUTE_ENABLE);
    case 'v': return is("visible", ATTRIBUTE_VISIBLE);
    case 'c': return is("color", ATTRIBUTE_COLOR);
    default: return ATTRIBUTE_PROPERTY;
    }
}

// The elements below, without visiting their attributes (most of a scene's nodes).
size_t CountBelow(const cXmlNode& element)
{
    // Counts every descendant element, including add_motion and animation elements, so the total
    // can exceed the number of nodes made; it is used only as a reservation size.
    size_t elements = 0;
    for (const cXmlNode* child = element.firstChild; child; child = child->next)
        elements += 1 + CountBelow(*child);
    return elements;
}

} // namespace

bool ParseMatrixText(std::string_view text, cMatrix& matrix)
{
    // The matrix is reset first, so that a short text leaves the entries it does not reach at
    // their default values.
    matrix = cMatrix();
    float elements[12];
    std::string_view rest;
    const int count = TextToFloats(text, elements, 12, &rest);
    for (int i = 0; i < count; ++i)
        matrix.m[i / 3][i % 3] = elements[i];
    // The result is true only for exactly twelve numbers followed by nothing but whitespace. A
    // shorter text still fills its leading entries but reports false.
    return count == 12 && TrimView(rest).empty();
}

cSceneCompiler::cSceneCompiler(const cXmlNode& root, std::string_view sceneName, std::string_view sourceFile)
    : m_root(root)
    , m_sceneName(sceneName)
    , m_sourceFile(sourceFile)
{
}

cSceneTables cSceneCompiler::Compile(const cXmlNode& element, const std::string& sceneName,
                                     std::string_view sourceFile)
{
    cSceneCompiler compiler(element, sceneName, sourceFile);
    // Every element below is at most one node: the node table at its final size at once, rather than grown (and
    // copied) a few times over. Properties (eight bytes each) grow as they come.
    const size_t elements = CountBelow(element);
    // The extra slot is for the root node that is added below.
    compiler.m_tables.nodes.reserve(1 + elements);
    compiler.m_tables.properties.reserve(elements);
    // The root node sits at index 0. It is named after the scene, has the kind "object", the
    // identity matrix and opaque white. That white is the first colour added, so it is colour 0.
    cCompiledSceneNode root;
    root.name = compiler.AddString(sceneName);
    root.kind = compiler.AddString("object");
    // The index is kept so that every object without a "local" attribute shares this one matrix
    // entry.
    compiler.m_identityMatrix = compiler.AddMatrix(cMatrix());
    root.matrix = compiler.m_identityMatrix;
    root.color = compiler.AddColor(cColor(1.0f, 1.0f, 1.0f, 1.0f));
    compiler.m_tables.nodes.push_back(root);
    // The root element's object children become the children of node 0, at depth 0.
    compiler.ParseObjectNode(element, 0, 0);
    return std::move(compiler.m_tables);
}

void cSceneCompiler::ParseObjectNode(const cXmlNode& element, size_t nodeIndex, int depth)
{
    // This node's object children will take a contiguous block that starts at the current end of
    // the node table.
    const auto firstChild = static_cast<int32_t>(m_tables.nodes.size());
    const auto firstAnimation = static_cast<int32_t>(m_tables.animations.size());
    const auto firstRange = static_cast<int32_t>(m_tables.ranges.size());
    int32_t children = 0;
    // This first pass files the motion and animation entries straight away, before any child is
    // parsed, so this node's ranges end before any descendant's entries begin.
    for (const cXmlNode* child = element.firstChild; child; child = child->next)
    {
        if (child->name == kMotionElement)
            AddMotionRange(*child);
        else if (child->name == kAnimationElement)
            AddAnimation(*child);
        else
            ++children;
    }
    // Past the depth limit the object children are dropped, along with everything under them. The
    // error is logged once per compile.
    if (children > 0 && depth >= cCompiledScene::kMaxDepth)
    {
        if (!m_bDepthLogged)
            LOG_ERROR("%s: objects nested deeper than %d levels are left out", SceneText().c_str(),
                      cCompiledScene::kMaxDepth);
        m_bDepthLogged = true;
        children = 0;
    }
    {
        // The node table grows below; the reference is not used past this block.
        cCompiledSceneNode& node = m_tables.nodes[nodeIndex];
        node.firstChild = firstChild;
        node.endChild = firstChild + children;
        node.firstAnimation = firstAnimation;
        node.endAnimation = static_cast<int32_t>(m_tables.animations.size());
        node.firstRange = firstRange;
        node.endRange = static_cast<int32_t>(m_tables.ranges.size());
    }
    if (children == 0)
        return;
    cCompiledSceneNode blank;
    blank.name = 0;
    blank.firstChild = blank.endChild = 0;
    // All of the siblings' slots are made at once, so that they stay adjacent; grandchildren go
    // after them, once each child recurses.
    m_tables.nodes.resize(m_tables.nodes.size() + children, blank);

    size_t index = firstChild;
    for (const cXmlNode* child = element.firstChild; child; child = child->next)
    {
        if (!IsObjectElement(*child))
            continue;
        // This reference stays valid through ParseAttributes, which does not grow the node table.
        // The recursive call below grows it, which is why endProperty is written through a fresh
        // index.
        cCompiledSceneNode& node = m_tables.nodes[index];
        node.kind = AddString(child->name.empty() ? std::string_view("object") : std::string_view(child->name));
        node.matrix = m_identityMatrix;
        // Colour 0 is the opaque white that Compile stores first.
        node.color = 0;
        // Properties are added before the recursion, so each node's properties form one contiguous
        // run.
        node.firstProperty = static_cast<int32_t>(m_tables.properties.size());
        ParseAttributes(*child, index);
        m_tables.nodes[index].endProperty = static_cast<int32_t>(m_tables.properties.size());
        ParseObjectNode(*child, index, depth + 1);
        ++index;
    }
}

void cSceneCompiler::ParseAttributes(const cXmlNode& element, size_t nodeIndex)
{
    for (const cXmlNode* attribute = element.firstAttribute; attribute; attribute = attribute->next)
    {
        cCompiledSceneNode& node = m_tables.nodes[nodeIndex];
        const std::string_view name = attribute->name;
        const std::string_view value = attribute->value;
        switch (NodeAttributeOf(name))
        {
        case ATTRIBUTE_NAME:
            node.name = AddString(value);
            break;
        case ATTRIBUTE_SHADER_REQ:
            // Any other value, including an empty one, gives 0. The loader builds a node with 0
            // whether or not shader effects are available.
            node.shaderRequirement = value == "must_be" ? 1 : value == "must_not_be" ? 2 : 0;
            break;
        case ATTRIBUTE_LOCAL:
        {
            // Equal local texts are parsed only once. A text that failed caches -1, so the error
            // is logged for each object that uses it, but the text is not parsed again.
            const int32_t matrix =
                EntryOfText(value, m_localTexts, [&](std::string_view text) { return AddLocal(text); });
            if (matrix >= 0)
            {
                node.matrix = matrix;
                break;
            }
            LOG_ERROR("%s: the object \"%s\" has the local \"%.*s\", which is not twelve numbers; the "
                      "object is placed as if it had none",
                      SceneText().c_str(), ObjectPath(element).c_str(), int(value.size()), value.data());
            break;
        }
        case ATTRIBUTE_MODEL:
            node.model = AddString(value);
            break;
        case ATTRIBUTE_MOTION:
            // Motion names are stored in lower case.
            node.motion = AddString(ToLower(value));
            break;
        case ATTRIBUTE_ENABLE:
            node.enabled = StringToBool(value);
            break;
        case ATTRIBUTE_VISIBLE:
            node.visible = StringToBool(value);
            break;
        case ATTRIBUTE_COLOR:
            // Equal colour texts are read only once. The numbers come in the order alpha, red,
            // green, blue: "0.5" gives alpha 0.5 over white.
            node.color = EntryOfText(value, m_colorTexts, [&](std::string_view text) {
                // Alpha first; numbers the text lacks stay 1.
                float argb[4] = {1.0f, 1.0f, 1.0f, 1.0f};
                TextToFloats(text, argb, 4);
                return AddColor(cColor(argb[1], argb[2], argb[3], argb[0]));
            });
            break;
        case ATTRIBUTE_PROPERTY:
        {
            // An empty name or an empty value is stored as the index -1.
            const int32_t nameIndex = AddString(name);
            m_tables.properties.push_back({nameIndex, AddString(value)});
            break;
        }
        }
    }
}

void cSceneCompiler::AddMotionRange(const cXmlNode& element)
{
    // Missing frame and length attributes become 0, and a missing loop attribute is read from an
    // empty text.
    cCompiledMotionRange range;
    range.name = AddString(AttributeText(element, "name"));
    range.firstFrame = AttributeFloat(element, "first", 0.0f);
    range.lastFrame = AttributeFloat(element, "last", 0.0f);
    range.length = AttributeFloat(element, "length", 0.0f);
    range.loop = StringToBool(AttributeText(element, "loop")) ? 1 : 0;
    m_tables.ranges.push_back(range);
}

void cSceneCompiler::AddAnimation(const cXmlNode& element)
{
    const int32_t name = AddString(AttributeText(element, "name"));
    // A missing speed attribute means 1.
    m_tables.animations.push_back({name, AttributeFloat(element, "speed", 1.0f)});
}

int32_t cSceneCompiler::AddLocal(std::string_view text)
{
    cMatrix matrix;
    // A failed parse gives -1, which EntryOfText caches for that text.
    return ParseMatrixText(text, matrix) ? AddMatrix(matrix) : -1;
}

std::string cSceneCompiler::SceneText() const
{
    // For example, the scene "menu" with the source "menu.xml" gives: Scene "menu" (menu.xml).
    std::string text("Scene \"");
    text.append(m_sceneName).append("\"");
    if (!m_sourceFile.empty())
        text.append(" (").append(m_sourceFile).append(")");
    return text;
}

std::string cSceneCompiler::ObjectPath(const cXmlNode& element) const
{
    std::vector<const cXmlNode*> steps;
    // The walk climbs from the element up to the compile's root, which it does not include; the
    // path is then built root first. For example, a named "ok" under an unnamed <panel> in the
    // scene "menu" gives menu/<panel>/ok.
    for (const cXmlNode* at = &element; at && at != &m_root; at = at->parent)
        steps.push_back(at);
    std::string path(m_sceneName);
    for (auto step = steps.rbegin(); step != steps.rend(); ++step)
    {
        // With an empty scene name, the path has no leading slash.
        if (!path.empty())
            path += '/';
        if (const cXmlNode* name = (*step)->FindAttribute("name"))
            path += name->value.view();
        else
            path.append("<").append((*step)->name.view()).append(">");
    }
    return path;
}

int32_t cSceneCompiler::AddString(std::string_view text)
{
    // Empty texts are never stored; they all share the index -1.
    if (text.empty())
        return -1;
    // Each string's offset is recorded, and the string is then copied into the pool with a
    // terminating nul.
    const auto store = [&] {
        m_tables.stringOffsets.push_back(static_cast<uint32_t>(m_tables.pool.size()));
        m_tables.pool.insert(m_tables.pool.end(), text.begin(), text.end());
        m_tables.pool.push_back('\0');
        return static_cast<int32_t>(m_tables.stringOffsets.size() - 1);
    };
    // The two indices never meet: a text is in the one its length picks.
    if (text.size() <= cShortTextIndex::kMaxSize)
        return m_shortStringIndex.FindOrAdd(text, store);
    return m_stringIndex.FindOrAdd(
        cTableIndex::Hash(text.data(), text.size()), [&](int32_t index) { return SameBytes(StoredString(index), text); },
        store);
}

template <class Read>
int32_t cSceneCompiler::EntryOfText(std::string_view text, sTextEntries& entries, Read read)
{
    // The read callback runs only the first time a text is seen. Later lookups of the same text
    // return the entry it produced, including -1.
    bool added = false;
    const int32_t at = entries.index.FindOrAdd(
        cTableIndex::Hash(text.data(), text.size()),
        [&](int32_t known) { return SameBytes(entries.texts[static_cast<size_t>(known)].text, text); },
        [&] {
            added = true;
            entries.texts.push_back({text, -1});
            return static_cast<int32_t>(entries.texts.size() - 1);
        });
    if (added)
        entries.texts[static_cast<size_t>(at)].entry = read(text);
    return entries.texts[static_cast<size_t>(at)].entry;
}

std::string_view cSceneCompiler::StoredString(int32_t index) const
{
    // A string runs up to the next string's offset, or to the end of the pool for the last string;
    // the final byte, its nul, is dropped. For example, offsets {0,4} over "abc\0de\0" give "abc"
    // for index 0 and "de" for index 1.
    const size_t next = static_cast<size_t>(index) + 1;
    const size_t begin = m_tables.stringOffsets[static_cast<size_t>(index)];
    const size_t end = next < m_tables.stringOffsets.size() ? m_tables.stringOffsets[next] : m_tables.pool.size();
    return {m_tables.pool.data() + begin, end - begin - 1};
}

int32_t cSceneCompiler::AddMatrix(const cMatrix& matrix)
{
    static_assert(sizeof(cMatrix) == 64, "a matrix is compared as its sixteen floats' bytes");
    // Equal means the same 64 bytes: 0.0 and -0.0 are two entries, as are two different NaNs.
    return m_matrixIndex.FindOrAdd(
        cTableIndex::Hash(&matrix, sizeof(cMatrix)),
        [&](int32_t index) { return std::memcmp(&m_tables.matrices[index], &matrix, sizeof(cMatrix)) == 0; },
        [&] {
            m_tables.matrices.push_back(matrix);
            return static_cast<int32_t>(m_tables.matrices.size() - 1);
        });
}

int32_t cSceneCompiler::AddColor(const cColor& color)
{
    // Colours that pack alike are one entry: the first stored stands for them all.
    const uint32_t packed = PackColor(color.a, color.r, color.g, color.b);
    return m_colorIndex.FindOrAdd(
        cTableIndex::Hash(&packed, sizeof(packed)),
        [&](int32_t index) {
            const cColor& stored = m_tables.colors[index];
            return PackColor(stored.a, stored.r, stored.g, stored.b) == packed;
        },
        [&] {
            m_tables.colors.push_back(color);
            return static_cast<int32_t>(m_tables.colors.size() - 1);
        });
}
