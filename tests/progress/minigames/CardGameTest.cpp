/*
 * Exercises the pair-matching mini-game through a fixture that writes its scene, opens it from the
 * test folder and drives it with scripted clicks and frames. Each card is a test piece whose turn
 * and hide animations keep running until a test finishes them, so EndTurns decides when a pair
 * resolves. A resolved pair either turns back with turn_2 or is disabled and plays hide. The tests
 * cover one game from the board's start to its win, the skip and menu buttons, overlapping, bare
 * and odd cards, a second Show that deals again, and a missing scene, checking the host's busy
 * flag and the single close callback.
 */
#include "game/progress/minigames/MiniGames.h"
#include "game/progress/minigames/cCardGame.h"
#include "tests/progress/minigames/MiniGameTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// A card of the picture at (x, y); its face is the child of its own name.
std::string Card(const std::string& name, const std::string& picture, int x, int y)
{
    // The local matrix is an identity rotation followed by the translation (x, y, 0), so with the
    // pieces' 100 x 100 pick box a card at (100, 100) takes clicks with x and y between 50 and
    // 150. The face object under the piece carries the picture that decides whether two cards
    // match.
    return "<piece name=\"" + name + "\" plays=\"turn_1 turn_2 hide\" local=\"1 0 0 0 1 0 0 0 1 " + std::to_string(x) +
           " " + std::to_string(y) + " 0\"><object name=\"" + name + "\" card=\"" + picture + "\"/></piece>";
}

// The window's scene: the board that plays "start" and "win", the cards, and the buttons.
std::string CardScene(const std::string& cards)
{
    // Only the board lists start and win in its plays, so those are the board animations a test
    // can count or finish; the skip and menu buttons are reached as back/interface/skip and
    // back/interface/menu.
    return "<cards><piece name=\"board\" plays=\"start win\"/>" + cards +
           "<object name=\"back\"><object name=\"interface\"><object name=\"skip\"/><object name=\"menu\"/>"
           "</object></object></cards>";
}

// Two pairs: bells on the left (card_11, card_21), stars on the right (card_12, card_22); card_14 follows a gap
// in its group and is no card.
const std::string kTwoPairs = CardScene(Card("card_11", "bell", 100, 100) + Card("card_12", "star", 300, 100) +
                                        Card("card_21", "bell", 100, 300) + Card("card_22", "star", 300, 300) +
                                        Card("card_14", "bell", 500, 100));

// Adds to the shared fixture helpers that turn the card game's state into plain strings, so the
// row table below compares with text.
class CardGameTest : public MiniGameTest
{
protected:
    // Writes the card scene and the hide effect each card gets as sfx/flash, opens the game on
    // "cards" with the counting close callback, and runs one frame so every test starts from a
    // shown window whose board has played start.
    cCardGame* Open(const std::string& scene = kTwoPairs)
    {
        WriteScene("cards", scene);
        WriteScene("minigame_hide_sfx", R"(<minigame_hide_sfx><piece name="flash" plays="hide"/></minigame_hide_sfx>)");
        OpenFolder();
        cCardGame* game = OpenCardGame("cards", OnClosedHandler());
        manager->UpdateHierarchy(game);
        Frame();
        return game;
    }
    // The turns of the pair end, and a frame resolves it.
    void EndTurns(cCardGame& game)
    {
        // Finishing turn_1 on the whole window is enough to resolve a pair; turn_2, played when a
        // pair turns back, is left running and does not hold up later clicks.
        Finish(game, "turn_1");
        Frame();
    }
    // Gives "-" for no card so an empty first or second choice compares with the row table's text.
    static std::string NameOf(const cGameObject* card) { return card ? card->GetName() : "-"; }
    // Joins the names of the cards still enabled, blank-separated, in the order GetCards gives
    // them; a match disables both its cards, so the string is empty once every card is put away.
    static std::string CardsLeft(const cCardGame& game)
    {
        std::string names;
        for (const cGameObject* card : game.GetCards())
        {
            if (card->IsEnabled())
                names += (names.empty() ? "" : " ") + card->GetName();
        }
        return names;
    }
    // Counts frames of 0.1 s until the window is no longer visible: 1 when the first frame closes
    // it, -1 if it is still open after 50.
    int FramesUntilClosed(cCardGame& game)
    {
        for (int frames = 1; frames <= 50; ++frames)
        {
            Frame();
            if (!game.IsVisible())
                return frames;
        }
        return -1;
    }
};

TEST_F(CardGameTest, TheCardsAreTheNumberedChildrenOfTheThreeGroupsEachWithItsEffect)
{
    cCardGame* game = Open();
    std::vector<std::string> names;
    for (const cGameObject* card : game->GetCards())
    {
        names.push_back(card->GetName());
        // Every card gets the minigame_hide_sfx scene under it as sfx/flash.
        EXPECT_NE(card->FindByPath("sfx/flash"), nullptr) << card->GetName();
    }
    EXPECT_EQ(names, (std::vector<std::string>{"card_11", "card_12", "card_21", "card_22"}));
    // card_14 is in the scene but left out of the cards, so it gets no effect.
    EXPECT_EQ(Piece(game, "card_14")->FindChild("sfx"), nullptr);
    EXPECT_EQ(Piece(game, "board")->Plays("start"), 1);
    // Opening marks the host busy and reports the window to it once.
    EXPECT_TRUE(host.busy);
    EXPECT_EQ(host.opened, std::vector<cGameObject*>{game});
}

