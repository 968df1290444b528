/*
 * Loads an XML resource into m_document, parsing text for files that have a path and reading the
 * binary tree otherwise. ReadRawData writes that binary tree back out, and the free functions
 * reach the shared registry.
 */
#include "engine/core/cXmlResource.h"

#include "engine/core/XmlTree.h"
#include "engine/core/cMemoryStream.h"

#include <string_view>

namespace {

std::string_view BytesOf(const cMemoryStream& stream)
{
    // The view points into the stream's buffer and is valid only while that stream lives.
    return std::string_view(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}

} // namespace

cXmlResource::cXmlResource(const std::string& resourceName, const cResourceInfo& resourceInfo)
    : cResource(resourceName, resourceInfo)
{
}

bool cXmlResource::Load()
{
    cMemoryStream bytes;
    if (!info.ReadData(bytes))
        return false;
    // Folder files hold the text; archive entries hold the binary tree written by ReadRawData.
    if (!info.path.empty())
    {
        // Success is reported whatever ParseText returns; a failed parse leaves the root empty.
        m_document.ParseText(BytesOf(bytes));
        return true;
    }
    size_t offset = 0;
    if (ReadXmlTree(BytesOf(bytes), offset, m_document.root))
        return true;
    LOG_ERROR("xml resource %s: damaged binary tree", name.c_str());
    // Drops whatever part of the tree was read before the damage.
    m_document.root.DeleteChildren();
    return false;
}

bool cXmlResource::Unload()
{
    m_document.root.DeleteChildren();
    return true;
}

void cXmlResource::RegisterName()
{
    GetXmlResourceRegistry().Register(this);
}

void cXmlResource::UnregisterName()
{
    GetXmlResourceRegistry().Unregister(this);
}

void cXmlResource::ReadRawData(cStream& target)
{
    std::string tree;
    WriteXmlTree(tree, m_document.root);
    // The size is narrowed to 32 bits for the stream's Write.
    target.Write(tree.data(), static_cast<uint32_t>(tree.size()));
}

cResource* CreateXmlResource(const std::string& name, const cResourceInfo& info)
{
    return new cXmlResource(name, info);
}

bool ParseXmlStream(cStream& stream, cXmlDocument& document)
{
    cMemoryStream bytes(stream);
    return document.ParseText(BytesOf(bytes));
}

cResourceRegistry<cXmlResource>& GetXmlResourceRegistry()
{
    return cResourceRegistry<cXmlResource>::Get();
}

cXmlResource* FindXmlResource(const std::string& name)
{
    return FindResource<cXmlResource>(name);
}
