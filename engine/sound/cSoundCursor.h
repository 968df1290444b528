#pragma once

#include <cstdint>

// One player's read position in a format reader, so that several voices can play one resource at once.
struct cSoundCursor
{
    // The reader reached the end of its data and does not loop.
    bool ended = false;
    // At the end of the data the reader goes on from its start.
    bool loop = false;
    // In the reader's own unit: a byte offset for WAV, a sample frame for Ogg Vorbis.
    int64_t position = 0;
};
