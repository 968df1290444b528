/*
 * A modal rating menu built from one of two scenes chosen by variant. Its buttons set a result
 * that OnClosed passes to the close handler before the menu deletes itself. A star button's click
 * plays "tap" on a fully opaque child; the next left click plays "untap", and once that ends the
 * star rejoins the menu's "working" motion at the menu's time. While a star is tapped or
 * untapping, the working state cannot end.
 */
#include "engine/forms/cRateMenu.h"

#include "engine/forms/FormScenes.h"
#include "engine/forms/cRatingPrompt.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneServices.h"
#include "engine/scene/input/InputEdges.h"

#include <string>

namespace {

const char* const kSceneOfVariant[] = {"window_rating", "rating"};

} // namespace

cRateMenu::cRateMenu(int variant, const cFunctorRef& closeHandler)
    : cModalForm("rate_menu")
    , m_closeHandler(closeHandler)
    , m_result(variant == VARIANT_PROMPT ? cRatingPrompt::RESULT_RATE : cRatingPrompt::RESULT_RATE_FROM_WINDOW)
{
    SetWorkingMotionOnly(true);
    Build(variant);
    BindButtons();
    GetSceneManager()->QueueReparent(this, &GetSceneManager()->GetRoot());
}

void cRateMenu::Build(int variant)
{
    const bool window = variant != VARIANT_PROMPT;
    // Any variant other than the prompt loads the window scene. If that leaves the menu without
    // children, the prompt scene is loaded instead.
    BuildFormFromScene(*this, kSceneOfVariant[window ? VARIANT_WINDOW : VARIANT_PROMPT]);
    if (window && GetChildren().IsEmpty())
        BuildFormFromScene(*this, kSceneOfVariant[VARIANT_PROMPT]);
}

void cRateMenu::BindButtons()
{
    const cFunctorRef rate = MakeFunctor(this, &cRateMenu::OnRate);
    const cFunctorRef noThanks = MakeFunctor(this, &cRateMenu::OnNoThanks);
    const cFunctorRef later = MakeFunctor(this, &cRateMenu::OnRemindLater);
    SetDescendantEventHandler("rate_now", "on_click", rate);
    SetDescendantEventHandler("rate", "on_click", rate);
    SetDescendantEventHandler("no", "on_click", noThanks);
    SetDescendantEventHandler("remind", "on_click", later);
    SetDescendantEventHandler("cancel", "on_click", later);
    const cFunctorRef star = MakeFunctor(this, &cRateMenu::OnStar);
    // Numbering stops at the first missing index: with but1, but2 and but4, but4 stays unbound.
    for (int n = 1; cGameObject* button = FindDescendant("but" + std::to_string(n)); ++n)
        button->SetEventHandler("on_click", star);
}

void cRateMenu::Show()
{
    cModalForm::Show();
    // A menu that ended up with no content closes at once and reports no thanks.
    if (!GetChildren().IsEmpty())
        return;
    m_result = cRatingPrompt::RESULT_NO_THANKS;
    Hide();
}

void cRateMenu::OnRate(cGameObject*)
{
    Hide();
}

void cRateMenu::OnNoThanks(cGameObject*)
{
    m_result = cRatingPrompt::RESULT_NO_THANKS;
    Hide();
}

void cRateMenu::OnRemindLater(cGameObject*)
{
    m_result = cRatingPrompt::RESULT_REMIND_LATER;
    Hide();
}

void cRateMenu::OnClosed()
{
    InvokeFunctor(m_closeHandler, static_cast<uintptr_t>(m_result));
    RequestDelete();
}

void cRateMenu::OnStar(cGameObject* sender)
{
    // Further star clicks are ignored until the tapped star has untapped. Among clicks in one
    // frame, the last one is kept pending.
    if (m_pTappedStar || m_bUntapping)
        return;
    m_pPendingStar = sender;
}

void cRateMenu::Update(float dt)
{
    cModalForm::Update(dt);
    if (m_pPendingStar)
        TapPendingStar();
    if (m_bUntapping && !IsMotionPlayingByName("untap"))
        FinishUntap();
}

bool cRateMenu::UpdateWorking(float dt)
{
    if (m_pTappedStar || m_bUntapping)
        return false;
    return cModalForm::UpdateWorking(dt);
}

void cRateMenu::TapPendingStar()
{
    for (cGameObject* child : m_pPendingStar->GetChildren())
    {
        // Only a fully opaque child takes the tap. If none is, the star stays pending and is tried
        // again each frame.
        if (child->GetWorldAlpha() != 1.0f)
            continue;
        // The menu's "working" motion pauses while the star plays its own motions, and FinishUntap
        // resumes it.
        StopMotionByName("working");
        child->PlayMotion("tap");
        m_pPendingStar = nullptr;
        m_pTappedStar = child;
        return;
    }
}

void cRateMenu::FinishUntap()
{
    m_bUntapping = false;
    ResumeMotionByName("working");
    // The star takes up the menu's "working" where the menu stands, so both move in step again.
    const float time = GetMotionTimeByName("working");
    m_pTappedStar->PlayMotion("working");
    m_pTappedStar->SetMotionTimeByName("working", time);
    m_pTappedStar = nullptr;
}

bool cRateMenu::OnInput()
{
    // The untap needs a left click after the tap motion has finished; until then, input goes to
    // the base form.
    if (!m_pTappedStar || m_bUntapping || IsMotionPlayingByName("tap") ||
        !InputEdges::WasMousePressed(InputEdges::kLeftButton))
        return cModalForm::OnInput();
    m_pTappedStar->PlayMotion("untap");
    m_bUntapping = true;
    // Marks the click as consumed, so it is not acted on again elsewhere.
    if (cSceneServices* services = cSceneServices::Get())
        services->SetClickConsumed(true);
    return true;
}
