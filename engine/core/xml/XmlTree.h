#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class cStream;
class cXmlNode;

// The binary form of an XML element that packed archives carry instead of the text: u32 name length and
// bytes, u32 value length and bytes, u32 attribute count with (name, value) pairs in the same form, u32 child
// count with each child's record, depth first. Little-endian, no terminators, no header; texts as held.

// Appends the record of `element` and its subtree.
void WriteXmlTree(std::string& out, const cXmlNode& element);

// Reads one record starting at `offset` into `element` (expected empty): replaces its name and value and
// appends the attributes and children. Every length and count is checked against the bytes left and nesting
// is limited to cXmlParser::kMaxDepth levels; on damage logs the reason, leaves `element` unchanged and
// returns false. On success `offset` is moved past the record.
bool ReadXmlTree(std::string_view bytes, size_t& offset, cXmlNode& element);

// The same on a stream: writes at the stream's position (false, and logged, when it takes fewer bytes), reads
// from it and leaves it right after the record (unmoved on failure).
bool WriteXmlTree(cStream& stream, const cXmlNode& element);
bool ReadXmlTree(cStream& stream, cXmlNode& element);
