/*
 * Encodes a movie description into a single Ogg file. Theora video and an optional Vorbis track
 * are each encoded into their own Ogg stream, whose pages are split into the lone first header
 * page, the remaining header pages and the timed data pages. OggTheoraFile then writes both first
 * pages, then all other headers, then every data page merged by end time. sMovieImage is the frame
 * buffer that the draw callback fills and the video encoder reads, and RgbToYuv gives the colour
 * conversion that SetRgb uses.
 */
#include "tools/moviewriter/MovieWriter.h"

#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// These are fixed so that repeated runs give identical bytes; the two values only need to differ
// to keep the streams apart.
constexpr int kVideoSerial = 0x7165;
constexpr int kSoundSerial = 0x5a17;

// Holds one encoded page and the end time of the last packet finished on it, which is what the two
// streams are interleaved by.
struct sPage
{
    std::string bytes;
    double time = 0.0;
};

// The pages a stream writer gives: its first page alone, its other header pages, its data pages.
struct sStreamPages
{
    std::string first;
    std::string headers;
    std::vector<sPage> data;
};

// libogg keeps a page's header and body in separate buffers, so they are joined into one string
// here.
std::string PageBytes(const ogg_page& page)
{
    return std::string(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len)) +
           std::string(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

// ogg_stream_flush also emits a partly filled page, so whatever was just put in ends on a page
// boundary.
void FlushInto(ogg_stream_state& stream, std::string& out)
{
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) > 0)
        out += PageBytes(page);
}

// Data pages with their end times; `flush` writes out the last, partly filled page too.
template <class TimeOf>
void TakeDataPages(ogg_stream_state& stream, bool flush, std::vector<sPage>& pages, TimeOf timeOf)
{
    ogg_page page;
    while ((flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) > 0)
    {
        const ogg_int64_t granule = ogg_page_granulepos(&page);
        // A granule position of -1 marks a page on which no packet ends. Such a page inherits the
        // previous page's time (0 when it is the first), so sorting keeps it beside its
        // neighbours.
        const double time = granule >= 0 ? timeOf(granule) : (pages.empty() ? 0.0 : pages.back().time);
        pages.push_back({PageBytes(page), time});
    }
}

// Any value other than 4:2:2 or 4:4:4 falls back to 4:2:0.
int PixelFormat(eMovieChroma chroma)
{
    switch (chroma)
    {
    case eMovieChroma::k422:
        return TH_PF_422;
    case eMovieChroma::k444:
        return TH_PF_444;
    default:
        return TH_PF_420;
    }
}

// The stride equals the width because sMovieImage rows are packed.
th_img_plane PlaneOf(int width, int height, std::vector<uint8_t>& bytes)
{
    return th_img_plane{width, height, width, bytes.data()};
}

