/*
 * Plays the content's sample hidden-object and card mini-games to the end by simulated clicks,
 * checking first that each scene has its motions, buttons and pickable items. Each frame feeds the
 * fake input, runs the scene manager's input walk, then steps the kit by 0.05 s. A click aims a
 * vertical pick ray at an object's world position, then sends a press frame and a release frame.
 * Each test opens its game with CountClose as the close callback, plays until the window hides,
 * and expects exactly one close and an idle dialog manager.
 */
#include "engine/scene/cSceneManager.h"
#include "engine/scene/picking/cCollisionModel.h"
#include "game/flow/dialogs/cDialogManager.h"
#include "game/progress/minigames/MiniGames.h"
#include "game/progress/minigames/cCardGame.h"
#include "game/progress/minigames/cIspyGame.h"
#include "tests/gamekit/cGameLogicKit.h"
#include "tests/scene/FakeInput.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Counts calls of CountClose; SetUp zeroes it, because the global outlives each test and the tests
// expect exactly one close.
int g_closed = 0;

void CountClose(cGameObject*)
{
    ++g_closed;
}

// The game's own mini-game scenes, played through to the end as a player would: a click on each thing to find, on
// each pair of cards.
class ContentMiniGamesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kit.StartIn(FM_SOURCE_DIR "/content");
        dialogs = cDialogManager::GetInstance();
        g_closed = 0;
    }
    // A frame of the game: the frame's left button, the input walk, then the kit's frame.
    void Frame(bool leftDown = false)
    {
        input.Frame(leftDown);
        GetSceneManager()->ProcessInput();
        kit.Step(0.05f);
    }
    // A click straight down onto the world point.
    void ClickOn(const cVector3& point)
    {
        // The ray keeps the point's x and y and starts at z -1500 with direction (0, 0, 3000), so
        // picking hits what lies under the point.
        GetSceneManager()->SetPickRay(cRay(cVector3(point.x, point.y, -1500.0f), cVector3(0.0f, 0.0f, 3000.0f)));
        // The press and the release need separate frames for the input walk to see both.
        Frame(true);
        Frame(false);
    }
    // Frames until the window has closed; false after ten seconds of game time.
    bool PlayUntilClosed(const cGameObject& window)
    {
        // 200 frames of 0.05 s each give the ten-second limit.
        for (int i = 0; i < 200 && window.IsVisible(); ++i)
            Frame();
        return !window.IsVisible();
    }

    cGameLogicKit kit;
    cFakeInput input;
    cDialogManager* dialogs = nullptr;
};

TEST_F(ContentMiniGamesTest, TheSampleHiddenObjectGameHasItsPartsAndEndsWhenAllIsFound)
{
    cIspyGame* game = OpenIspyGame("ispy_sample", MakeFunctor(&CountClose));
    ASSERT_EQ(game->GetSlotCount(), 5u);
    EXPECT_TRUE(dialogs->IsBusy());
    EXPECT_GT(game->GetMotionLengthByName("win"), 0.0f);
    EXPECT_NE(game->FindByPath(cMiniGameWindow::kSkipButton), nullptr);
    EXPECT_NE(game->FindByPath(cMiniGameWindow::kMenuButton), nullptr);
    for (size_t i = 0; i < game->GetSlotCount(); ++i)
        EXPECT_TRUE(game->GetItem(i)->GetNode().GetCollisionModel().HasData()) << game->GetItem(i)->GetName();
    for (const cGameObject* child : game->GetChildren())
    {
        if (child->GetName() == "effect")
        {
            EXPECT_GT(child->GetMotionLengthByName(cIspyGame::kEffectScene), 0.0f);
        }
    }
    kit.StepFrames(10);
    for (size_t i = 0; i < game->GetSlotCount(); ++i)
    {
        ClickOn(game->GetItem(i)->GetNode().GetWorldPosition());
        // A found item is disabled as soon as it is clicked, before the window closes.
        EXPECT_FALSE(game->GetItem(i)->IsEnabled()) << game->GetItem(i)->GetName();
    }
    EXPECT_TRUE(PlayUntilClosed(*game));
    EXPECT_EQ(g_closed, 1);
    EXPECT_FALSE(dialogs->IsBusy());
    // Each copy reached its slot.
    for (size_t i = 0; i < game->GetSlotCount(); ++i)
        EXPECT_TRUE(game->GetIcon(i)->IsVisible()) << i;
}

TEST_F(ContentMiniGamesTest, TheSampleCardGameDealsPairsThatCanAllBeMatched)
{
    cCardGame* game = OpenCardGame("cards_sample", MakeFunctor(&CountClose));
    ASSERT_EQ(game->GetCards().size(), 12u);
    EXPECT_GT(game->GetMotionLengthByName(cCardGame::kStart), 0.0f);
    EXPECT_GT(game->GetMotionLengthByName("win"), 0.0f);
    // Cards are grouped by the picture property of their child that carries the card's own name:
    // 12 cards in 6 groups, with each group checked for two cards below.
    std::map<std::string, std::vector<cGameObject*>> pairs;
    for (cGameObject* card : game->GetCards())
    {
        ASSERT_NE(card->FindChild(card->GetName()), nullptr) << card->GetName();
        EXPECT_TRUE(card->GetNode().GetCollisionModel().HasData()) << card->GetName();
        for (const char* motion : {cCardGame::kTurn, cCardGame::kTurnBack, cCardGame::kPutAway})
            EXPECT_GT(card->GetMotionLengthByName(motion), 0.0f) << card->GetName() << " " << motion;
        EXPECT_GT(card->FindChild(cCardGame::kEffect)->GetMotionLengthByName(cCardGame::kPutAway), 0.0f);
        pairs[card->FindChild(card->GetName())->GetPropertyString(cCardGame::kPicture)].push_back(card);
    }
    EXPECT_EQ(pairs.size(), 6u);
    kit.StepFrames(20);
    for (const auto& [picture, cards] : pairs)
    {
        ASSERT_EQ(cards.size(), 2u) << picture;
        ClickOn(cards[0]->GetNode().GetWorldPosition());
        ClickOn(cards[1]->GetNode().GetWorldPosition());
        // After the second card of a pair is clicked, the game holds the pair pending; up to 40
        // frames (2 s) let it resolve before the next pair.
        EXPECT_TRUE(game->IsPairPending()) << picture;
        for (int i = 0; i < 40 && game->IsPairPending(); ++i)
            Frame();
        EXPECT_FALSE(cards[0]->IsEnabled()) << picture;
    }
    // All six pairs are matched by now, so the game reports itself finished before its window
    // closes.
    EXPECT_TRUE(game->IsFinished());
    EXPECT_TRUE(PlayUntilClosed(*game));
    EXPECT_EQ(g_closed, 1);
    EXPECT_FALSE(dialogs->IsBusy());
}

} // namespace
