#pragma once

#include "engine/core/text/TextTables.h"
#include "engine/core/cSingleton.h"
#include "engine/core/xml/cXmlResource.h"

#include <string>

// The player-visible texts, looked up by "chapter/section/phrase". Filled from XML text resources during
// start-up (the common texts, then the platform's, which override them), read-only afterwards. Creating the
// manager registers the resource kind "text_resource".
class cTextManager : public cSingleton<cTextManager>
{
    friend class cSingleton<cTextManager>;

public:
    // The text of the key, or a shared empty text when any level is missing. Never logs.
    const std::u16string& GetText(const std::string& key) const;
    const std::u16string& FindText(const std::string& chapter, const std::string& section,
                                   const std::string& phrase) const;
    // Adds the texts of one XML text resource for the platforms in the list ("," or " " between names; ""
    // takes the "texts" element itself). False when the handle is empty or the root has no "group" child.
    bool LoadTexts(const cXmlHandle& handle, const std::string& platforms);

    const tChapterTable& GetChapters() const { return m_chapters; }

private:
    cTextManager();
    ~cTextManager() override;

    void LoadPlatformGroup(const cXmlNode& group);

    tChapterTable m_chapters;
};

// The text of the key from the game's text manager, for the forms and questions that show fixed texts.
const std::u16string& LocalizedText(const std::string& key);
