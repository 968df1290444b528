/*
 * Loads an "xml" resource from the bytes its info reads. Files in a folder hold text, which is
 * parsed; archive entries hold the binary tree that ReadRawData writes, which is read back.
 * Unloading empties the root, and registration goes through the shared "xml" registry.
 */
#include "engine/core/xml/cXmlResource.h"

#include "engine/core/xml/XmlTree.h"
#include "engine/core/cLogger.h"
#include "engine/core/io/cMemoryStream.h"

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
        // A text that fails to parse is only logged. Load still returns true, so the resource
        // counts as loaded and the game goes on without that content.
        if (!m_document.Parse(bytes, info.path))
            LOG_ERROR("XML %s (%s) is damaged; the game goes on without what it describes", name.c_str(),
                      info.path.c_str());
        return true;
    }
    // A damaged binary tree, unlike damaged text, fails the load.
    if (ReadXmlTree(bytes, m_document.root))
        return true;
    LOG_ERROR("xml resource %s: damaged binary tree", name.c_str());
    return false;
}

bool cXmlResource::Unload()
{
    // Only the root's children go; the root node itself stays in the document for the next Load.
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
    WriteXmlTree(target, m_document.root);
}

cResource* CreateXmlResource(const std::string& name, const cResourceInfo& info)
{
    return new cXmlResource(name, info);
}

cResourceRegistry<cXmlResource>& GetXmlResourceRegistry()
{
    return cResourceRegistry<cXmlResource>::Get();
}

cXmlResource* FindXmlResource(const std::string& name)
{
    return FindResource<cXmlResource>(name);
}
