#pragma once

#include "engine/graphics/text/cTextGeometry.h"
#include "engine/scene/cDrawable.h"
#include "engine/sound/movie/cMoviePlayback.h"

#include <cstdint>
#include <map>
#include <string>

// What a movie player draws: a movie on a model (cMoviePlayback) and the subtitle line of the moment over it.
//
// A movie starts when an animation whose name begins with "movie_" is played: the scene adds such names to the
// drawable (their "animation" records; other names are ignored), and playing one opens the movie named by the
// owner's "video" property from its beginning. It plays once, until its sound and its picture have both ended or
// the animation is stopped; "video" alone starts nothing.
//
// Subtitles are laid out centred in the width of the owner's box and drawn at the height "y" (10 by default), just
// in front of the picture, with the line's opacity; without a font ("font_id" unset and no font registered) none
// show. Owner properties: "video" (read and write), "subtitle" (the subtitle file's resource name), "font_id",
// "y" (read and write); "shader", "filter" and "model" as for models, the filter applying to every material.
class cMovieDrawable : public cDrawable
{
public:
    static constexpr const char* kAnimationPrefix = "movie_";
    // Subtitle lines are centred across the layout rectangle.
    static constexpr int32_t kSubtitleLayout = 2;
    static constexpr float kDefaultSubtitleY = 10.0f;

    cMovieDrawable();
    ~cMovieDrawable() override;

    cMoviePlayback& GetPlayback() { return m_playback; }
    const std::string& GetVideo() const { return m_video; }
    const std::map<std::string, float>& GetAnimations() const { return m_animations; }
    cTextGeometry& GetSubtitleText() { return m_subtitleText; }
    // The index of the subtitle line laid out in the subtitle text, or -1.
    int GetShownSubtitle() const { return m_shownSubtitle; }
    void SetSubtitles(const std::string& name);
    void SetFont(int32_t id);

    bool SetProperty(int32_t id, const std::string& text) override;

    float GetAnimationLength() override { return 0.0f; }
    float GetAnimationTime() override { return 0.0f; }
    void PlayAnimation(const std::string& name) override;
    void ResumeAnimation() override {}
    void PlayAnimationLoop(const std::string&, bool) override {}
    void SetAnimationTime(float) override {}
    void SetAnimationTimeNormalized(float) override {}
    void StopAnimation() override { m_playback.Close(); }
    // The movie is playing (see cMoviePlayback::IsPlaying).
    bool IsAnimationPlaying() override { return m_playback.IsPlaying(); }
    bool IsAnimationPlayingByName(const std::string& name) override;
    bool IsCurrentAnimation(const std::string& name) override { return name == m_currentAnimation; }
    std::string GetAnimationName() override { return m_currentAnimation; }
    bool IsAnimationLooping() override { return false; }
    // Adds the animation (the scene's animation records come this way) when its name has the movie prefix.
    void SetAnimationSpeed(const std::string& name, float speed) override;

    void Attach(cGameObject* owner) override;
    cMesh* GetMesh() override { return &m_playback.GetMesh(); }
    const cMesh* GetMeshView() override { return &m_playback.GetMesh(); }
    void Draw() override;
    void Update(float dt) override;
    void UpdateObjectBounds() override;
    void SetModel(const std::string& name) override;
    void SetUvOffset(float, float) override {}

private:
    void SetFilter(const std::string& text);
    void SetShader(const std::string& name);
    // The owner's box from its origin, in whole units: where subtitles are laid out.
    cTextRect OwnerRect() const;
    void DrawSubtitle();

    cMoviePlayback m_playback;
    cTextGeometry m_subtitleText;
    int m_shownSubtitle = -1;
    float m_y = kDefaultSubtitleY;
    std::string m_video;
    std::string m_currentAnimation;
    std::map<std::string, float> m_animations;
};
