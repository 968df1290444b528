#pragma once

#include <cstdint>
#include <memory>

class cMovieDecoderPair;

// One player's read position in a format reader, so that several voices can play one resource at once.
struct cSoundCursor
{
    // The reader reached the end of its data and does not loop.
    bool ended = false;
    // At the end of the data the reader goes on from its start.
    bool loop = false;
    // In the reader's own unit: a byte offset for WAV, a sample frame for Ogg Vorbis.
    int64_t position = 0;
    // Bytes delivered since the last rewind (kept by the movie reader, which has no position of its own).
    uint64_t bytes = 0;
    // A movie's decoders for this cursor, made afresh by every rewind of a movie reader; shared with nothing
    // else, released when replaced or when the cursor goes.
    std::shared_ptr<cMovieDecoderPair> decoderPair;
};
