#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Replaces every occurrence of `from` in `text` by `to`, scanning left to right and resuming right after the
// inserted text, so an inserted `to` is never searched again. An empty `from` changes nothing.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to);

// Removes every leading and trailing byte whose value is 0x00..0x20. Bytes 0x80 and above are text (UTF-8)
// and stay. Returns false when the text was empty on entry, else true.
bool TrimString(std::string& text);
// The same bytes trimmed from a view (defined here: the XML reader trims every element's text).
inline std::string_view TrimView(std::string_view text)
{
    const auto isTrimmed = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    size_t end = text.size();
    while (end > 0 && isTrimmed(text[end - 1]))
        --end;
    size_t begin = 0;
    while (begin < end && isTrimmed(text[begin]))
        ++begin;
    return text.substr(begin, end - begin);
}

// Whether two texts hold the same bytes, compared a word at a time in place (the last word overlapping the one
// before it): for the few dozen bytes of a name or a placement, quicker than a call of memcmp. Reads nothing
// outside the two texts.
inline bool SameBytes(std::string_view a, std::string_view b)
{
    const size_t size = a.size();
    if (size != b.size())
        return false;
    const auto word = [](const char* at) {
        uint64_t value = 0;
        std::memcpy(&value, at, sizeof(value));
        return value;
    };
    if (size < 8)
    {
        for (size_t i = 0; i < size; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }
    for (size_t at = 0; at + 8 < size; at += 8)
        if (word(a.data() + at) != word(b.data() + at))
            return false;
    return word(a.data() + size - 8) == word(b.data() + size - 8);
}

// A number as a change is shown to the player: "+5", "0", "-3".
std::string SignedNumberText(int64_t value);

// Removes every leading, then every trailing unit whose code is 32 or less (blanks and control characters).
std::u16string TrimBlanks(const std::u16string& text);
