#pragma once

#include <cstddef>

constexpr size_t kFormatStringBytes = 256;

// Formats into the caller's 256-byte buffer, as object and resource names are built; a longer result is cut to
// 255 bytes and terminated. Returns the length written.
int FormatString(char (&buffer)[kFormatStringBytes], const char* format, ...) __attribute__((format(printf, 2, 3)));
