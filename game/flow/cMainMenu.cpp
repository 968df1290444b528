#include "game/flow/cMainMenu.h"

#include "engine/scene/cSceneManager.h"
#include "engine/scene/neighbours/cQuestService.h"
#include "game/flow/ExitQuestion.h"
#include "game/flow/cCreditsWindow.h"
#include "game/flow/cGame.h"
#include "game/flow/links/cExternalLinks.h"

#include <algorithm>

namespace {

constexpr cColor kOpaque(1.0f, 1.0f, 1.0f, 1.0f);
constexpr cColor kTransparent(1.0f, 1.0f, 1.0f, 0.0f);

// How far the logo's other switch has gone, 0 to 1; 1 when it is not playing.
float ProgressOf(const cGameObject& menu, const std::string& name)
{
    if (!menu.IsMotionPlayingByName(name) && !menu.IsAnimationPlaying(name))
        return 1.0f;
    return std::max(menu.GetMotionProgress(name), menu.GetAnimationProgress(name));
}

} // namespace

void SwitchMenuLogo(bool show, cGameObject& menu)
{
    const std::string name = show ? "show_logo" : "hide_logo";
    const float start = 1.0f - ProgressOf(menu, show ? "hide_logo" : "show_logo");
    menu.PlayMotion(name);
    menu.PlayAnimation(name);
    menu.SetMotionProgressByName(name, start);
    menu.SetAnimationTimeNormalizedByName(name, start);
}

cMainMenu::cMainMenu(cGame* game) : m_pGame(game) {}

cGameForm* cMainMenu::EffectForm() const
{
    return m_pGame ? m_pGame->GetEffectForm() : nullptr;
}

bool cMainMenu::IsEffectIn(uint32_t state) const
{
    const cGameForm* effect = EffectForm();
    return effect && effect->GetState() == state;
}

bool cMainMenu::UpdateAppear(float dt)
{
    const bool done = cGameMainMenu::UpdateAppear(dt);
    // Back from a level the menu waits, unseen, for the screen to go dark before it shows.
    if (m_pGame && m_pGame->HasReturnedFromGame())
        GetNode().SetLocalColor(kTransparent);
    if (IsEffectIn(STATE_APPEAR))
        return false;
    if (IsEffectIn(STATE_WORKING))
        EffectForm()->Hide();
    GetNode().SetLocalColor(kOpaque);
    return done;
}

bool cMainMenu::UpdateDisappear(float dt)
{
    if (IsEffectIn(STATE_APPEAR) || !cGameMainMenu::UpdateDisappear(dt))
        return false;
    if (cGameForm* effect = EffectForm())
        effect->Hide();
    // The player may have changed in the menu: the story and the quests start over from that player's save.
    if (m_pGame)
        m_pGame->CallMainScript("main");
    GetSceneManager()->GetQuests().Reset();
    return true;
}

void cMainMenu::OnStateChanged(uint32_t state)
{
    cGameMainMenu::OnStateChanged(state);
    if (state == STATE_DISAPPEAR)
        if (cGameForm* effect = EffectForm())
            effect->Show();
}

void cMainMenu::Quit(cGameObject* sender)
{
    if (!sender)
        return cGameMainMenu::Quit(sender);
    CloseRequestExit();
}

void cMainMenu::ShowCredits(cGameObject*)
{
    if (!m_pCredits)
    {
        m_pCredits = new cCreditsWindow(this, &GetSceneManager()->GetRoot());
        SetupPublisherLogos(*m_pCredits);
    }
    m_pCredits->Show();
}
