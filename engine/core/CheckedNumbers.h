#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class cXmlResource;

// The one way a number read from content or player data (settings files, location descriptions, tables, saved
// games, numbers a script hands over) is let into the game: it must lie in the range the game can serve, and a
// float must be finite. A refused number gets one log line naming the file, the field, the value and the range,
// and saying what the game does instead; the caller then keeps what it had (or the bound, where it says so).
// The ranges themselves are in GameLimits.h; each reader lists its fields' ranges in one table.

// Both ends belong to the range.
struct cIntRange
{
    int64_t min = 0;
    int64_t max = 0;

    constexpr bool Contains(int64_t value) const { return value >= min && value <= max; }
    constexpr int32_t Clamp(int64_t value) const
    {
        return int32_t(value < min ? min : value > max ? max : value);
    }
};

// Every 32-bit value: for fields where any number serves but a text that is no number does not.
inline constexpr cIntRange kAnyInt{INT32_MIN, INT32_MAX};

// Both ends belong to the range; NaN and the infinities never do.
struct cFloatRange
{
    double min = 0.0;
    double max = 0.0;

    bool Contains(double value) const;
};

// Every finite float: for fields where any number serves but a text that is no number, NaN or an infinity does not.
inline constexpr cFloatRange kAnyFloat{-3.4028234663852886e38, 3.4028234663852886e38};

// Where a number came from: the file (a path, or a resource or player name where the file has no path) and the
// field (an element and attribute, a saved field, a script function and argument).
struct cNumberSource
{
    std::string_view file;
    std::string_view field;
};

// True when the value lies in the range; otherwise the log line, ending with `instead`.
bool AcceptInt(const cNumberSource& source, int64_t value, const cIntRange& range, std::string_view instead);
bool AcceptFloat(const cNumberSource& source, double value, const cFloatRange& range, std::string_view instead);

// The value when it lies in the range, else `fallback` (logged as what the game uses instead).
int32_t CheckedInt(const cNumberSource& source, int64_t value, const cIntRange& range, int32_t fallback);
float CheckedFloat(const cNumberSource& source, double value, const cFloatRange& range, float fallback);

// The value when it lies in the range, else the nearer end (logged). NaN gives `fallback`.
int32_t BoundedInt(const cNumberSource& source, int64_t value, const cIntRange& range);
float BoundedFloat(const cNumberSource& source, double value, const cFloatRange& range, float fallback);

// A content text read as a whole number (ReadWholeNumber: blanks, a sign, decimal digits, blanks): true, with `out`
// set, when it is one and lies in the range. Any other text ("inf", "12abc", "0x10", "1e99", nothing) is refused
// with a line that quotes it, instead of reading as the number it starts with or as 0; a number outside the range
// with the range's line, which quotes the number as the text has it.
bool AcceptIntText(const cNumberSource& source, std::string_view text, const cIntRange& range,
                   std::string_view instead, int32_t& out);
// The same test where the caller reads the text again once it is accepted.
bool AcceptIntText(const cNumberSource& source, std::string_view text, const cIntRange& range,
                   std::string_view instead);
// The text's number when accepted, else `fallback` (logged as what the game uses instead).
int32_t CheckedIntText(const cNumberSource& source, std::string_view text, const cIntRange& range, int32_t fallback);

// A content text read as a number with a fraction (ReadFloatNumber: blanks, a sign, digits with an optional fraction
// and exponent, blanks): true, with `out` set, when it is one and lies in the range. Any other text ("8e3abc",
// "0x10", "600 700", nothing) is refused with the line a text that is no whole number gets, instead of reading as
// the number it starts with or as 0; a number outside the range, NaN or an infinity with the range's line.
bool AcceptFloatText(const cNumberSource& source, std::string_view text, const cFloatRange& range,
                     std::string_view instead, float& out);
// The same test where the caller reads the text again once it is accepted.
bool AcceptFloatText(const cNumberSource& source, std::string_view text, const cFloatRange& range,
                     std::string_view instead);
// The text's number when accepted, else `fallback` (logged as what the game uses instead).
float CheckedFloatText(const cNumberSource& source, std::string_view text, const cFloatRange& range, float fallback);

// A float from content or a saved file as an integer: truncated toward zero when it lies in the range (which must
// lie inside 32 bits), else nothing, logged with `instead`.
std::optional<int32_t> CheckedFloatToInt(const cNumberSource& source, double value, const cFloatRange& range,
                                         std::string_view instead);

// The name a log line gives an XML resource's file: its path in a folder, else its name (an archive entry).
std::string XmlFileName(const cXmlResource& resource);

// An element's attribute as a field name: "element/attribute".
std::string FieldName(std::string_view element, std::string_view attribute);
