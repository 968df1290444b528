/*
 * Encodes an interleaved float sample buffer as a RIFF WAVE file with 8- or 16-bit PCM, or as an
 * Ogg Vorbis stream through libvorbis and libogg. The WAV path builds each chunk's bytes
 * (WavFormatBytes, PcmBytes), wraps them with WavChunk and joins the chunks under a RIFF header in
 * RiffWave. The Ogg path drives cVorbisEncoder in a fixed order: construct, WriteHeaders, Encode
 * in chunks, Encode with zero frames to end the stream, then Finish to flush the last page.
 */
#include "tools/soundwriter/SoundWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>

namespace {

// Serial number of the single logical Ogg stream, fixed rather than random so it does not vary
// between runs.
constexpr int kOggSerial = 0x464d4253;

int16_t ToPcm16(float sample)
{
    // Samples outside -1..1 are clipped first. The scale of 32767 keeps both ends symmetric, so -1
    // maps to -32767 and never reaches -32768.
    const float clamped = std::clamp(sample, -1.0f, 1.0f);
    return static_cast<int16_t>(std::lround(clamped * 32767.0f));
}

uint8_t ToPcm8(float sample)
{
    const float clamped = std::clamp(sample, -1.0f, 1.0f);
    // 8-bit WAV samples are unsigned with silence at 128: -1 maps to 1, 0 to 128 and 1 to 255.
    return static_cast<uint8_t>(std::lround(clamped * 127.0f) + 128);
}

void AppendPage(std::string& out, const ogg_page& page)
{
    // An Ogg page is its header bytes followed directly by its body bytes.
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

// The libvorbis encoder objects of one file, torn down in reverse order.
class cVorbisEncoder
{
public:
    cVorbisEncoder(int channels, int rate, float quality)
    {
        vorbis_info_init(&m_info);
        // When VBR setup fails nothing else is initialised, so m_ready also tells the destructor
        // to clear only m_info.
        m_ready = vorbis_encode_init_vbr(&m_info, channels, rate, quality) == 0;
        if (!m_ready)
            return;
        vorbis_comment_init(&m_comment);
        vorbis_comment_add_tag(&m_comment, "ENCODER", "fm_soundwriter");
        vorbis_analysis_init(&m_dsp, &m_info);
        vorbis_block_init(&m_dsp, &m_block);
        ogg_stream_init(&m_stream, kOggSerial);
    }
    ~cVorbisEncoder()
    {
        if (m_ready)
        {
            ogg_stream_clear(&m_stream);
            vorbis_block_clear(&m_block);
            vorbis_dsp_clear(&m_dsp);
            vorbis_comment_clear(&m_comment);
        }
        vorbis_info_clear(&m_info);
    }
    // Copies are deleted because the libvorbis and libogg structs own internal allocations that
    // the destructor frees; a copy would free them twice.
    cVorbisEncoder(const cVorbisEncoder&) = delete;
    cVorbisEncoder& operator=(const cVorbisEncoder&) = delete;

    bool IsReady() const { return m_ready; }

    void WriteHeaders(std::string& out)
    {
        ogg_packet id, comments, codebooks;
        // The three header packets (identification, comments, codebooks) must go first in the
        // stream, in this order.
        vorbis_analysis_headerout(&m_dsp, &m_comment, &id, &comments, &codebooks);
        ogg_stream_packetin(&m_stream, &id);
        ogg_stream_packetin(&m_stream, &comments);
        ogg_stream_packetin(&m_stream, &codebooks);
        // The headers end a page of their own, so audio starts on a fresh page as decoders expect.
        ogg_page page;
        while (ogg_stream_flush(&m_stream, &page) != 0)
            AppendPage(out, page);
    }

    // Hands `frames` frames to the encoder (0 marks the end) and writes every page it completes.
    void Encode(const sSampleBuffer& sound, size_t first, int frames, std::string& out)
    {
        if (frames > 0)
        {
            // libvorbis takes audio as one plane per channel, so the interleaved buffer is split
            // here: sample c of frame f sits at (first + f) × channels + c.
            float** planes = vorbis_analysis_buffer(&m_dsp, frames);
            for (int f = 0; f < frames; ++f)
                for (int c = 0; c < sound.channels; ++c)
                    planes[c][f] = sound.samples[(first + static_cast<size_t>(f)) * sound.channels + c];
        }
        // A count of 0 tells libvorbis the input has ended, which lets it emit the final blocks
        // and mark the last packet as the end of the stream.
        vorbis_analysis_wrote(&m_dsp, frames);
        // Each finished block is analysed and passed through bitrate management. pageout returns
        // only full pages, so partial pages wait for later packets or for Finish.
        while (vorbis_analysis_blockout(&m_dsp, &m_block) == 1)
        {
            vorbis_analysis(&m_block, nullptr);
            vorbis_bitrate_addblock(&m_block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&m_dsp, &packet) != 0)
            {
                ogg_stream_packetin(&m_stream, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&m_stream, &page) != 0)
                    AppendPage(out, page);
            }
        }
    }

