/*
 * Builds the movie window from the scene "movie" and points its movie child at the named video and
 * subtitles. Show starts the window animation, Update hides the window once that animation stops,
 * and Hide calls the script back. The window deletes itself when closed.
 */
#include "game/flow/dialogs/cMovieWindow.h"

#include "game/flow/dialogs/FormScene.h"

cMovieWindow::cMovieWindow(const std::string& name, cScriptCallback callback, cGameObject* parent)
    : cModalForm(name, parent), m_callback(std::move(callback))
{
    LoadFormScene(*this, kScene);
    if (cGameObject* movie = FindChild("movie"))
    {
        movie->SetProperty("video", name);
        movie->SetProperty("subtitle", name + "_subtitles");
    }
    GetNode().SetPosition(cVector3(0.0f, 0.0f, kDepth));
    SetDeleteWhenClosed(true);
}

void cMovieWindow::Show()
{
    cModalForm::Show();
    PlayAnimation(kAnimation);
}

void cMovieWindow::Update(float dt)
{
    cModalForm::Update(dt);
    // If the animation never plays, the first Update after Show hides the window. Hide's state
    // check keeps later frames from calling back again.
    if (GetState() != STATE_CLOSED && !IsAnimationPlaying(kAnimation))
        Hide();
}

void cMovieWindow::Hide()
{
    if (GetState() != STATE_APPEAR && GetState() != STATE_WORKING)
        return;
    cModalForm::Hide();
    m_callback.Call();
}
