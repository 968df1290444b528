#include "engine/core/xml/cXmlStrictReader.h"

#include "engine/core/text/TextUtils.h"
#include "engine/core/xml/XmlEntities.h"
#include "engine/core/xml/XmlScan.h"
#include "engine/core/xml/cXmlNode.h"
#include "engine/core/xml/cXmlNodePool.h"
#include "engine/core/xml/cXmlParser.h"

#include <array>
#include <cstring>
#include <string_view>

namespace {

// The general reader's byte classes: blanks it skips before a token, delimiters that end a run of other bytes.
enum : unsigned char
{
    kStrictBlank = 1,
    kStrictDelimiter = 2,
};

constexpr std::array<unsigned char, 256> MakeStrictClasses()
{
    std::array<unsigned char, 256> classes{};
    for (unsigned char c : {'\0', ' ', '\n', '\r', '\t'})
        classes[c] |= kStrictBlank;
    for (unsigned char c : {'<', '"', '>', ' ', '=', '/', '\t'})
        classes[c] |= kStrictDelimiter;
    return classes;
}

constexpr std::array<unsigned char, 256> kStrictClasses = MakeStrictClasses();

bool IsStrictBlank(char c)
{
    return kStrictClasses[static_cast<unsigned char>(c)] & kStrictBlank;
}

bool IsStrictDelimiter(char c)
{
    return kStrictClasses[static_cast<unsigned char>(c)] & kStrictDelimiter;
}

// The first byte at or after `at` and before `last` that `stop` accepts, or `last`.
template <class Stop>
char* StrictFind(char* at, const char* last, Stop stop)
{
    while (at < last && !stop(*at))
        ++at;
    return at;
}

char* FindByte(char* at, const char* last, char c)
{
    auto* found = static_cast<char*>(std::memchr(at, c, static_cast<size_t>(last - at)));
    return found ? found : const_cast<char*>(last);
}

} // namespace

// The cursor and the open element. The general reader never takes the text's final byte as a token (only a ">"
// there closes the last tag), so every mark read here lies before it, bar that one ">".
class cXmlStrictReader::cRun
{
public:
    cRun(char* text, size_t size, cXmlNode& root)
        : m_at(text)
        , m_last(text + size - 1)
        , m_root(root)
        , m_pool(*root.Pool())
    {
    }

    bool Read()
    {
        for (;;)
        {
            if (!m_bOpenTaken)
            {
                m_at = SkipBlanks(m_at);
                if (m_at >= m_last || *m_at != '<')
                    return false;
                ++m_at;
            }
            m_bOpenTaken = false;
            if (!AfterOpen())
                return false;
            if (m_bDone)
                return true;
        }
    }

private:
    // After "<": a closing tag, a comment, the declaration or an element.
    bool AfterOpen()
    {
        if (m_at >= m_last || IsStrictBlank(*m_at))
            return false;
        if (*m_at == '/')
            return CloseTag();
        if (IsStrictDelimiter(*m_at))
            return false;
        char* const nameEnd = StrictFind(m_at + 1, m_last, IsStrictDelimiter);
        if (nameEnd >= m_last)
            return false;
        const std::string_view token(m_at, static_cast<size_t>(nameEnd - m_at));
        // The first byte tells an element from the rest without a compare of the text.
        if (token[0] == '!' && token.starts_with("!--"))
            return SkipComment(token, nameEnd);
        if (token[0] == '?' && token == "?xml")
            return SkipPastGreater(nameEnd);
        return OpenElement(token, nameEnd);
    }

    // As the general reader: a comment whose token holds its own closing hyphens ends at the next ">", any other
    // at the first ">" after the next pair of hyphens.
    bool SkipComment(std::string_view token, char* tokenEnd)
    {
        if (cXmlParser::CommentClosesItself(token))
            return SkipPastGreater(tokenEnd);
        for (char* at = tokenEnd + 1; at + 1 < m_last; ++at)
            if (at[0] == '-' && at[1] == '-')
                return SkipPastGreater(at + 2);
        return false;
    }

    // The first byte from `at` on that is not a blank, or the final byte.
    char* SkipBlanks(char* at) const
    {
        return StrictFind(at, m_last, [](char b) { return !IsStrictBlank(b); });
    }

    bool SkipPastGreater(char* from)
    {
        char* const greater = FindByte(from, m_last, '>');
        if (greater >= m_last)
            return false;
        m_at = greater + 1;
        return true;
    }

