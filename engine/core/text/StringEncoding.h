#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Byte strings hold UTF-8, wide strings UTF-16. The conversions work unit by unit and never produce code points
// above U+FFFF: a surrogate travels as its own three-byte sequence, so stored names round-trip unchanged.

// Adler-32 of RFC 1950; no bytes give 1.
uint32_t Adler32(const void* bytes, size_t length);

// Decodes one character at `bytes` (which must be zero-terminated) into `unit`; returns the bytes consumed (1 to 3).
// Continuation bytes are not validated, but a terminating zero is never stepped over: a sequence cut short by it
// decodes to U+FFFD.
int DecodeUtf8Char(const char* bytes, char16_t& unit);

// Decodes up to the first zero byte or the end of the text, where a cut sequence decodes as it does at a zero.
void Utf8ToWide(std::string_view narrow, std::u16string& wide);
std::u16string ToWide(std::string_view narrow);

// Encodes every unit of the whole string, zero units included.
std::string WideToUtf8(const std::u16string& wide);
void WideToUtf8Assign(const std::u16string& wide, std::string& narrow);
std::string ToUtf8(const std::u16string& wide);

// Lowers ASCII letters only, so multi-byte UTF-8 sequences are never altered.
std::string ToLower(std::string_view narrow);
// Lowers each unit through the user's locale; the length never changes.
std::u16string ToLowerWide(const std::u16string& wide);

// Appends the tokens of a command line: blanks separate, double quotes group, no escape character.
void SplitCommandLine(std::vector<std::string>& tokens, const std::string& commandLine);
