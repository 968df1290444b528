/*
 * Tests that the story script opens the hidden-object and card mini-games as dialog windows, and
 * that each game calls the script back exactly once when it ends by finding, matching or skipping,
 * but not when the script is gone or the dialogs close everything. Open writes the story, starts
 * the kit, calls the story's open function, looks the game up by name under the root and updates
 * its hierarchy before the first frame. ClickAt then picks with a ray straight along z, and
 * Records lists what the script's callback recorded.
 */
#include "engine/scene/picking/cCollisionModel.h"
#include "game/progress/minigames/cCardGame.h"
#include "game/progress/minigames/cIspyGame.h"
#include "tests/flow/DialogTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A picture with one item "cup" (the page kind: 200 x 100 units around (500, 400)) and its slot.
constexpr const char* kAttic = R"(<attic><object name="back">
    <page name="cup" local="1 0 0 0 1 0 0 0 1 500 400 0"/>
    <object name="interface">
        <object name="inventory"><object name="cup"><object name="item"/><object name="contour"/></object></object>
        <object name="skip"/><object name="menu"/>
    </object>
</object></attic>)";

// Two cards of one picture, far apart.
constexpr const char* kCards = R"(<cards>
    <page name="card_11" local="1 0 0 0 1 0 0 0 1 200 400 0"><object name="card_11" card="fir"/></page>
    <page name="card_12" local="1 0 0 0 1 0 0 0 1 700 400 0"><object name="card_12" card="fir"/></page>
    <object name="back"><object name="interface"><object name="skip"/><object name="menu"/></object></object>
</cards>)";

class MiniGameDialogsTest : public DialogTest
{
protected:
    // Returns null when no child of the root has the name or it is of another class; the story has
    // still been opened and one frame run.
    template <class Game>
    Game* Open(const std::string& kind, const std::string& name)
    {
        WriteStory(kind, name);
        Start();
        Call("story", "open");
        auto* game = dynamic_cast<Game*>(manager->GetRoot().FindChild(name));
        if (game)
            manager->UpdateHierarchy(game);
        Frame();
        return game;
    }
    void ClickAt(float x, float y)
    {
        // The ray starts at z -10 and spans 20 units along z, so it crosses the pages' plane (z 0
        // in their local matrices) at the point (x, y).
        manager->SetPickRay(cRay(cVector3(x, y, -10.0f), cVector3(0.0f, 0.0f, 20.0f)));
        Click();
    }
    // The game is open: in the dialogs' list of open windows, with the dialogs busy.
    static void ExpectOpen(cGameObject* game)
    {
        cDialogManager* dialogs = cDialogManager::GetInstance();
        EXPECT_TRUE(dialogs->IsBusy());
        EXPECT_EQ(dialogs->GetOpenWindows(), std::vector<cGameObject*>{game});
    }
    // Frames until the window has closed (and turned invisible); false after 30.
    bool PlayUntilClosed(const cGameForm& window)
    {
        // Bounded at 30 frames so a window that never closes fails the test instead of hanging it.
        for (int i = 0; i < 30; ++i)
        {
            Frame();
            if (!window.IsVisible())
                return true;
        }
        return false;
    }
};

TEST_F(MiniGameDialogsTest, ShowIspyOpensTheGameAndItCallsTheScriptBackOnceWhenAllIsFound)
{
    WriteScene("attic", kAttic);
    cIspyGame* game = Open<cIspyGame>("ispy", "attic");
    ASSERT_NE(game, nullptr);
    ExpectOpen(game);
    EXPECT_EQ(manager->GetModalTop(), game);

    // Inside the cup's page: 200 x 100 units around (500, 400) spans x 400 to 600 and y 350 to
    // 450.
    ClickAt(520.0f, 410.0f);
    EXPECT_FALSE(game->GetItem(0)->IsEnabled());
    EXPECT_TRUE(PlayUntilClosed(*game));
    EXPECT_EQ(Records(), std::vector<std::string>{"done"});
    EXPECT_FALSE(cDialogManager::GetInstance()->IsBusy());
    // Five more frames show the callback is not repeated once the game has closed.
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(Records().size(), 1u);
}

TEST_F(MiniGameDialogsTest, ShowGameOpensTheCardGameAndSkipCallsTheScriptBackOnce)
{
    WriteScene("cards", kCards);
    cCardGame* game = Open<cCardGame>("game", "cards");
    ASSERT_NE(game, nullptr);
    ExpectOpen(game);
    for (const cGameObject* card : game->GetCards())
        EXPECT_NE(card->FindChild("sfx"), nullptr);

    // The centre of card_11: it becomes the first turned card, and no pair is matched yet.
    ClickAt(200.0f, 400.0f);
    EXPECT_EQ(game->GetFirstCard(), game->GetCards()[0]);
    game->FindByPath("back/interface/skip")->FireEvent("on_click");
    EXPECT_TRUE(PlayUntilClosed(*game));
    EXPECT_EQ(Records(), std::vector<std::string>{"done"});
    EXPECT_FALSE(cDialogManager::GetInstance()->IsBusy());
}

TEST_F(MiniGameDialogsTest, AMatchedPairEndsTheCardGame)
{
    WriteScene("cards", kCards);
    cCardGame* game = Open<cCardGame>("game", "cards");
    ASSERT_NE(game, nullptr);
    // Both cards carry the picture "fir", so the second click completes the only pair.
    ClickAt(200.0f, 400.0f);
    ClickAt(700.0f, 400.0f);
    EXPECT_TRUE(PlayUntilClosed(*game));
    EXPECT_EQ(Records(), std::vector<std::string>{"done"});
}

TEST_F(MiniGameDialogsTest, AGameWhoseScriptIsGoneClosesWithoutCallingIt)
{
    WriteScene("attic", kAttic);
    cIspyGame* game = Open<cIspyGame>("ispy", "attic");
    ASSERT_NE(game, nullptr);
    // Dropping the scripts leaves the game nothing to call back when it closes.
    scripts.clear();
    game->Skip();
    EXPECT_TRUE(PlayUntilClosed(*game));
    EXPECT_TRUE(Records().empty());
}

TEST_F(MiniGameDialogsTest, CloseAllDeletesTheGamesWithoutACallback)
{
    WriteScene("attic", kAttic);
    cIspyGame* game = Open<cIspyGame>("ispy", "attic");
    ASSERT_NE(game, nullptr);
    // One frame after CloseAll the game is deleted, not just hidden, and no callback runs.
    cDialogManager::GetInstance()->CloseAll();
    Frame();
    EXPECT_EQ(manager->GetRoot().FindChild("attic"), nullptr);
    EXPECT_TRUE(cDialogManager::GetInstance()->GetOpenWindows().empty());
    EXPECT_TRUE(Records().empty());
}

TEST_F(MiniGameDialogsTest, TheMenuButtonCallsTheBoundMainMenuHandler)
{
    WriteScene("cards", kCards);
    cCardGame* game = Open<cCardGame>("game", "cards");
    ASSERT_NE(game, nullptr);
    // With no handler bound yet, the click only writes a warning to stderr.
    testing::internal::CaptureStderr();
    game->FindByPath("back/interface/menu")->FireEvent("on_click");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no main-menu handler"), std::string::npos);
    // Static because the lambda turned into a plain function pointer by unary + cannot capture;
    // reset so repeated runs start from zero.
    static int calls = 0;
    calls = 0;
    cDialogManager::GetInstance()->SetMainMenuHandler(MakeFunctor(+[](cGameObject*) { ++calls; }));
    game->FindByPath("back/interface/menu")->FireEvent("on_click");
    EXPECT_EQ(calls, 1);
}

} // namespace
