/*
 * Decodes the movie's Vorbis packets and passes the samples through an SDL audio stream that turns
 * them into 16-bit stereo at kOutputRate. The constructor has the base class read the three
 * headers, then SetUpDecoder checks the format and builds the decoder and converter; m_bValid is
 * true only when both succeed. Read fills the caller's buffer by trying, in turn, converted bytes
 * already waiting, decoded samples not yet converted, the next packet and the next chunk of the
 * file. Once the file and the track are exhausted, Read flushes the converter once, and the track
 * is finished when nothing more comes out. m_bActive is an atomic flag that Stop can clear while
 * Read runs.
 */
#include "engine/sound/movie/cTheoraAudioTrack.h"

#include "engine/core/cLogger.h"

#include <SDL2/SDL_audio.h>
#include <SDL2/SDL_error.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Stereo is counted as 2 channels; SetUpDecoder refuses any track with more than this many.
constexpr int kMaxChannels = 8;
// Inclusive sample rate range in Hz that SetUpDecoder accepts.
constexpr long kMinRate = 8000;
constexpr long kMaxRate = 192000;

int16_t ToPcm16(float sample)
{
    return static_cast<int16_t>(std::clamp(std::floor(sample * 32767.0f + 0.5f), -32768.0f, 32767.0f));
}

} // namespace

cTheoraAudioTrack::cTheoraAudioTrack(std::shared_ptr<sMovieSource> source, bool deviceOpen)
    : cTheoraStream(std::move(source)), m_bActive(deviceOpen)
{
    // The DSP and block states stay zeroed until SetUpDecoder initialises them; the destructor
    // clears them only when m_bDecoderReady is set.
    std::memset(&m_dsp, 0, sizeof(m_dsp));
    std::memset(&m_block, 0, sizeof(m_block));
    vorbis_info_init(&m_info);
    vorbis_comment_init(&m_comment);
    // Short-circuit: the decoder is set up only when all three headers were accepted.
    m_bValid = ReadHeaders() && SetUpDecoder();
}

cTheoraAudioTrack::~cTheoraAudioTrack()
{
    // The converter exists only when SetUpDecoder reached SDL_NewAudioStream and it succeeded.
    if (m_pConverter)
        SDL_FreeAudioStream(m_pConverter);
    // The block and DSP state are cleared before the info they were built from; comment and info
    // were initialised in the constructor, so they are cleared in every case.
    if (m_bDecoderReady)
    {
        vorbis_block_clear(&m_block);
        vorbis_dsp_clear(&m_dsp);
    }
    vorbis_comment_clear(&m_comment);
    vorbis_info_clear(&m_info);
}

bool cTheoraAudioTrack::AcceptHeader(ogg_packet& packet)
{
    // Called by the base class once for each of the three header packets; a return of 0 from
    // libvorbis means the packet was accepted.
    return vorbis_synthesis_headerin(&m_info, &m_comment, &packet) == 0;
}

bool cTheoraAudioTrack::SetUpDecoder()
{
    if (m_info.channels < 1 || m_info.channels > kMaxChannels || m_info.rate < kMinRate || m_info.rate > kMaxRate)
    {
        LOG_ERROR("Movie sound refused: %d channels at %ld Hz (1 to %d channels at %ld to %ld Hz are played); "
                  "the movie runs without sound",
                  m_info.channels, m_info.rate, kMaxChannels, kMinRate, kMaxRate);
        return false;
    }
    if (vorbis_synthesis_init(&m_dsp, &m_info) != 0)
    {
        LOG_ERROR("Movie sound refused: the Vorbis decoder cannot be set up from its headers");
        return false;
    }
    // The ready flag is set before the converter is created, so the destructor still clears the
    // decoder if the converter cannot be made.
    vorbis_block_init(&m_dsp, &m_block);
    m_bDecoderReady = true;
    // Source and target are both signed 16-bit little-endian, so kOutputFrameBytes is 2 channels
    // times 2 bytes = 4.
    m_pConverter = SDL_NewAudioStream(AUDIO_S16LSB, static_cast<Uint8>(m_info.channels), static_cast<int>(m_info.rate),
                                      AUDIO_S16LSB, 2, static_cast<int>(kOutputRate));
    if (!m_pConverter)
    {
        LOG_ERROR("Movie sound refused: no conversion from %d channels at %ld Hz (%s)", m_info.channels,
                  m_info.rate, SDL_GetError());
        return false;
    }
    return true;
}

