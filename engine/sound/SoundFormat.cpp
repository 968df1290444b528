/*
 * Checks the channel count, sample width and rate of a format; on refusal it logs each value
 * beside the caller's file kind (e.g. 6 channels of 24 bits at 48000 Hz) and returns false.
 */
#include "engine/sound/SoundFormat.h"

#include "engine/core/cLogger.h"

bool IsPlayableSoundFormat(const sSoundFormat& format, const char* what)
{
    const bool channelsOk = format.channels == 1 || format.channels == 2;
    const bool bitsOk = format.bitsPerSample == 8 || format.bitsPerSample == 16;
    if (channelsOk && bitsOk && format.samplesPerSec > 0)
        return true;
    LOG_ERROR("%s sound refused: %u channels of %u bits at %u Hz; only 1 or 2 channels of 8 or 16 bits play, "
              "so the sound stays silent",
              what, format.channels, format.bitsPerSample, format.samplesPerSec);
    return false;
}
