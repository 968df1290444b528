/*
 * Exercises the hidden-object mini-game: clicks on items in a picture find them, and each found
 * item's slot icon flies from the item into the bar. The fixture writes the attic scene and,
 * unless told not to, the ispy_sfx effect scene, then drives the game with scripted clicks and
 * timed frames. A find starts two fades, of the item and of its slot's contour, and a flight that
 * waits until that slot's own effect is finished by the test. The tests cover slot order, fade and
 * flight timing, win and skip endings with one close callback, a fresh game on a second Show, and
 * broken scenes.
 */
#include "game/progress/minigames/MiniGames.h"
#include "game/progress/minigames/cIspyGame.h"
#include "tests/progress/minigames/MiniGameTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Three items in the picture ("lamp" at (100, 100) and "bell" at (150, 100) overlap between x 100 and 150; "cup" at
// (300, 100)), their slots in the bar in the order bell, lamp, cup (icons 100 units apart from (100, -300)), the
// buttons, and the banner that plays "win".
constexpr const char* kAttic = R"(<attic>
    <object name="back">
        <piece name="lamp" local="1 0 0 0 1 0 0 0 1 100 100 -10"/>
        <piece name="cup" local="1 0 0 0 1 0 0 0 1 300 100 -10"/>
        <piece name="bell" local="1 0 0 0 1 0 0 0 1 150 100 -20"/>
        <object name="interface">
            <object name="inventory" local="1 0 0 0 1 0 0 0 1 0 -300 0">
                <object name="bell"><piece name="item" local="1 0 0 0 1 0 0 0 1 100 0 -5"/><object name="contour"/></object>
                <object name="lamp"><piece name="item" local="1 0 0 0 1 0 0 0 1 200 0 -5"/><object name="contour"/></object>
                <object name="cup"><piece name="item" local="1 0 0 0 1 0 0 0 1 300 0 -5"/><object name="contour"/></object>
            </object>
            <object name="skip"/>
            <object name="menu"/>
        </object>
    </object>
    <piece name="banner" plays="win"/>
</attic>)";

// The effect scene whose spark piece knows ispy_sfx, so each effect keeps playing until a test
// finishes it.
constexpr const char* kSparkle = R"(<ispy_sfx><piece name="spark" plays="ispy_sfx"/></ispy_sfx>)";

class IspyGameTest : public MiniGameTest
{
protected:
    // Passing false leaves the effect scene out; the game then reports it missing and flies icons
    // without waiting.
    cIspyGame* Open(const char* scene = kAttic, bool withEffect = true)
    {
        WriteScene("attic", scene);
        if (withEffect)
            WriteScene("ispy_sfx", kSparkle);
        OpenFolder();
        cIspyGame* game = OpenIspyGame("attic", OnClosedHandler());
        manager->UpdateHierarchy(game);
        Frame();
        return game;
    }
    // The names of the items still to find, in slot order.
    static std::string ItemsLeft(const cIspyGame& game)
    {
        std::string names;
        for (size_t i = 0; i < game.GetSlotCount(); ++i)
        {
            // A found item is disabled, so only the items still to find are joined; the result is
            // empty when all are found.
            if (game.GetItem(i)->IsEnabled())
                names += (names.empty() ? "" : " ") + game.GetItem(i)->GetName();
        }
        return names;
    }
    // Frames until the window has closed (a closed form is invisible and the update walk passes it by); the count
    // of frames it took, or -1 after 50.
    int FramesUntilClosed(cIspyGame& game, float dt = 0.1f)
    {
        for (int frames = 1; frames <= 50; ++frames)
        {
            Frame(dt);
            if (!game.IsVisible())
                return frames;
        }
        return -1;
    }
    // World positions let the tests check an icon or effect wherever its parent sits; the
    // inventory's (0, -300) offset puts the cup's icon at (300, -300, -5).
    static cVector3 WorldPosition(const cGameObject* object) { return object->GetNode().GetWorldPosition(); }
};

TEST_F(IspyGameTest, TheSlotsPairWithTheItemsOfTheirNamesAndEachGetsAnEffect)
{
    cIspyGame* game = Open();
    ASSERT_EQ(game->GetSlotCount(), 3u);
    EXPECT_EQ(game->GetItem(0)->GetName(), "bell");
    EXPECT_EQ(game->GetItem(1)->GetName(), "lamp");
    EXPECT_EQ(game->GetIcon(2), game->FindByPath("back/interface/inventory/cup/item"));
    int effects = 0;
    // Counts children named effect that hold a spark piece: one per slot, three here.
    for (cGameObject* child : game->GetChildren())
        effects += child->GetName() == "effect" && child->FindChild("spark") ? 1 : 0;
    EXPECT_EQ(effects, 3);
    EXPECT_EQ(host.opened, std::vector<cGameObject*>{game});
    EXPECT_TRUE(host.busy);
    EXPECT_EQ(manager->GetModalTop(), game);
    // Shown: the icons wait hidden behind their contours.
    EXPECT_FALSE(game->GetIcon(0)->IsVisible());
    EXPECT_TRUE(game->FindByPath("back/interface/inventory/bell/contour")->IsVisible());
}

