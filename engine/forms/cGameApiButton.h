#pragma once

#include "engine/scene/widgets/cGameButton.h"

#include <cstdint>
#include <memory>

// The object kind "api_button": a "button" whose name picks what its click does, in place of "on_click".
// "more_games" opens the more-games link, hides its child "mark" and reports the click; "rate" offers the rating
// prompt and hides itself once the player has rated; "invite_friend" reports the click when its "text_id" names a
// text; "subscribe" and every other name do nothing. Its other events and reports are the button base's.
class cGameApiButton : public cGameButton
{
public:
    static constexpr int kInviteFriendToken = 1000028;

    explicit cGameApiButton(std::string name, cGameObject* parent = nullptr);

    const char* GetTypeName() const override { return "api_button"; }
    void Click() override;

private:
    void OnMoreGames();
    void OnRate();
    void OnInviteFriend();

    // Seen by the rating prompt's close handler, which may outlive the button: it shows or hides the button
    // only while this points to it.
    std::shared_ptr<cGameApiButton*> m_self;
};

// Adds the kinds that live with the forms to the scene's kind registry ("api_button").
void RegisterFormKinds();
