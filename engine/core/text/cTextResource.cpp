/*
 * A resource that keeps its own chapter table, filled either from its XML declaration by
 * LoadFromXml or from stored bytes by Load, and written back as a binary table by ReadRawData.
 * Lookups use the same key splitting and three-level search as the text manager.
 */
#include "engine/core/text/cTextResource.h"

#include "engine/core/io/cMemoryStream.h"
#include "engine/core/xml/cXmlNode.h"

cTextResource::cTextResource(const std::string& resourceName, const cResourceInfo& resourceInfo)
    : cResource(resourceName, resourceInfo)
{
}

bool cTextResource::Load()
{
    // A table already filled, for example from the declaration, is not replaced by the stored
    // data.
    if (!m_chapters.empty())
        return true;
    // A table that cannot be read leaves the resource empty, logged by the reader; loading still succeeds.
    cMemoryStream bytes;
    if (info.ReadData(bytes))
        ReadTextChapters(bytes, m_chapters);
    return true;
}

bool cTextResource::Unload()
{
    // Clearing lets the next Load read the stored table again.
    m_chapters.clear();
    return true;
}

void cTextResource::RegisterName()
{
    GetTextResourceRegistry().Register(this);
}

void cTextResource::UnregisterName()
{
    GetTextResourceRegistry().Unregister(this);
}

void cTextResource::ReadRawData(cStream& target)
{
    WriteTextChapters(target, m_chapters);
}

void cTextResource::LoadFromXml(cXmlNode* element)
{
    if (!element)
        return;
    // Adds into the existing maps, so repeated chapter or section names merge and a repeated
    // phrase name keeps the last text.
    for (const auto& [chapterName, chapter] : NamedChildren(*element, "chapter"))
    {
        tSectionTable& sections = m_chapters[chapterName];
        for (const auto& [sectionName, section] : NamedChildren(*chapter, "section"))
        {
            tPhraseTable& phrases = sections[sectionName];
            for (const cXmlNode* phrase = section->firstChild; phrase; phrase = phrase->next)
            {
                if (phrase->name == "phrase")
                    phrases[cXmlNode::GetAttributeString(phrase, "name", "def")] =
                        PhraseText(cXmlNode::GetAttributeString(phrase, "text", "def"), false);
            }
        }
    }
}

std::u16string cTextResource::GetText(const std::string& key) const
{
    std::string chapter;
    std::string section;
    std::string phrase;
    SplitTextKey(key, chapter, section, phrase);
    const std::u16string* text = FindTextIn(m_chapters, chapter, section, phrase);
    // Returns a copy, empty when any level is missing.
    return text ? *text : std::u16string();
}

cResource* CreateTextResource(const std::string& name, const cResourceInfo& info)
{
    return new cTextResource(name, info);
}

cResourceRegistry<cTextResource>& GetTextResourceRegistry()
{
    return cResourceRegistry<cTextResource>::Get();
}
