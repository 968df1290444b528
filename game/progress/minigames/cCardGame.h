#pragma once

#include "game/progress/minigames/cMiniGameWindow.h"

#include <string>
#include <vector>

// The card-matching game: face-down cards are turned two at a time ("turn_1"); once the turns have played, a
// matching pair is put away ("hide") and a mismatched pair turns back ("turn_2"). When no card is left the window
// plays "win" and closes. Each show plays "start" over the window and deals a new game.
//
// Scene: the cards are the window's children "card_1N", "card_2N" and "card_3N", N counting from 1 without gaps
// within each group; each holds a child of its own name whose text property "card" names its picture (equal
// pictures match). A card without that child never matches. Every card gets an "sfx" child built from
// "minigame_hide_sfx". A scene without cards ends the game as soon as it shows.
class cCardGame : public cMiniGameWindow
{
public:
    static constexpr const char* kEffectScene = "minigame_hide_sfx";
    static constexpr const char* kEffect = "sfx";
    static constexpr const char* kPicture = "card";
    static constexpr const char* kStart = "start";
    static constexpr const char* kTurn = "turn_1";
    static constexpr const char* kTurnBack = "turn_2";
    static constexpr const char* kPutAway = "hide";

    cCardGame(const std::string& name, const cFunctorRef& onClosed, cGameObject* parent);

    void Show() override;
    bool OnInput() override;
    void Update(float dt) override;

    const std::vector<cGameObject*>& GetCards() const { return m_cards; }
    cGameObject* GetFirstCard() const { return m_pFirst; }
    cGameObject* GetSecondCard() const { return m_pSecond; }
    bool IsPairPending() const { return m_bPairPending; }

private:
    void CollectCards();
    void TurnCardsUnderThePointer();
    void ResolvePair();
    // The picture a card shows; false when the card has no child of its name.
    static bool ReadPicture(cGameObject& card, std::string& picture);
    bool IsAnyCardEnabled() const;

    std::vector<cGameObject*> m_cards;
    cGameObject* m_pFirst = nullptr;
    cGameObject* m_pSecond = nullptr;
    bool m_bPairPending = false;
};
