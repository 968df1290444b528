#pragma once

#include "engine/core/text/TextTables.h"
#include "engine/core/resources/cResource.h"
#include "engine/core/resources/cResourceHandle.h"

// Kind "text_resource": a text table of its own, declared in a resource list (chapter, section and phrase
// elements) and stored in archives as a binary text table. The text manager does not read it.
class cTextResource : public cResource
{
public:
    cTextResource(const std::string& resourceName, const cResourceInfo& resourceInfo);

    // Reads the stored binary table unless the tables already hold something; always succeeds.
    bool Load() override;
    bool Unload() override;
    void RegisterName() override;
    void UnregisterName() override;
    // The binary text table, which is what an archive stores for this kind.
    void ReadRawData(cStream& target) override;
    // The table is written from what is loaded, so an unloaded resource (an archive entry being packed again)
    // would write an empty table: the archive writer loads it first.
    bool CanSaveUnloaded() const override { return false; }
    // Adds the declaration's chapters; "&#xA;" forms are not converted and "group" elements not descended here.
    void LoadFromXml(cXmlNode* element) override;
    const char* GetTypeName() const override { return "text_resource"; }

    const tChapterTable& GetChapters() const { return m_chapters; }
    // The text of "chapter/section/phrase" in this resource, or the empty text.
    std::u16string GetText(const std::string& key) const;

private:
    tChapterTable m_chapters;
};

cResourceRegistry<cTextResource>& GetTextResourceRegistry();

cResource* CreateTextResource(const std::string& name, const cResourceInfo& info);

using cTextResourceHandle = cResourceHandle<cTextResource>;
