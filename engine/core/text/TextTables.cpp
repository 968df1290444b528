/*
 * Shared helpers behind both text tables: key and list splitting, three-level lookup, turning XML
 * phrase attributes into UTF-16, and the binary table format. WriteTextChapters puts a count
 * before each map and walks chapters, sections and phrases in map order. ReadTextChapters mirrors
 * it through ReadSections, ReadPhrases, ReadName and ReadText. Each reader clears its map first
 * and returns false at the first record that is cut short or claims more bytes than remain, which
 * ends every outer loop too.
 */
#include "engine/core/text/TextTables.h"

#include "engine/core/io/StreamHelpers.h"
#include "engine/core/text/StringEncoding.h"
#include "engine/core/text/TextUtils.h"
#include "engine/core/cLogger.h"
#include "engine/core/io/cStream.h"
#include "engine/core/xml/cXmlNode.h"

namespace {

const char* const kDefaultName = "default";

size_t FindLastSeparator(const std::string& text)
{
    return text.find_last_of("/\\");
}

// Writes the unit count, not the byte count, then each unit low byte first, so the stored text is
// UTF-16LE on any host; e.g. the unit 0x00E9 is written as E9 then 00.
void WriteText(cStream& stream, const std::u16string& text)
{
    StreamWriteU32(stream, static_cast<uint32_t>(text.size()));
    if (text.empty())
        return;
    std::string bytes(text.size() * 2, '\0');
    for (size_t i = 0; i < text.size(); ++i)
    {
        bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// A length-prefixed name; false when the length or the bytes are not there.
bool ReadName(cStream& stream, std::string& name)
{
    uint32_t length = 0;
    // Checking the length against the bytes left before assigning keeps a damaged length from
    // allocating a huge string.
    if (!StreamReadU32(stream, length) || length > stream.BytesLeft())
        return false;
    name.assign(length, '\0');
    return length == 0 || stream.Read(name.data(), length) == length;
}

bool ReadText(cStream& stream, std::u16string& text)
{
    uint32_t length = 0;
    // Each unit takes two bytes, so the bound is half the bytes left; e.g. with 7 bytes left at
    // most 3 units are accepted.
    if (!StreamReadU32(stream, length) || length > stream.BytesLeft() / 2)
        return false;
    std::string bytes(static_cast<size_t>(length) * 2, '\0');
    if (length != 0 && stream.Read(bytes.data(), length * 2) != length * 2)
        return false;
    text.resize(length);
    for (size_t i = 0; i < length; ++i)
        text[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) | static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
    return true;
}

bool ReadPhrases(cStream& stream, tPhraseTable& phrases)
{
    phrases.clear();
    uint32_t count = 0;
    if (!StreamReadU32(stream, count))
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        std::string name;
        std::u16string text;
        // A phrase enters the table only when it was read whole.
        if (!ReadName(stream, name) || !ReadText(stream, text))
            return false;
        phrases[name] = std::move(text);
    }
    return true;
}

bool ReadSections(cStream& stream, tSectionTable& sections)
{
    sections.clear();
    uint32_t count = 0;
    if (!StreamReadU32(stream, count))
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        std::string name;
        // sections[name] exists before its phrases are read, so a section cut short stays in the
        // table with the phrases read whole.
        if (!ReadName(stream, name) || !ReadPhrases(stream, sections[name]))
            return false;
    }
    return true;
}

} // namespace

void SplitString(const std::string& text, const std::string& delimiters, std::vector<std::string>& tokens)
{
    // Each pass takes the run up to the next delimiter, then skips every delimiter after it; e.g.
    // ",a,,b" with "," gives "a" and "b", and a text of delimiters only gives nothing.
    size_t start = text.find_first_not_of(delimiters);
    while (start != std::string::npos)
    {
        const size_t end = text.find_first_of(delimiters, start);
        tokens.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? end : text.find_first_not_of(delimiters, end);
    }
}