uint32_t cTheoraAudioTrack::TakeConverted(uint8_t* buffer, uint32_t count)
{
    const int available = SDL_AudioStreamAvailable(m_pConverter);
    uint32_t take = std::min<uint32_t>(count, available > 0 ? static_cast<uint32_t>(available) : 0);
    // Only whole stereo frames are taken: for count 10 and 7 bytes available, take is 7, and 7 % 4
    // trims it to 4.
    take -= take % kOutputFrameBytes;
    if (take == 0)
        return 0;
    const int got = SDL_AudioStreamGet(m_pConverter, buffer, static_cast<int>(take));
    // An error from SDL_AudioStreamGet counts as nothing delivered.
    return got > 0 ? static_cast<uint32_t>(got) : 0;
}

bool cTheoraAudioTrack::ConvertDecodedSamples()
{
    float** pcm = nullptr;
    // pcm receives one float array per channel; frames is how many samples each array holds.
    const int frames = vorbis_synthesis_pcmout(&m_dsp, &pcm);
    if (frames <= 0)
        return false;
    const int channels = m_info.channels;
    // The channel arrays are interleaved frame by frame: with 2 channels, frame 3 of channel 1
    // goes to index 3 * 2 + 1 = 7.
    m_interleaved.resize(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    for (int channel = 0; channel < channels; ++channel)
    {
        for (int frame = 0; frame < frames; ++frame)
            m_interleaved[static_cast<size_t>(frame) * channels + channel] = ToPcm16(pcm[channel][frame]);
    }
    // Marks the frames as consumed before the put, so frames the converter refuses are dropped and
    // not handed over again.
    vorbis_synthesis_read(&m_dsp, frames);
    if (SDL_AudioStreamPut(m_pConverter, m_interleaved.data(),
                           static_cast<int>(m_interleaved.size() * sizeof(int16_t))) != 0)
        LOG_ERROR("Movie sound: the converter refused %d frames (%s); they are skipped", frames, SDL_GetError());
    // True even when the put failed, so Read keeps going with the next samples.
    return true;
}

bool cTheoraAudioTrack::DecodeNextPacket()
{
    ogg_packet packet;
    const int result = NextPacket(packet);
    // Zero means the stream state holds no whole packet; Read then turns to the file.
    if (result == 0)
        return false;
    // A gap (negative) or a packet the decoder refuses is skipped; what follows still plays.
    if (result > 0 && vorbis_synthesis(&m_block, &packet) == 0)
        vorbis_synthesis_blockin(&m_dsp, &m_block);
    return true;
}

uint32_t cTheoraAudioTrack::Read(void* buffer, uint32_t count)
{
    // A track whose headers or format were refused delivers nothing.
    if (!m_bDecoderReady || !m_pConverter)
        return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    // The request is cut to whole frames, so 10 bytes become 8.
    count -= count % kOutputFrameBytes;
    uint32_t delivered = 0;
    while (delivered < count && !m_bFinished)
    {
        const uint32_t taken = TakeConverted(out + delivered, count - delivered);
        delivered += taken;
        // Short-circuit order: new samples are decoded only when no converted bytes were taken,
        // and a new packet is read only when no decoded samples were waiting.
        if (taken > 0 || ConvertDecodedSamples() || DecodeNextPacket())
            continue;
        if (!IsEndOfFile())
        {
            // Before the end of the file, another chunk is read and its whole pages are queued for
            // the next pass.
            ReadChunk();
            QueuePages();
            continue;
        }
        // At the end of the file, IsExhausted queues any pages still held and reports false while
        // pages or packets remain, so the loop drains them first.
        if (!IsExhausted())
            continue;
        // The converter holds back the last few samples until it is told no more will come.
        if (!m_bFlushed)
        {
            SDL_AudioStreamFlush(m_pConverter);
            m_bFlushed = true;
            continue;
        }
        // The converter was flushed and then had nothing left, so this is the last Read that
        // delivers anything.
        m_bFinished = true;
    }
    // Active until the last sample is out; a track stopped by its player, or one without a sound device, stays
    // inactive.
    m_bActive.store(m_bActive.load() && delivered > 0 && !m_bFinished);
    return delivered;
}
