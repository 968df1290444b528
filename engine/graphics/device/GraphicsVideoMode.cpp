/*
 * Chooses a display mode from a list. FindClosestMode narrows the list by width, height, format
 * and then refresh rate, in that order. At each step it keeps the exact matches, or, when there
 * are none, the modes with the largest value of that field. ChooseFullscreenMode, when sorting is
 * on, ranks the modes by how closely their aspect matches the desktop's and picks the shortest
 * mode that still reaches the requested height. It falls back to FindClosestMode when that choice
 * is too short and has the wrong shape.
 */
#include "engine/graphics/device/GraphicsVideoMode.h"

#include "engine/core/cLogger.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kTolerance = 0.00001f;

float Aspect(uint32_t width, uint32_t height)
{
    return height ? float(width) / float(height) : 0.0f;
}
} // namespace

bool NearlyEqual(float a, float b, float tolerance)
{
    // The tolerance is relative: the difference is compared with tolerance times the larger
    // magnitude, so two zeros count as equal.
    return std::fabs(a - b) <= tolerance * std::max(std::fabs(a), std::fabs(b));
}

bool cVideoModeEntry::IsBefore(const cVideoModeEntry& other) const
{
    // Aspect differences within the tolerance tie, and then taller modes come first, then higher
    // formats, then higher refresh rates.
    if (!NearlyEqual(absDifference, other.absDifference, kTolerance))
        return absDifference < other.absDifference;
    if (height != other.height)
        return height > other.height;
    if (format != other.format)
        return format > other.format;
    return refreshRate > other.refreshRate;
}

bool GraphicsVideoMode::FindClosestMode(const std::vector<D3DDISPLAYMODE>& modes, D3DDISPLAYMODE& requested)
{
    if (modes.empty())
        return false;
    std::vector<D3DDISPLAYMODE> left = modes;
    uint32_t D3DDISPLAYMODE::*const fields[] = {&D3DDISPLAYMODE::Width, &D3DDISPLAYMODE::Height,
                                                &D3DDISPLAYMODE::Format, &D3DDISPLAYMODE::RefreshRate};
    uint32_t key = 0;
    for (uint32_t D3DDISPLAYMODE::*field : fields)
    {
        // The refresh pass asks for 0, which no mode has, so it keeps the highest refresh rate.
        key = field == &D3DDISPLAYMODE::RefreshRate ? 0 : requested.*field;
        auto matches = [&](const D3DDISPLAYMODE& m) { return m.*field == key; };
        // With no exact match, the largest value remaining is kept, not the nearest one. A request
        // for width 1366 among modes 1280 and 1920 keeps the 1920 modes.
        if (std::none_of(left.begin(), left.end(), matches))
        {
            key = 0;
            for (const D3DDISPLAYMODE& m : left)
                key = std::max(key, m.*field);
        }
        std::erase_if(left, [&](const D3DDISPLAYMODE& m) { return !matches(m); });
    }
    // Every pass keeps at least one mode, so front() always exists.
    requested.Width = left.front().Width;
    requested.Height = left.front().Height;
    requested.Format = left.front().Format;
    requested.RefreshRate = key;
    return true;
}

void GraphicsVideoMode::ChooseFullscreenMode(const std::vector<D3DDISPLAYMODE>& modes, const cAspectRatio& desktop,
                                             D3DDISPLAYMODE& requested) const
{
    if (modes.empty())
    {
        // The requested mode is left unchanged when the list is empty.
        LOG_AT(cLogger::LEVEL_ERROR, "source\\GraphicsVideoMode", 41, "can't found any fullscreen mode");
        return;
    }
    if (!m_sorting)
    {
        // Without sorting, the desktop aspect is ignored.
        FindClosestMode(modes, requested);
        return;
    }
    std::vector<cVideoModeEntry> entries;
    for (const D3DDISPLAYMODE& m : modes)
    {
        cVideoModeEntry e{m.Width, m.Height, m.RefreshRate, m.Format, Aspect(m.Width, m.Height), 0.0f, 0.0f};
        e.difference = desktop.ratio - e.aspect;
        e.absDifference = std::fabs(e.difference);
        entries.push_back(e);
    }
    // A stable sort keeps the device's order among modes that tie on every key.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const cVideoModeEntry& a, const cVideoModeEntry& b) { return a.IsBefore(b); });
    const float best = entries.front().absDifference;
    size_t chosen = 0;
    // The loop moves to each new height while the mode is no shorter than requested and its aspect
    // is within 0.01 of the best. Example: with heights 1080, 900 and 768 at the same aspect and a
    // request of 800, it stops at 768 and chooses 900.
    for (size_t i = 1; i < entries.size(); ++i)
    {
        if (entries[i].height < requested.Height || entries[i].absDifference > best + 0.01f)
            break;
        if (entries[i].height != entries[i - 1].height)
            chosen = i;
    }
    D3DDISPLAYMODE result{entries[chosen].width, entries[chosen].height, entries[chosen].refreshRate,
                          entries[chosen].format};
    // A mode that is shorter than requested and has a different shape from the request is replaced
    // by the closest match whenever that match is taller.
    if (result.Height < requested.Height &&
        !NearlyEqual(entries[chosen].aspect, Aspect(requested.Width, requested.Height), kTolerance))
    {
        D3DDISPLAYMODE narrowed = requested;
        if (FindClosestMode(modes, narrowed) && narrowed.Height > result.Height)
            result = narrowed;
    }
    requested = result;
}
