#pragma once

#include <cstdint>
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

// Whether two texts hold the same bytes, compared one by one: for the few bytes of a name, quicker than a call of
// memcmp.
inline bool SameBytes(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// A number as a change is shown to the player: "+5", "0", "-3".
std::string SignedNumberText(int64_t value);

// Removes every leading, then every trailing unit whose code is 32 or less (blanks and control characters).
std::u16string TrimBlanks(const std::u16string& text);
