#pragma once

#include "engine/sound/movie/cTheoraStream.h"

#include <theora/theora.h>

class cMovieFrameTarget;

// The Theora stream of a movie, decoded frame by frame up to a clock time (libtheora's legacy decoding interface).
// Frames already late when decoded are skipped and lower the decoder's post-processing level one step each, down
// to 0; it is never raised again. Limits: encoded frames of 16 to 4096 samples a side and a frame rate above 0;
// other headers drop the track with a log line.
class cTheoraVideoTrack : public cTheoraStream
{
public:
    static constexpr uint32_t kMaxFrameSide = 4096;

    explicit cTheoraVideoTrack(std::shared_ptr<sMovieSource> source);
    ~cTheoraVideoTrack() override;

    // Makes the frame due at `clock` the current one and writes it into the target when it is new. True while a
    // frame is ready (a frame whose end time is at or after the clock).
    bool DecodeUntil(double clock, cMovieFrameTarget& target);
    void Stop() { m_bRunning = false; }

    bool IsRunning() const { return m_bRunning; }
    // The encoded frame size (multiples of 16).
    uint32_t GetFrameWidth() const { return m_info.width; }
    uint32_t GetFrameHeight() const { return m_info.height; }
    double GetFrameTime() const { return m_frameTime; }
    int GetFramesDecoded() const { return m_framesDecoded; }
    int GetFramesUploaded() const { return m_framesUploaded; }
    int GetPostProcessingLevel() const { return m_level; }

protected:
    bool AcceptHeader(ogg_packet& packet) override;

private:
    bool SetUpDecoder();
    // Decodes the packets the stream holds until a frame is due at the clock; true when one is.
    bool DecodePackets(double clock);

    theora_info m_info;
    theora_comment m_comment;
    theora_state m_state;
    bool m_bDecoderReady = false;
    bool m_bFrameReady = false;
    bool m_bRunning = true;
    double m_frameTime = 0.0;
    int m_framesDecoded = 0;
    int m_framesUploaded = 0;
    int m_maxLevel = 0;
    int m_level = 0;
    int m_levelChange = 0;
};
