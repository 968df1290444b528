#pragma once

#include "engine/core/xml/cXmlDocument.h"

#include <string>
#include <string_view>
#include <unordered_map>

// An XML description file as the content tools read it: the engine's own parse of its text, and the line every
// element and attribute starts on, so that a refusal can say where to look.
//
// The engine's reader takes a text that ends inside an element as the tree read so far; a tool refuses that, and
// an empty file, a second top-level element or text outside the root, since content made from such a file would
// silently lack whatever was cut off or misplaced.
class cDescriptionFile
{
public:
    // Reads and parses the file. False, with "PATH:LINE: reason" (or "PATH: reason") in `error`.
    bool Load(const std::string& path, std::string& error);
    // The same over text in memory; `path` only names it in messages.
    bool LoadText(const std::string& path, std::string_view text, std::string& error);

    // The element `rootName`: the document's root itself or its child of that name. Null, with the reason in
    // `error`, when there is none.
    const cXmlNode* Root(const char* rootName, std::string& error) const;
    // "PATH:LINE: " for an element or attribute of this file; "PATH: " for a node whose line is not known.
    std::string Where(const cXmlNode& node) const;

    const std::string& Path() const { return m_path; }
    const cXmlDocument& Document() const { return m_document; }

private:

    std::string m_path;
    cXmlDocument m_document;
    std::unordered_map<const cXmlNode*, int> m_lines;
};
