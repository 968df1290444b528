#include "engine/core/xml/cXmlDocument.h"

#include "engine/core/io/StreamBytes.h"
#include "engine/core/text/TextUtils.h"
#include "engine/core/cLogger.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/xml/cXmlNodePool.h"
#include "engine/core/xml/cXmlParser.h"
#include "engine/core/xml/cXmlStrictReader.h"

cXmlDocument::cXmlDocument()
    : cXmlDocument("default")
{
}

cXmlDocument::cXmlDocument(std::string_view rootName)
    : m_nodePool(cXmlNodePool::Create(sizeof(cXmlNode)))
    , root(*cXmlNode::New(rootName, m_nodePool))
{
}

cXmlDocument::cXmlDocument(cStream& stream, std::string_view source)
    : cXmlDocument(std::string_view())
{
    cMemoryStream copy(stream);
    Parse(copy, source);
}

cXmlDocument::~cXmlDocument()
{
    // Ending the nodes in memory order lets the processor fetch many at once, where following the tree's links
    // waits for each node in turn.
    if (m_nodePool->HoldsOnlyOwnersTree())
    {
        if (m_nodePool->HoldsOwnedTexts())
            m_nodePool->EndAll(cXmlNode::EndAlone);
        else
            m_nodePool->EndAllAtOnce();
        return;
    }
    // Nodes moved into other trees keep the pool after the document has gone.
    cXmlNode::Delete(&root);
    m_nodePool->ReleaseOwner();
}

bool cXmlDocument::Parse(cStream& stream, std::string_view source)
{
    std::string storage;
    const bool parsed = ParseText(RemainingBytes(stream, storage), source);
    stream.Seek(0, cStream::ORIGIN_END);
    return parsed;
}

bool cXmlDocument::Save(cStream& stream) const
{
    const std::string text = SaveToString();
    stream.SetSize(0);
    stream.Seek(0, cStream::ORIGIN_BEGIN);
    const uint32_t written = stream.Write(text.data(), static_cast<uint32_t>(text.size()));
    if (written == text.size())
        return true;
    LOG_ERROR("XML document \"%s\" not saved: the stream took %u of %zu bytes", root.name.c_str(), written,
              text.size());
    return false;
}

bool cXmlDocument::ParseText(std::string_view text, std::string_view source)
{
    // Parsed straight into the root (no tree to move afterwards); a failure restores the name and value.
    root.DeleteChildren();
    const std::string name(root.name);
    const std::string value(root.value);
    root.name.clear();
    root.value.clear();
    // The texts of earlier parses go with their nodes, unless a node moved into another tree may still view them.
    m_nodePool->ForgetAllButFirst();
    if (cXmlStrictReader::Read(m_nodePool->KeepText(text), text.size(), root))
        return true;
    // Outside the strict reader's form: the general reader reads the original bytes and has the last word.
    root.DeleteChildren();
    root.name.clear();
    root.value.clear();
    if (cXmlParser::Parse(m_nodePool->KeepText(text), text.size(), root, source))
        return true;
    root.DeleteChildren();
    root.name = name;
    root.value = value;
    return false;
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
    if (!element.firstChild && element.value.empty())
    {
        out += "/>";
        return;
    }
    out += '>';
    out += XmlEscape(element.value);
    if (element.firstChild)
    {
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
    ReplaceAll(escaped, "&", "&amp;");
    ReplaceAll(escaped, "\n", "&#xD;&#xA;");
    ReplaceAll(escaped, "\r", "");
    ReplaceAll(escaped, "\"", "&quot;");
    ReplaceAll(escaped, "<", "&lt;");
    ReplaceAll(escaped, ">", "&rt;");
    return escaped;
}
