/*
 * Stores an XML element tree as bytes and reads it back. Each element is written depth-first as
 * its name, value, attribute count, attribute name/value pairs, child count and children, with u32
 * little-endian lengths and counts. Reading goes through cTreeReader, which checks every length,
 * every count and the nesting depth against the bytes left. The tree is built in a scratch node
 * and moved into the caller's element only when it was read whole. The stream functions wrap the
 * byte versions.
 */
#include "engine/core/xml/XmlTree.h"

#include "engine/core/io/StreamBytes.h"
#include "engine/core/cLogger.h"
#include "engine/core/io/cStream.h"
#include "engine/core/xml/cXmlNode.h"
#include "engine/core/xml/cXmlParser.h"

#include <cstdint>

namespace {

// Smallest records: an attribute is two empty texts, an element two empty texts and two zero counts.
constexpr size_t kMinAttributeBytes = 8;
constexpr size_t kMinElementBytes = 16;

void PutU32(std::string& out, uint32_t value)
{
    uint8_t bytes[4];
    WriteU32LE(bytes, value);
    out.append(reinterpret_cast<const char*>(bytes), sizeof(bytes));
}

void PutText(std::string& out, std::string_view text)
{
    PutU32(out, static_cast<uint32_t>(text.size()));
    out += text;
}

class cTreeReader
{
public:
    cTreeReader(std::string_view bytes, size_t offset)
        : m_bytes(bytes)
        , m_offset(offset)
    {
    }

    size_t Offset() const { return m_offset; }

    bool ReadElement(cXmlNode& element, int depth)
    {
        // The root is read at depth 1, so kMaxDepth levels are accepted; the limit keeps a damaged
        // tree from recursing too deep.
        if (depth > cXmlParser::kMaxDepth)
            return Fail("elements nested deeper than the limit");
        int32_t attributes = 0;
        int32_t children = 0;
        if (!ReadText(element.name) || !ReadText(element.value) || !ReadCount(attributes, kMinAttributeBytes))
            return false;
        for (int32_t i = 0; i < attributes; ++i)
        {
            cXmlNode* attribute = element.AddAttribute({});
            if (!ReadText(attribute->name) || !ReadText(attribute->value))
                return false;
        }
        // The child count is bounded only after the attributes are read, against the bytes then
        // left.
        if (!ReadCount(children, kMinElementBytes))
            return false;
        for (int32_t i = 0; i < children; ++i)
            if (!ReadElement(*element.CreateChild({}), depth + 1))
                return false;
        return true;
    }

private:
    size_t Left() const { return m_bytes.size() - m_offset; }

    bool ReadU32(uint32_t& value)
    {
        if (Left() < 4)
            return Fail("record cut off");
        value = ReadU32LE(reinterpret_cast<const uint8_t*>(m_bytes.data() + m_offset));
        m_offset += 4;
        return true;
    }

    bool ReadText(cXmlString& text)
    {
        uint32_t length = 0;
        if (!ReadU32(length))
            return false;
        // E.g. 03 00 00 00 followed by "abc" gives "abc" and moves the offset on by 7 bytes.
        if (length > Left())
            return Fail("text longer than the bytes left");
        text = m_bytes.substr(m_offset, length);
        m_offset += length;
        return true;
    }

    // Counts are signed: zero or less means none. More entries than the bytes left can hold is damage.
    bool ReadCount(int32_t& count, size_t minEntryBytes)
    {
        uint32_t raw = 0;
        if (!ReadU32(raw))
            return false;
        // Raw values of 0x80000000 and up turn negative; e.g. 0xFFFFFFFF becomes -1, no entries.
        // With 40 bytes left, 6 attributes fail, since 40 / 8 is 5.
        count = static_cast<int32_t>(raw);
        if (count > 0 && static_cast<size_t>(count) > Left() / minEntryBytes)
            return Fail("count larger than the bytes left");
        return true;
    }

    bool Fail(const char* reason)
    {
        LOG_ERROR("Damaged binary XML tree at byte %zu: %s", m_offset, reason);
        return false;
    }

    std::string_view m_bytes;
    size_t m_offset;
};

void MoveContent(cXmlNode& from, cXmlNode& to)
{
    // Name and value are overwritten, while attributes and children are appended to what the
    // target already holds.
    to.name = from.name;
    to.value = from.value;
    for (const cXmlNode* attribute = from.firstAttribute; attribute; attribute = attribute->next)
    {
        cXmlNode* copy = to.AddAttribute(attribute->name);
        copy->value = attribute->value;
    }
    // The loop ends only because AddChild takes the node out of from's child list, which moves
    // from.firstChild on.
    while (from.firstChild)
        to.AddChild(from.firstChild);
}

} // namespace

void WriteXmlTree(std::string& out, const cXmlNode& element)
{
    PutText(out, element.name);
    PutText(out, element.value);
    PutU32(out, static_cast<uint32_t>(element.CountAttributes()));
    for (const cXmlNode* attribute = element.firstAttribute; attribute; attribute = attribute->next)
    {
        PutText(out, attribute->name);
        PutText(out, attribute->value);
    }
    PutU32(out, static_cast<uint32_t>(element.CountChildren()));
    for (const cXmlNode* child = element.firstChild; child; child = child->next)
        WriteXmlTree(out, *child);
}

bool ReadXmlTree(std::string_view bytes, size_t& offset, cXmlNode& element)
{
    // An offset equal to the size passes this check and then fails in the reader as a cut record.
    if (offset > bytes.size())
    {
        LOG_ERROR("Binary XML tree offset %zu lies beyond its %zu bytes", offset, bytes.size());
        return false;
    }
    // Read aside so that a damaged record leaves the caller's element untouched.
    cXmlNode read;
    cTreeReader reader(bytes, offset);
    if (!reader.ReadElement(read, 1))
        return false;
    MoveContent(read, element);
    // On success the offset moves just past the tree; on failure it stays where it was.
    offset = reader.Offset();
    return true;
}

bool WriteXmlTree(cStream& stream, const cXmlNode& element)
{
    // The whole tree is built in memory first so it goes out in one Write, whose returned count
    // shows a short write.
    std::string bytes;
    WriteXmlTree(bytes, element);
    const uint32_t written = stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (written == bytes.size())
        return true;
    LOG_ERROR("Binary XML tree \"%s\" cut short: the stream took %u of %zu bytes", element.name.c_str(), written,
              bytes.size());
    return false;
}

bool ReadXmlTree(cStream& stream, cXmlNode& element)
{
    std::string storage;
    const std::string_view bytes = RemainingBytes(stream, storage);
    size_t offset = 0;
    if (!ReadXmlTree(bytes, offset, element))
        return false;
    // Moves the stream on by only the bytes the tree took, so what follows the tree can be read
    // next.
    stream.Seek(static_cast<int32_t>(offset), cStream::ORIGIN_CURRENT);
    return true;
}
