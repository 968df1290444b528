#pragma once

#include "engine/core/resources/cResource.h"
#include "engine/core/resources/cResourceHandle.h"
#include "engine/core/xml/cXmlDocument.h"

// Kind "xml": an XML document, parsed from text in a folder or read from its binary tree in an archive.
class cXmlResource : public cResource
{
public:
    cXmlResource(const std::string& resourceName, const cResourceInfo& resourceInfo);

    bool Load() override;
    bool Unload() override;
    void RegisterName() override;
    void UnregisterName() override;
    // The binary tree of the document, which archives store in place of the text.
    void ReadRawData(cStream& target) override;
    bool CanSaveUnloaded() const override { return false; }
    const char* GetTypeName() const override { return "xml"; }

    cXmlDocument& GetDocument() { return m_document; }
    cXmlNode& GetRoot() { return m_document.root; }

private:
    cXmlDocument m_document;
};

cResource* CreateXmlResource(const std::string& name, const cResourceInfo& info);


cResourceRegistry<cXmlResource>& GetXmlResourceRegistry();

using cXmlHandle = cResourceHandle<cXmlResource>;
using ResourceRef = cNamedResourceRef<cXmlResource>;

// The "xml" resource of the name, acquired (the caller releases it), or null.
cXmlResource* FindXmlResource(const std::string& name);
