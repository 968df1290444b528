/*
 * Reads the numbers of a description and reports its first fault together with where it is. Each
 * reader parses its token with the C library and, on a bad token, calls Fail. Fail builds the
 * message from the file's "PATH:LINE: " prefix, Describe's name for the node and the reason, and
 * keeps only the first one. The readers then return a placeholder value, so callers can keep
 * reading and check Ok at the end.
 */
#include "tools/common/cDescriptionChecker.h"

#include "engine/core/xml/cXmlNode.h"
#include "tools/common/cDescriptionFile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace
{
bool IsAttribute(const cXmlNode& node)
{
    if (!node.parent)
        return false;
    // A node counts as an attribute only when its address is in its parent's attribute list.
    for (const cXmlNode* a = node.parent->firstAttribute; a; a = a->next)
        if (a == &node)
            return true;
    return false;
}

} // namespace

std::vector<std::string> SplitTokens(std::string_view text)
{
    std::istringstream in{std::string(text)};
    std::vector<std::string> tokens;
    for (std::string token; in >> token;)
        tokens.push_back(token);
    return tokens;
}

cDescriptionChecker::cDescriptionChecker(std::string* error, const cDescriptionFile* file,
                                         const char* namingAttribute)
    : m_error(error), m_file(file), m_namingAttribute(namingAttribute)
{
}

void cDescriptionChecker::Fail(const cXmlNode& at, const std::string& reason)
{
    // Checking m_ok first keeps later faults from overwriting the first reason; a null `error`
    // only records the failure.
    if (m_ok && m_error)
        *m_error = (m_file ? m_file->Where(at) : std::string()) + Describe(at) + " " + reason;
    m_ok = false;
}

std::string cDescriptionChecker::Describe(const cXmlNode& node) const
{
    if (IsAttribute(node))
        return Describe(*node.parent) + " " + node.name;
    const cXmlNode* naming = node.FindAttribute(m_namingAttribute);
    return "<" + node.name + (naming ? " " + naming->name + "=\"" + naming->value + "\"" : std::string()) + ">";
}

std::string cDescriptionChecker::NumberText(double value)
{
    // Prints the bounds of kAnyFinite as "3.4e38" instead of their full digits.
    if (value == FLT_MAX || value == -FLT_MAX)
        return value > 0 ? "3.4e38" : "-3.4e38";
    char text[32];
    // Whole numbers in full ("4294967295"), others as short as they stay exact for a float.
    std::snprintf(text, sizeof text, std::fabs(value) < 1e15 && value == std::trunc(value) ? "%.0f" : "%.9g", value);
    return text;
}

std::string cDescriptionChecker::RangeText(double low, double high)
{
    return "from " + NumberText(low) + " to " + NumberText(high);
}

float cDescriptionChecker::Float(const cXmlNode& at, std::string_view token, cNumberRange range)
{
    const std::string text(token);
    char* end = nullptr;
    // An overflow comes back as an infinity.
    const float value = std::strtof(text.c_str(), &end);
    // Catches trailing characters: for "1.5x", strtof stops at 'x', so *end is not zero.
    if (text.empty() || *end)
        Fail(at, "has \"" + text + "\" where a number belongs");
    else if (!std::isfinite(value))
        Fail(at, "has \"" + text + "\", which is not a finite number");
    else if (value < range.low || value > range.high)
        Fail(at, "has " + text + " where a number " + RangeText(range.low, range.high) + " belongs");
    else
        return value;
    return 0.0f;
}

std::vector<float> cDescriptionChecker::Floats(const cXmlNode& at, std::string_view text, cNumberRange range)
{
    std::vector<float> values;
    for (const std::string& token : SplitTokens(text))
        values.push_back(Float(at, token, range));
    return values;
}

int64_t cDescriptionChecker::Whole(const cXmlNode& at, std::string_view token, int64_t low, int64_t high)
{
    const std::string text(token);
    // Requires more than two characters, so "0x" alone is parsed as decimal and then refused at
    // the 'x'. "-0x10" is parsed as decimal too, stops at 'x' and is refused.
    const bool hexadecimal = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, hexadecimal ? 16 : 10);
    if (text.empty() || *end || errno == ERANGE || value < low || value > high)
    {
        Fail(at, "has \"" + text + "\" where a whole number " + RangeText(double(low), double(high)) + " belongs");
        return low;
    }
    return value;
}

int64_t cDescriptionChecker::Whole(const cXmlNode& at, float value, int64_t low, int64_t high)
{
    // Bounded before the conversion, which is only defined for values that fit.
    if (value >= double(low) && value <= double(high) && value == std::trunc(value))
        return int64_t(value);
    Fail(at, "has " + NumberText(value) + " where a whole number " + RangeText(double(low), double(high)) +
                 " belongs");
    return low;
}
