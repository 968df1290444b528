/*
 * Builds movie player objects under either of the two kind names and sets movies up at start-up:
 * the colour tables, the "ogv" resource kind and one factory per kind in the scene manager's kind
 * registry. Each factory passes its own kind name on, so GetTypeName reports the name an object
 * was created under.
 */
#include "engine/sound/movie/cMoviePlayer.h"

#include "engine/core/resources/cResourceManager.h"
#include "engine/scene/cSceneManager.h"
#include "engine/sound/movie/MovieColourTables.h"

cMoviePlayer::cMoviePlayer(const std::string& name, cGameObject* parent, const char* kind)
    : cGameObject(name, parent), m_kind(kind)
{
    SetDrawable(&m_drawable);
}

cMoviePlayer::~cMoviePlayer()
{
    // The base destructor fires "on_delete" after the drawable is gone: it must not be reachable then.
    SetDrawable(nullptr);
}

cGameObject* CreateMoviePlayerObject(const std::string& name, cGameObject* parent)
{
    return new cMoviePlayer(name, parent, cMoviePlayer::kKind);
}

cGameObject* CreateOgvMoviePlayerObject(const std::string& name, cGameObject* parent)
{
    return new cMoviePlayer(name, parent, cMoviePlayer::kOgvKind);
}

// Neither parameter is named or read.
void InitMoviePlayer(const std::string&, float)
{
    // The returned tables are discarded; the call only makes them exist before any picture is
    // decoded.
    GetMovieColourTables();
    RegisterMovieResourceKind(*cResourceManager::GetInstance());
    cObjectKindRegistry& kinds = cSceneManager::GetInstance()->GetKinds();
    kinds.Register(cMoviePlayer::kKind, CreateMoviePlayerObject);
    kinds.Register(cMoviePlayer::kOgvKind, CreateOgvMoviePlayerObject);
}
