#include "engine/core/text/TextUtils.h"

void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    if (from.empty())
        return;
    size_t at = text.find(from);
    if (at == std::string::npos)
        return;
    // Build the result in one pass so long texts with many matches stay linear.
    std::string result;
    result.reserve(text.size());
    size_t copied = 0;
    while (at != std::string::npos)
    {
        result.append(text, copied, at - copied);
        result.append(to);
        copied = at + from.size();
        at = text.find(from, copied);
    }
    result.append(text, copied, std::string::npos);
    text.swap(result);
}

bool TrimString(std::string& text)
{
    if (text.empty())
        return false;
    const std::string_view kept = TrimView(text);
    text.erase(static_cast<size_t>(kept.data() - text.data()) + kept.size());
    text.erase(0, static_cast<size_t>(kept.data() - text.data()));
    return true;
}

std::u16string TrimBlanks(const std::u16string& text)
{
    const auto blank = [](char16_t unit) { return unit <= u' '; };
    size_t begin = 0;
    while (begin < text.size() && blank(text[begin]))
        ++begin;
    size_t end = text.size();
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::string SignedNumberText(int64_t value)
{
    std::string text = std::to_string(value);
    // A character, not a one-character literal: GCC 12 at -O2 and above reports a false overlap (-Wrestrict, GCC
    // bug 105329) once the inserted literal's copy is inlined.
    if (value > 0)
        text.insert(text.begin(), '+');
    return text;
}
