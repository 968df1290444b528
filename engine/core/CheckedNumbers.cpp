/*
 * Checks numbers from content against inclusive ranges and logs each refusal in one warning line.
 * The text readers first parse with ReadWholeNumber or ReadFloatNumber, then share the range test
 * and the log helpers with the value readers. The Accept functions only report. The Checked ones
 * return the fallback on refusal, and the Bounded ones clamp. Every "instead" text built here
 * starts with "the game uses", so the line ends with what replaces the number.
 */
#include "engine/core/CheckedNumbers.h"

#include "engine/core/NumberCast.h"
#include "engine/core/cLogger.h"
#include "engine/core/properties/PropertyText.h"
#include "engine/core/xml/cXmlResource.h"

#include <cmath>
#include <cstdio>

namespace {

std::string RefusedFloatText(double value)
{
    // %g keeps six significant digits, so 1234567 prints as 1.23457e+06, and any double fits in 40
    // bytes.
    char text[40];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string_view WithoutSpace(std::string_view text)
{
    // Trims the C whitespace set from both ends: "  42 " gives "42", and an all-blank text gives
    // an empty view.
    const size_t first = text.find_first_not_of(" \t\n\v\f\r");
    return first == std::string_view::npos ? std::string_view()
                                           : text.substr(first, text.find_last_not_of(" \t\n\v\f\r") + 1 - first);
}

void LogNumberRefusal(const cNumberSource& source, const std::string& value, const std::string& min,
                      const std::string& max, std::string_view instead)
{
    // %.*s prints the views, which need not be terminated. An example line: "settings.xml:
    // game/speed is 500, outside 0 to 100; the game uses 10".
    LOG_WARNING("%.*s: %.*s is %s, outside %s to %s; %.*s", int(source.file.size()), source.file.data(),
                int(source.field.size()), source.field.data(), value.c_str(), min.c_str(), max.c_str(),
                int(instead.size()), instead.data());
}

void LogNoNumber(const cNumberSource& source, std::string_view text, std::string_view instead)
{
    LOG_WARNING("%.*s: %.*s is \"%.*s\", which is no number; %.*s", int(source.file.size()), source.file.data(),
                int(source.field.size()), source.field.data(), int(text.size()), text.data(), int(instead.size()),
                instead.data());
}

} // namespace

bool cFloatRange::Contains(double value) const
{
    // NaN fails every comparison, but the infinities would pass a range with infinite ends, hence
    // the isfinite test.
    return std::isfinite(value) && value >= min && value <= max;
}

bool AcceptInt(const cNumberSource& source, int64_t value, const cIntRange& range, std::string_view instead)
{
    if (range.Contains(value))
        return true;
    LogNumberRefusal(source, std::to_string(value), std::to_string(range.min), std::to_string(range.max), instead);
    return false;
}

bool AcceptFloat(const cNumberSource& source, double value, const cFloatRange& range, std::string_view instead)
{
    if (range.Contains(value))
        return true;
    LogNumberRefusal(source, RefusedFloatText(value), RefusedFloatText(range.min), RefusedFloatText(range.max),
                     instead);
    return false;
}

int32_t CheckedInt(const cNumberSource& source, int64_t value, const cIntRange& range, int32_t fallback)
{
    if (AcceptInt(source, value, range, "the game uses " + std::to_string(fallback)))
        return int32_t(value);
    return fallback;
}

float CheckedFloat(const cNumberSource& source, double value, const cFloatRange& range, float fallback)
{
    if (AcceptFloat(source, value, range, "the game uses " + RefusedFloatText(fallback)))
        return float(value);
    return fallback;
}

int32_t BoundedInt(const cNumberSource& source, int64_t value, const cIntRange& range)
{
    // Clamp runs first so the log names the number actually used: 150 in 0 to 100 logs "the game
    // uses 100".
    const int32_t bound = range.Clamp(value);
    AcceptInt(source, value, range, "the game uses " + std::to_string(bound));
    return bound;
}

float BoundedFloat(const cNumberSource& source, double value, const cFloatRange& range, float fallback)
{
    // NaN takes the fallback because clamping cannot place it. -inf falls below min and +inf above
    // max, so they take the ends.
    const double bound = std::isnan(value) ? double(fallback) : value < range.min ? range.min
                                                            : value > range.max   ? range.max
                                                                                  : value;
    // The result is ignored: logging is the only effect, and an in-range value logs nothing.
    AcceptFloat(source, value, range, "the game uses " + RefusedFloatText(bound));
    return float(bound);
}

bool AcceptIntText(const cNumberSource& source, std::string_view text, const cIntRange& range,
                   std::string_view instead, int32_t& out)
{
    // A parse failure and a range failure get different lines: the no-number line quotes the raw
    // text, and the range line quotes the trimmed text.
    const std::optional<int64_t> value = ReadWholeNumber(text);
    if (!value)
    {
        LogNoNumber(source, text, instead);
        return false;
    }
    if (!range.Contains(*value))
    {
        // The text as the file has it: past 17 digits the value no longer says which number it was.
        LogNumberRefusal(source, std::string(WithoutSpace(text)), std::to_string(range.min),
                         std::to_string(range.max), instead);
        return false;
    }
    // out is written only on success, which the fallback-returning callers rely on.
    out = int32_t(*value);
    return true;
}

bool AcceptIntText(const cNumberSource& source, std::string_view text, const cIntRange& range,
                   std::string_view instead)
{
    // A throwaway target for callers that only need the verdict.
    int32_t value = 0;
    return AcceptIntText(source, text, range, instead, value);
}

int32_t CheckedIntText(const cNumberSource& source, std::string_view text, const cIntRange& range, int32_t fallback)
{
    // Starts at the fallback, so a refusal, which leaves out untouched, returns it.
    int32_t value = fallback;
    AcceptIntText(source, text, range, "the game uses " + std::to_string(fallback), value);
    return value;
}

bool AcceptFloatText(const cNumberSource& source, std::string_view text, const cFloatRange& range,
                     std::string_view instead, float& out)
{
    // The text is read straight to float. Its range test then goes through AcceptFloat, so NaN and
    // the infinities get the range line.
    const std::optional<float> value = ReadFloatNumber(text);
    if (!value)
    {
        LogNoNumber(source, text, instead);
        return false;
    }
    if (!AcceptFloat(source, *value, range, instead))
        return false;
    out = *value;
    return true;
}

bool AcceptFloatText(const cNumberSource& source, std::string_view text, const cFloatRange& range,
                     std::string_view instead)
{
    float value = 0.0f;
    return AcceptFloatText(source, text, range, instead, value);
}

float CheckedFloatText(const cNumberSource& source, std::string_view text, const cFloatRange& range, float fallback)
{
    float value = fallback;
    AcceptFloatText(source, text, range, "the game uses " + RefusedFloatText(fallback), value);
    return value;
}

std::optional<int32_t> CheckedFloatToInt(const cNumberSource& source, double value, const cFloatRange& range,
                                         std::string_view instead)
{
    if (!AcceptFloat(source, value, range, instead))
        return std::nullopt;
    // Truncates toward zero: 2.9 gives 2, and -2.9 gives -2.
    return TruncateToInt32(value);
}

std::string XmlFileName(const cXmlResource& resource)
{
    const std::string& path = resource.GetResourceInfo().path;
    // An archive entry has no path, so its name with .xml stands in: a resource named tiles logs
    // as tiles.xml.
    return path.empty() ? resource.GetName() + ".xml" : path;
}

std::string FieldName(std::string_view element, std::string_view attribute)
{
    // FieldName("tile", "width") gives "tile/width".
    std::string name(element);
    name += '/';
    name += attribute;
    return name;
}
