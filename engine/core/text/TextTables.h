#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

class cStream;
class cXmlNode;

// Three-level text tables: chapter -> section -> phrase -> UTF-16 text. Names are the UTF-8 bytes, ordered byte
// by byte (a prefix sorts first).
using tPhraseTable = std::map<std::string, std::u16string>;
using tSectionTable = std::map<std::string, tPhraseTable>;
using tChapterTable = std::map<std::string, tSectionTable>;

// Appends every maximal run of the text that holds none of the delimiter characters; never an empty token.
void SplitString(const std::string& text, const std::string& delimiters, std::vector<std::string>& tokens);

// Splits "chapter/section/phrase" ("/" or "\" between levels). Missing levels are "default"; more than three
// parts leave the extra ones in the chapter.
void SplitTextKey(const std::string& key, std::string& chapter, std::string& section, std::string& phrase);

// The stored text, or null when any level is missing.
const std::u16string* FindTextIn(const tChapterTable& chapters, const std::string& chapter,
                                 const std::string& section, const std::string& phrase);

// The children of parent with the tag, in document order, each with its "name" ("default" when it has none).
std::vector<std::pair<std::string, const cXmlNode*>> NamedChildren(const cXmlNode& parent, const char* tag);

// A phrase's attribute text as stored: backslash + "n" becomes a line feed; with `entityLineFeeds`, the literal
// forms "&#xD;&#xA;" and "&#xA;" become one line feed too. Then UTF-8 to UTF-16.
std::u16string PhraseText(std::string text, bool entityLineFeeds);

// The binary text table: u32 little-endian counts and lengths, names without terminator, texts as UTF-16LE,
// every table in its map order.
void WriteTextChapters(cStream& stream, const tChapterTable& chapters);
// Reads a binary text table into `chapters` (emptied first). A table cut short or carrying lengths larger than
// its bytes keeps every record read whole, stops there and logs; the result is then false.
bool ReadTextChapters(cStream& stream, tChapterTable& chapters);
