#pragma once

#include "engine/core/geometry/GeometryTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class cCompiledScene;
class cStream;

// One object description of a compiled scene. Indices are 0-based positions in the scene's tables; -1 means none.
// Children are the contiguous nodes firstChild .. endChild - 1; the other ranges work the same way.
struct cCompiledSceneNode
{
    // Not stored: set when the scene is read, so that a node alone can reach its strings and tables.
    const cCompiledScene* pScene = nullptr;
    int32_t firstChild = 0;
    int32_t endChild = 0;
    int32_t firstAnimation = 0;
    int32_t endAnimation = 0;
    int32_t firstProperty = 0;
    int32_t endProperty = 0;
    int32_t firstRange = 0;
    int32_t endRange = 0;
    int32_t name = -1;
    int32_t kind = -1;
    int32_t model = -1;
    int32_t motion = -1;
    int32_t matrix = 0;
    int32_t color = 0;
    // 0 always built, 1 only where shader effects are available, 2 only where they are not.
    int32_t shaderRequirement = 0;
    uint8_t visible = 1;
    uint8_t enabled = 1;
};

// The speed of one model animation of the object's drawable.
struct cCompiledAnimation
{
    int32_t name = -1;
    float speed = 1.0f;
};

// One property of the object, set as text when the object is built; value -1 is the empty text.
struct cCompiledProperty
{
    int32_t name = -1;
    int32_t value = -1;
};

// One named motion range of the object's keyframe motion; a last frame before the first plays backwards.
struct cCompiledMotionRange
{
    const cCompiledScene* pScene = nullptr;
    int32_t name = -1;
    float firstFrame = 0.0f;
    float lastFrame = 0.0f;
    float length = 0.0f;
    uint32_t loop = 0;
};

// The eight tables of a scene, as the compiler builds them and the binary form stores them.
struct cSceneTables
{
    std::vector<char> pool;
    std::vector<uint32_t> stringOffsets;
    std::vector<cCompiledSceneNode> nodes;
    std::vector<cMatrix> matrices;
    std::vector<cColor> colors;
    std::vector<cCompiledAnimation> animations;
    std::vector<cCompiledProperty> properties;
    std::vector<cCompiledMotionRange> ranges;
};

// A scene in its compiled form: flat tables linked by indices, node 0 the root, every node's children contiguous
// and laid out depth first. Read-only once read; objects built from it copy what they need.
//
// The binary form ("rscene"), little-endian: a 64-byte header of eight (offset, count) pairs, one per table in the
// order of cSceneTables, then the tables. Offsets count from the first byte after the header; counts count
// elements (bytes for the pool). Element sizes: pool 1, string offsets 4, nodes 72, matrices 64 (16 floats, row
// order), colours 16 (r, g, b, a), animations 8, properties 8, motion ranges 32.
//
// What the reader accepts (anything else is refused with a log line, and nothing of it is kept):
// - every table lies inside the bytes present after the header; there is at least one node (the root);
// - every string offset points into the pool at a string that ends with a zero byte inside the pool;
// - every string index is -1 or names a string; kinds and property names name one;
// - every node's matrix and colour index names an entry, its record ranges lie in their tables, and its children
//   come after it, each node being the child of at most one node (so the nodes form a tree, never a web whose
//   building would multiply objects);
// - the tree is at most kMaxDepth levels deep, so building it recurses a bounded number of times;
// - the shader requirement is 0, 1 or 2;
// - the root's name holds no "/" (names are the steps of FindNode's paths);
// - every table starts within the first 2 GiB of the stream (streams seek with signed 32-bit positions).
// Nothing is allocated beyond the bytes present: a table's size is checked before it is read.
class cCompiledScene
{
public:
    static constexpr uint32_t kHeaderBytes = 64;
    static constexpr int kMaxDepth = 256;

    // Reads the binary form at the stream's position; null with a log line naming `sceneName` when refused.
    static std::unique_ptr<cCompiledScene> Read(cStream& stream, const std::string& sceneName);
    // Takes checked tables (the compiler's); null with a log line when they break a rule above.
    static std::unique_ptr<cCompiledScene> FromTables(cSceneTables tables, const std::string& sceneName);
    // Writes the binary form at the stream's position: header, then the tables in header order, back to back;
    // leaves the stream after the last byte. False when the stream took fewer bytes.
    static bool WriteTables(const cSceneTables& tables, cStream& stream);
    bool Write(cStream& stream) const { return WriteTables(m_tables, stream); }

    cCompiledScene(const cCompiledScene&) = delete;
    cCompiledScene& operator=(const cCompiledScene&) = delete;

    // The string of an index; "" for -1 or any index outside the table.
    const char* GetString(int32_t index) const;
    const cSceneTables& GetTables() const { return m_tables; }
    // The name the scene was read under, which log lines about its content give as its file.
    const std::string& GetName() const { return m_name; }
    const cCompiledSceneNode& GetRoot() const { return m_tables.nodes.front(); }
    const cMatrix& GetMatrix(const cCompiledSceneNode& node) const { return m_tables.matrices[node.matrix]; }
    const cColor& GetColor(const cCompiledSceneNode& node) const { return m_tables.colors[node.color]; }
    const cCompiledSceneNode* GetChildren(const cCompiledSceneNode& node) const
    {
        return m_tables.nodes.data() + node.firstChild;
    }

    // A node by a "/"-separated path of names. Without a start node the first name must be the root's (the scene's
    // own name); with one, each name picks the first child of that name and later siblings are not tried.
    const cCompiledSceneNode* FindNode(std::string_view path, const cCompiledSceneNode* start = nullptr) const;

private:
    cCompiledScene(cSceneTables tables, std::string name);
    // The first rule broken, or null.
    static const char* Check(const cSceneTables& tables);

    cSceneTables m_tables;
    std::string m_name;
};
