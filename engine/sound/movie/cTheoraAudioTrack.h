#pragma once

#include "engine/sound/movie/cTheoraStream.h"

#include <vorbis/codec.h>

#include <atomic>
#include <vector>

struct _SDL_AudioStream;

// The Vorbis sound track of a movie, decoded and converted to 16-bit stereo at 44100 Hz (SDL's streaming audio
// converter). The converter's real output is what is delivered, so the byte count always matches the samples
// played and a clock taken from the sound never drifts from the picture. Limits: 1 to 8 channels at 8000 to
// 192000 Hz; other headers drop the track with a log line.
class cTheoraAudioTrack : public cTheoraStream
{
public:
    static constexpr uint32_t kOutputRate = 44100;
    static constexpr uint32_t kOutputFrameBytes = 4;

    cTheoraAudioTrack(std::shared_ptr<sMovieSource> source, bool deviceOpen);
    ~cTheoraAudioTrack() override;

    // Up to `count` bytes (whole frames) of converted sound; fewer only at the end of the track.
    uint32_t Read(void* buffer, uint32_t count);
    // Every sample was delivered (nothing left in the file, the decoder or the converter).
    bool IsFinished() const { return m_bFinished; }
    bool IsActive() const { return m_bActive.load(); }
    void Stop() { m_bActive.store(false); }
    int GetChannels() const { return m_info.channels; }
    long GetRate() const { return m_info.rate; }

protected:
    bool AcceptHeader(ogg_packet& packet) override;

private:
    bool SetUpDecoder();
    // Moves decoded samples into the converter; false when the decoder holds none.
    bool ConvertDecodedSamples();
    // Hands the next packet to the decoder; false when the stream holds none.
    bool DecodeNextPacket();
    // Delivers converted bytes; returns how many.
    uint32_t TakeConverted(uint8_t* buffer, uint32_t count);

    vorbis_info m_info;
    vorbis_comment m_comment;
    vorbis_dsp_state m_dsp;
    vorbis_block m_block;
    bool m_bDecoderReady = false;
    _SDL_AudioStream* m_pConverter = nullptr;
    bool m_bFlushed = false;
    bool m_bFinished = false;
    std::vector<int16_t> m_interleaved;
    // Read by the main thread (is the movie playing), written by the sound service thread.
    std::atomic<bool> m_bActive;
};
