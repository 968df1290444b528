#pragma once

#include "engine/core/text/TextUtils.h"
#include "engine/core/xml/XmlScan.h"

#include <array>
#include <cstddef>
#include <string_view>

// Token reader of the engine's XML dialect over bytes in memory, with one byte of lookahead.
// A read stores the next byte as the current character; the input counts as ended as soon as its last byte
// has been read, so that byte stands in the current character but is never part of a token or a text.
// The reader is a pair of pointers and the current character, all defined here: the parser's loop inlines every
// read, as a document of megabytes is hundreds of thousands of tokens.
class cXmlTokenizer
{
public:
    cXmlTokenizer(const char* data, size_t size)
        : m_next(data)
        , m_end(data + size)
    {
    }

    // Skips white space, then reads one delimiter ("<", "\"", ">", blank, "=", "/", tab) or a run of other
    // bytes into the token. A run views the input (no copy); a single delimiter, and the 0 that stands for the
    // input's end, view constant memory where a NUL follows them, so the caller may write over the input's bytes
    // from a token's end on. Returns false once the input has ended.
    bool ReadToken();
    // After "=": skips to the opening double quote and returns the bytes up to the closing one (not included),
    // viewing the input. The current character becomes 0, so the next token starts with a fresh read.
    std::string_view ReadQuotedValue();
    // After the ">" of a start tag: the text up to the next "<" (which stays as lookahead), trimmed, viewing the
    // input.
    std::string_view ReadElementText();
    // Whether the last value or text read holds an "&" (and so may hold entities).
    bool HadAmpersand() const { return m_hadAmpersand; }
    // After "<!--...": reads until two consecutive "-" have been seen, counting from the current character.
    void SkipToCommentEnd();
    // Reads tokens up to and including a ">" token. Returns false when the input ends first.
    bool SkipPastTagEnd();

    std::string_view Token() const { return m_token; }
    // Whether the token views the input (a run) rather than constant memory.
    bool TokenViewsInput() const { return m_tokenViewsInput; }
    // Whether the token is exactly the one byte `c`.
    bool Is(char c) const { return m_token.size() == 1 && m_token[0] == c; }
    char Current() const { return m_current; }

private:
    enum : unsigned char
    {
        kWhitespace = 1,
        kDelimiter = 2,
    };
    static constexpr std::array<unsigned char, 256> MakeClasses();
    static const std::array<unsigned char, 256> kClasses;
    // Every byte followed by a NUL: the memory of one-byte tokens.
    static constexpr std::array<char, 512> MakeSingles();
    static const std::array<char, 512> kSingles;

    static bool IsWhitespace(char c) { return kClasses[static_cast<unsigned char>(c)] & kWhitespace; }
    static bool IsDelimiter(char c) { return kClasses[static_cast<unsigned char>(c)] & kDelimiter; }
    static std::string_view Single(char c)
    {
        return {&kSingles[static_cast<size_t>(static_cast<unsigned char>(c)) * 2], 1};
    }

    bool Ended() const { return m_next == m_end; }
    void ReadChar();
    void SkipWhitespace();
    // Reads on until `stop` accepts the current character or the input ends; returns the bytes passed, which
    // start at the current character's place.
    template <class Stop>
    size_t ReadUntil(Stop stop);
    // The bytes up to the first one equal to `stop`, noting whether an "&" was among them.
    std::string_view ViewUntil(char stop);

    // The next byte to read; the input has ended when it reaches m_end.
    const char* m_next;
    const char* m_end;
    char m_current = 0;
    // Whether the current character is the input's byte before m_next (not a 0 put in its place).
    bool m_currentInInput = false;
    bool m_tokenViewsInput = false;
    bool m_hadAmpersand = false;
    std::string_view m_token;
};

constexpr std::array<unsigned char, 256> cXmlTokenizer::MakeClasses()
{
    std::array<unsigned char, 256> classes{};
    for (unsigned char c : {'\0', ' ', '\n', '\r', '\t'})
        classes[c] |= kWhitespace;
    for (unsigned char c : {'<', '"', '>', ' ', '=', '/', '\t'})
        classes[c] |= kDelimiter;
    return classes;
}

inline constexpr std::array<unsigned char, 256> cXmlTokenizer::kClasses = MakeClasses();

constexpr std::array<char, 512> cXmlTokenizer::MakeSingles()
{
    std::array<char, 512> singles{};
    for (int c = 0; c < 256; ++c)
        singles[static_cast<size_t>(c) * 2] = static_cast<char>(c);
    return singles;
}

inline constexpr std::array<char, 512> cXmlTokenizer::kSingles = MakeSingles();

inline void cXmlTokenizer::ReadChar()
{
    if (Ended())
        return;
    m_current = *m_next++;
    m_currentInInput = true;
}

template <class Stop>
inline size_t cXmlTokenizer::ReadUntil(Stop stop)
{
    // Same result as taking the current character and reading the next one in a loop, but one scan per run. It
    // relies on the current character being the byte last read, which holds at every call site.
    if (Ended())
        return 0;
    const char* const start = m_next - 1;
    const char* const last = m_end - 1; // the final byte is read but never taken
    const char* at = start;
    while (at < last && !stop(*at))
        ++at;
    m_current = *at;
    m_next = at + 1;
    return static_cast<size_t>(at - start);
}

[[gnu::always_inline]] inline void cXmlTokenizer::SkipWhitespace()
{
    if (Ended() || !IsWhitespace(m_current))
        return;
    // The current character may be a 0 put in place of a byte; after one read it is the byte last read.
    ReadChar();
    ReadUntil([](char c) { return !IsWhitespace(c); });
}

// The parser calls the readers from several places; GCC kept them out of line, and each call then went through
// memory for the reader's state.
[[gnu::always_inline]] inline bool cXmlTokenizer::ReadToken()
{
    SkipWhitespace();
    // A current character put in place of a byte (a 0) stays only at the input's end, where the token is that
    // one character.
    if (IsDelimiter(m_current) || !m_currentInInput)
    {
        m_token = Single(m_current);
        m_tokenViewsInput = false;
        ReadChar();
        return !Ended();
    }
    const char* const start = m_next - 1;
    ReadChar();
    m_token = std::string_view(start, 1 + ReadUntil(IsDelimiter));
    m_tokenViewsInput = true;
    return !Ended();
}

[[gnu::always_inline]] inline std::string_view cXmlTokenizer::ViewUntil(char stop)
{
    m_hadAmpersand = false;
    if (Ended())
        return {};
    const char* const start = m_next - 1;
    const char* const last = m_end - 1; // the final byte is read but never taken
    const char* const at = FindXmlStop(start, last, stop, m_hadAmpersand);
    m_current = *at;
    m_next = at + 1;
    return {start, static_cast<size_t>(at - start)};
}

inline std::string_view cXmlTokenizer::ReadQuotedValue()
{
    SkipWhitespace();
    while (!Ended() && m_current != '"')
        ReadChar();
    ReadChar();
    const std::string_view value = ViewUntil('"');
    m_current = 0;
    m_currentInInput = false;
    return value;
}

inline std::string_view cXmlTokenizer::ReadElementText()
{
    SkipWhitespace();
    return TrimView(ViewUntil('<'));
}

inline void cXmlTokenizer::SkipToCommentEnd()
{
    int hyphens = m_current == '-' ? 1 : 0;
    while (hyphens < 2 && !Ended())
    {
        ReadChar();
        hyphens = m_current == '-' ? hyphens + 1 : 0;
    }
}

inline bool cXmlTokenizer::SkipPastTagEnd()
{
    while (ReadToken())
        if (Is('>'))
            return true;
    return false;
}
