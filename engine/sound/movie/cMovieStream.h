#pragma once

#include "engine/sound/cSoundFormatReader.h"
#include "engine/sound/movie/cMovieVideoSource.h"

#include <memory>

class cStream;
struct sMovieSource;

// An Ogg movie file (a Theora video stream, optionally a Vorbis sound stream) serving two clients at once: as a
// sound reader it delivers the sound track as 16-bit stereo at 44100 Hz, so a voice of the sound system plays it;
// as a video source it decodes frames up to a clock. Decoding state lives in the decoder pair of each cursor;
// the stream itself only holds the file, and reads nothing after construction (which probes the headers).
// Limits: those of its track decoders (cTheoraStream, cTheoraVideoTrack, cTheoraAudioTrack).
class cMovieStream : public cSoundFormatReader, public cMovieVideoSource
{
public:
    explicit cMovieStream(std::unique_ptr<cStream> stream);
    ~cMovieStream() override;

    // The file has a Vorbis stream whose three headers decode.
    bool HasSound() const { return m_bHasSound; }
    bool HasVideo() const { return m_frameWidth > 0; }
    uint32_t GetFrameWidth() const { return m_frameWidth; }
    uint32_t GetFrameHeight() const { return m_frameHeight; }

    // The sound reader.
    float GetDuration() const override { return 0.0f; }
    // Bytes of the file.
    uint32_t GetDataSize() const override;
    // A fresh decoder pair: both tracks start again from the beginning of the file, the clock at 0.
    void Rewind(cSoundCursor& cursor) const override;
    uint32_t Read(cSoundCursor& cursor, void* buffer, uint32_t count) override;

    // The video source.
    bool IsPlaying(const cSoundCursor& cursor) const override;
    float GetTime(const cSoundCursor& cursor) const override;
    bool Decode(cSoundCursor& cursor, cMovieFrameTarget& target) override;
    void ResetTime(cSoundCursor& cursor) override;
    void Stop(cSoundCursor& cursor) override;
    void StopSound(cSoundCursor& cursor) override;
    void AdvanceTime(cSoundCursor& cursor, float dt) override;
    void SyncTo(cSoundCursor& cursor, double time) override;
    void FollowClock(cSoundCursor& alphaCursor, const cSoundCursor& colourCursor) override;
    cDirectXTexture* CreateFrameTexture(bool withAlpha) override;

private:
    std::shared_ptr<sMovieSource> m_pSource;
    bool m_bHasSound = false;
    uint32_t m_frameWidth = 0;
    uint32_t m_frameHeight = 0;
};
