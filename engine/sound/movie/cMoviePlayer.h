#pragma once

#include "engine/scene/cGameObject.h"
#include "engine/sound/movie/cMovieDrawable.h"

#include <string>

// The object kinds "movie_player" and "ogv_movie_player" (the same object; each reports its own kind name): a
// movie on a model with its sound and subtitles, drawn by the embedded cMovieDrawable. Game code starts it by
// playing a "movie_" animation of the scene and polls IsAnimationPlaying to learn when it has finished.
class cMoviePlayer : public cGameObject
{
public:
    static constexpr const char* kKind = "movie_player";
    static constexpr const char* kOgvKind = "ogv_movie_player";

    cMoviePlayer(const std::string& name, cGameObject* parent, const char* kind = kKind);
    ~cMoviePlayer() override;

    const char* GetTypeName() const override { return m_kind; }
    cMovieDrawable& GetMovieDrawable() { return m_drawable; }

private:
    cMovieDrawable m_drawable;
    const char* m_kind;
};

cGameObject* CreateMoviePlayerObject(const std::string& name, cGameObject* parent);
cGameObject* CreateOgvMoviePlayerObject(const std::string& name, cGameObject* parent);

// Sets movies up once at start-up: the colour conversion tables, the resource kind "ogv" and the two object kinds
// (this creates the scene manager when it does not exist yet). The shader name and the frame rate are accepted
// for the callers' sake and change nothing: pictures follow the movie's own frame times.
void InitMoviePlayer(const std::string& shaderName, float framesPerSecond);
