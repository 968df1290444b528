#pragma once

#include <cstdarg>
#include <cstddef>

constexpr size_t kFormatStringBytes = 256;

// Formats into the caller's 256-byte buffer, as object and resource names are built; a longer result is cut to
// 255 bytes and terminated. Returns the length written.
int FormatString(char (&buffer)[kFormatStringBytes], const char* format, ...) __attribute__((format(printf, 2, 3)));

constexpr size_t kFormatWideUnits = 1000;

// Formats a UTF-16 format into the caller's buffer of 1000 units, as texts drawn on screen are built; a longer
// result is cut to 999 units and terminated. The conversions are printf's ("%s" takes UTF-8 byte strings); the
// format itself is read up to its 999th unit. Allocates nothing. Returns the units written.
int FormatWide(char16_t (&buffer)[kFormatWideUnits], const char16_t* format, ...);
int FormatWideV(char16_t (&buffer)[kFormatWideUnits], const char16_t* format, va_list args);
