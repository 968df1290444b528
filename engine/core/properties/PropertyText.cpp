#include "engine/core/properties/PropertyText.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

locale_t CLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// White space as the C library's number readers skip it in the "C" locale.
bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

const char* SkipSpace(const char* at, const char* end)
{
    while (at < end && IsSpace(*at))
        ++at;
    return at;
}

// A byte after which a number would go on in a form the short reader leaves to strtod: more of a fraction, an
// exponent, or the "x" of a hexadecimal number.
bool ContinuesLongerForm(char c)
{
    return c == '.' || c == 'e' || c == 'E' || c == 'x' || c == 'X';
}

// Scenes and models are mostly short decimals ("1 0 0 0 1 0 0 0 1 512 384 0", "0.5"). Up to 15 digits, optionally
// after white space and a minus, with or without a fraction and not going on as ContinuesLongerForm says: the
// digits as a whole number and the power of ten they are divided by are both exact in a double, so the one
// division rounds as strtod rounds (signed zero included) at a fraction of the cost.
bool ReadShortDecimal(const char*& cursor, const char* end, float& out)
{
    constexpr int kMaxDigits = 15;
    constexpr double kPowersOfTen[kMaxDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* at = SkipSpace(cursor, end);
    const bool negative = at < end && *at == '-';
    at += negative ? 1 : 0;
    uint64_t whole = 0;
    int digits = 0;
    int decimals = 0;
    bool point = false;
    for (; at < end; ++at)
    {
        if (IsDigit(*at))
        {
            whole = whole * 10 + static_cast<uint64_t>(*at - '0');
            ++digits;
            decimals += point ? 1 : 0;
        }
        else if (*at == '.' && !point)
            point = true;
        else
            break;
    }
    if (digits == 0 || digits > kMaxDigits || (at < end && ContinuesLongerForm(*at)))
        return false;
    const double value = decimals == 0 ? static_cast<double>(whole) : static_cast<double>(whole) / kPowersOfTen[decimals];
    out = static_cast<float>(negative ? -value : value);
    cursor = at;
    return true;
}

// A byte strtod may take after the white space it skips: signs, digits, points, exponents, hexadecimal digits,
// "inf", "nan" and the "(...)" after it.
bool MayBelongToNumber(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '.' || c == '+' ||
           c == '-' || c == '(' || c == ')';
}

// strtod over the bytes up to `end`: it reads from a zero-ended copy of the run that could be a number, which
// holds every byte it would take.
bool ReadAnyFloat(const char*& cursor, const char* end, float& out)
{
    const char* const start = SkipSpace(cursor, end);
    const char* stop = start;
    while (stop < end && MayBelongToNumber(*stop))
        ++stop;
    const size_t length = static_cast<size_t>(stop - start);
    char shortCopy[64];
    std::string longCopy;
    if (length >= sizeof(shortCopy))
        longCopy.resize(length);
    char* copy = length >= sizeof(shortCopy) ? longCopy.data() : shortCopy;
    std::memcpy(copy, start, length);
    copy[length] = '\0';
    char* copyEnd = nullptr;
    const double value = strtod_l(copy, &copyEnd, CLocale());
    if (copyEnd == copy)
        return false;
    out = static_cast<float>(value);
    cursor = start + (copyEnd - copy);
    return true;
}

// Reads one float at `cursor`; on success moves the cursor past it.
bool ReadFloat(const char*& cursor, const char* end, float& out)
{
    return ReadShortDecimal(cursor, end, out) || ReadAnyFloat(cursor, end, out);
}

// Moves past the run of decimal digits at `at`; false when there is none.
bool SkipDigits(const char*& at, const char* end)
{
    const char* const start = at;
    while (at < end && IsDigit(*at))
        ++at;
    return at != start;
}

// Moves past `word` (lower case) when the text at `at` spells it in any case.
bool SkipWord(const char*& at, const char* end, std::string_view word)
{
    if (static_cast<size_t>(end - at) < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if ((at[i] | 0x20) != word[i])
            return false;
    at += word.size();
    return true;
}

// Moves past a number after its sign: digits with an optional fraction and exponent, or a word for a value no
// range holds. False when the text at `at` is neither.
bool SkipUnsignedNumber(const char*& at, const char* end)
{
    for (const std::string_view word : {"infinity", "inf", "nan"})
        if (SkipWord(at, end, word))
            return true;
    bool digits = SkipDigits(at, end);
    if (at < end && *at == '.')
    {
        ++at;
        digits = SkipDigits(at, end) || digits;
    }
    if (!digits)
        return false;
    if (at == end || (*at != 'e' && *at != 'E'))
        return true;
    ++at;
    at += at < end && (*at == '-' || *at == '+') ? 1 : 0;
    return SkipDigits(at, end);
}

void AppendFloat(std::string& text, float value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 6);
    text.append(buffer, result.ptr);
}

std::string FloatsToString(const float* values, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
            text += ' ';
        AppendFloat(text, values[i]);
    }
    return text;
}

} // namespace

