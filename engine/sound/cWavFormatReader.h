#pragma once

#include "engine/sound/cSoundFormatReader.h"

#include <memory>
#include <mutex>

class cStream;
class cSubStream;

// What the header of a RIFF WAVE file gives: the format block and where the "data" chunk lies, as offsets in
// the window the reader reads through.
struct sWavLayout
{
    sSoundFormat format;
    uint32_t riffDataOffset = 0; // the "WAVE" word, where chunk searches start
    int64_t dataStart = 0;
    uint32_t dataSize = 0;
};

// Reads a RIFF WAVE file's header from the stream's start; false (logged when the file is a RIFF WAVE file the
// game cannot play) when it is refused. The rules, limits included:
// - "RIFF" and "WAVE" must open the file; chunks are searched word by word, at 4-byte steps from the "WAVE"
//   word, so a chunk is found only on such a step (a 6-byte "LIST" chunk hides the "data" chunk behind it).
// - the "fmt " chunk has at most 16 bytes (18- and 40-byte format chunks are refused) and its 16 bytes are
//   present; another tag than PCM (1) brings a 2-byte extra size, and that many extra bytes as far as present;
// - 1 or 2 channels, 8 or 16 bits, a rate above 0;
// - no "data" word: the file plays as empty; a "data" size beyond the end is cut to the bytes present.
// Streams up to 2 GiB (stream offsets are signed 32-bit).
bool ReadWavLayout(cStream& stream, sWavLayout& layout);

// PCM from a RIFF WAVE file; the position unit is the byte offset in the file.
class cWavFormatReader : public cSoundFormatReader
{
public:
    // Takes the source stream; `window` is the view over it, from its position when the header was read.
    cWavFormatReader(std::unique_ptr<cStream> source, std::unique_ptr<cSubStream> window, const sWavLayout& layout);
    ~cWavFormatReader() override;

    float GetDuration() const override;
    uint32_t GetDataSize() const override { return m_dataSize; }
    uint32_t Read(cSoundCursor& cursor, void* buffer, uint32_t count) override;
    void SetPosition(cSoundCursor& cursor, int64_t frame) override;

private:
    int64_t DataEnd() const { return m_dataStart + m_dataSize; }

    std::unique_ptr<cStream> m_pSource;
    std::unique_ptr<cSubStream> m_pWindow;
    uint32_t m_dataSize = 0;
    // One voice's prefill on the main thread can meet another voice's refill on the service thread.
    std::mutex m_lock;
};

// A reader when the stream (at its position) holds a WAV file the game can play; it then owns the stream.
// Otherwise null, and the stream is back at its position.
std::unique_ptr<cSoundFormatReader> CreateWavFormatReader(std::unique_ptr<cStream>& stream);
