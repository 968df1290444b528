/*
 * Reads, checks and writes the binary form of a compiled scene. Read takes the header's eight
 * (offset, count) pairs and loads each table through ReadTable, using the Decode overload for its
 * element type, then hands the tables to FromTables. FromTables runs Check, which returns the
 * first broken rule, and builds the scene only when none is broken. WriteTables goes the other way
 * with cByteWriter and the Encode overloads, so each Encode must write exactly the bytes its
 * Decode reads. The constructor points every node and motion range at the scene that holds them,
 * and GetString and FindNode resolve names through the checked string pool.
 */
#include "engine/scene/cCompiledScene.h"

#include "engine/core/cLogger.h"
#include "engine/core/io/cStream.h"

#include <bit>
#include <cstring>
#include <limits>

namespace {

// Positions of the tables in the header and in kElementBytes, in the order of cSceneTables; Read
// indexes the pairs by these same numbers, 0 to 7.
enum eSection
{
    SECTION_POOL,
    SECTION_OFFSETS,
    SECTION_NODES,
    SECTION_MATRICES,
    SECTION_COLORS,
    SECTION_ANIMATIONS,
    SECTION_PROPERTIES,
    SECTION_RANGES,
    SECTION_COUNT,
};

// Bytes per element, by section, which must agree with Decode and Encode. A node is 8 reserved
// bytes, 15 four-byte fields (up to byte 68), two flag bytes and two padding bytes, 72 in all. A
// motion range is 8 reserved bytes, a name, three floats and loop (28) plus 4 padding bytes, 32 in
// all.
constexpr uint32_t kElementBytes[SECTION_COUNT] = {1, 4, 72, 64, 16, 8, 8, 32};

// Offset counts from the first byte after the header; count is in elements, not bytes.
struct cSectionPair
{
    uint32_t offset = 0;
    uint32_t count = 0;
};

// --- little-endian fields in a byte buffer

uint32_t LoadU32(const uint8_t* p)
{
    // Assembles the value lowest byte first whatever the host's byte order, so the bytes 01 00 00
    // 00 give 1.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
int32_t LoadI32(const uint8_t* p)
{
    return static_cast<int32_t>(LoadU32(p));
}
float LoadFloat(const uint8_t* p)
{
    // Reinterprets the 32 bits as a float rather than converting the integer's value.
    return std::bit_cast<float>(LoadU32(p));
}

// Appends fields in the same little-endian layout that the Load functions read.
class cByteWriter
{
public:
    void U32(uint32_t v)
    {
        const uint8_t bytes[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        m_bytes.insert(m_bytes.end(), bytes, bytes + 4);
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void Float(float v) { U32(std::bit_cast<uint32_t>(v)); }
    void U8(uint8_t v) { m_bytes.push_back(v); }
    void Bytes(const char* data, size_t count) { m_bytes.insert(m_bytes.end(), data, data + count); }
    uint32_t Size() const { return static_cast<uint32_t>(m_bytes.size()); }
    std::vector<uint8_t>& Data() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// --- decoding one element of each table

void Decode(const uint8_t* p, char& out)
{
    out = static_cast<char>(*p);
}
void Decode(const uint8_t* p, uint32_t& out)
{
    out = LoadU32(p);
}
void Decode(const uint8_t* p, cCompiledSceneNode& n)
{
    // Bytes 0-7 are reserved words (a back reference in the program that wrote the file): not read.
    int32_t* fields[] = {&n.firstChild, &n.endChild, &n.firstAnimation, &n.endAnimation, &n.firstProperty,
                         &n.endProperty, &n.firstRange,  &n.endRange,   &n.name,           &n.kind,
                         &n.model,      &n.motion,     &n.matrix,      &n.color,          &n.shaderRequirement};
    // Field i is read at byte 8 + 4i, so the 15 fields fill bytes 8 to 67; the order of this list
    // must match Encode's.
    for (size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = LoadI32(p + 8 + 4 * i);
    n.visible = p[68];
    n.enabled = p[69];
}
void Decode(const uint8_t* p, cMatrix& m)
{
    // Element i goes to row i / 4, column i % 4, so the sixth float (i = 5) lands in m[1][1],
    // which is row order.
    for (int i = 0; i < 16; ++i)
        m.m[i / 4][i % 4] = LoadFloat(p + 4 * i);
}
void Decode(const uint8_t* p, cColor& c)
{
    c = {LoadFloat(p), LoadFloat(p + 4), LoadFloat(p + 8), LoadFloat(p + 12)};
}
void Decode(const uint8_t* p, cCompiledAnimation& a)
{
    a = {LoadI32(p), LoadFloat(p + 4)};
}
void Decode(const uint8_t* p, cCompiledProperty& pair)
{
    pair = {LoadI32(p), LoadI32(p + 4)};
}
void Decode(const uint8_t* p, cCompiledMotionRange& r)
{
    // Bytes 0-7 and 28-31 are skipped; Encode writes zeros there.
    r.name = LoadI32(p + 8);
    r.firstFrame = LoadFloat(p + 12);
    r.lastFrame = LoadFloat(p + 16);
    r.length = LoadFloat(p + 20);
    r.loop = LoadU32(p + 24);
}

// --- encoding

void Encode(cByteWriter& w, uint32_t v)
{
    w.U32(v);
}
void Encode(cByteWriter& w, const cCompiledSceneNode& n)
{
    // Two zero words fill the reserved bytes that Decode skips, which keeps every later field at
    // the offset Decode reads it from.
    w.U32(0);
    w.U32(0);
    for (int32_t v : {n.firstChild, n.endChild, n.firstAnimation, n.endAnimation, n.firstProperty, n.endProperty,
                      n.firstRange, n.endRange, n.name, n.kind, n.model, n.motion, n.matrix, n.color,
                      n.shaderRequirement})
        w.I32(v);
    w.U8(n.visible);
    w.U8(n.enabled);
    // Padding that brings the node to the 72 bytes of kElementBytes.
    w.U8(0);
    w.U8(0);
}
void Encode(cByteWriter& w, const cMatrix& m)
{
    for (int i = 0; i < 16; ++i)
        w.Float(m.m[i / 4][i % 4]);
}
void Encode(cByteWriter& w, const cColor& c)
{
    for (float v : {c.r, c.g, c.b, c.a})
        w.Float(v);
}
void Encode(cByteWriter& w, const cCompiledAnimation& a)
{
    w.I32(a.name);
    w.Float(a.speed);
}
void Encode(cByteWriter& w, const cCompiledProperty& pair)
{
    w.I32(pair.name);
    w.I32(pair.value);
}
void Encode(cByteWriter& w, const cCompiledMotionRange& r)
{
    w.U32(0);
    w.U32(0);
    w.I32(r.name);
    w.Float(r.firstFrame);
    w.Float(r.lastFrame);
    w.Float(r.length);
    w.U32(r.loop);
    // Padding that brings the motion range to 32 bytes.
    w.U32(0);
}

template <class T>
void EncodeTable(cByteWriter& w, const std::vector<T>& table, cSectionPair& pair, uint32_t headerEnd)
{
    // The offset is taken before the elements are written and made relative to the end of the
    // header, so the first table after a 10-byte pool gets offset 10.
    pair = {w.Size() - headerEnd, static_cast<uint32_t>(table.size())};
    for (const T& element : table)
        Encode(w, element);
}

// Reads one table; false when it does not lie inside the bytes after the header.
template <class T>
bool ReadTable(cStream& stream, uint32_t headerEnd, uint32_t available, const cSectionPair& pair,
               uint32_t elementBytes, std::vector<T>& table)
{
    // An empty table is accepted whatever its offset says, and it stays empty.
    if (pair.count == 0)
        return true;
    // Computed in 64 bits, so a count near 2^32 times 72 cannot wrap round and slip under the
    // bound.
    const uint64_t bytes = uint64_t(pair.count) * elementBytes;
    // The offset is compared first so that available - offset cannot underflow. With 100 bytes
    // available, offset 90 and two nodes, 144 > 10 and the table is refused.
    if (pair.offset > available || bytes > available - pair.offset)
        return false;
    const uint64_t start = uint64_t(headerEnd) + pair.offset;
    // Positions beyond the signed 32-bit range that Seek takes are refused rather than truncated.
    if (start > uint64_t(std::numeric_limits<int32_t>::max()))
        return false;
    // Reached only once bytes is known to fit in what the stream holds, so a large count cannot
    // force an allocation bigger than the file.
    std::vector<uint8_t> raw(static_cast<size_t>(bytes));
    // Each table seeks from the stream's start, so tables may lie in the file in any order. A
    // short seek or a short read refuses the table.
    if (stream.Seek(static_cast<int32_t>(start), cStream::ORIGIN_BEGIN) != start ||
        stream.Read(raw.data(), static_cast<uint32_t>(bytes)) != bytes)
        return false;
    table.resize(pair.count);
    for (uint32_t i = 0; i < pair.count; ++i)
        Decode(raw.data() + size_t(i) * elementBytes, table[i]);
    return true;
}

// -1 and any index past the offset table are not strings.
bool IsString(const cSceneTables& t, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < t.stringOffsets.size();
}
bool IsStringOrNone(const cSceneTables& t, int32_t index)
{
    return index == -1 || IsString(t, index);
}
// End is exclusive, so an empty range (first == end) passes even at the table's end: first 3, end
// 3, size 3 is accepted.
bool IsRange(int32_t first, int32_t end, size_t size)
{
    return first >= 0 && first <= end && static_cast<size_t>(end) <= size;
}

const char* CheckStrings(const cSceneTables& t)
{
    // The zero byte must lie inside the pool so that every pointer GetString returns ends inside
    // it; an empty pool refuses every offset.
    for (uint32_t offset : t.stringOffsets)
        if (offset >= t.pool.size() || !std::memchr(t.pool.data() + offset, 0, t.pool.size() - offset))
            return "a string lies outside the pool or has no end";
    return nullptr;
}

const char* CheckNodeFields(const cSceneTables& t, const cCompiledSceneNode& n)
{
    // The kind must name a string, while name, model and motion may also be -1.
    if (!IsString(t, n.kind) || !IsStringOrNone(t, n.name) || !IsStringOrNone(t, n.model) ||
        !IsStringOrNone(t, n.motion))
        return "a node names a string that is not there";
    // Unlike string indices, matrix and colour allow no -1, which lets GetMatrix and GetColor
    // index their tables without a check.
    if (n.matrix < 0 || static_cast<size_t>(n.matrix) >= t.matrices.size() || n.color < 0 ||
        static_cast<size_t>(n.color) >= t.colors.size())
        return "a node names a matrix or colour that is not there";
    if (!IsRange(n.firstAnimation, n.endAnimation, t.animations.size()) ||
        !IsRange(n.firstProperty, n.endProperty, t.properties.size()) ||
        !IsRange(n.firstRange, n.endRange, t.ranges.size()))
        return "a node's records lie outside their table";
    if (n.shaderRequirement < 0 || n.shaderRequirement > 2)
        return "a node has an unknown shader requirement";
    return nullptr;
}

// Children after their parent and owned by one parent only: the nodes form a tree of bounded depth.
const char* CheckTree(const cSceneTables& t)
{
    // depth holds -1 for nodes that no parent has claimed yet. Check refuses an empty node table
    // first, so nodes[0] exists.
    const size_t count = t.nodes.size();
    std::vector<int32_t> depth(count, -1);
    depth[0] = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const cCompiledSceneNode& n = t.nodes[i];
        if (!IsRange(n.firstChild, n.endChild, count))
            return "a node's children lie outside the node table";
        if (n.firstChild == n.endChild)
            continue;
        // Requiring children to come strictly after their parent makes cycles impossible. It also
        // means the single forward pass sets a reachable parent's depth before its children are
        // visited.
        if (static_cast<size_t>(n.firstChild) <= i)
            return "a node's children do not come after it";
        // A node at depth kMaxDepth may exist, but it may not have children, so no reachable node
        // lies deeper.
        if (depth[i] >= cCompiledScene::kMaxDepth)
            return "the tree is too deep";
        for (int32_t child = n.firstChild; child < n.endChild; ++child)
        {
            // A second claim on the same node is refused, which keeps the nodes a tree and stops a
            // shared subtree from being built twice.
            if (depth[child] != -1)
                return "a node is the child of two nodes";
            // An unreachable node keeps -1 and its own children then count from 0: still bounded.
            depth[child] = (depth[i] < 0 ? 0 : depth[i]) + 1;
        }
    }
    return nullptr;
}

const char* CheckRecords(const cSceneTables& t)
{
    for (const cCompiledAnimation& a : t.animations)
        if (!IsStringOrNone(t, a.name))
            return "an animation names a string that is not there";
    // A property's name must be a string; its value may be -1, the empty text.
    for (const cCompiledProperty& p : t.properties)
        if (!IsString(t, p.name) || !IsStringOrNone(t, p.value))
            return "a property names a string that is not there";
    for (const cCompiledMotionRange& r : t.ranges)
        if (!IsStringOrNone(t, r.name))
            return "a motion range names a string that is not there";
    return nullptr;
}

} // namespace

// The tables are moved in before the loops, so each pScene points at this scene's own copy. The
// copy operations are deleted, so those pointers cannot be carried over to another object.
cCompiledScene::cCompiledScene(cSceneTables tables, std::string name)
    : m_tables(std::move(tables))
    , m_name(std::move(name))
{
    for (cCompiledSceneNode& node : m_tables.nodes)
        node.pScene = this;
    for (cCompiledMotionRange& range : m_tables.ranges)
        range.pScene = this;
}

const char* cCompiledScene::Check(const cSceneTables& t)
{
    // Tested first because the root-name check, GetRoot and CheckTree's depth[0] all assume that a
    // node exists.
    if (t.nodes.empty())
        return "there is no root node";
    // Strings are checked before anything reads them, so the strchr on the root's name below stops
    // inside the pool.
    if (const char* fault = CheckStrings(t))
        return fault;
    // A name is one step of the "/"-separated paths that find nodes (FindNode): a root whose name holds a "/" is not
    // found by the scene's own name. A child named so is only never found (the scene compiler passes such names on).
    const int32_t rootName = t.nodes.front().name;
    // The root's name may be -1, which IsString filters out before the pool is read.
    if (IsString(t, rootName) && std::strchr(t.pool.data() + t.stringOffsets[rootName], '/'))
        return "the root's name holds a \"/\"";
    for (const cCompiledSceneNode& node : t.nodes)
        if (const char* fault = CheckNodeFields(t, node))
            return fault;
    if (const char* fault = CheckTree(t))
        return fault;
    return CheckRecords(t);
}

std::unique_ptr<cCompiledScene> cCompiledScene::FromTables(cSceneTables tables, const std::string& sceneName)
{
    if (const char* fault = Check(tables))
    {
        LOG_ERROR("Scene \"%s\" refused: %s; the scene is not loaded", sceneName.c_str(), fault);
        return nullptr;
    }
    // The constructor is private, so the scene is created with new here rather than with
    // std::make_unique.
    return std::unique_ptr<cCompiledScene>(new cCompiledScene(std::move(tables), sceneName));
}

std::unique_ptr<cCompiledScene> cCompiledScene::Read(cStream& stream, const std::string& sceneName)
{
    // A stream too short for the header is refused before anything is read.
    if (stream.BytesLeft() < kHeaderBytes)
    {
        LOG_ERROR("Scene \"%s\" refused: shorter than its header; the scene is not loaded", sceneName.c_str());
        return nullptr;
    }
    uint8_t header[kHeaderBytes];
    stream.Read(header, kHeaderBytes);
    cSectionPair pairs[SECTION_COUNT];
    for (int i = 0; i < SECTION_COUNT; ++i)
        pairs[i] = {LoadU32(header + 8 * i), LoadU32(header + 8 * i + 4)};
    // Table offsets count from here, which is the end of the header wherever the stream stood when
    // Read began; available is what lies after it.
    const uint32_t headerEnd = stream.Tell();
    const uint32_t available = stream.GetSize() - headerEnd;

    cSceneTables t;
    // The && chain stops at the first table that does not fit and leaves the rest unread; on
    // failure everything read so far is dropped.
    const bool read = ReadTable(stream, headerEnd, available, pairs[0], kElementBytes[0], t.pool) &&
                      ReadTable(stream, headerEnd, available, pairs[1], kElementBytes[1], t.stringOffsets) &&
                      ReadTable(stream, headerEnd, available, pairs[2], kElementBytes[2], t.nodes) &&
                      ReadTable(stream, headerEnd, available, pairs[3], kElementBytes[3], t.matrices) &&
                      ReadTable(stream, headerEnd, available, pairs[4], kElementBytes[4], t.colors) &&
                      ReadTable(stream, headerEnd, available, pairs[5], kElementBytes[5], t.animations) &&
                      ReadTable(stream, headerEnd, available, pairs[6], kElementBytes[6], t.properties) &&
                      ReadTable(stream, headerEnd, available, pairs[7], kElementBytes[7], t.ranges);
    if (!read)
    {
        LOG_ERROR("Scene \"%s\" refused: a table lies outside the file; the scene is not loaded", sceneName.c_str());
        return nullptr;
    }
    return FromTables(std::move(t), sceneName);
}

bool cCompiledScene::WriteTables(const cSceneTables& t, cStream& stream)
{
    cByteWriter w;
    // Reserves the final size at once. The per-element byte counts here repeat kElementBytes and
    // must change with it.
    w.Data().reserve(kHeaderBytes + t.pool.size() + 4 * t.stringOffsets.size() + 72 * t.nodes.size() +
                     64 * t.matrices.size() + 16 * t.colors.size() + 8 * t.animations.size() +
                     8 * t.properties.size() + 32 * t.ranges.size());
    // Placeholder for the header, overwritten once every table's pair is known.
    w.Data().resize(kHeaderBytes);
    cSectionPair pairs[SECTION_COUNT];
    // The pool is written first, straight after the header, so its offset is 0 and its count is
    // its byte count.
    pairs[SECTION_POOL] = {0, static_cast<uint32_t>(t.pool.size())};
    w.Bytes(t.pool.data(), t.pool.size());
    EncodeTable(w, t.stringOffsets, pairs[SECTION_OFFSETS], kHeaderBytes);
    EncodeTable(w, t.nodes, pairs[SECTION_NODES], kHeaderBytes);
    EncodeTable(w, t.matrices, pairs[SECTION_MATRICES], kHeaderBytes);
    EncodeTable(w, t.colors, pairs[SECTION_COLORS], kHeaderBytes);
    EncodeTable(w, t.animations, pairs[SECTION_ANIMATIONS], kHeaderBytes);
    EncodeTable(w, t.properties, pairs[SECTION_PROPERTIES], kHeaderBytes);
    EncodeTable(w, t.ranges, pairs[SECTION_RANGES], kHeaderBytes);
    // Eight pairs of two 32-bit words make up the 64 bytes copied over the placeholder.
    cByteWriter header;
    for (const cSectionPair& pair : pairs)
    {
        header.U32(pair.offset);
        header.U32(pair.count);
    }
    std::memcpy(w.Data().data(), header.Data().data(), kHeaderBytes);
    // The whole file goes out in one Write; a partial write returns false.
    return stream.Write(w.Data().data(), w.Size()) == w.Size();
}

const char* cCompiledScene::GetString(int32_t index) const
{
    // Any index that IsString refuses, -1 included, gives an empty text. A valid index points into
    // the pool and stays valid while the scene lives.
    if (!IsString(m_tables, index))
        return "";
    return m_tables.pool.data() + m_tables.stringOffsets[index];
}

const cCompiledSceneNode* cCompiledScene::FindNode(std::string_view path, const cCompiledSceneNode* start) const
{
    // Splits at the first slash, so "scene/door/handle" gives head "scene" and rest "door/handle";
    // without a slash the rest is empty.
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const cCompiledSceneNode* found = nullptr;
    if (!start)
    {
        // With no start node, the head must match the root's name.
        if (head == GetString(GetRoot().name))
            found = &GetRoot();
    }
    else
    {
        // Children are scanned in table order, and the first one with a matching name wins.
        for (int32_t i = start->firstChild; i < start->endChild && !found; ++i)
            if (head == GetString(m_tables.nodes[i].name))
                found = &m_tables.nodes[i];
    }
    // An unmatched step returns null. An empty rest ends the walk, so a trailing slash ("scene/")
    // finds the root itself.
    if (!found || rest.empty())
        return found;
    // Each recursion consumes one step of the path.
    return FindNode(rest, found);
}