// One game played step by step: the cards chosen and the cards still in play after each step.
TEST_F(CardGameTest, ClicksTurnCardsInPairsAndResolvedPairsMatchOrTurnBack)
{
    // The step each row takes: a click through ClickAt, a bare frame of 0.1 s, or EndTurns.
    enum eDo
    {
        CLICK,
        FRAME,
        END_TURNS,
    };
    struct sRow
    {
        eDo action;
        float x;
        float y;
        const char* first;
        const char* second;
        const char* left;
        const char* why;
    };
    const sRow rows[] = {
        {CLICK, 700, 700, "-", "-", "card_11 card_12 card_21 card_22", "a miss turns nothing"},
        {CLICK, 100, 100, "card_11", "-", "card_11 card_12 card_21 card_22", "the first card"},
        {CLICK, 100, 100, "card_11", "-", "card_11 card_12 card_21 card_22", "the first card again does nothing"},
        {CLICK, 300, 100, "card_11", "card_12", "card_11 card_12 card_21 card_22", "the second card"},
        {CLICK, 100, 300, "card_11", "card_12", "card_11 card_12 card_21 card_22", "a pending pair takes no click"},
        {FRAME, 0, 0, "card_11", "card_12", "card_11 card_12 card_21 card_22", "the pair waits for its turns"},
        {END_TURNS, 0, 0, "-", "-", "card_11 card_12 card_21 card_22", "bell and star turn back"},
        {CLICK, 100, 100, "card_11", "-", "card_11 card_12 card_21 card_22", "a new attempt"},
        {CLICK, 100, 300, "card_11", "card_21", "card_11 card_12 card_21 card_22", "two bells"},
        {END_TURNS, 0, 0, "-", "-", "card_12 card_22", "a match is put away"},
        {CLICK, 100, 100, "-", "-", "card_12 card_22", "a card put away takes no click"},
        {CLICK, 300, 300, "card_22", "-", "card_12 card_22", "any order"},
        {CLICK, 300, 100, "card_22", "card_12", "card_12 card_22", "the last pair"},
        {END_TURNS, 0, 0, "-", "-", "", "the last match"},
    };
    cCardGame* game = Open();
    for (const sRow& row : rows)
    {
        if (row.action == CLICK)
            ClickAt(row.x, row.y);
        else if (row.action == FRAME)
            Frame();
        else
            EndTurns(*game);
        EXPECT_EQ(NameOf(game->GetFirstCard()), row.first) << row.why;
        EXPECT_EQ(NameOf(game->GetSecondCard()), row.second) << row.why;
        // In every row a pair is pending exactly while a second card is chosen.
        EXPECT_EQ(game->IsPairPending(), game->GetSecondCard() != nullptr) << row.why;
        EXPECT_EQ(CardsLeft(*game), row.left) << row.why;
    }
    // card_11 turned in both of its attempts and turned back once, after the bell and star miss.
    EXPECT_EQ(Piece(game, "card_11")->Plays("turn_1"), 2);
    EXPECT_EQ(Piece(game, "card_11")->Plays("turn_2"), 1);
    EXPECT_EQ(Piece(game, "card_21")->Plays("turn_1"), 1) << "turned once: the click during the pending pair";
    EXPECT_EQ(Piece(game, "card_21")->Plays("hide"), 1);
    EXPECT_EQ(Piece(game, "card_21/sfx/flash")->Plays("hide"), 1);
    // card_12 turned back once after the first miss, and then matched with card_22.
    EXPECT_EQ(Piece(game, "card_12")->Plays("turn_2"), 1);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Piece(game, "board")->Plays("win"), 1);
}

TEST_F(CardGameTest, AfterTheLastMatchTheWindowWaitsForWinThenClosesAndCallsBackOnce)
{
    cCardGame* game = Open(CardScene(Card("card_11", "bell", 100, 100) + Card("card_12", "bell", 300, 100)));
    ClickAt(100, 100);
    ClickAt(300, 100);
    EndTurns(*game);
    ASSERT_TRUE(game->IsFinished());
    // These frames run while win still plays, and the finished game stays in STATE_WORKING through
    // them.
    Frame();
    Frame();
    EXPECT_EQ(game->GetState(), cGameForm::STATE_WORKING);
    ClickAt(100, 100);
    EXPECT_EQ(game->GetFirstCard(), nullptr) << "a finished game takes no click";
    // Finishing win lets the next frame start the disappearance; the host stops being busy there,
    // but the close callback waits until the window has closed.
    Finish(*game, "win");
    Frame();
    EXPECT_EQ(game->GetState(), cGameForm::STATE_DISAPPEAR);
    EXPECT_FALSE(host.busy) << "the card game is no longer busy once it hides";
    EXPECT_TRUE(closed.empty());
    EXPECT_GT(FramesUntilClosed(*game), 0);
    // Further frames after the close add no second callback.
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(closed, std::vector<cGameObject*>{game});
}

