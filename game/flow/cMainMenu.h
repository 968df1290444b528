#pragma once

#include "engine/forms/menus/cGameMainMenu.h"

class cCreditsWindow;
class cGame;

// The game's main menu: the engine's menu, tied to the game's fade between screens and to the story. It darkens
// the screen as it leaves and, once dark, runs the main script's "main" and restarts the player's quests from the
// saved game, so that a player loaded from the menu plays on with their own quests. Coming back from a level it
// stays transparent until the fade has darkened the screen. Its quit button asks the game's exit question.
class cMainMenu : public cGameMainMenu
{
public:
    // The game may be null (no fade, no main script): the menu then behaves as the engine's.
    explicit cMainMenu(cGame* game);

    bool UpdateAppear(float dt) override;
    bool UpdateDisappear(float dt) override;
    void OnStateChanged(uint32_t state) override;
    // From a button: the game's exit question (which also opens the distribution's exit links). Without a sender:
    // quits.
    void Quit(cGameObject* sender) override;
    // "menu_board/credits": the credits window, made under the scene root at the first click and kept.
    void ShowCredits(cGameObject*);
    cCreditsWindow* GetCredits() const { return m_pCredits; }

private:
    cGameForm* EffectForm() const;
    bool IsEffectIn(uint32_t state) const;

    cGame* m_pGame;
    // Lives in the scene tree with the menu.
    cCreditsWindow* m_pCredits = nullptr;
};

// Plays "show_logo" or "hide_logo" on the menu, as a motion and as a model animation. A reversal half way continues
// from the mirrored point (the logo half shown is half hidden); a fresh start begins at the start.
void SwitchMenuLogo(bool show, cGameObject& menu);
