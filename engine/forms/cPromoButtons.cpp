/*
 * Binds the promo buttons' clicks to the singleton's handlers. These report a token and, for more
 * games, also open the link.
 */
#include "engine/forms/cPromoButtons.h"

#include "engine/app/analytics/cReportingAPI.h"
#include "engine/core/cFunctor.h"
#include "engine/forms/cPromoLinks.h"
#include "engine/scene/cGameObject.h"

namespace {

void BindPromoClick(cGameObject* form, const char* name, void (cPromoButtons::*method)(cGameObject*))
{
    if (cGameObject* button = form->FindDescendant(name))
        button->SetEventHandler("on_click", MakeFunctor(cPromoButtons::GetInstance(), method));
}

} // namespace

cPromoButtons::cPromoButtons()
{
    DestroyLast(this);
}

void cPromoButtons::OnNewsletter(cGameObject*)
{
    GetReportingAPI()->Report(kNewsletterToken);
}

void cPromoButtons::OnMoreGames(cGameObject*)
{
    GetReportingAPI()->Report(kMoreGamesToken);
    cPromoLinks::GetInstance()->Open(cPromoLinks::LINK_MORE_GAMES);
}

void BindPromoButtons(cGameObject* form)
{
    if (!form)
        return;
    // Reuses the newsletter binder, so both entry points bind "newsletter_hwr" the same way.
    BindNewsletterButton(form);
    BindPromoClick(form, "more_games", &cPromoButtons::OnMoreGames);
}

void BindNewsletterButton(cGameObject* form)
{
    if (form)
        BindPromoClick(form, "newsletter_hwr", &cPromoButtons::OnNewsletter);
}
