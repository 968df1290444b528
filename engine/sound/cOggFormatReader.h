#pragma once

#include "engine/sound/cSoundFormatReader.h"

#include <memory>
#include <mutex>

class cStream;
struct OggVorbis_File;

// Ogg Vorbis through libvorbisfile, decoded to 16-bit signed little-endian PCM; the position unit is the sample
// frame. Limits: 1 or 2 channels in every link of a chained file, one rate for all links (a link that changes
// the layout would play as noise, so such a file is refused); streams up to 2 GiB (signed 32-bit offsets).
// A decoder error counts as the end of the data.
class cOggFormatReader : public cSoundFormatReader
{
public:
    ~cOggFormatReader() override;

    // A reader when the stream (at its position) holds an Ogg Vorbis file the game can play; it then owns the
    // stream. Otherwise null, and the stream is back at its position.
    static std::unique_ptr<cSoundFormatReader> Create(std::unique_ptr<cStream>& stream);

    float GetDuration() const override;
    uint32_t GetDataSize() const override;
    uint32_t Read(cSoundCursor& cursor, void* buffer, uint32_t count) override;

private:
    cOggFormatReader();
    bool Open(cStream& stream);

    std::unique_ptr<cStream> m_pSource;
    std::unique_ptr<OggVorbis_File> m_pFile;
    bool m_bOpen = false;
    // The decoder has one position; each Read moves it to the caller's cursor and decodes under this lock.
    std::mutex m_lock;
};

std::unique_ptr<cSoundFormatReader> CreateOggFormatReader(std::unique_ptr<cStream>& stream);
