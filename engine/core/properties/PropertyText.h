#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Text forms of property and XML values. Numbers are read and written in the "C" conventions whatever the
// process locale is ("." as the decimal point), so files read the same everywhere. Readers take views (an XML
// node's value without a copy) and read no byte past a view's end: a text reads as if a zero byte followed it.

// True exactly for "1" and "true" (lower case, nothing around them).
bool StringToBool(std::string_view text);
bool StringToBool(std::string_view text, bool& out);
// "true" or "false".
std::string BoolToString(bool value);

// Leading white space, one sign, then decimal digits up to the first other byte; 0 when there are none.
// Values beyond the 32-bit range are clamped to it.
int32_t TextToInt(std::string_view text);
// The same reading without the fallback: nothing when no digit follows the blanks and the sign ("", "inf", "nan",
// "x12"), so that a reader of content can refuse such a text instead of taking 0. Clamped as TextToInt is.
std::optional<int32_t> ReadDecimalInt(std::string_view text);
// "%i".
std::string IntToString(int32_t value);

// The standard text-to-float conversion; 0 when the text does not start with a number.
float TextToFloat(std::string_view text);
// "%f" (six decimals).
std::string FloatToString(float value);

// "%x" scan: optional "0x", hexadecimal digits. Returns false and keeps `out` when no digit leads.
bool TextToHex(std::string_view text, uint32_t& out);
// "%x" (lower case, no prefix).
std::string HexToString(uint32_t value);

// Reads up to `max` numbers separated by blanks into `out`, stopping at the first that is missing or not a
// number; returns how many were read (the rest of `out` is untouched).
int TextToFloats(std::string_view text, float* out, int max);

// "%f %f %f": numbers the text does not provide become 0.
void TextToFloat3(std::string_view text, float out[3]);
std::string Float3ToString(const float value[3]);

// A 4x4 row-major matrix as twelve floats: the first three elements of rows 1 to 4. Elements the text does not
// provide keep their value; the fourth column becomes 0, 0, 0, 1.
void TextToMatrix(std::string_view text, float matrix[16]);
std::string MatrixToString(const float matrix[16]);
