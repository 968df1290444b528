#pragma once

#include <cfloat>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class cDescriptionFile;
class cXmlNode;

// The closed range a number of a description must lie in; a number outside is refused with the range named.
struct cNumberRange
{
    double low;
    double high;
};

inline constexpr cNumberRange kAnyFinite{-FLT_MAX, FLT_MAX};
inline constexpr cNumberRange kNotNegative{0.0, FLT_MAX};
// Colour channels and fractions of a span.
inline constexpr cNumberRange kUnitRange{0.0, 1.0};

// What the description readers of the content tools share: the first fault of a description, told with where it is
// and which element it is, and numbers read as the engine will use them. Numbers are in the "C" notation; NaN,
// infinities and values that overflow a float are refused everywhere, since whatever the engine computes from them
// is undefined or invisible.
class cDescriptionChecker
{
public:
    // Messages go to `error` (may be null), starting with the node's place when `file` (may be null) knows it.
    // An element is named with the attribute `namingAttribute` when it has one ("<mesh name="roof">").
    cDescriptionChecker(std::string* error, const cDescriptionFile* file, const char* namingAttribute);

    bool Ok() const { return m_ok; }
    // Keeps only the first reason: a description is refused for its first fault. `reason` follows the node's name.
    void Fail(const cXmlNode& at, const std::string& reason);
    // "<mesh name="roof">" for an element, "<mesh name="roof"> count" for one of its attributes.
    std::string Describe(const cXmlNode& node) const;

    // One number, finite and within the range; 0 after a refusal.
    float Float(const cXmlNode& at, std::string_view token, cNumberRange range = kAnyFinite);
    // Every number of a text separated by white space, each as Float checks it.
    std::vector<float> Floats(const cXmlNode& at, std::string_view text, cNumberRange range = kAnyFinite);
    // A whole number, decimal or "0x" hexadecimal, within [low, high]; `low` after a refusal.
    int64_t Whole(const cXmlNode& at, std::string_view token, int64_t low, int64_t high);
    // A whole number given as a float (a weight's vertex, a period), within [low, high]; `low` after a refusal.
    int64_t Whole(const cXmlNode& at, float value, int64_t low, int64_t high);

    // "from 0 to 1", as the messages give a range.
    static std::string RangeText(double low, double high);
    // A number as the messages give it: "0.5", "3.4e38".
    static std::string NumberText(double value);

private:
    std::string* m_error;
    const cDescriptionFile* m_file;
    const char* m_namingAttribute;
    bool m_ok = true;
};

// The white-space separated tokens of a text.
std::vector<std::string> SplitTokens(std::string_view text);
