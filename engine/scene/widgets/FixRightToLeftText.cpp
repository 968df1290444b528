/*
 * Splits a logical-order UTF-16 line into runs of one direction and joins them back in drawing
 * order; a line with no right-to-left character returns as a copy before any run is built.
 */
#include "engine/scene/widgets/FixRightToLeftText.h"

#include <algorithm>
#include <vector>

namespace {

bool IsRightToLeft(char16_t code)
{
    return (code >= 0x0590 && code <= 0x05FF) || (code >= 0xFB1D && code <= 0xFB40);
}

struct Run
{
    bool rightToLeft;
    std::u16string text;
};

} // namespace

std::u16string FixRightToLeftText(const std::u16string& text)
{
    if (std::none_of(text.begin(), text.end(), IsRightToLeft))
        return text;
    std::vector<Run> runs;
    for (char16_t code : text)
    {
        // A blank takes the direction of the run before it; a leading blank has no run yet and
        // counts as left-to-right. Example: L1 L2 blank R1 R2 gives the runs [L1 L2 blank] and [R1
        // R2].
        const bool rightToLeft = code == u' ' && !runs.empty() ? runs.back().rightToLeft : IsRightToLeft(code);
        if (runs.empty() || runs.back().rightToLeft != rightToLeft)
            runs.push_back(Run{rightToLeft, std::u16string()});
        runs.back().text += code;
    }
    std::u16string result;
    result.reserve(text.size());
    // With the example above, the output is R2 R1 L1 L2 blank: runs go out last first, and only
    // right-to-left runs are reversed inside.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run)
    {
        if (run->rightToLeft)
            std::reverse(run->text.begin(), run->text.end());
        result += run->text;
    }
    return result;
}
