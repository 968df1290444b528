/*
 * Runs the card-matching game over the window's numbered card children. CollectCards gathers the
 * cards once, at construction. Show deals a new game, and OnInput turns the cards under a click.
 * Update settles the pending pair once the turn has played, and the game is won when no card is
 * left enabled.
 */
#include "game/progress/minigames/cCardGame.h"

#include "engine/core/cLogger.h"
#include "engine/forms/FormScenes.h"
#include "engine/scene/picking/cCollisionModel.h"

#include <algorithm>

namespace {

const char* const kGroups[] = {"card_1", "card_2", "card_3"};

} // namespace

cCardGame::cCardGame(const std::string& name, const cFunctorRef& onClosed, cGameObject* parent)
    : cMiniGameWindow(name, onClosed, BUSY_UNTIL_HIDDEN, parent)
{
    CollectCards();
}

void cCardGame::CollectCards()
{
    for (const char* group : kGroups)
        FindNumberedChildren(group, m_cards, 1);
    bool warned = false;
    for (cGameObject* card : m_cards)
    {
        // A card without a picture child is still collected and turns, but ReadPicture fails for
        // it.
        if (!card->FindChild(card->GetName()))
            LOG_ERROR("The card \"%s\" of the scene \"%s\" has no child of its name with its picture; it never matches",
                      card->GetName().c_str(), GetName().c_str());
        auto* effect = new cGameObject(kEffect, card);
        // Only the first failed build logs; every card still gets its effect child.
        if (!BuildFormFromScene(*effect, kEffectScene) && !warned)
        {
            LOG_WARNING("The effect scene \"%s\" is missing; matched cards go without it", kEffectScene);
            warned = true;
        }
    }
}

void cCardGame::Show()
{
    cMiniGameWindow::Show();
    PlayBoth(*this, kStart);
    // Cards put away in an earlier game are enabled again.
    for (cGameObject* card : m_cards)
        card->SetEnabled(true);
    m_pFirst = nullptr;
    m_pSecond = nullptr;
    m_bPairPending = false;
    // Nothing to match would leave the player in a window that only skip can end, and a scene without cards
    // usually has no skip button either.
    SetFinished(m_cards.empty());
}

bool cCardGame::OnInput()
{
    // Clicks are ignored while a pair waits to be settled or once the game is finished.
    if (!m_bPairPending && !IsFinished() && IsClick())
        TurnCardsUnderThePointer();
    return cMiniGameWindow::OnInput();
}

void cCardGame::TurnCardsUnderThePointer()
{
    // Overlapping cards under one click all turn; the first two form the pair and the others turn in vain.
    for (cGameObject* card : m_cards)
    {
        // Disabled cards and the card already picked first are skipped, so clicking the first card
        // again cannot make it the second.
        if (!card->IsEnabled() || card == m_pFirst ||
            !card->GetNode().GetCollisionModel().IntersectRay(card->GetLocalPickRay()))
            continue;
        // For example, a click over overlapping cards A, B and C with none picked: A becomes
        // first, B second and the pair waits; C turns but is not recorded.
        if (!m_pFirst)
            m_pFirst = card;
        else if (!m_pSecond)
        {
            m_pSecond = card;
            m_bPairPending = true;
        }
        PlayBoth(*card, kTurn);
    }
}

void cCardGame::Update(float dt)
{
    cMiniGameWindow::Update(dt);
    // The pair is settled only after kTurn has stopped playing on the window, so the player sees
    // both faces first.
    if (m_bPairPending && !IsFinished() && !IsPlayingEither(*this, kTurn))
        ResolvePair();
    UpdateFinished();
}

bool cCardGame::ReadPicture(cGameObject& card, std::string& picture)
{
    cGameObject* face = card.FindChild(card.GetName());
    if (!face)
        return false;
    picture = face->GetPropertyString(kPicture);
    return true;
}

void cCardGame::ResolvePair()
{
    std::string first;
    std::string second;
    // The check stops at the first card without a picture, so two cards without pictures never
    // match.
    const bool match = ReadPicture(*m_pFirst, first) && ReadPicture(*m_pSecond, second) && first == second;
    for (cGameObject* card : {m_pFirst, m_pSecond})
    {
        // Matched cards are disabled, so later clicks skip them and IsAnyCardEnabled stops
        // counting them.
        if (match)
            card->SetEnabled(false);
        PlayBoth(*card, match ? kPutAway : kTurnBack);
    }
    // Win runs only after the last pair is put away.
    if (match && !IsAnyCardEnabled())
        Win();
    // Cleared after a match and a mismatch alike, so the next click starts a new pair.
    m_pFirst = nullptr;
    m_pSecond = nullptr;
    m_bPairPending = false;
}

bool cCardGame::IsAnyCardEnabled() const
{
    return std::any_of(m_cards.begin(), m_cards.end(), [](const cGameObject* card) { return card->IsEnabled(); });
}
