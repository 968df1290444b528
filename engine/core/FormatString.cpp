/*
 * Wraps vsnprintf so the caller's fixed buffer always ends terminated.
 */
#include "engine/core/FormatString.h"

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
    // vsnprintf returns the untruncated length, so a 300-byte result returns 255, the bytes kept.
    return wanted < static_cast<int>(kFormatStringBytes) ? wanted : static_cast<int>(kFormatStringBytes) - 1;
}