// Clicks one after another on the same game, and the items still to find after each.
TEST_F(IspyGameTest, ClicksFindTheFirstEnabledItemInSlotOrderUnderThePointer)
{
    struct sRow
    {
        float x;
        float y;
        const char* left;
        const char* why;
    };
    // The lamp's box spans x 50-150 and the bell's x 100-200, both at y 50-150: x 130 hits both
    // and the bell's slot comes first, x 160 hits only the bell and x 60 only the lamp, and y 149
    // still lies in the cup's box.
    const sRow rows[] = {
        {700.0f, 700.0f, "bell lamp cup", "a miss finds nothing"},
        {130.0f, 100.0f, "lamp cup", "two items under the pointer: the one of the first slot"},
        {160.0f, 100.0f, "lamp cup", "a found item takes no more clicks"},
        {130.0f, 100.0f, "cup", "the same point now finds the item below"},
        {60.0f, 100.0f, "cup", "found already"},
        {300.0f, 149.0f, "", "the last item, at its edge"},
    };
    cIspyGame* game = Open();
    for (const sRow& row : rows)
    {
        ClickAt(row.x, row.y);
        EXPECT_EQ(ItemsLeft(*game), row.left) << row.why;
    }
    // Each find started its own flight and two fades (the item and its slot's contour).
    EXPECT_EQ(game->GetFlightCount(), 3u);
    EXPECT_EQ(game->GetFadeCount(), 6u);
    // Nothing is left to find, yet the game is not finished: no effect has been finished, so no
    // flight has run.
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(IspyGameTest, AClickWithoutAPressEdgeOrAfterTheEndFindsNothing)
{
    cIspyGame* game = Open();
    // With the ray on the cup and the button held down for two frames, the cup is found once;
    // after Skip a click on the bell and the lamp finds nothing.
    manager->SetPickRay(cRay(cVector3(300.0f, 100.0f, -500.0f), cVector3(0.0f, 0.0f, 1000.0f)));
    Frame(0.0f, true);
    Frame(0.0f, true);
    EXPECT_EQ(ItemsLeft(*game), "bell lamp");
    game->Skip();
    ClickAt(100.0f, 100.0f);
    EXPECT_EQ(ItemsLeft(*game), "bell lamp");
}

TEST_F(IspyGameTest, AFoundItemFadesAndItsCopyFliesIntoTheSlotAfterTheEffect)
{
    cIspyGame* game = Open();
    cGameObject* cup = game->GetItem(2);
    cGameObject* icon = game->GetIcon(2);
    cGameObject* contour = game->FindByPath("back/interface/inventory/cup/contour");
    // The click's frames take no time, so the checks below start with the fades and the effect at
    // their beginning.
    ClickAt(300.0f, 100.0f);

    // The copy appears where the item was; the effect plays in front of it.
    EXPECT_TRUE(icon->IsVisible());
    EXPECT_EQ(WorldPosition(icon), cVector3(300.0f, 100.0f, -10.0f));
    cGameObject* effect = game->FindByPath("effect");
    cGameObject* cupEffect = nullptr;
    for (cGameObject* child : game->GetChildren())
        cupEffect = child->GetName() == "effect" && child->IsAnimationPlaying("ispy_sfx") ? child : cupEffect;
    ASSERT_NE(cupEffect, nullptr);
    EXPECT_NE(cupEffect, effect) << "the third slot's effect, not the first";
    EXPECT_EQ(WorldPosition(cupEffect), cVector3(300.0f, 100.0f, -1000.0f));

    // While the effect plays the copy waits; the fades run meanwhile.
    Frame(0.2f);
    EXPECT_EQ(WorldPosition(icon), cVector3(300.0f, 100.0f, -10.0f));
    // Alpha falls from 1 to 0.5 in the first 0.2 s; by 0.5 s both fades are done, the item and
    // contour are hidden and no fade is left.
    EXPECT_FLOAT_EQ(cup->GetNode().GetLocalColor().a, 0.5f);
    EXPECT_FLOAT_EQ(contour->GetNode().GetLocalColor().a, 0.5f);
    Frame(0.3f);
    EXPECT_FALSE(cup->IsVisible());
    EXPECT_FALSE(contour->IsVisible());
    EXPECT_EQ(game->GetFadeCount(), 0u);

    // Then it flies in a straight line, at the front, for half a second.
    Finish(*game, "ispy_sfx");
    // The frame that sees the effect ended also moves the flight by its full 0.25 s: half of the
    // 0.5 s flight puts y at 100 + (-300 - 100) / 2 = -100, x stays 300 because item and icon
    // share it, and z is already at the front.
    Frame(0.25f);
    const cVector3 halfway = WorldPosition(icon);
    EXPECT_FLOAT_EQ(halfway.x, 300.0f);
    EXPECT_FLOAT_EQ(halfway.y, -100.0f);
    EXPECT_FLOAT_EQ(halfway.z, -1000.0f);
    Frame(0.25f);
    EXPECT_EQ(WorldPosition(icon), cVector3(300.0f, -300.0f, -1000.0f));
    EXPECT_EQ(game->GetFlightCount(), 0u);
}

TEST_F(IspyGameTest, EachFlightWaitsForItsOwnEffect)
{
    cIspyGame* game = Open();
    ClickAt(300.0f, 100.0f);
    ClickAt(60.0f, 100.0f);
    // Only the cup's effect ends.
    for (cGameObject* child : game->GetChildren())
    {
        // Only the cup's effect sits at x 300; the lamp's, at x 100, keeps playing.
        if (child->GetName() == "effect" && child->GetNode().GetWorldPosition().x == 300.0f)
            Finish(*child, "ispy_sfx");
    }
    Frame(0.5f);
    EXPECT_EQ(WorldPosition(game->GetIcon(2)), cVector3(300.0f, -300.0f, -1000.0f));
    // The lamp's icon still waits where the lamp was, so one flight remains.
    EXPECT_EQ(WorldPosition(game->GetIcon(1)), cVector3(100.0f, 100.0f, -10.0f));
    EXPECT_EQ(game->GetFlightCount(), 1u);
}

TEST_F(IspyGameTest, FindingEverythingPlaysWinThenClosesAndCallsBackOnce)
{
    cIspyGame* game = Open();
    // x 130 finds the bell and then the lamp; x 300 finds the cup.
    for (float x : {130.0f, 130.0f, 300.0f})
        ClickAt(x, 100.0f);
    // All three effects end together, and the two half-second frames run the fades and flights
    // out, after which the game is finished and playing win.
    Finish(*game, "ispy_sfx");
    Frame(0.5f);
    Frame(0.5f);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_TRUE(game->IsAnimationPlaying("win"));
    // The window waits for "win".
    Frame();
    Frame();
    EXPECT_EQ(game->GetState(), cGameForm::STATE_WORKING);
    EXPECT_TRUE(host.busy);
    // Once win is finished the window closes, calling back once and clearing the busy flag.
    Finish(*game, "win");
    EXPECT_GT(FramesUntilClosed(*game), 0);
    EXPECT_EQ(closed, std::vector<cGameObject*>{game});
    EXPECT_FALSE(host.busy);
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(closed.size(), 1u);
}

TEST_F(IspyGameTest, SkipHidesAtTheNextWorkingUpdateWithoutWinAndCallsBackOnce)
{
    cIspyGame* game = Open();
    game->FindByPath("back/interface/skip")->FireEvent("on_click");
    // The second skip, like the one on the closed window below, changes nothing: busyChanges holds
    // one busy and one idle.
    game->FindByPath("back/interface/skip")->FireEvent("on_click");
    EXPECT_TRUE(game->IsFinished());
    Frame();
    EXPECT_GE(game->GetState(), cGameForm::STATE_DISAPPEAR);
    EXPECT_EQ(Piece(game, "banner")->Plays("win"), 0);
    EXPECT_GT(FramesUntilClosed(*game), 0);
    game->FindByPath("back/interface/skip")->FireEvent("on_click");
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(closed, std::vector<cGameObject*>{game});
    EXPECT_EQ(host.busyChanges, (std::vector<bool>{true, false}));
}

TEST_F(IspyGameTest, SkipDuringTheAppearanceWaitsForTheWorkingState)
{
    std::string scene = kAttic;
    // Replaces the 11 characters of plays="win" so the banner also knows appear; the appearance
    // then runs until the test finishes it, and the skip waits in STATE_APPEAR.
    scene.replace(scene.find("plays=\"win\""), 11, "plays=\"win appear\"");
    cIspyGame* game = Open(scene.c_str());
    game->Skip();
    Frame();
    Frame();
    EXPECT_EQ(game->GetState(), cGameForm::STATE_APPEAR);
    Finish(*game, "appear");
    EXPECT_GT(FramesUntilClosed(*game), 0);
    EXPECT_EQ(closed.size(), 1u);
}

TEST_F(IspyGameTest, TheMenuButtonAsksTheHostForTheMainMenu)
{
    cIspyGame* game = Open();
    game->FindByPath("back/interface/menu")->FireEvent("on_click");
    EXPECT_EQ(host.mainMenus, 1);
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(IspyGameTest, ShowingAgainPutsEverythingBackForANewGame)
{
    cIspyGame* game = Open();
    // Kept to check that Show puts the icon back where its slot had it.
    const cMatrix iconMatrix = game->GetIcon(0)->GetNode().GetLocalMatrix();
    ClickAt(130.0f, 100.0f);
    // Half a second ends the bell's fades, but its effect is never finished, so its flight has not
    // started when the game is skipped.
    Frame(0.5f);
    game->Skip();
    ASSERT_GT(FramesUntilClosed(*game), 0);

    // Show clears the finished flag, drops flights and fades, re-enables every item and restores
    // colours, visibility and the icon's matrix.
    game->Show();
    EXPECT_FALSE(game->IsFinished());
    EXPECT_EQ(game->GetFlightCount(), 0u);
    EXPECT_EQ(game->GetFadeCount(), 0u);
    EXPECT_EQ(ItemsLeft(*game), "bell lamp cup");
    EXPECT_TRUE(game->GetItem(0)->IsVisible());
    EXPECT_EQ(game->GetItem(0)->GetNode().GetLocalColor(), cColor(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_FALSE(game->GetIcon(0)->IsVisible());
    EXPECT_EQ(game->GetIcon(0)->GetNode().GetLocalMatrix(), iconMatrix);
    cGameObject* contour = game->FindByPath("back/interface/inventory/bell/contour");
    EXPECT_TRUE(contour->IsVisible());
    EXPECT_EQ(contour->GetNode().GetLocalColor(), cColor(1.0f, 1.0f, 1.0f, 1.0f));
    game->Skip();
    ASSERT_GT(FramesUntilClosed(*game), 0);
    EXPECT_EQ(closed.size(), 2u) << "one call per game";
}

TEST_F(IspyGameTest, WithoutTheEffectSceneTheFlightStartsAtOnce)
{
    CaptureStderr();
    cIspyGame* game = Open(kAttic, false);
    EXPECT_NE(GetCapturedStderr().find("\"ispy_sfx\" is missing"), std::string::npos);
    ClickAt(300.0f, 100.0f);
    // With no effect to wait for, the first 0.25 s frame already takes the icon halfway, to y
    // -100.
    Frame(0.25f);
    EXPECT_FLOAT_EQ(WorldPosition(game->GetIcon(2)).y, -100.0f);
}

TEST_F(IspyGameTest, ASlotWithoutItsItemOrIconIsLeftOutAndTheRestPlays)
{
    // The ghost slot has no item in the picture and the lamp's slot has no item icon, so only the
    // cup's slot is kept.
    const char* scene = R"(<attic>
        <object name="back">
            <piece name="cup" local="1 0 0 0 1 0 0 0 1 300 100 -10"/>
            <piece name="lamp" local="1 0 0 0 1 0 0 0 1 100 100 -10"/>
            <object name="interface"><object name="inventory">
                <object name="ghost"><piece name="item"/></object>
                <object name="lamp"><object name="contour"/></object>
                <object name="cup"><piece name="item"/></object>
            </object></object>
        </object>
    </attic>)";
    CaptureStderr();
    cIspyGame* game = Open(scene);
    const std::string log = GetCapturedStderr();
    EXPECT_NE(log.find("slot \"ghost\" without an item of its name"), std::string::npos) << log;
    EXPECT_NE(log.find("slot \"lamp\" without its \"item\" icon"), std::string::npos) << log;
    ASSERT_EQ(game->GetSlotCount(), 1u);
    // The left-out item never counts: finding the cup ends the game.
    ClickAt(300.0f, 100.0f);
    Finish(*game, "ispy_sfx");
    // No piece here lists win in its plays, and the window closes without the test finishing it.
    EXPECT_GT(FramesUntilClosed(*game), 0);
    EXPECT_EQ(closed.size(), 1u);
}

TEST_F(IspyGameTest, AMissingSceneEndsTheGameAtOnceAndStillCallsBack)
{
    OpenFolder();
    CaptureStderr();
    // Only the folder is opened, with no scene written: the game reports nowhere missing, ends at
    // once and still calls back once.
    cIspyGame* game = OpenIspyGame("nowhere", OnClosedHandler());
    EXPECT_NE(GetCapturedStderr().find("\"nowhere\" is missing"), std::string::npos);
    EXPECT_GT(FramesUntilClosed(*game), 0);
    EXPECT_EQ(closed.size(), 1u);
    EXPECT_FALSE(host.busy);
}

TEST_F(IspyGameTest, TheWindowLeavesTheHostsListWhenDestroyed)
{
    cIspyGame* game = Open();
    // Deleting the window reports it to the host as destroyed but does not call the close
    // callback.
    delete game;
    EXPECT_EQ(host.destroyed, std::vector<const cGameObject*>{game});
    EXPECT_TRUE(closed.empty());
}

} // namespace
