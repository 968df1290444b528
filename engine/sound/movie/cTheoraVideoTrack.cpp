/*
 * Decodes a Theora stream with libtheora's legacy API up to a clock time and writes each newly
 * decoded frame's Y, U and V planes into a cMovieFrameTarget. The constructor has the base class
 * read the headers, then checks frame size and rate and starts the decoder at its highest
 * post-processing level. DecodeUntil keeps the current frame while the clock has not passed its
 * time; otherwise it decodes packets, refilling from the file, until a frame is due or the stream
 * is exhausted. The decoded and uploaded counters make sure each new frame is written once. A
 * frame decoded too late for the clock lowers post-processing by one step before the next packet.
 */
#include "engine/sound/movie/cTheoraVideoTrack.h"

#include "engine/core/cLogger.h"
#include "engine/sound/movie/cMovieFrameTarget.h"

#include <algorithm>
#include <cstring>

namespace {

sMoviePlane Plane(int width, int height, int stride, const unsigned char* data)
{
    return sMoviePlane{width, height, stride, data};
}

} // namespace

cTheoraVideoTrack::cTheoraVideoTrack(std::shared_ptr<sMovieSource> source) : cTheoraStream(std::move(source))
{
    // The state stays zeroed until theora_decode_init; the destructor clears it only when
    // m_bDecoderReady is set.
    std::memset(&m_state, 0, sizeof(m_state));
    theora_info_init(&m_info);
    theora_comment_init(&m_comment);
    // Short-circuit: the decoder is set up only when all three headers were accepted.
    m_bValid = ReadHeaders() && SetUpDecoder();
}

cTheoraVideoTrack::~cTheoraVideoTrack()
{
    if (m_bDecoderReady)
        theora_clear(&m_state);
    theora_comment_clear(&m_comment);
    theora_info_clear(&m_info);
}

bool cTheoraVideoTrack::AcceptHeader(ogg_packet& packet)
{
    return theora_decode_header(&m_info, &m_comment, &packet) == 0;
}

bool cTheoraVideoTrack::SetUpDecoder()
{
    // Each side must be in [16, kMaxFrameSide]: 640x368 passes, 8x8 or 8192x16 does not.
    const bool sizeOk = m_info.width >= 16 && m_info.height >= 16 && m_info.width <= kMaxFrameSide &&
                        m_info.height <= kMaxFrameSide;
    if (!sizeOk || m_info.fps_numerator == 0 || m_info.fps_denominator == 0)
    {
        LOG_ERROR("Movie video refused: frames of %ux%u at %u/%u per second are outside what the player shows "
                  "(16 to %u a side); the movie runs without picture",
                  unsigned(m_info.width), unsigned(m_info.height), unsigned(m_info.fps_numerator),
                  unsigned(m_info.fps_denominator), unsigned(kMaxFrameSide));
        return false;
    }
    if (theora_decode_init(&m_state, &m_info) != 0)
    {
        LOG_ERROR("Movie video refused: the Theora decoder cannot be set up from its headers");
        return false;
    }
    m_bDecoderReady = true;
    // Asks the decoder for its highest post-processing level and starts at it.
    theora_control(&m_state, TH_DECCTL_GET_PPLEVEL_MAX, &m_maxLevel, sizeof(m_maxLevel));
    m_level = m_maxLevel;
    theora_control(&m_state, TH_DECCTL_SET_PPLEVEL, &m_level, sizeof(m_level));
    return true;
}

bool cTheoraVideoTrack::DecodePackets(double clock)
{
    ogg_packet packet;
    int result;
    while ((result = NextPacket(packet)) != 0)
    {
        // A gap in the stream (lost or damaged pages): the decoder goes on with what follows.
        if (result < 0)
            continue;
        // A step down asked for after a late frame takes effect before the next packet, clamped to
        // [0, m_maxLevel].
        if (m_levelChange != 0)
        {
            m_level = std::clamp(m_level + m_levelChange, 0, m_maxLevel);
            theora_control(&m_state, TH_DECCTL_SET_PPLEVEL, &m_level, sizeof(m_level));
            m_levelChange = 0;
        }
        // A packet that carries a granule position sets the decoder's position, so frame times
        // follow the stream even after gaps.
        if (packet.granulepos >= 0)
            theora_control(&m_state, TH_DECCTL_SET_GRANPOS, &packet.granulepos, sizeof(packet.granulepos));
        // A packet the decoder refuses leaves the frame time unchanged.
        if (theora_decode_packetin(&m_state, &packet) < 0)
            continue;
        m_frameTime = theora_granule_time(&m_state, m_state.granulepos);
        // For clock 2.0 and frames at 1.96 and 2.0, the first only asks for a lower level and the
        // second is returned as ready.
        if (m_frameTime >= clock)
        {
            ++m_framesDecoded;
            return true;
        }
        if (m_level > 0)
            m_levelChange = -1;
    }
    // The stream state holds no more packets and no frame is due yet.
    return false;
}

bool cTheoraVideoTrack::DecodeUntil(double clock, cMovieFrameTarget& target)
{
    if (!m_bDecoderReady)
        return false;
    // A ready frame stays current only while the clock has not passed its time: a frame at 2.0 is
    // kept at clock 2.0 but not at 2.01.
    m_bFrameReady = m_bFrameReady && clock <= m_frameTime;
    while (!m_bFrameReady)
    {
        m_bFrameReady = DecodePackets(clock);
        if (m_bFrameReady)
            break;
        // Nothing more will come: the track stops with whatever frame it has.
        if (IsExhausted())
        {
            m_bRunning = false;
            break;
        }
        ReadChunk();
        QueuePages();
    }
    // No frame was decoded since the last write, so the target keeps its picture.
    if (m_framesDecoded <= m_framesUploaded)
    {
        // Running until nothing more will come (the file's end is read long before its last packets are
        // decoded); a stopped track stays stopped.
        m_bRunning = m_bRunning && !IsExhausted();
        return m_bFrameReady;
    }
    // Counted as uploaded before output, so a frame that YUVout fails to give is not tried again.
    m_framesUploaded = m_framesDecoded;
    yuv_buffer yuv;
    if (theora_decode_YUVout(&m_state, &yuv) == 0)
    {
        // The U and V planes share the chroma width, height and stride.
        target.Write(sMoviePicture{Plane(yuv.y_width, yuv.y_height, yuv.y_stride, yuv.y),
                                   Plane(yuv.uv_width, yuv.uv_height, yuv.uv_stride, yuv.u),
                                   Plane(yuv.uv_width, yuv.uv_height, yuv.uv_stride, yuv.v)});
    }
    return m_bFrameReady;
}
