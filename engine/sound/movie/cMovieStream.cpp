/*
 * Construction probes the file once through a short-lived decoder pair to learn whether it has
 * sound and what its frame size is, and records the format that Read delivers. Each cursor then
 * gets its own decoder pair from Rewind, sharing only the source file with other pairs. Every
 * sound-reader and video-source call works through the cursor's pair and gives an empty answer
 * when the cursor has none. Read feeds the sound system, the clock calls move or reset the pair's
 * clock, and Decode fills the frame target up to that clock.
 */
#include "engine/sound/movie/cMovieStream.h"

#include "engine/core/cLogger.h"
#include "engine/core/io/cStream.h"
#include "engine/graphics/textures/TextureFormats.h"
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/sound/cSoundSystem.h"
#include "engine/sound/movie/MovieSource.h"
#include "engine/sound/movie/cMovieDecoderPair.h"
#include "engine/sound/movie/cTheoraAudioTrack.h"
#include "engine/sound/movie/cTheoraVideoTrack.h"

namespace {

constexpr uint32_t kManagedPool = 1;

bool IsSoundDeviceOpen()
{
    // Checks creation before asking the instance; the answer goes into each new decoder pair that
    // Rewind builds.
    return cSoundSystem::IsCreated() && cSoundSystem::GetInstance()->IsDeviceOpen();
}

} // namespace

cMovieStream::cMovieStream(std::unique_ptr<cStream> stream) : m_pSource(std::make_shared<sMovieSource>())
{
    m_pSource->stream = std::move(stream);
    {
        // Built with false, unlike the pairs from Rewind, and destroyed at the end of this block;
        // only what it found is kept.
        const cMovieDecoderPair probe(m_pSource, false);
        m_bHasSound = probe.GetAudioTrack() != nullptr;
        // Without a video track the frame width stays 0, which is what HasVideo tests.
        if (const cTheoraVideoTrack* video = probe.GetVideoTrack())
        {
            m_frameWidth = video->GetFrameWidth();
            m_frameHeight = video->GetFrameHeight();
        }
    }
    if (!HasVideo())
        LOG_ERROR("Movie has no Theora video stream the player can decode; it shows no picture");
    // The sound track as the sound system plays it.
    m_format.formatTag = 1;
    m_format.channels = 2;
    m_format.samplesPerSec = cTheoraAudioTrack::kOutputRate;
    m_format.avgBytesPerSec = cTheoraAudioTrack::kOutputRate * cTheoraAudioTrack::kOutputFrameBytes;
    m_format.blockAlign = cTheoraAudioTrack::kOutputFrameBytes;
    m_format.bitsPerSample = 16;
    m_format.extraSize = 18;
    m_dataStart = 0;
}

cMovieStream::~cMovieStream() = default;

uint32_t cMovieStream::GetDataSize() const
{
    return m_pSource->stream ? m_pSource->stream->GetSize() : 0;
}

void cMovieStream::Rewind(cSoundCursor& cursor) const
{
    // The counters restart together with the new pair; the sound-device state is read only here,
    // so a device opened later affects only the next rewind.
    cursor.ended = false;
    cursor.position = 0;
    cursor.bytes = 0;
    cursor.decoderPair = std::make_shared<cMovieDecoderPair>(m_pSource, IsSoundDeviceOpen());
}

uint32_t cMovieStream::Read(cSoundCursor& cursor, void* buffer, uint32_t count)
{
    if (!cursor.decoderPair)
        return 0;
    cTheoraAudioTrack* audio = cursor.decoderPair->GetAudioTrack();
    // A pair without an audio track is marked ended at once and delivers nothing.
    if (!audio)
    {
        cursor.ended = true;
        return 0;
    }
    // A zero count skips the track but still refreshes the ended flag below.
    const uint32_t delivered = count == 0 ? 0 : audio->Read(buffer, count);
    // Ended once every sample is out; the file's end comes earlier, while decoded sound still waits.
    cursor.ended = audio->IsFinished();
    // Counts every byte handed out since the last Rewind.
    cursor.bytes += delivered;
    return delivered;
}

bool cMovieStream::IsPlaying(const cSoundCursor& cursor) const
{
    const cMovieDecoderPair* pair = cursor.decoderPair.get();
    if (!pair)
        return false;
    // Either track keeps the movie playing: a picture that outlasts its sound, or sound that
    // outlasts the picture.
    const bool sound = pair->GetAudioTrack() && pair->GetAudioTrack()->IsActive();
    const bool video = pair->GetVideoTrack() && pair->GetVideoTrack()->IsRunning();
    return sound || video;
}

float cMovieStream::GetTime(const cSoundCursor& cursor) const
{
    return cursor.decoderPair ? static_cast<float>(cursor.decoderPair->GetClock()) : 0.0f;
}

bool cMovieStream::Decode(cSoundCursor& cursor, cMovieFrameTarget& target)
{
    cMovieDecoderPair* pair = cursor.decoderPair.get();
    if (!pair || !pair->GetVideoTrack())
        return false;
    // How far the picture gets depends on AdvanceTime and SyncTo having moved the pair's clock
    // beforehand.
    return pair->GetVideoTrack()->DecodeUntil(pair->GetClock(), target);
}

void cMovieStream::ResetTime(cSoundCursor& cursor)
{
    if (cursor.decoderPair)
        cursor.decoderPair->ResetClock();
}

void cMovieStream::Stop(cSoundCursor& cursor)
{
    cMovieDecoderPair* pair = cursor.decoderPair.get();
    if (!pair)
        return;
    if (pair->GetAudioTrack())
        pair->GetAudioTrack()->Stop();
    if (pair->GetVideoTrack())
        pair->GetVideoTrack()->Stop();
}

void cMovieStream::StopSound(cSoundCursor& cursor)
{
    if (cursor.decoderPair && cursor.decoderPair->GetAudioTrack())
        cursor.decoderPair->GetAudioTrack()->Stop();
}

void cMovieStream::AdvanceTime(cSoundCursor& cursor, float dt)
{
    if (cursor.decoderPair)
        cursor.decoderPair->AdvanceClock(dt);
}

void cMovieStream::SyncTo(cSoundCursor& cursor, double time)
{
    if (cursor.decoderPair)
        cursor.decoderPair->SyncTo(time);
}

void cMovieStream::FollowClock(cSoundCursor& alphaCursor, const cSoundCursor& colourCursor)
{
    // A companion without a video track has nothing to keep in step, and the colour cursor needs a
    // pair to have a clock to copy.
    if (alphaCursor.decoderPair && alphaCursor.decoderPair->GetVideoTrack() && colourCursor.decoderPair)
        alphaCursor.decoderPair->SyncTo(colourCursor.decoderPair->GetClock());
}

cDirectXTexture* cMovieStream::CreateFrameTexture(bool)
{
    if (!HasVideo())
        return nullptr;
    auto* texture = new cDirectXTexture();
    // Created at the size probed in the constructor; when creation fails the texture is deleted
    // and null is returned, as for a movie without video.
    if (!texture->Create(m_frameWidth, m_frameHeight, ENGINE_FORMAT_A8R8G8B8, kManagedPool, false))
    {
        delete texture;
        return nullptr;
    }
    return texture;
}
