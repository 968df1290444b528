#pragma once

#include "engine/forms/cModalForm.h"

// The team's credits over the main menu (scene "credits"). A click anywhere closes it. While it shows, the menu's
// logo makes way for it and comes back as it goes (SwitchMenuLogo).
class cCreditsWindow : public cModalForm
{
public:
    static constexpr const char* kName = "credits";

    // The menu may be null: the window then only shows and hides.
    cCreditsWindow(cGameObject* mainMenu, cGameObject* parent);

    bool OnInput() override;
    void OnStateChanged(uint32_t state) override;

private:
    cGameObject* m_pMainMenu;
};
