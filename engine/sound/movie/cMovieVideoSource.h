#pragma once

struct cSoundCursor;
class cDirectXTexture;
class cMovieFrameTarget;

// A movie as a source of pictures. Every operation works on the decoder pair of the cursor it is given (made by
// rewinding that cursor through the movie's reader); a cursor without one answers "not playing", time 0, no frame.
// Main thread only.
class cMovieVideoSource
{
public:
    virtual ~cMovieVideoSource() = default;

    // The sound track is still delivering or the video track still running.
    virtual bool IsPlaying(const cSoundCursor& cursor) const = 0;
    // Whether the source waits for data it reads in the background: never, every read here is synchronous.
    virtual bool IsWaiting(const cSoundCursor&) const { return false; }
    virtual float GetTime(const cSoundCursor& cursor) const = 0;
    // Brings the frame due at the pair's clock into the target (in the target's mode); true while a frame is ready.
    virtual bool Decode(cSoundCursor& cursor, cMovieFrameTarget& target) = 0;
    virtual void ResetTime(cSoundCursor& cursor) = 0;
    // The sound track becomes inactive and the video track stops.
    virtual void Stop(cSoundCursor& cursor) = 0;
    // The sound track alone becomes inactive: for a cursor whose sound nobody reads (no voice plays it), so that
    // the movie ends with its picture.
    virtual void StopSound(cSoundCursor& cursor) = 0;
    virtual void AdvanceTime(cSoundCursor& cursor, float dt) = 0;
    // The pair's clock moves to `time` when that is later (the picture follows the sound, never the reverse).
    virtual void SyncTo(cSoundCursor& cursor, double time) = 0;
    // An alpha companion's clock follows its colour movie's: taken when later, and only when the companion has
    // a video track.
    virtual void FollowClock(cSoundCursor& alphaCursor, const cSoundCursor& colourCursor) = 0;
    // A new A8R8G8B8 texture of the movie's encoded frame size (one level, managed); null without video. The
    // argument makes no difference: the alpha of a pair is written into the colour texture.
    virtual cDirectXTexture* CreateFrameTexture(bool withAlpha) = 0;
};
