#pragma once

#include "engine/graphics/device/cAspectRatio.h"
#include "platform/gpu/GpuTypes.h"

#include <vector>

// One working record of the sorting chooser: a display mode with its aspect and its distance from the desktop's.
struct cVideoModeEntry
{
    uint32_t width = 0, height = 0, refreshRate = 0, format = 0;
    float aspect = 0.0f;
    float difference = 0.0f;
    float absDifference = 0.0f;

    // Closer to the desktop's aspect first; among equally close ones the higher, then the greater format, then
    // the higher refresh rate.
    bool IsBefore(const cVideoModeEntry& other) const;
};

// |a - b| <= tolerance x max(|a|, |b|).
bool NearlyEqual(float a, float b, float tolerance);

// Chooses a real full-screen display mode for a requested one: by plain narrowing (width, height, format, highest
// refresh) or, with sorting on, by closeness of aspect to the desktop. The device's own full-screen path does not
// use it (it always takes the desktop size); it serves callers that want an adapter mode.
class GraphicsVideoMode
{
public:
    virtual ~GraphicsVideoMode() = default;

    // Logs and leaves the request alone when there are no modes.
    void ChooseFullscreenMode(const std::vector<D3DDISPLAYMODE>& modes, const cAspectRatio& desktop,
                              D3DDISPLAYMODE& requested) const;
    // Narrows by width, height, format and refresh; false (request unchanged) when there are no modes.
    static bool FindClosestMode(const std::vector<D3DDISPLAYMODE>& modes, D3DDISPLAYMODE& requested);

    void SetSorting(bool sorting) { m_sorting = sorting; }

private:
    bool m_sorting = false;
};
