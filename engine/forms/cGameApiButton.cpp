/*
 * Dispatches a click on an "api_button" by the button's name. The rate action gives the rating
 * prompt a close handler that reaches the button only through a weak pointer to m_self, so a
 * handler that outlives the button leaves it alone. RegisterFormKinds makes the kind creatable by
 * name.
 */
#include "engine/forms/cGameApiButton.h"

#include "engine/app/analytics/cReportingAPI.h"
#include "engine/core/text/cTextManager.h"
#include "engine/forms/cPromoButtons.h"
#include "engine/forms/cPromoLinks.h"
#include "engine/forms/cRatingPrompt.h"
#include "engine/scene/cSceneManager.h"

#include <string_view>

namespace {

// The rate button's close handler: after the menu closes the button stays only while the player has not rated.
class cRateButtonRefresh : public cFunctor
{
public:
    explicit cRateButtonRefresh(const std::shared_ptr<cGameApiButton*>& button) : m_button(button) {}

    uintptr_t GetTarget() const override { return reinterpret_cast<uintptr_t>(this); }
    uintptr_t GetMethod() const override { return 0; }
    // Returns 1 while the player has not rated, so the button stays, and 0 once they have. The
    // visibility is set only if the button still exists.
    int32_t Invoke(uintptr_t) override
    {
        const bool show = !GetRatingPrompt()->IsDone();
        // Lock fails once the button, and with it the shared m_self, is destroyed.
        if (const auto button = m_button.lock())
            (*button)->SetVisible(show);
        return show;
    }

private:
    std::weak_ptr<cGameApiButton*> m_button;
};

} // namespace

cGameApiButton::cGameApiButton(std::string name, cGameObject* parent)
    : cGameButton(std::move(name), parent)
    , m_self(std::make_shared<cGameApiButton*>(this))
{
}

void cGameApiButton::Click()
{
    const std::string_view name = GetName();
    if (name == "more_games")
        OnMoreGames();
    else if (name == "rate")
        OnRate();
    else if (name == "invite_friend")
        OnInviteFriend();
}

void cGameApiButton::OnMoreGames()
{
    cPromoLinks::GetInstance()->Open(cPromoLinks::LINK_MORE_GAMES);
    if (cGameObject* mark = FindChild("mark"))
        mark->SetVisible(false);
    GetReportingAPI()->Report(cPromoButtons::kMoreGamesToken);
}

void cGameApiButton::OnRate()
{
    // Each click hands the prompt a new handler that holds its own weak copy of m_self.
    GetRatingPrompt()->ShowRateButton(cFunctorRef(new cRateButtonRefresh(m_self)), -1);
}

void cGameApiButton::OnInviteFriend()
{
    if (!cTextManager::GetInstance()->GetText(GetPropertyString("text_id")).empty())
        GetReportingAPI()->Report(kInviteFriendToken);
}

void RegisterFormKinds()
{
    GetSceneManager()->GetKinds().Register("api_button", cObjectKindRegistry::CreatorOf<cGameApiButton>);
}