    bool OpenElement(std::string_view name, char* nameEnd)
    {
        const char stop = *nameEnd;
        if ((stop != ' ' && stop != '\t' && stop != '/' && stop != '>') || m_depth >= cXmlParser::kMaxDepth)
            return false;
        *nameEnd = '\0';
        if (m_current)
        {
            cXmlNode* child = cXmlNode::NewViewing(m_pool, name.data(), name.size());
            m_current->AppendToList(m_current->firstChild, child);
            m_current = child;
        }
        else
        {
            m_root.name.SetView(name.data(), name.size());
            m_current = &m_root;
        }
        ++m_depth;
        m_at = nameEnd;
        return Attributes(stop);
    }

    // From the byte after the element's name (`stop` is the byte that was there): attributes, then "/>" or ">"
    // and the element's text.
    bool Attributes(char stop)
    {
        for (char c = stop;; c = *m_at)
        {
            if (IsStrictBlank(c))
            {
                m_at = SkipBlanks(m_at + 1);
                if (m_at >= m_last)
                    return false;
                c = *m_at;
            }
            if (c == '>')
                return ElementText();
            if (c == '/')
                return EmptyElementEnd();
            if (IsStrictDelimiter(c) || !Attribute())
                return false;
        }
    }

    bool Attribute()
    {
        char* const nameEnd = StrictFind(m_at + 1, m_last, IsStrictDelimiter);
        if (nameEnd + 1 >= m_last || nameEnd[0] != '=' || nameEnd[1] != '"')
            return false;
        char* const value = nameEnd + 2;
        bool escaped = false;
        char* const quote = FindStop(value, '"', escaped);
        if (quote >= m_last)
            return false;
        cXmlNode* attribute = cXmlNode::NewViewing(m_pool, m_at, static_cast<size_t>(nameEnd - m_at));
        *nameEnd = '\0';
        m_current->AppendToList(m_current->firstAttribute, attribute);
        TakeValue(attribute->value, value, static_cast<size_t>(quote - value), escaped, UnescapeXmlAttribute);
        m_at = quote + 1;
        return true;
    }

    // After a start tag's ">": the text up to the next "<", trimmed; that "<" counts as passed, as the NUL that
    // ends the text may have been written over it.
    bool ElementText()
    {
        if (m_at >= m_last)
            return false;
        char* const start = SkipBlanks(m_at + 1);
        bool escaped = false;
        char* const open = FindStop(start, '<', escaped);
        if (open >= m_last)
            return false;
        const std::string_view text = TrimView(std::string_view(start, static_cast<size_t>(open - start)));
        if (!text.empty())
            TakeValue(m_current->value, const_cast<char*>(text.data()), text.size(), escaped, UnescapeXmlText);
        m_at = open + 1;
        m_bOpenTaken = true;
        return true;
    }

    bool EmptyElementEnd()
    {
        if (m_at >= m_last || m_at[1] != '>')
            return false;
        return CloseElement(m_at + 1);
    }

    bool CloseTag()
    {
        char* const name = m_at + 1;
        if (name >= m_last || IsStrictBlank(*name) || IsStrictDelimiter(*name) || !m_current)
            return false;
        char* const nameEnd = StrictFind(name + 1, m_last, IsStrictDelimiter);
        if (*nameEnd != '>' || !SameBytes(std::string_view(name, static_cast<size_t>(nameEnd - name)), m_current->name))
            return false;
        return CloseElement(nameEnd);
    }

    // Closes the open element at the ">" `greater`. The root's close ends the reading when nothing but blanks
    // follows, bar the final byte, which the general reader never reads.
    bool CloseElement(char* greater)
    {
        m_current = m_current == &m_root ? nullptr : m_current->parent;
        --m_depth;
        m_at = greater + 1;
        if (m_current)
            return greater < m_last;
        if (greater >= m_last)
            return m_bDone = true;
        m_bDone = SkipBlanks(m_at) == m_last;
        return m_bDone;
    }

    // The first `stop` from `at` on, or the final byte; `escaped` tells whether an "&" comes before it.
    char* FindStop(char* at, char stop, bool& escaped) const
    {
        return const_cast<char*>(FindXmlStop(at, m_last, stop, escaped));
    }

    static void TakeValue(cXmlString& value, char* bytes, size_t size, bool escaped,
                          size_t (*unescape)(char*, size_t))
    {
        if (size == 0)
            return;
        if (escaped)
            size = unescape(bytes, size);
        bytes[size] = '\0';
        value.SetView(bytes, size);
    }

    char* m_at;
    const char* const m_last;
    cXmlNode& m_root;
    cXmlNodePool& m_pool;
    cXmlNode* m_current = nullptr;
    int m_depth = 0;
    // The "<" after an element's text has been passed (its byte may hold the text's NUL now).
    bool m_bOpenTaken = false;
    bool m_bDone = false;
};

bool cXmlStrictReader::Read(char* text, size_t size, cXmlNode& root)
{
    if (size < 2)
        return false;
    return cRun(text, size, root).Read();
}
