#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/graphics/models/cMesh.h"
#include "engine/sound/cSoundCursor.h"
#include "engine/sound/movie/MovieSubtitles.h"
#include "engine/sound/movie/cMovieFrameTarget.h"
#include "engine/sound/movie/cMovieResource.h"

#include <memory>
#include <string>
#include <vector>

class cDirectXTexture;
class cMovieVideoSource;
class cSoundVoice;

// One movie playing on a model: the mesh it is shown on, the frame texture the decoded pictures go into (layer 0
// of the mesh's first material), the movie and its "_alpha" companion, the voice playing its sound track, the
// cursors the pictures are decoded through and the subtitles with the line shown now.
//
// Clock: each update moves the movie clock by the frame time; when the picture is drawn the clock jumps ahead to
// the voice's play position whenever the sound is ahead, so the picture follows the sound, never the reverse. The
// colour movie decodes through the voice's cursor while there is a voice, else through the playback's own; the
// companion always through its own cursor, its clock following the colour clock.
//
// Main thread only; the voice's sound track is read by the sound service thread through the same decoder pair
// (the pair's tracks share nothing but the file).
class cMoviePlayback
{
public:
    cMoviePlayback();
    ~cMoviePlayback();
    cMoviePlayback(const cMoviePlayback&) = delete;
    cMoviePlayback& operator=(const cMoviePlayback&) = delete;

    // Closes what plays, then starts the movie of that name (and its "_alpha" companion when there is one) from
    // the beginning. Without a movie of that name nothing plays.
    void Open(const std::string& name);
    // Stops both movies, gives the voice back and lets go of the movies; the frame texture keeps the last picture.
    void Close();
    // The sound track is still delivering (to a voice that plays it) or the picture still running.
    bool IsPlaying() const;

    // The mesh's animation, the movie clocks and the subtitle line of the new movie time; the due pictures too when
    // the movie was not drawn since the last update.
    void Update(float dt);
    // Brings the picture due at the movie clock into the frame texture, then draws the mesh with the colour.
    void Render(const cColor& color);

    // Replaces the subtitles by the lines of the named "xml" resource; an empty or unknown name leaves none.
    void LoadSubtitles(const std::string& name);
    const std::vector<cMovieSubtitle>& GetSubtitles() const { return m_subtitles; }
    // The index of the line shown now, or -1; and its opacity.
    int GetCurrentSubtitle() const { return m_currentSubtitle; }
    float GetSubtitleAlpha() const { return m_subtitleAlpha; }

    cMesh& GetMesh() { return m_mesh; }
    cDirectXTexture* GetFrameTexture() const { return m_pFrameTexture.get(); }
    cSoundVoice* GetVoice() const { return m_pVoice; }
    bool HasMovie() const { return static_cast<bool>(m_video); }
    bool HasAlpha() const { return static_cast<bool>(m_alpha); }
    // Seconds of movie time of the colour movie (0 without one).
    float GetTime() const;

private:
    cMovieVideoSource* Video() const;
    cMovieVideoSource* Alpha() const;
    // The cursor the colour movie decodes through.
    cSoundCursor& ColourCursor();
    const cSoundCursor& ColourCursor() const;
    // The frame texture of the new movie, shown on layer 0 of the mesh's first material.
    void MakeFrameTexture();
    // Starts the sound track and both decoders from the beginning.
    void Start();
    // Decodes the due pictures into the frame texture.
    void UpdateClock();

    cMesh m_mesh;
    std::unique_ptr<cDirectXTexture> m_pFrameTexture;
    cMovieFrameTarget m_target;
    cMovieHandle m_video;
    cMovieHandle m_alpha;
    cSoundVoice* m_pVoice = nullptr;
    cSoundCursor m_ownCursor;
    cSoundCursor m_alphaCursor;
    std::vector<cMovieSubtitle> m_subtitles;
    int m_currentSubtitle = -1;
    float m_subtitleAlpha = 1.0f;
    // Render ran since the last update.
    bool m_bDrawn = false;
};
