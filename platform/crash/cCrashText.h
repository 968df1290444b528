#pragma once

#include <cstddef>
#include <cstdint>

// A fixed text buffer for the fault path: appending never allocates, never calls stdio and never runs past the
// buffer (the text is cut at kCapacity - 1 characters and stays terminated).
class cCrashText
{
public:
    static constexpr size_t kCapacity = 1024;

    cCrashText() { Clear(); }

    void Clear();
    const char* Get() const { return m_text; }
    size_t Length() const { return m_length; }

    void Append(const char* text);
    // Appends at most maxChars characters of text.
    void AppendCut(const char* text, size_t maxChars);
    void AppendChar(char c);
    // Upper-case hexadecimal, padded with zeros to at least minDigits (a longer value is never cut).
    void AppendHex(uint64_t value, int minDigits);
    // Decimal, padded with zeros to at least minDigits; negative values get a leading minus.
    void AppendDec(int64_t value, int minDigits);

private:
    // value in base 10 or 16, padded with zeros to at least minDigits.
    void AppendDigits(uint64_t value, unsigned base, int minDigits);

    char m_text[kCapacity];
    size_t m_length = 0;
};

// Length of a terminated text, for code that may not call the C library's string functions.
size_t CrashTextLength(const char* text);
// Copies text into a buffer of the given size, cut to fit and terminated.
void CrashTextCopy(char* buffer, size_t size, const char* text);
