/*
 * Fills one chapter table from XML text resources and answers lookups from it. LoadTexts picks the
 * "texts" elements under the root's "group" child and hands each chosen platform group to
 * LoadPlatformGroup. That group's nested "group" elements name chapters and then sections, and
 * LoadPhrases fills each section. Loads merge into m_chapters, so a later phrase of the same name
 * replaces an earlier one.
 */
#include "engine/core/text/cTextManager.h"

#include "engine/core/resources/cResourceManager.h"
#include "engine/core/text/cTextResource.h"

#include <map>
#include <vector>

namespace {

const char* const kGroup = "group";

std::string NameOf(const cXmlNode& element, const std::string& defaultName)
{
    return cXmlNode::GetAttributeString(&element, "name", defaultName);
}

// Phrases of one section; "group" elements nest further phrases of the same section at any depth.
void LoadPhrases(const cXmlNode& parent, tPhraseTable& phrases)
{
    // Recursion flattens nested groups into the one section; a phrase without a name is stored as
    // "def", and one without text gets the text "def".
    for (const cXmlNode* child = parent.firstChild; child; child = child->next)
    {
        if (child->name == kGroup)
            LoadPhrases(*child, phrases);
        else if (child->name == "phrase")
            phrases[NameOf(*child, "def")] = PhraseText(cXmlNode::GetAttributeString(child, "text", "def"), true);
    }
}

} // namespace

cTextManager::cTextManager()
{
    cResourceManager::GetInstance()->RegisterType("text_resource", CreateTextResource);
}

cTextManager::~cTextManager() = default;

const std::u16string& cTextManager::GetText(const std::string& key) const
{
    std::string chapter;
    std::string section;
    std::string phrase;
    SplitTextKey(key, chapter, section, phrase);
    return FindText(chapter, section, phrase);
}

const std::u16string& LocalizedText(const std::string& key)
{
    return cTextManager::GetInstance()->GetText(key);
}

const std::u16string& cTextManager::FindText(const std::string& chapter, const std::string& section,
                                             const std::string& phrase) const
{
    // A function-local static, so the reference returned for a missing text stays valid after the
    // call.
    static const std::u16string empty;
    const std::u16string* text = FindTextIn(m_chapters, chapter, section, phrase);
    return text ? *text : empty;
}

bool cTextManager::LoadTexts(const cXmlHandle& handle, const std::string& platforms)
{
    if (!handle)
        return false;
    const cXmlNode* group = handle->GetRoot().FindChild(kGroup);
    if (!group)
        return false;
    std::vector<std::string> wanted;
    // Splits on both commas and blanks, so "pc, console" gives two names.
    SplitString(platforms, ", ", wanted);
    for (const cXmlNode* texts = group->firstChild; texts; texts = texts->next)
    {
        // Selected by the name attribute, not by the tag.
        if (NameOf(*texts, "") != "texts")
            continue;
        if (platforms.empty())
        {
            LoadPlatformGroup(*texts);
            continue;
        }
        std::map<std::string, const cXmlNode*> byName;
        // A later child with the same name replaces an earlier one in this index.
        for (const cXmlNode* child = texts->firstChild; child; child = child->next)
            byName[NameOf(*child, "")] = child;
        // "common" first: a platform's phrase of the same name then replaces it.
        if (const auto common = byName.find("common"); common != byName.end())
            LoadPlatformGroup(*common->second);
        // Platforms load in list order, so a later one overrides an earlier one.
        for (const std::string& platform : wanted)
        {
            if (const auto it = byName.find(platform); it != byName.end())
                LoadPlatformGroup(*it->second);
        }
    }
    // True even when no "texts" element matched.
    return true;
}

void cTextManager::LoadPlatformGroup(const cXmlNode& group)
{
    for (const auto& [chapterName, chapter] : NamedChildren(group, kGroup))
    {
        tSectionTable& sections = m_chapters[chapterName];
        for (const auto& [sectionName, section] : NamedChildren(*chapter, kGroup))
            LoadPhrases(*section, sections[sectionName]);
    }
}
