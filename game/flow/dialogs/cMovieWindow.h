#pragma once

#include "engine/forms/cModalForm.h"
#include "game/flow/dialogs/cScriptCallback.h"

#include <string>

// A movie that a script shows, with its subtitles, built from the compiled scene "movie": its child "movie" (a
// movie player) plays the movie of the window's name with the subtitles named like it with "_subtitles" appended.
// The window stays while its animation "movie_oteli_v1" (the movie's own) plays, then hides, calls the script back
// and deletes itself. It stands in front of everything else (z -1500) and does not make the dialogs manager busy.
class cMovieWindow : public cModalForm
{
public:
    static constexpr const char* kScene = "movie";
    static constexpr const char* kAnimation = "movie_oteli_v1";
    static constexpr float kDepth = -1500.0f;

    cMovieWindow(const std::string& name, cScriptCallback callback, cGameObject* parent);

    void Update(float dt) override;
    void Show() override;
    // Only an appearing or working window hides and calls the script back, once.
    void Hide() override;

private:
    cScriptCallback m_callback;
};
