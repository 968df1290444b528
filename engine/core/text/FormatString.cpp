/*
 * Formats printf-style into fixed buffers the caller owns. FormatString hands the work to
 * vsnprintf. FormatWide encodes the UTF-16 format as UTF-8, formats that into a stack buffer with
 * vsnprintf, and decodes the result back into UTF-16 units.
 */
#include "engine/core/text/FormatString.h"

#include "engine/core/text/StringEncoding.h"

#include <cstdarg>
#include <cstdio>

int FormatString(char (&buffer)[kFormatStringBytes], const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int wanted = std::vsnprintf(buffer, kFormatStringBytes, format, args);
    va_end(args);
    if (wanted < 0)
    {
        buffer[0] = '\0';
        return 0;
    }
    // vsnprintf returns the length the whole result would have had: a 300-byte result gives 300
    // there and 255 here, the bytes really in the buffer.
    return wanted < static_cast<int>(kFormatStringBytes) ? wanted : static_cast<int>(kFormatStringBytes) - 1;
}

namespace {

// A UTF-16 unit as one to three UTF-8 bytes (surrogates travel as their own three bytes, as everywhere here).
size_t EncodeUnit(char16_t unit, char* out)
{
    // Example: 0xE9 becomes 0xC3 0xA9, since 0xE9 >> 6 is 3 and 0xE9 & 0x3F is 0x29.
    if (unit < 0x80)
    {
        out[0] = static_cast<char>(unit);
        return 1;
    }
    if (unit < 0x800)
    {
        out[0] = static_cast<char>(0xC0 | (unit >> 6));
        out[1] = static_cast<char>(0x80 | (unit & 0x3F));
        return 2;
    }
    out[0] = static_cast<char>(0xE0 | (unit >> 12));
    out[1] = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (unit & 0x3F));
    return 3;
}

// 999 format units of at most three bytes each, plus the terminator: 2998 bytes.
constexpr size_t kWideAsBytes = (kFormatWideUnits - 1) * 3 + 1;

} // namespace

int FormatWide(char16_t (&buffer)[kFormatWideUnits], const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const int written = FormatWideV(buffer, format, args);
    va_end(args);
    return written;
}

int FormatWideV(char16_t (&buffer)[kFormatWideUnits], const char16_t* format, va_list args)
{
    char narrowFormat[kWideAsBytes];
    size_t bytes = 0;
    // A null format formats as empty text.
    for (size_t i = 0; format && format[i] != 0 && i + 1 < kFormatWideUnits; ++i)
        bytes += EncodeUnit(format[i], narrowFormat + bytes);
    narrowFormat[bytes] = '\0';
    char narrow[kWideAsBytes];
    if (std::vsnprintf(narrow, sizeof(narrow), narrowFormat, args) < 0)
        narrow[0] = '\0';
    size_t units = 0;
    // A character cut by vsnprintf's byte limit meets the terminator and decodes as U+FFFD;
    // decoding stops at 999 units.
    for (const char* p = narrow; *p != 0 && units + 1 < kFormatWideUnits;)
        p += DecodeUtf8Char(p, buffer[units++]);
    buffer[units] = 0;
    return static_cast<int>(units);
}