bool EncodeVideo(const sMovieDescription& d, sStreamPages& out)
{
    th_info info;
    th_info_init(&info);
    info.frame_width = static_cast<ogg_uint32_t>(d.width);
    info.frame_height = static_cast<ogg_uint32_t>(d.height);
    // Making the picture the same size as the frame means there is no crop window or offset.
    info.pic_width = info.frame_width;
    info.pic_height = info.frame_height;
    info.fps_numerator = static_cast<ogg_uint32_t>(d.framesPerSecond);
    info.fps_denominator = 1;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = static_cast<th_pixel_fmt>(PixelFormat(d.chroma));
    // Out-of-range qualities are clamped to Theora's 0..63 rather than refused.
    info.quality = std::clamp(d.quality, 0, 63);
    // Theora granule positions hold the frame count since the last keyframe in these low 6 bits.
    info.keyframe_granule_shift = 6;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    th_info_clear(&info);
    if (!encoder)
        return false;
    th_comment comment;
    th_comment_init(&comment);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kVideoSerial);
    ogg_packet packet;
    // The identification packet alone goes to `first`; the comment and setup packets go to
    // `headers`. Flushing after each packet keeps every packet on its own page.
    for (bool first = true; th_encode_flushheader(encoder, &comment, &packet) > 0; first = false)
    {
        ogg_stream_packetin(&stream, &packet);
        FlushInto(stream, first ? out.first : out.headers);
    }
    FlushInto(stream, out.headers);
    sMovieImage image;
    // The image is allocated once and reused, so draw sees the previous frame's pixels unless it
    // overwrites them.
    image.Allocate(d.width, d.height, d.chroma);
    auto timeOf = [encoder](ogg_int64_t granule) { return th_granule_time(encoder, granule); };
    for (int index = 0; index < d.frames; ++index)
    {
        // Without a draw callback, every frame keeps the Allocate defaults of luma 16 and chroma
        // 128.
        if (d.draw)
            d.draw(index, image);
        th_ycbcr_buffer planes = {PlaneOf(image.width, image.height, image.y),
                                  PlaneOf(image.chromaWidth, image.chromaHeight, image.u),
                                  PlaneOf(image.chromaWidth, image.chromaHeight, image.v)};
        th_encode_ycbcr_in(encoder, planes);
        // The flag marks the last frame so the encoder can finish the stream.
        while (th_encode_packetout(encoder, index + 1 == d.frames, &packet) > 0)
            ogg_stream_packetin(&stream, &packet);
        // pageout only returns full pages; the rest waits, and the flush after the loop writes out
        // the partly filled tail.
        TakeDataPages(stream, false, out.data, timeOf);
    }
    TakeDataPages(stream, true, out.data, timeOf);
    ogg_stream_clear(&stream);
    th_comment_clear(&comment);
    th_encode_free(encoder);
    return true;
}

bool EncodeSound(const sMovieDescription& d, sStreamPages& out)
{
    const sSampleBuffer& sound = d.sound;
    vorbis_info info;
    vorbis_info_init(&info);
    // If libvorbis refuses the channel count, rate or quality, the info is cleared and
    // OggTheoraFile gives an empty file.
    if (vorbis_encode_init_vbr(&info, sound.channels, sound.rate, d.soundQuality) != 0)
    {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kSoundSerial);
    ogg_packet identification, commentPacket, setup;
    // Vorbis hands out all three header packets at once. The identification packet is flushed
    // alone as the first page, while the comment and setup packets share the header pages.
    vorbis_analysis_headerout(&dsp, &comment, &identification, &commentPacket, &setup);
    ogg_stream_packetin(&stream, &identification);
    FlushInto(stream, out.first);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &setup);
    FlushInto(stream, out.headers);
    const long rate = sound.rate;
    // Vorbis granule positions count sample frames, so dividing by the rate gives seconds: granule
    // 22050 at 22050 Hz is 1.0 s.
    auto timeOf = [rate](ogg_int64_t granule) { return static_cast<double>(granule) / static_cast<double>(rate); };
    constexpr size_t kChunkFrames = 4096;
    const size_t frames = sound.Frames();
    for (size_t first = 0;; first += kChunkFrames)
    {
        // This is the number of frames left for this chunk, and the inner min keeps the unsigned
        // subtraction from wrapping. For example, 10000 frames give chunks of 4096, 4096 and 1808,
        // then a final pass with 0.
        const size_t count = std::min(kChunkFrames, frames - std::min(first, frames));
        if (count > 0)
        {
            // The analysis buffer is planar (one float array per channel), while sound.samples is
            // interleaved by frame.
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (size_t frame = 0; frame < count; ++frame)
            {
                for (int channel = 0; channel < sound.channels; ++channel)
                    buffer[channel][frame] = sound.samples[(first + frame) * sound.channels + channel];
            }
        }
        // A count of 0 marks the end of the sound.
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        ogg_packet packet;
        // This drains every block and packet the encoder has ready after each write, including the
        // last ones released by the end mark.
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
                ogg_stream_packetin(&stream, &packet);
        }
        TakeDataPages(stream, false, out.data, timeOf);
        // The loop breaks only after a pass with count 0, so the end of the sound is always
        // signalled.
        if (count == 0)
            break;
    }
    TakeDataPages(stream, true, out.data, timeOf);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}

