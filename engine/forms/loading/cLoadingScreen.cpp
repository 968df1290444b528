#include "engine/forms/loading/cLoadingScreen.h"

#include "engine/app/shell/cWin32Application.h"
#include "engine/core/resources/cResourceHandle.h"
#include "engine/forms/FormScenes.h"
#include "engine/forms/boxes/MessageBoxes.h"
#include "engine/forms/loading/cLogoForm.h"
#include "engine/graphics/textures/cTextureResource.h"
#include "engine/scene/cSceneManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

const char* const kScene = "game_loading";
const char* const kFadeIn = "fadein";
constexpr auto kPause = std::chrono::milliseconds(10);
// The bar counts as full this close to its end.
constexpr float kEndTolerance = 0.001f;

void SetCloseHandler(const cFunctorRef& handler)
{
    if (cWin32Application::IsCreated())
        cWin32Application::GetInstance()->SetCloseHandler(handler);
}

void Pause()
{
    std::this_thread::sleep_for(kPause);
}

} // namespace

cLoadingScreen::cLoadingScreen(cGameObject* parent)
    : cGameForm("loading", parent), m_onComplete(GetEventEntry("on_complete")), m_pause(Pause)
{
    InstallCloseHandler();
}

cLoadingScreen::~cLoadingScreen()
{
    // The thread's step reads this screen's members: it ends before they do.
    Stop();
    if (!m_bLoadedNotified)
        SetCloseHandler(cFunctorRef());
}

void cLoadingScreen::InstallCloseHandler()
{
    SetCloseHandler(MakeFunctor(this, &cLoadingScreen::OnCloseRequest));
}

void cLoadingScreen::AddSplashLogos(bool loadScene, const tLogoList& logos, float blackSeconds)
{
    if (loadScene)
        BuildFormFromScene(*this, kScene);
    if (logos.empty())
    {
        // The entry names the screen (moved under the parent it has), so a screen destroyed before the next
        // update takes its entry, and the callback, with it.
        GetSceneManager()->QueueReparent(this, GetParent(), MakeFunctor(this, &cLoadingScreen::ShowOnQueue));
        return;
    }
    for (size_t i = 0; i < logos.size(); ++i)
    {
        cGameForm* next = i == 0 ? static_cast<cGameForm*>(this) : m_logos.back();
        auto* logo = new cLogoForm(logos[i].first, next);
        cTextureResource* texture = FindResource<cTextureResource>(logos[i].second);
        logo->SetLogoTexture(texture);
        ReleaseResource(texture);
        m_logos.push_back(logo);
    }
    m_logos.back()->Show();
    m_logos.back()->PlayMotion(kFadeIn);
    m_logos.back()->PlayAnimation(kFadeIn);
    m_logos.back()->AppearFrom(blackSeconds);
}

void cLoadingScreen::ShowOnQueue(uintptr_t)
{
    Show();
}

void cLoadingScreen::Show()
{
    InstallCloseHandler();
    // The progress animation is posed by Update, never run by itself.
    PlayMotion(kProgressAnimation);
    PlayAnimation(kProgressAnimation);
    StopMotion();
    StopAnimation();
    m_progressLength = std::max(GetAnimationLengthByName(kProgressAnimation),
                                GetMotionLengthByName(kProgressAnimation));
    if (GetStageProgress() < 1.0f)
        return cGameForm::Show();
    // Loading ended behind the logos: a bar shown only to be taken away again would draw under the last logo's
    // fade, and the next screen would come while both still fade. The screen stays out of sight and closes as
    // the last logo goes.
    m_shownProgress = m_progressLength;
    PoseProgress();
    PassOver();
}

void cLoadingScreen::PassOver()
{
    m_bPassedOver = true;
    // Visible, so that the scene updates it, with nothing of its own drawn.
    for (cGameObject* child : GetChildren())
        child->SetVisible(false);
    SetVisible(true);
}

void cLoadingScreen::Update(float dt)
{
    cGameForm::Update(dt);
    if (m_pause)
        m_pause();
    const float target = GetStageProgress() * m_progressLength;
    m_shownProgress = std::clamp(m_shownProgress + dt, std::min(0.0f, target), std::max(0.0f, target));
    PoseProgress();
    if (!IsDone())
        return;
    if (!m_bLoadedNotified)
    {
        m_bLoadedNotified = true;
        SetCloseHandler(cFunctorRef());
        OnLoaded();
    }
    // The screen leaves only once no logo draws over it: whatever follows it must find the screen clear.
    if (!AreLogosHidden())
        return;
    if (m_bPassedOver)
    {
        m_bPassedOver = false;
        SelectState(STATE_CLOSED);
        return;
    }
    if (std::fabs(m_shownProgress - m_progressLength) < kEndTolerance && GetState() == STATE_WORKING)
        Hide();
}

void cLoadingScreen::PoseProgress()
{
    SetMotionTimeByName(kProgressAnimation, m_shownProgress);
    // A screen without the animation has no length to divide by.
    const float fraction = m_progressLength > 0.0f ? m_shownProgress / m_progressLength : 0.0f;
    SetAnimationTimeNormalizedByName(kProgressAnimation, fraction);
}

void cLoadingScreen::SelectState(uint32_t state)
{
    cGameForm::SelectState(state);
    if (state != STATE_CLOSED)
        return;
    // Only now: a next screen shown as this one starts to fade would lie under its bar and texts.
    FireEntry(m_onComplete);
    // This runs inside the scene's update, under its lock, and a stage of the thread may be waiting for that lock:
    // the thread is joined once the update has let it go, and only then do the logos (which the thread asks) and the
    // screen go.
    GetSceneManager()->QueueAfterUpdate(this, MakeFunctor(this, &cLoadingScreen::FinishClosing));
}

void cLoadingScreen::FinishClosing(uintptr_t)
{
    Stop();
    for (cLogoForm* logo : m_logos)
        logo->RequestDelete();
    m_logos.clear();
    RequestDelete();
}

bool cLoadingScreen::AreLogosHidden() const
{
    return std::none_of(m_logos.begin(), m_logos.end(), [](const cLogoForm* logo) { return logo->IsOnScreen(); });
}

bool cLoadingScreen::RunStage()
{
    if (!m_bBoxesCreated.load())
    {
        CreateMessageBoxes();
        m_bBoxesCreated.store(true);
        return true;
    }
    const bool logosHidden = AreLogosHidden();
    if (!IsDone())
        LoadStage();
    return !(IsDone() && logosHidden);
}

bool cLoadingScreen::Step()
{
    const bool more = RunStage();
    // Loading is done and a logo still shows: nothing to do but wait for it, without spinning a core.
    if (more && IsDone())
        std::this_thread::sleep_for(kPause);
    return more;
}

void cLoadingScreen::OnCloseRequest(uintptr_t)
{
    Stop();
    SetCloseHandler(cFunctorRef());
    // The logos stay in the scene until it goes; the first one must not show a destroyed screen.
    if (!m_logos.empty())
        m_logos.front()->ForgetNextForm();
    // Called from the window's events, never inside a scene walk: the screen may go at once.
    delete this;
    if (cWin32Application::IsCreated())
        cWin32Application::GetInstance()->Quit();
}
