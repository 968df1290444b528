#pragma once

#include <string>

class cXmlDocument;
class cXmlNode;

// The element `rootName` of an XML description file: the document's root itself or its child of that name. Null,
// with the reason in `error`, when the file cannot be read, is not well-formed or has no such element.
const cXmlNode* ReadDescriptionRoot(const std::string& path, const char* rootName, cXmlDocument& document,
                                    std::string& error);

// Writes the bytes to a temporary file beside `path` and renames it over `path`, so a failed write never leaves a
// half-written file behind; false when either step fails.
bool ReplaceFileWith(const std::string& path, const std::string& bytes);
