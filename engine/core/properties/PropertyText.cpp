#include "engine/core/properties/PropertyText.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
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

// Scenes and models are mostly whole numbers ("1 0 0 0 1 0 0 0 1 512 384 0"). A run of up to 15 digits, optionally
// after white space and a minus, that ends in neither a fraction, an exponent nor a hexadecimal "x" is exact in a
// double, so it reads as strtod would read it (signed zero included) at a fraction of the cost.
bool ReadWholeNumber(const char*& cursor, float& out)
{
    constexpr int kMaxDigits = 15;
    const char* at = cursor;
    while (*at == ' ' || (*at >= '\t' && *at <= '\r'))
        ++at;
    const bool negative = *at == '-';
    at += negative ? 1 : 0;
    const char* const digits = at;
    double value = 0.0;
    while (IsDigit(*at) && at - digits < kMaxDigits)
        value = value * 10.0 + (*at++ - '0');
    const char next = *at;
    if (at == digits || IsDigit(next) || next == '.' || next == 'e' || next == 'E' || next == 'x' || next == 'X')
        return false;
    out = static_cast<float>(negative ? -value : value);
    cursor = at;
    return true;
}

// Reads one float at `cursor`; on success moves the cursor past it.
bool ReadFloat(const char*& cursor, float& out)
{
    if (ReadWholeNumber(cursor, out))
        return true;
    char* end = nullptr;
    const double value = strtod_l(cursor, &end, CLocale());
    if (end == cursor)
        return false;
    out = static_cast<float>(value);
    cursor = end;
    return true;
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

bool StringToBool(const std::string& text)
{
    return text == "1" || text == "true";
}

bool StringToBool(const std::string& text, bool& out)
{
    out = StringToBool(text);
    return out;
}

std::string BoolToString(bool value)
{
    return value ? "true" : "false";
}

int32_t TextToInt(const std::string& text)
{
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

std::string IntToString(int32_t value)
{
    return std::to_string(value);
}

float TextToFloat(const std::string& text)
{
    const char* cursor = text.c_str();
    float value = 0.0f;
    ReadFloat(cursor, value);
    return value;
}

std::string FloatToString(float value)
{
    std::string text;
    AppendFloat(text, value);
    return text;
}

bool TextToHex(const std::string& text, uint32_t& out)
{
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 16);
    if (end == text.c_str())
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

void TextToFloat3(const std::string& text, float out[3])
{
    const char* cursor = text.c_str();
    for (int i = 0; i < 3; ++i)
    {
        out[i] = 0.0f;
        ReadFloat(cursor, out[i]);
    }
}

std::string Float3ToString(const float value[3])
{
    return FloatsToString(value, 3);
}

int TextToFloats(const std::string& text, float* out, int max)
{
    const char* cursor = text.c_str();
    int count = 0;
    while (count < max && ReadFloat(cursor, out[count]))
        ++count;
    return count;
}

void TextToMatrix(const std::string& text, float matrix[16])
{
    const char* cursor = text.c_str();
    bool reading = true;
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 3 && reading; ++column)
            reading = ReadFloat(cursor, matrix[row * 4 + column]);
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