void SplitTextKey(const std::string& key, std::string& chapter, std::string& section, std::string& phrase)
{
    chapter = kDefaultName;
    section = kDefaultName;
    // Splits from the right: "a/b/c/d" gives phrase "d", section "c" and chapter "a/b"; "s/p"
    // keeps chapter "default"; a trailing separator gives an empty phrase.
    const size_t last = FindLastSeparator(key);
    if (last == std::string::npos)
    {
        phrase = key;
        return;
    }
    phrase = key.substr(last + 1);
    section = key.substr(0, last);
    const size_t before = FindLastSeparator(section);
    if (before == std::string::npos)
        return;
    chapter = section.substr(0, before);
    section.erase(0, before + 1);
}

const std::u16string* FindTextIn(const tChapterTable& chapters, const std::string& chapter,
                                 const std::string& section, const std::string& phrase)
{
    // The returned pointer is into the map's own value, so it stays valid while that phrase entry
    // exists.
    const auto chapterIt = chapters.find(chapter);
    if (chapterIt == chapters.end())
        return nullptr;
    const auto sectionIt = chapterIt->second.find(section);
    if (sectionIt == chapterIt->second.end())
        return nullptr;
    const auto phraseIt = sectionIt->second.find(phrase);
    return phraseIt == sectionIt->second.end() ? nullptr : &phraseIt->second;
}

std::vector<std::pair<std::string, const cXmlNode*>> NamedChildren(const cXmlNode& parent, const char* tag)
{
    std::vector<std::pair<std::string, const cXmlNode*>> children;
    // Duplicates are kept in document order; callers that insert into a map let the later one
    // merge into or replace the earlier.
    for (const cXmlNode* child = parent.firstChild; child; child = child->next)
    {
        if (child->name == tag)
            children.emplace_back(cXmlNode::GetAttributeString(child, "name", kDefaultName), child);
    }
    return children;
}

std::u16string PhraseText(std::string text, bool entityLineFeeds)
{
    ReplaceAll(text, "\\n", "\n");
    if (entityLineFeeds)
    {
        // The CR-LF entity is first reduced to "&#xA;" so both forms end as one line feed; in the
        // other order "a&#xD;&#xA;b" would keep "a&#xD;" before the line feed.
        ReplaceAll(text, "&#xD;&#xA;", "&#xA;");
        ReplaceAll(text, "&#xA;", "\n");
    }
    std::u16string wide;
    Utf8ToWide(text, wide);
    return wide;
}

void WriteTextChapters(cStream& stream, const tChapterTable& chapters)
{
    StreamWriteU32(stream, static_cast<uint32_t>(chapters.size()));
    for (const auto& [chapterName, sections] : chapters)
    {
        SaveWriteString(stream, chapterName);
        StreamWriteU32(stream, static_cast<uint32_t>(sections.size()));
        for (const auto& [sectionName, phrases] : sections)
        {
            SaveWriteString(stream, sectionName);
            StreamWriteU32(stream, static_cast<uint32_t>(phrases.size()));
            for (const auto& [phraseName, text] : phrases)
            {
                SaveWriteString(stream, phraseName);
                WriteText(stream, text);
            }
        }
    }
}

bool ReadTextChapters(cStream& stream, tChapterTable& chapters)
{
    chapters.clear();
    uint32_t count = 0;
    // whole turns false at the first failure, which also ends the loop; chapters[name] is created
    // before its sections are read, so the logged count includes a chapter cut short.
    bool whole = StreamReadU32(stream, count);
    for (uint32_t i = 0; whole && i < count; ++i)
    {
        std::string name;
        whole = ReadName(stream, name) && ReadSections(stream, chapters[name]);
    }
    if (!whole)
        LOG_ERROR("Text table is damaged or cut short; keeping the %u chapters read", static_cast<unsigned>(chapters.size()));
    return whole;
}
