/*
 * Builds a sound decoder and a video decoder over one shared movie source, and keeps a movie clock
 * that SyncTo moves only forward.
 */
#include "engine/sound/movie/cMovieDecoderPair.h"

#include "engine/sound/movie/cTheoraAudioTrack.h"
#include "engine/sound/movie/cTheoraVideoTrack.h"

namespace {

template <class Track>
std::unique_ptr<Track> KeepWhenValid(std::unique_ptr<Track> track)
{
    // A track with no headers, or one that fails its own validity check, is dropped, and its
    // getter then returns null.
    if (track->GetHeaderCount() < 1 || !track->IsValid())
        track.reset();
    return track;
}

} // namespace

cMovieDecoderPair::cMovieDecoderPair(const std::shared_ptr<sMovieSource>& source, bool soundDeviceOpen)
    : m_pAudio(KeepWhenValid(std::make_unique<cTheoraAudioTrack>(source, soundDeviceOpen))),
      m_pVideo(KeepWhenValid(std::make_unique<cTheoraVideoTrack>(source)))
{
}

cMovieDecoderPair::~cMovieDecoderPair() = default;

void cMovieDecoderPair::SyncTo(double time)
{
    if (time > m_clock)
        m_clock = time;
}
