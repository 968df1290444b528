#include "engine/core/xml/cXmlTokenizer.h"

#include "engine/core/text/TextUtils.h"

#include <array>

namespace {

enum : unsigned char
{
    kWhitespace = 1,
    kDelimiter = 2,
};

constexpr std::array<unsigned char, 256> MakeClasses()
{
    std::array<unsigned char, 256> classes{};
    for (unsigned char c : {'\0', ' ', '\n', '\r', '\t'})
        classes[c] |= kWhitespace;
    for (unsigned char c : {'<', '"', '>', ' ', '=', '/', '\t'})
        classes[c] |= kDelimiter;
    return classes;
}

constexpr std::array<unsigned char, 256> kClasses = MakeClasses();

bool IsWhitespace(char c)
{
    return kClasses[static_cast<unsigned char>(c)] & kWhitespace;
}

bool IsDelimiter(char c)
{
    return kClasses[static_cast<unsigned char>(c)] & kDelimiter;
}

} // namespace

cXmlTokenizer::cXmlTokenizer(const char* data, size_t size)
    : m_data(data)
    , m_size(size)
{
    m_token.reserve(1000);
}

void cXmlTokenizer::ReadChar()
{
    if (m_position < m_size)
        m_current = m_data[m_position++];
    m_ended = m_position >= m_size;
}

void cXmlTokenizer::SkipWhitespace()
{
    while (!m_ended && IsWhitespace(m_current))
        ReadChar();
}

template <class Stop>
void cXmlTokenizer::AppendUntil(std::string& out, Stop stop)
{
    // Same result as appending the current character and reading the next one in a loop, but one append per
    // run. It relies on the current character being the byte last read, which holds at every call site.
    if (m_ended)
        return;
    const size_t start = m_position - 1;
    const size_t last = m_size - 1; // the final byte is read but never appended
    size_t at = start;
    while (at < last && !stop(m_data[at]))
        ++at;
    out.append(m_data + start, at - start);
    m_current = m_data[at];
    m_position = at + 1;
    m_ended = m_position >= m_size;
}

bool cXmlTokenizer::ReadToken()
{
    SkipWhitespace();
    m_token.assign(1, m_current);
    const bool delimiter = IsDelimiter(m_current);
    ReadChar();
    if (!delimiter)
        AppendUntil(m_token, IsDelimiter);
    return !m_ended;
}

void cXmlTokenizer::ReadQuotedValue(std::string& out)
{
    SkipWhitespace();
    while (!m_ended && m_current != '"')
        ReadChar();
    out.clear();
    ReadChar();
    AppendUntil(out, [](char c) { return c == '"'; });
    m_current = 0;
}

void cXmlTokenizer::ReadElementText(std::string& out)
{
    SkipWhitespace();
    out.clear();
    AppendUntil(out, [](char c) { return c == '<'; });
    TrimString(out);
}

void cXmlTokenizer::SkipToCommentEnd()
{
    int hyphens = m_current == '-' ? 1 : 0;
    while (hyphens < 2 && !m_ended)
    {
        ReadChar();
        hyphens = m_current == '-' ? hyphens + 1 : 0;
    }
}

bool cXmlTokenizer::SkipPastTagEnd()
{
    while (ReadToken())
        if (m_token == ">")
            return true;
    return false;
}