TEST_F(CardGameTest, OverlappingCardsUnderOneClickAllTurnAndTheFirstTwoFormThePair)
{
    cCardGame* game = Open(CardScene(Card("card_11", "bell", 100, 100) + Card("card_12", "bell", 120, 100) +
                                     Card("card_13", "star", 140, 100)));
    // x 130 lies in all three boxes (x 50-150, 70-190 as 70-170 and 90-190), so all three turn;
    // card_11 and card_12 form the pair in scene order and card_13 only plays turn_1.
    ClickAt(130, 100);
    EXPECT_EQ(NameOf(game->GetFirstCard()), "card_11");
    EXPECT_EQ(NameOf(game->GetSecondCard()), "card_12");
    EXPECT_EQ(Piece(game, "card_13")->Plays("turn_1"), 1);
    EndTurns(*game);
    // The two bells match, and card_13, turned but never part of the pair, stays in play.
    EXPECT_EQ(CardsLeft(*game), "card_13");
}

TEST_F(CardGameTest, AnOddCardCanNeverMatchAndOnlySkipEndsTheGame)
{
    cCardGame* game = Open(CardScene(Card("card_11", "bell", 100, 100) + Card("card_12", "bell", 300, 100) +
                                     Card("card_13", "bell", 500, 100)));
    ClickAt(100, 100);
    ClickAt(300, 100);
    EndTurns(*game);
    // card_13 becomes a first card with no partner left; ten frames change nothing, and the game
    // stays working until skip.
    ClickAt(500, 100);
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_FALSE(game->IsFinished());
    EXPECT_EQ(game->GetState(), cGameForm::STATE_WORKING);
    game->FindByPath("back/interface/skip")->FireEvent("on_click");
    EXPECT_GT(FramesUntilClosed(*game), 0);
    EXPECT_EQ(Piece(game, "board")->Plays("win"), 0) << "skip ends without win";
    EXPECT_EQ(closed.size(), 1u);
    EXPECT_EQ(host.busyChanges, (std::vector<bool>{true, false}));
}

TEST_F(CardGameTest, CardsWithoutTheirPictureNeverMatch)
{
    // Pieces with no face child and no hide in their plays; of the warnings the game writes for
    // them, the one for card_12 is checked.
    const std::string bare = R"(<piece name="card_11" plays="turn_1 turn_2" local="1 0 0 0 1 0 0 0 1 100 100 0"/>
                                <piece name="card_12" plays="turn_1 turn_2" local="1 0 0 0 1 0 0 0 1 300 100 0"/>)";
    CaptureStderr();
    cCardGame* game = Open(CardScene(bare));
    EXPECT_NE(GetCapturedStderr().find("\"card_12\" of the scene \"cards\" has no child of its name"),
              std::string::npos);
    ClickAt(100, 100);
    ClickAt(300, 100);
    EndTurns(*game);
    // Both stay enabled, and card_12 turns back as after any miss.
    EXPECT_EQ(CardsLeft(*game), "card_11 card_12");
    EXPECT_EQ(Piece(game, "card_12")->Plays("turn_2"), 1);
}

TEST_F(CardGameTest, ShowingAgainDealsANewGame)
{
    cCardGame* game = Open();
    ClickAt(100, 100);
    ClickAt(100, 300);
    EndTurns(*game);
    // Leaves card_12 chosen as a first card, so the new deal also has to clear the choice.
    ClickAt(300, 100);
    game->Skip();
    ASSERT_GT(FramesUntilClosed(*game), 0);
    // Show on the closed window re-enables every card, clears the choice and the finished flag,
    // and the board plays start a second time.
    game->Show();
    EXPECT_EQ(CardsLeft(*game), "card_11 card_12 card_21 card_22");
    EXPECT_EQ(game->GetFirstCard(), nullptr);
    EXPECT_FALSE(game->IsPairPending());
    EXPECT_FALSE(game->IsFinished());
    EXPECT_EQ(Piece(game, "board")->Plays("start"), 2);
}

TEST_F(CardGameTest, TheMenuButtonAsksTheHostForTheMainMenu)
{
    cCardGame* game = Open();
    game->FindByPath("back/interface/menu")->FireEvent("on_click");
    EXPECT_EQ(host.mainMenus, 1);
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(CardGameTest, ASceneWithoutCardsEndsAsSoonAsItShows)
{
    OpenFolder();
    CaptureStderr();
    // No scene is written, so the game has no cards: it reports the missing scene, counts as
    // finished at once and closes on its own with one callback.
    cCardGame* game = OpenCardGame("nowhere", OnClosedHandler());
    EXPECT_NE(GetCapturedStderr().find("\"nowhere\" is missing"), std::string::npos);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_GT(FramesUntilClosed(*game), 0);
    EXPECT_EQ(closed.size(), 1u);
    EXPECT_FALSE(host.busy);
}

} // namespace
