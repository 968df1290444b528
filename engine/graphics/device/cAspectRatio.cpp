/*
 * Classifies a width and height by the nearest entry of a fixed ratio table, measured as the
 * absolute difference of the ratios.
 */
#include "engine/graphics/device/cAspectRatio.h"

#include <cmath>

cAspectRatio cAspectRatio::FindNearestAspect(int32_t width, int32_t height)
{
    struct cCandidate
    {
        uint32_t numerator, denominator;
        float ratio;
    };
    static const cCandidate kCandidates[] = {
        {5, 4, 1.25f}, {4, 3, 1.3333334f}, {8, 5, 1.6f}, {5, 3, 1.6666666f}, {16, 9, 1.7777778f}};
    cAspectRatio result;
    // A zero height (no desktop information) counts as square rather than dividing by zero.
    result.ratio = height > 0 ? float(width) / float(height) : 1.0f;
    float best = INFINITY;
    for (const cCandidate& c : kCandidates)
    {
        const float distance = std::fabs(result.ratio - c.ratio);
        // Example: 1280 x 1024 gives 1.25, distance 0 to 5:4; 1366 x 768 gives about 1.7786,
        // nearest to 16:9.
        if (distance < best)
        {
            best = distance;
            result.numerator = c.numerator;
            result.denominator = c.denominator;
        }
    }
    return result;
}