uint8_t Clamp8(double value)
{
    // lround rounds halves away from zero, and the clamp keeps the result within 0..255.
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

void sMovieImage::Allocate(int newWidth, int newHeight, eMovieChroma chroma)
{
    width = newWidth;
    height = newHeight;
    // Only 4:4:4 keeps full chroma width, and only 4:2:0 halves the height. A 256 × 144 image at
    // 4:2:0 gets 128 × 72 chroma planes.
    chromaWidth = chroma == eMovieChroma::k444 ? width : width / 2;
    chromaHeight = chroma == eMovieChroma::k420 ? height / 2 : height;
    // The planes start as studio-range black: luma 16 with neutral chroma 128.
    y.assign(static_cast<size_t>(width) * height, 16);
    u.assign(static_cast<size_t>(chromaWidth) * chromaHeight, 128);
    v.assign(u.size(), 128);
}

void sMovieImage::Fill(uint8_t luma, uint8_t cb, uint8_t cr)
{
    std::fill(y.begin(), y.end(), luma);
    std::fill(u.begin(), u.end(), cb);
    std::fill(v.begin(), v.end(), cr);
}

void sMovieImage::SetRgb(int x, int row, uint8_t red, uint8_t green, uint8_t blue)
{
    uint8_t luma, cb, cr;
    RgbToYuv(red, green, blue, luma, cb, cr);
    y[static_cast<size_t>(row) * width + x] = luma;
    // This maps the pixel to the chroma sample that covers it; at half width, x = 5 gives cx = 2.
    // Pixels that share a sample overwrite it, so the last pixel set wins.
    const int cx = x * chromaWidth / width;
    const int cy = row * chromaHeight / height;
    u[static_cast<size_t>(cy) * chromaWidth + cx] = cb;
    v[static_cast<size_t>(cy) * chromaWidth + cx] = cr;
}

void RgbToYuv(uint8_t red, uint8_t green, uint8_t blue, uint8_t& luma, uint8_t& cb, uint8_t& cr)
{
    // With these coefficients, white (255, 255, 255) gives luma 16 + 0.859·255 = 235 and both
    // chroma values exactly 128, because each chroma row of coefficients sums to 0.
    luma = Clamp8(16.0 + 0.257 * red + 0.504 * green + 0.098 * blue);
    cb = Clamp8(128.0 - 0.148 * red - 0.291 * green + 0.439 * blue);
    cr = Clamp8(128.0 + 0.439 * red - 0.368 * green - 0.071 * blue);
}

std::string OggTheoraFile(const sMovieDescription& description)
{
    // Sizes that are not positive multiples of 16, or a non-positive frame rate, give an empty
    // result before any encoder is created.
    if (description.width % 16 || description.height % 16 || description.width <= 0 || description.height <= 0 ||
        description.framesPerSecond <= 0)
        return {};
    sStreamPages video, sound;
    if (!EncodeVideo(description, video))
        return {};
    // When there are no sound frames, `sound` keeps empty pages, so the concatenations below add
    // nothing from it.
    const bool withSound = description.sound.Frames() > 0;
    if (withSound && !EncodeSound(description, sound))
        return {};
    // Both streams' first pages come before any other page.
    std::string out = description.soundFirst ? sound.first + video.first : video.first + sound.first;
    out += video.headers + sound.headers;
    std::vector<sPage> data = video.data;
    data.insert(data.end(), sound.data.begin(), sound.data.end());
    // stable_sort keeps each stream's own page order. When video and sound pages have equal times,
    // the video page stays first.
    std::stable_sort(data.begin(), data.end(), [](const sPage& a, const sPage& b) { return a.time < b.time; });
    for (const sPage& page : data)
        out += page.bytes;
    return out;
}
