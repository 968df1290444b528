#pragma once

#include <cstddef>
#include <string>

// How often part stands in the text, overlapping places included (a log line written twice shows as 2).
inline size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}