    void Finish(std::string& out)
    {
        // Flush forces out the last, partly filled page; without it the tail of the audio would be
        // lost. It must follow the zero-frame Encode call.
        ogg_page page;
        while (ogg_stream_flush(&m_stream, &page) != 0)
            AppendPage(out, page);
    }

private:
    vorbis_info m_info{};
    vorbis_comment m_comment{};
    vorbis_dsp_state m_dsp{};
    vorbis_block m_block{};
    ogg_stream_state m_stream{};
    bool m_ready = false;
};

} // namespace

void AppendU16(std::string& out, uint16_t value)
{
    // Low byte first, the little-endian order that RIFF uses.
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void AppendU32(std::string& out, uint32_t value)
{
    // Four bytes, low byte first: 0x12345678 becomes 78 56 34 12.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

std::string WavChunk(const char id[4], const std::string& bytes, int64_t declaredSize)
{
    std::string out(id, 4);
    // A negative declaredSize writes the payload's real size; a non-negative one is written as
    // given, whatever the payload holds.
    AppendU32(out, static_cast<uint32_t>(declaredSize >= 0 ? declaredSize : static_cast<int64_t>(bytes.size())));
    out += bytes;
    // RIFF chunks are word aligned: an odd payload gets a zero pad byte that the size field does
    // not count.
    if (bytes.size() % 2 != 0)
        out.push_back('\0');
    return out;
}

std::string WavFormatBytes(int channels, int rate, int bits, int formatTag, int extraSize)
{
    // Bytes per frame: 2 channels of 16 bits give 4, and at 44100 Hz the byte rate is 176400.
    const int blockAlign = channels * bits / 8;
    std::string out;
    AppendU16(out, static_cast<uint16_t>(formatTag));
    AppendU16(out, static_cast<uint16_t>(channels));
    AppendU32(out, static_cast<uint32_t>(rate));
    AppendU32(out, static_cast<uint32_t>(rate * blockAlign));
    AppendU16(out, static_cast<uint16_t>(blockAlign));
    AppendU16(out, static_cast<uint16_t>(bits));
    // A negative extraSize leaves out the extension-size field, giving the 16-byte form of the
    // format chunk.
    if (extraSize >= 0)
        AppendU16(out, static_cast<uint16_t>(extraSize));
    return out;
}

std::string RiffWave(const std::vector<std::string>& chunks)
{
    std::string body = "WAVE";
    for (const auto& chunk : chunks)
        body += chunk;
    std::string out = "RIFF";
    // The RIFF size counts the "WAVE" tag and every chunk, but not the 8 bytes of "RIFF" and the
    // size itself.
    AppendU32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

std::string PcmBytes(const sSampleBuffer& sound, int bits)
{
    std::string out;
    out.reserve(sound.samples.size() * static_cast<size_t>(bits / 8));
    for (float sample : sound.samples)
    {
        // Bits of 8 write one unsigned byte per sample; any other value writes 16-bit
        // little-endian samples.
        if (bits == 8)
            out.push_back(static_cast<char>(ToPcm8(sample)));
        else
            AppendU16(out, static_cast<uint16_t>(ToPcm16(sample)));
    }
    return out;
}

std::string WavFile(const sSampleBuffer& sound, int bits)
{
    // Format chunk first, then data, the order readers expect.
    return RiffWave({WavChunk("fmt ", WavFormatBytes(sound.channels, sound.rate, bits)),
                     WavChunk("data", PcmBytes(sound, bits))});
}

std::string OggVorbisFile(const sSampleBuffer& sound, float quality)
{
    cVorbisEncoder encoder(sound.channels, sound.rate, quality);
    // An empty string means libvorbis refused the channel count, rate or quality.
    if (!encoder.IsReady())
        return {};
    std::string out;
    encoder.WriteHeaders(out);
    constexpr int kChunkFrames = 4096;
    const size_t frames = sound.Frames();
    // Input goes in chunks of 4096 frames: 10000 frames are encoded as 4096, 4096 and 1808, and
    // then the zero-frame call ends the stream.
    for (size_t first = 0; first < frames; first += kChunkFrames)
        encoder.Encode(sound, first, static_cast<int>(std::min<size_t>(kChunkFrames, frames - first)), out);
    encoder.Encode(sound, frames, 0, out);
    encoder.Finish(out);
    return out;
}
