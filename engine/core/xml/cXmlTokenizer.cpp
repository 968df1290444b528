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

// Every byte followed by a NUL: the memory of one-byte tokens.
constexpr std::array<char, 512> MakeSingles()
{
    std::array<char, 512> singles{};
    for (int c = 0; c < 256; ++c)
        singles[static_cast<size_t>(c) * 2] = static_cast<char>(c);
    return singles;
}

constexpr std::array<char, 512> kSingles = MakeSingles();

std::string_view Single(char c)
{
    return {&kSingles[static_cast<size_t>(static_cast<unsigned char>(c)) * 2], 1};
}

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
}

void cXmlTokenizer::ReadChar()
{
    if (m_position < m_size)
    {
        m_current = m_data[m_position++];
        m_currentInInput = true;
    }
    m_ended = m_position >= m_size;
}

void cXmlTokenizer::SkipWhitespace()
{
    if (m_ended || !IsWhitespace(m_current))
        return;
    // The current character may be a 0 put in place of a byte; after one read it is the byte last read.
    ReadChar();
    ReadUntil([](char c) { return !IsWhitespace(c); });
}

template <class Stop>
size_t cXmlTokenizer::ReadUntil(Stop stop)
{
    // Same result as taking the current character and reading the next one in a loop, but one scan per run. It
    // relies on the current character being the byte last read, which holds at every call site.
    if (m_ended)
        return 0;
    const size_t start = m_position - 1;
    const size_t last = m_size - 1; // the final byte is read but never taken
    size_t at = start;
    while (at < last && !stop(m_data[at]))
        ++at;
    m_current = m_data[at];
    m_position = at + 1;
    m_ended = m_position >= m_size;
    return at - start;
}

std::string_view cXmlTokenizer::ViewUntil(char stop)
{
    m_hadAmpersand = false;
    if (m_ended)
        return {};
    const char* start = m_data + m_position - 1;
    bool ampersand = false;
    const size_t length = ReadUntil([&](char c) {
        ampersand |= c == '&';
        return c == stop;
    });
    m_hadAmpersand = ampersand;
    return {start, length};
}

bool cXmlTokenizer::ReadToken()
{
    SkipWhitespace();
    // A current character put in place of a byte (a 0) stays only at the input's end, where the token is that
    // one character.
    if (IsDelimiter(m_current) || !m_currentInInput)
    {
        m_token = Single(m_current);
        m_tokenViewsInput = false;
        ReadChar();
        return !m_ended;
    }
    const char* start = m_data + m_position - 1;
    ReadChar();
    m_token = std::string_view(start, 1 + ReadUntil(IsDelimiter));
    m_tokenViewsInput = true;
    return !m_ended;
}

std::string_view cXmlTokenizer::ReadQuotedValue()
{
    SkipWhitespace();
    while (!m_ended && m_current != '"')
        ReadChar();
    ReadChar();
    const std::string_view value = ViewUntil('"');
    m_current = 0;
    m_currentInInput = false;
    return value;
}

std::string_view cXmlTokenizer::ReadElementText()
{
    SkipWhitespace();
    return TrimView(ViewUntil('<'));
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
        if (Is('>'))
            return true;
    return false;
}
