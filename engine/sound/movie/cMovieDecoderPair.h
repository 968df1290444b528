#pragma once

#include <memory>

class cTheoraAudioTrack;
class cTheoraVideoTrack;
struct sMovieSource;

// The decoders of one playing of a movie: a sound track and a video track, each reading the file by itself from
// its start, and the movie clock. A cursor holds its pair; every rewind makes a new one. The video track and the
// clock belong to the main thread, the sound track to whoever reads the cursor (the sound service thread).
class cMovieDecoderPair
{
public:
    // A track whose stream is missing or whose headers do not decode is left out.
    cMovieDecoderPair(const std::shared_ptr<sMovieSource>& source, bool soundDeviceOpen);
    ~cMovieDecoderPair();
    cMovieDecoderPair(const cMovieDecoderPair&) = delete;
    cMovieDecoderPair& operator=(const cMovieDecoderPair&) = delete;

    cTheoraAudioTrack* GetAudioTrack() const { return m_pAudio.get(); }
    cTheoraVideoTrack* GetVideoTrack() const { return m_pVideo.get(); }

    // Seconds of movie time.
    double GetClock() const { return m_clock; }
    void ResetClock() { m_clock = 0.0; }
    void AdvanceClock(double dt) { m_clock += dt; }
    // The clock only moves forward: an earlier time is ignored.
    void SyncTo(double time);

private:
    std::unique_ptr<cTheoraAudioTrack> m_pAudio;
    std::unique_ptr<cTheoraVideoTrack> m_pVideo;
    double m_clock = 0.0;
};
