#pragma once

#include "engine/core/xml/cXmlNode.h"

#include <string>
#include <string_view>

class cStream;
class cXmlNodePool;

// One XML document: a root element, the reader of the engine's XML dialect and its writer.
// The dialect's own entity rules: "&rt;" stands for ">", and "&gt;" is not recognised.
// The document owns the memory of its root and the nodes below it, and the copy of the text they were read from
// (see cXmlNodePool).
class cXmlDocument
{
public:
    // The root is named "default".
    cXmlDocument();
    explicit cXmlDocument(std::string_view rootName);
    // Copies the whole stream (from its beginning) into memory and parses the copy. The root starts without a
    // name; a failed parse (logged with `source`, the file's name) leaves it empty and unnamed.
    explicit cXmlDocument(cStream& stream, std::string_view source = {});
    virtual ~cXmlDocument();
    cXmlDocument(const cXmlDocument&) = delete;
    cXmlDocument& operator=(const cXmlDocument&) = delete;

    // Replaces the root's content by the document in `text`. On failure (logged, naming `source`: the file the
    // text came from) the root keeps its name and value and has no children or attributes. An empty text, and one
    // that ends before its root element is closed, is a failure.
    bool ParseText(std::string_view text, std::string_view source = {});
    // The same over the bytes from the stream's position to its end; the stream is left at its end.
    bool Parse(cStream& stream, std::string_view source = {});

    // Truncates the stream and writes the document into it. False (and logged) when the stream took fewer
    // bytes than written.
    bool Save(cStream& stream) const;

    // The declaration line and the root element, with no line feed after the root's closing tag.
    std::string SaveToString() const;

    // Appends one element and its subtree: tabs for indentation, "/>" for an element with neither children
    // nor text, escaped attribute values and text.
    static void WriteElement(std::string& out, const cXmlNode& element, const std::string& indent);

    static constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

private:
    cXmlNodePool* m_nodePool;

public:
    // The first node of the document's pool, so that every node finds the pool from its own address.
    cXmlNode& root;
};

// The writer's escaping of attribute values and element text ("&amp;", "&#xD;&#xA;" for a line feed, no
// carriage returns, "&quot;", "&lt;", "&rt;").
std::string XmlEscape(std::string_view text);
