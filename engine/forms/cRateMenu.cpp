#include "engine/forms/cRateMenu.h"

#include "engine/forms/FormScenes.h"
#include "engine/forms/cRatingPrompt.h"
#include "engine/scene/cSceneManager.h"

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
}

void cRateMenu::Show()
{
    cModalForm::Show();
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
