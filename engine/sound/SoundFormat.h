#pragma once

#include <cstdint>
#include <vector>

// The PCM format block of a sound: the fields and meaning of a WAVE file's format record, field by field.
struct sSoundFormat
{
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
    std::vector<uint8_t> extra;

    // Bytes of one sample frame as the back end plays it (all channels, 8 or 16 bits each).
    uint32_t FrameBytes() const { return static_cast<uint32_t>(channels) * (bitsPerSample / 8u); }
};

// True for the layouts the back end can play: 1 or 2 channels of 8 or 16 bits at a rate above 0. Anything else
// would play as noise, so the readers refuse it; `what` names the file kind in the log line.
bool IsPlayableSoundFormat(const sSoundFormat& format, const char* what);
