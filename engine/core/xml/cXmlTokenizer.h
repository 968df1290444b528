#pragma once

#include <cstddef>
#include <string_view>

// Token reader of the engine's XML dialect over bytes in memory, with one byte of lookahead.
// A read stores the next byte as the current character; the input counts as ended as soon as its last byte
// has been read, so that byte stands in the current character but is never part of a token or a text.
class cXmlTokenizer
{
public:
    cXmlTokenizer(const char* data, size_t size);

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
    void ReadChar();
    void SkipWhitespace();
    // Reads on until `stop` accepts the current character or the input ends; returns the bytes passed, which
    // start at the current character's place.
    template <class Stop>
    size_t ReadUntil(Stop stop);
    // The bytes up to the first one equal to `stop`, noting whether an "&" was among them.
    std::string_view ViewUntil(char stop);

    const char* m_data;
    size_t m_size;
    size_t m_position = 0;
    bool m_ended = false;
    char m_current = 0;
    // Whether the current character is the input's byte before m_position (not a 0 put in its place).
    bool m_currentInInput = false;
    std::string_view m_token;
    bool m_tokenViewsInput = false;
    bool m_hadAmpersand = false;
};
