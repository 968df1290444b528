/*
 * Holds one root node, refills it from text through cXmlParser and writes it back as tab-indented
 * XML with the declaration in front. WriteElement recurses over each element's attributes and then
 * its children.
 */
#include "engine/core/cXmlDocument.h"

#include "engine/core/TextUtils.h"
#include "engine/core/cXmlParser.h"

cXmlDocument::cXmlDocument()
    : root("default")
{
}

cXmlDocument::cXmlDocument(std::string_view rootName)
    : root(rootName)
{
}

bool cXmlDocument::ParseText(std::string_view text)
{
    // Cleared first, so a failed parse leaves an empty root rather than the old tree.
    root.DeleteChildren();
    cXmlNode parsed;
    if (!cXmlParser::Parse(text.data(), text.size(), parsed))
        return false;
    root.SwapContent(parsed);
    return true;
}

std::string cXmlDocument::SaveToString() const
{
    std::string out(kDeclaration);
    WriteElement(out, root, {});
    return out;
}

void cXmlDocument::WriteElement(std::string& out, const cXmlNode& element, const std::string& indent)
{
    out += indent;
    out += '<';
    out += element.name;
    for (const cXmlNode* attribute = element.firstAttribute; attribute; attribute = attribute->next)
    {
        out += ' ';
        out += attribute->name;
        out += "=\"";
        out += XmlEscape(attribute->value);
        out += '"';
    }
    // An element with neither children nor text closes itself, e.g. <a x="1"/>.
    if (!element.firstChild && element.value.empty())
    {
        out += "/>";
        return;
    }
    out += '>';
    out += XmlEscape(element.value);
    if (element.firstChild)
    {
        // One tab per depth; each child starts on its own line and the closing tag returns to the
        // parent's indent.
        const std::string childIndent = indent + '\t';
        for (const cXmlNode* child = element.firstChild; child; child = child->next)
        {
            out += '\n';
            WriteElement(out, *child, childIndent);
        }
        out += '\n';
        out += indent;
    }
    out += "</";
    out += element.name;
    out += '>';
}

std::string XmlEscape(std::string_view text)
{
    std::string escaped(text);
    // The ampersand goes first so that the ampersands added by the later replacements are not
    // escaped again.
    ReplaceAll(escaped, "&", "&amp;");
    ReplaceAll(escaped, "\n", "&#xD;&#xA;");
    ReplaceAll(escaped, "\r", "");
    ReplaceAll(escaped, "\"", "&quot;");
    ReplaceAll(escaped, "<", "&lt;");
    ReplaceAll(escaped, ">", "&rt;");
    return escaped;
}
