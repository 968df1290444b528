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

// A whole number as a file writes one: optional white space, one optional sign, decimal digits, optional white
// space, and nothing else. Every other text is no number and gives nothing: "", "12abc", "12 3", "0x10" (which a
// prefix reading would take as 0), "1e99" (as 1), "1.5", "inf", "nan". A reading that stopped at the first other
// byte would let a damaged price or count in as a quite different number without a word; a reader of content
// refuses such a text with a line instead. The value is exact up to 17 digits and held there beyond, so that a
// range check refuses a number past 32 bits rather than seeing it wrapped or clamped into range.
std::optional<int64_t> ReadWholeNumber(std::string_view text);
// ReadWholeNumber with the fallback 0 for a text that is no whole number; a number beyond the 32-bit range is
// clamped to it.
int32_t TextToInt(std::string_view text);
// "%i".
std::string IntToString(int32_t value);

// A number with a fraction as a file writes one: optional white space, one optional sign, decimal digits with an
// optional "." and fraction digits (a digit on at least one side of the point), an optional exponent ("e" or "E",
// an optional sign, digits), optional white space, and nothing else. "inf", "infinity" and "nan" in any case, after
// an optional sign, read as the values they name, so that a range check refuses them as such. Every other text is no
// number and gives nothing: "", "8e3abc", "0x10" (which a prefix reading would take as 0), "600 700", "1e", ".",
// "1,5". The value is the one TextToFloat reads from the same text.
std::optional<float> ReadFloatNumber(std::string_view text);
// The standard text-to-float conversion, as far as the text holds a number; 0 when it does not start with one.
float TextToFloat(std::string_view text);
// "%f" (six decimals).
std::string FloatToString(float value);

// "%x" scan: optional "0x", hexadecimal digits. Returns false and keeps `out` when no digit leads.
bool TextToHex(std::string_view text, uint32_t& out);
// "%x" (lower case, no prefix).
std::string HexToString(uint32_t value);

// Reads up to `max` numbers separated by blanks into `out`, stopping at the first that is missing or not a
// number; returns how many were read (the rest of `out` is untouched). `rest`, when given, receives the text after
// the last number read, so that a caller can tell a whole text from one with more after its numbers.
int TextToFloats(std::string_view text, float* out, int max, std::string_view* rest = nullptr);

// "%f %f %f": numbers the text does not provide become 0.
void TextToFloat3(std::string_view text, float out[3]);
std::string Float3ToString(const float value[3]);

// A 4x4 row-major matrix as twelve floats: the first three elements of rows 1 to 4. Elements the text does not
// provide keep their value; the fourth column becomes 0, 0, 0, 1.
void TextToMatrix(std::string_view text, float matrix[16]);
std::string MatrixToString(const float matrix[16]);
