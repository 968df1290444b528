#pragma once

#include "engine/core/cSingleton.h"

class cGameObject;

// The newsletter and more-games buttons of the menus: each click is reported to the analytics layer, and the
// more-games button opens its link. Destroyed after every other singleton, so that no menu outlives it.
class cPromoButtons : public cSingleton<cPromoButtons>
{
    friend class cSingleton<cPromoButtons>;

public:
    static constexpr int kMoreGamesToken = 1000010;
    static constexpr int kNewsletterToken = 1000011;

    void OnNewsletter(cGameObject* sender);
    void OnMoreGames(cGameObject* sender);

private:
    cPromoButtons();
};

// Binds "on_click" of the form's descendants "newsletter_hwr" and "more_games"; nothing for a null form.
void BindPromoButtons(cGameObject* form);
// Binds only "newsletter_hwr".
void BindNewsletterButton(cGameObject* form);
