#pragma once

#include "engine/sound/SoundFormat.h"
#include "engine/sound/cSoundCursor.h"

#include <cstdint>

// Decodes one sound resource's data to interleaved PCM on demand. Every voice of the resource shares the reader
// and keeps its own cSoundCursor; each Read positions the reader at the caller's cursor first, under the
// reader's own lock, so voices never disturb one another.
class cSoundFormatReader
{
public:
    cSoundFormatReader() = default;
    virtual ~cSoundFormatReader() = default;
    cSoundFormatReader(const cSoundFormatReader&) = delete;
    cSoundFormatReader& operator=(const cSoundFormatReader&) = delete;

    // False for every reader here; a reader still preparing its data would answer true.
    virtual bool IsBusy() const { return false; }
    virtual float GetDuration() const = 0;
    // Bytes of PCM data.
    virtual uint32_t GetDataSize() const = 0;
    const sSoundFormat& GetFormat() const { return m_format; }
    int64_t GetDataStart() const { return m_dataStart; }

    // Back to the first sample; the loop flag stays.
    virtual void Rewind(cSoundCursor& cursor) const;
    // Decodes up to `count` bytes from the cursor's position into buffer and advances it; returns the bytes
    // delivered. Without loop, sets `ended` at the end of the data.
    virtual uint32_t Read(cSoundCursor& cursor, void* buffer, uint32_t count) = 0;
    // Moves the cursor to a sample frame.
    virtual void SetPosition(cSoundCursor& cursor, int64_t frame);

protected:
    sSoundFormat m_format;
    // Position of the first sample, in the reader's unit.
    int64_t m_dataStart = 0;
};