bool StringToBool(std::string_view text)
{
    return text == "1" || text == "true";
}

bool StringToBool(std::string_view text, bool& out)
{
    out = StringToBool(text);
    return out;
}

std::string BoolToString(bool value)
{
    return value ? "true" : "false";
}

std::optional<int64_t> ReadWholeNumber(std::string_view text)
{
    // Far past 32 bits, and ten times it plus a digit still fits 64 bits.
    constexpr int64_t kHeldMagnitude = 99'999'999'999'999'999;
    const char* const end = text.data() + text.size();
    const char* at = SkipSpace(text.data(), end);
    const bool negative = at < end && *at == '-';
    at += at < end && (*at == '-' || *at == '+') ? 1 : 0;
    const char* const digits = at;
    int64_t magnitude = 0;
    for (; at < end && IsDigit(*at); ++at)
        magnitude = std::min(magnitude * 10 + (*at - '0'), kHeldMagnitude);
    if (at == digits || SkipSpace(at, end) != end)
        return std::nullopt;
    return negative ? -magnitude : magnitude;
}

int32_t TextToInt(std::string_view text)
{
    return static_cast<int32_t>(std::clamp<int64_t>(ReadWholeNumber(text).value_or(0), INT32_MIN, INT32_MAX));
}

std::string IntToString(int32_t value)
{
    return std::to_string(value);
}

std::optional<float> ReadFloatNumber(std::string_view text)
{
    const char* const end = text.data() + text.size();
    const char* at = SkipSpace(text.data(), end);
    at += at < end && (*at == '-' || *at == '+') ? 1 : 0;
    if (!SkipUnsignedNumber(at, end) || SkipSpace(at, end) != end)
        return std::nullopt;
    // The whole text is one number of a form the standard reading takes in full.
    return TextToFloat(text);
}

float TextToFloat(std::string_view text)
{
    const char* cursor = text.data();
    float value = 0.0f;
    ReadFloat(cursor, text.data() + text.size(), value);
    return value;
}

std::string FloatToString(float value)
{
    std::string text;
    AppendFloat(text, value);
    return text;
}

bool TextToHex(std::string_view text, uint32_t& out)
{
    const std::string copy(text);
    char* end = nullptr;
    const unsigned long long value = std::strtoull(copy.c_str(), &end, 16);
    if (end == copy.c_str())
        return false;
    out = static_cast<uint32_t>(value);
    return true;
}

std::string HexToString(uint32_t value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, 16);
    return std::string(buffer, result.ptr);
}

void TextToFloat3(std::string_view text, float out[3])
{
    const char* cursor = text.data();
    for (int i = 0; i < 3; ++i)
    {
        out[i] = 0.0f;
        ReadFloat(cursor, text.data() + text.size(), out[i]);
    }
}

std::string Float3ToString(const float value[3])
{
    return FloatsToString(value, 3);
}

int TextToFloats(std::string_view text, float* out, int max, std::string_view* rest)
{
    const char* cursor = text.data();
    const char* const end = text.data() + text.size();
    int count = 0;
    while (count < max && ReadFloat(cursor, end, out[count]))
        ++count;
    if (rest)
        *rest = std::string_view(cursor, static_cast<size_t>(end - cursor));
    return count;
}

void TextToMatrix(std::string_view text, float matrix[16])
{
    const char* cursor = text.data();
    const char* const end = text.data() + text.size();
    bool reading = true;
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 3 && reading; ++column)
            reading = ReadFloat(cursor, end, matrix[row * 4 + column]);
        matrix[row * 4 + 3] = row == 3 ? 1.0f : 0.0f;
    }
}

std::string MatrixToString(const float matrix[16])
{
    float elements[12];
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            elements[row * 3 + column] = matrix[row * 4 + column];
    return FloatsToString(elements, 12);
}
