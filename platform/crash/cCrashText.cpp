/*
 * Fixed-capacity text helpers for the fault path, where nothing may allocate. Length and copy
 * accept a null text as empty; every append stops silently at kCapacity so the terminator always
 * fits. Numbers go through AppendDigits, which zero-pads to a minimum width and appends one
 * character at a time.
 */
#include "platform/crash/cCrashText.h"

size_t CrashTextLength(const char* text)
{
    size_t length = 0;
    while (text && text[length])
        ++length;
    return length;
}

void CrashTextCopy(char* buffer, size_t size, const char* text)
{
    if (size == 0)
        return;
    size_t i = 0;
    // Stops one short of size so the terminator fits: a size of 1 yields an empty string.
    for (; text && text[i] && i + 1 < size; ++i)
        buffer[i] = text[i];
    buffer[i] = '\0';
}

void cCrashText::Clear()
{
    m_length = 0;
    m_text[0] = '\0';
}

void cCrashText::AppendChar(char c)
{
    // When only the terminator's slot remains, the character is dropped.
    if (m_length + 1 >= kCapacity)
        return;
    m_text[m_length++] = c;
    m_text[m_length] = '\0';
}

void cCrashText::Append(const char* text)
{
    AppendCut(text, kCapacity);
}

void cCrashText::AppendCut(const char* text, size_t maxChars)
{
    // Append passes kCapacity as maxChars, so there only the buffer's room limits the copy.
    for (size_t i = 0; text && text[i] && i < maxChars && m_length + 1 < kCapacity; ++i)
        m_text[m_length++] = text[i];
    m_text[m_length] = '\0';
}

void cCrashText::AppendHex(uint64_t value, int minDigits)
{
    AppendDigits(value, 16, minDigits);
}

void cCrashText::AppendDec(int64_t value, int minDigits)
{
    if (value < 0)
        AppendChar('-');
    // The magnitude of the most negative value does not fit a signed type; take it unsigned.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    AppendDigits(magnitude, 10, minDigits);
}

void cCrashText::AppendDigits(uint64_t value, unsigned base, int minDigits)
{
    const char* const kDigits = "0123456789ABCDEF";
    // Collected least significant first, then appended in reverse.
    char digits[32];
    int count = 0;
    do
    {
        // 32 slots suffice: a 64-bit value needs at most 20 decimal digits.
        digits[count++] = kDigits[value % base];
        value /= base;
    } while (value != 0);
    // Padding example: value 0x2A with minDigits 4 appends "00", then "2A".
    for (int i = count; i < minDigits; ++i)
        AppendChar('0');
    while (count > 0)
        AppendChar(digits[--count]);
}
