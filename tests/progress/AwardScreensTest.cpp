/*
 * Checks the award screens together: the window that presents a newly won award, the room whose
 * shelf shows the held awards, the flight of a copy from the window onto its shelf place, and the
 * hover bubble. The window is given the room, so confirming in the window starts the room's
 * flight, and awards that arrive while one is shown wait in the window's queue until the flight
 * before has landed. The room's own "OK" runs the handler passed to ShowAward, and only once no
 * award is on its way.
 */
#include "tests/progress/QuestTestSupport.h"

#include "game/progress/AwardTable.h"
#include "game/progress/awards/cAwardBubble.h"
#include "game/progress/awards/cAwardRoom.h"
#include "game/progress/awards/cAwardWindow.h"

#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;

// Each award gets a shelf object at z -5 and a sibling named with `extra` at z -6, spaced 60 apart
// in x; the last three numbers of "local" are the position, so index 4 stands at x 100 + 60 * 4 =
// 340, y 300.
std::string AwardObjects(const std::string& extra)
{
    std::string xml;
    for (int index = 0; index < kAwardCount; ++index)
    {
        const std::string name = AwardName(index);
        const std::string x = std::to_string(100 + 60 * index);
        xml += "<object name=\"" + name + "\" local=\"1 0 0 0 1 0 0 0 1 " + x + " 300 -5\"/>";
        xml += "<object name=\"" + name + extra + "\" local=\"1 0 0 0 1 0 0 0 1 " + x + " 300 -6\"/>";
    }
    return xml;
}

class AwardScreens : public QuestTest
{
protected:
    void SetUp() override
    {
        QuestTest::SetUp();
        std::string windowAwards;
        for (int index = 0; index < kAwardCount; ++index)
            windowAwards += "<object name=\"" + AwardName(index) + "\" local=\"1 0 0 0 1 0 0 0 1 512 400 -50\"/>";
        // All the window's awards share one position, 512 400, which is the start of each flight
        // checked below.
        Write("scenes/window_awards.rscene", "<window_awards><object name=\"awards\">" + windowAwards +
                                                 "</object><object name=\"parent\"><object name=\"ok\"/>"
                                                 "<object name=\"description\"/></object></window_awards>");
        Write("scenes/room_awards.rscene",
              "<room_awards><object name=\"podlogka\">" + AwardObjects("_button") +
                  "<object name=\"stray\"/></object><object name=\"ok\"/>"
                  "<object name=\"bubble\" local=\"1 0 0 0 1 0 0 0 1 0 0 -30\"><object name=\"up\"/>"
                  "<object name=\"down\"/><object name=\"bubble_title\"/><object name=\"bubble_description\"/>"
                  "</object></room_awards>");
        Open();
        // Only the hut's entry asks for the bubble's up arrow; the cafe, having none, shows it
        // without one.
        UseBalance(R"(<entry type="hut" name="20hut" count="20" bubble_arrow_up="1"/>)");
        room = new cAwardRoom(&manager->GetRoot());
        window = new cAwardWindow(&manager->GetRoot());
        // The window must know the room before any award is shown: confirming an award starts the
        // flight in this room.
        window->SetRoom(room);
        manager->Update(0.0f);
    }

    // Award ids are 1-based and AwardName is 0-based, so id 5 is AwardName(4), the "4school"
    // object.
    cGameObject* WindowAward(int32_t id) const { return window->FindByPath("awards/" + AwardName(id - 1)); }
    std::vector<std::string> ShownInRoom() const
    {
        std::vector<std::string> names;
        for (cGameObject* award : room->GetAwardObjects())
            if (award->IsVisible())
                names.push_back(award->GetName());
        return names;
    }
    // Frames until the flight has landed (at most two seconds).
    void Fly()
    {
        // With the midpoint reached at 0.4 s, twenty frames of 0.1 s leave room for the whole
        // flight; the loop stops at the first frame after landing.
        for (int i = 0; i < 20 && room->IsFlying(); ++i)
            manager->Update(0.1f);
    }

    cAwardRoom* room = nullptr;
    cAwardWindow* window = nullptr;
};

TEST_F(AwardScreens, TheRoomShowsExactlyTheHeldAwardsAfterASaveAndLoad)
{
    // The room lists one object beyond the kAwardCount awards, and that object stays hidden after
    // Show, since only two names are expected below.
    EXPECT_EQ(room->GetAwardObjects().size(), size_t(kAwardCount) + 1);
    state->AddAward(3);
    state->AddAward(9);
    SaveAndLoad();
    room->Show();
    // Ids 3 and 9 are the awards the room names "20cottage" and "all_complete"; after the reload
    // only these two stand visible.
    EXPECT_THAT(ShownInRoom(), ElementsAre("20cottage", "all_complete"));
}

TEST_F(AwardScreens, AnAwardIsPresentedOverTheRoomAndFliesOntoItsPlaceInAnArc)
{
    state->AddAward(5);
    window->ShowAward(cFunctorRef(), 5);
    EXPECT_TRUE(room->IsVisible());
    EXPECT_TRUE(window->IsVisible());
    EXPECT_TRUE(WindowAward(5)->IsVisible());
    EXPECT_FALSE(WindowAward(1)->IsVisible());
    // The description's text id is "awards\\" plus the award's name plus "_descr", here "4school".
    EXPECT_EQ(window->FindByPath("parent/description")->GetPropertyString("text_id"), "awards\\4school_descr");
    EXPECT_THAT(sound.calls, ElementsAre("sound award 0 0.000000 1.000000"));

    // Confirming hides the shelf object and flies a copy named with a "fly" suffix, so the real
    // object appears only once the copy lands.
    window->FindByPath("parent/ok")->FireEvent("on_click");
    ASSERT_TRUE(room->IsFlying());
    cGameObject* copy = room->GetFlyingObject();
    EXPECT_EQ(copy->GetName(), "4schoolfly");
    EXPECT_FALSE(room->FindAwardObject("4school")->IsVisible());
    manager->Update(0.4f);
    // Half way the arc is at its full height above the straight line.
    const cVector3 halfWay = copy->GetNode().GetWorldPosition();
    const cVector3 place = room->FindAwardObject("4school")->GetNode().GetWorldPosition();
    // With the shelf place at local 340 300, the midpoint is (512 + 340) / 2 = 426 in x and (400 +
    // 300) / 2 + 100 = 450 in y, 100 being the arc's height.
    EXPECT_NEAR(halfWay.x, (512.0f + place.x) / 2.0f, 0.5f);
    EXPECT_NEAR(halfWay.y, (400.0f + place.y) / 2.0f + 100.0f, 0.5f);
    Fly();
    EXPECT_TRUE(room->HasLanded());
    // The landed copy rests one unit below its shelf place in z, -5 becoming -6.
    EXPECT_EQ(copy->GetNode().GetWorldPosition(), cVector3(place.x, place.y, place.z - 1.0f));
    EXPECT_TRUE(room->FindAwardObject("4school")->IsVisible());
}

// A new award is held as soon as it is won, but the room behind the window shows it on its shelf only once the
// player has confirmed it and it has landed; the awards held before stay on their places all along. Two awards
// won together: the second stays off the shelf while the first is presented and flies, and while it is presented
// itself.
TEST_F(AwardScreens, ANewAwardStandsOnTheShelfOnlyOnceThePlayerHasConfirmedIt)
{
    state->AddAward(3);
    state->AddAward(5);
    state->AddAward(6);
    // Award 5 is presented and 6 is queued behind it; both are already held by the state, yet
    // neither shows on the shelf.
    window->ShowAward(cFunctorRef(), 5);
    window->FillAward(6);
    manager->Update(0.1f);
    EXPECT_THAT(ShownInRoom(), ElementsAre("20cottage")) << "behind the window: the award held before only";

    window->FindByPath("parent/ok")->FireEvent("on_click");
    manager->Update(0.1f);
    EXPECT_THAT(ShownInRoom(), ElementsAre("20cottage")) << "while the first flies";
    Fly();
    ASSERT_EQ(window->GetShownAward(), 6);
    EXPECT_THAT(ShownInRoom(), ElementsAre("20cottage", "4school")) << "the first has landed, the second is presented";

    window->FindByPath("parent/ok")->FireEvent("on_click");
    Fly();
    EXPECT_THAT(ShownInRoom(), ElementsAre("20cottage", "4school", "15cafe")) << "both confirmed and landed";
}

TEST_F(AwardScreens, AwardsPresentedTogetherComeInTheirOrderEachAfterTheOneBeforeHasLanded)
{
    int closed = 0;
    struct cCounter
    {
        int* count;
        void OnClose(cGameObject*) { ++*count; }
    } counter{&closed};
    // The ids go in shuffled; the tenth distinct one brings 11, the cup of all cups.
    for (int32_t id : {1, 3, 5, 7, 8, 6, 4, 2, 9, 10})
        state->AddAward(id);
    window->ShowAward(MakeFunctor(&counter, &cCounter::OnClose), 10);
    window->FillAward(11);
    // 99 is no award, so it joins no queue: only 11 waits.
    window->FillAward(99);
    EXPECT_THAT(window->GetWaiting(), ElementsAre(11));
    std::vector<int32_t> presented = {window->GetShownAward()};
    window->OnOkClick(nullptr);
    // While the confirmed award flies, the window presents nothing and reports 0.
    EXPECT_EQ(window->GetShownAward(), 0);
    Fly();
    presented.push_back(window->GetShownAward());
    window->OnOkClick(nullptr);
    Fly();
    EXPECT_THAT(presented, ElementsAre(10, 11));
    EXPECT_THAT(ShownInRoom(), ::testing::Contains("all_cups"));
    // The level's handler runs once, when the room closes after both.
    room->FindChild("ok")->FireEvent("on_click");
    EXPECT_EQ(closed, 1);
    room->Show();
    // The handler does not stay with the room: closing it a second time leaves the count at 1.
    room->FindChild("ok")->FireEvent("on_click");
    EXPECT_EQ(closed, 1);
}

// The cup of all cups comes with the tenth award held: it is presented after that award, by whichever way it was
// earned (a building, a rescue, a level's win), and only after that one.
TEST_F(AwardScreens, TheCupOfAllCupsIsPresentedAfterTheTenthAward)
{
    for (int32_t id : {1, 2, 3, 4, 6, 7, 8, 9, 10})
        state->AddAward(id);
    // With nine awards held and 11 not yet granted, filling one queues nothing behind it.
    window->FillAward(9);
    EXPECT_TRUE(window->GetWaiting().empty()) << "the ninth held brings nothing";
    window->OnOkClick(nullptr);
    Fly();

    // Award 5 is the tenth held, so the state grants 11 at once and filling 5 queues 11 behind it.
    state->AddAward(5);
    ASSERT_TRUE(state->HasAward(11));
    window->FillAward(5);
    EXPECT_EQ(window->GetShownAward(), 5);
    EXPECT_THAT(window->GetWaiting(), ElementsAre(11));
    EXPECT_THAT(ShownInRoom(), ::testing::Not(::testing::Contains("all_cups"))) << "not on the shelf before it lands";
    window->OnOkClick(nullptr);
    Fly();
    EXPECT_EQ(window->GetShownAward(), 11);
    window->OnOkClick(nullptr);
    Fly();
    EXPECT_THAT(ShownInRoom(), ::testing::Contains("all_cups"));
    EXPECT_TRUE(window->GetWaiting().empty());
}

// The room's "OK" is within reach while an award flies (the window has gone): it waits for the landing, so the
// award waiting behind it is still presented in the room, and the handler runs once, after the last.
TEST_F(AwardScreens, TheRoomClosesOnlyOnceNoAwardIsOnItsWay)
{
    int closed = 0;
    struct cCounter
    {
        int* count;
        void OnClose(cGameObject*) { ++*count; }
    } counter{&closed};
    state->AddAward(5);
    state->AddAward(6);
    // The award filled first is presented first; the id given to ShowAward waits behind it, as the
    // check after the first landing shows.
    window->FillAward(5);
    window->ShowAward(MakeFunctor(&counter, &cCounter::OnClose), 6);
    window->OnOkClick(nullptr);
    ASSERT_TRUE(room->IsFlying());
    // While the copy flies, the room's "OK" neither closes the room nor runs the handler.
    room->FindChild("ok")->FireEvent("on_click");
    EXPECT_NE(room->GetState(), uint32_t(cGameForm::STATE_DISAPPEAR)) << "the first award is on its way";
    EXPECT_EQ(closed, 0);

    Fly();
    EXPECT_EQ(window->GetShownAward(), 6) << "the second comes over the room once the first has landed";
    EXPECT_TRUE(window->IsVisible());
    window->OnOkClick(nullptr);
    Fly();
    room->FindChild("ok")->FireEvent("on_click");
    // With the queue empty and the flight landed, the same click moves the room to STATE_DISAPPEAR
    // and runs the handler once.
    EXPECT_EQ(room->GetState(), uint32_t(cGameForm::STATE_DISAPPEAR));
    EXPECT_EQ(closed, 1);
}

TEST_F(AwardScreens, HoveringAButtonShowsItsAwardsBubbleWithTheArrowTheBalanceNames)
{
    cGameObject* hut = room->FindByPath("podlogka/20hut_button");
    cGameObject* cafe = room->FindByPath("podlogka/15cafe_button");
    hut->FireEvent("on_mouse_over");
    cAwardBubble& bubble = room->GetBubble();
    EXPECT_EQ(bubble.GetAward(), "20hut");
    EXPECT_TRUE(bubble.GetObject()->IsVisible());
    EXPECT_TRUE(bubble.GetObject()->FindChild("up")->IsVisible());
    EXPECT_FALSE(bubble.GetObject()->FindChild("down")->IsVisible());
    EXPECT_EQ(bubble.GetObject()->FindChild("bubble_title")->GetPropertyString("text_id"), "awards\\20hut_title")
        << "the bubble names the award it describes";
    EXPECT_EQ(bubble.GetObject()->FindChild("bubble_description")->GetPropertyString("text_id"),
              "awards\\20hut_descr");
    const cVector3 at = bubble.GetObject()->GetNode().GetWorldPosition();
    EXPECT_EQ(at.x, hut->GetNode().GetWorldPosition().x);
    // The bubble takes the button's x but keeps its own z, -30, as the scene places it.
    EXPECT_EQ(at.z, -30.0f);
    // A mouse-out from a button other than the one the bubble describes leaves the bubble as it
    // is.
    cafe->FireEvent("on_mouse_out");
    EXPECT_EQ(bubble.GetAward(), "20hut");
    cafe->FireEvent("on_mouse_over");
    EXPECT_FALSE(bubble.GetObject()->FindChild("up")->IsVisible());
    hut->FireEvent("on_mouse_out");
    // Leaving the hut after entering the cafe keeps the cafe's bubble, as the hut no longer owns
    // it.
    EXPECT_EQ(bubble.GetAward(), "15cafe");
    cafe->FireEvent("on_mouse_out");
    EXPECT_FALSE(bubble.GetObject()->IsVisible());
}

// The bubble reaches 230 either side of its origin; the logical screen is 1024 wide.
TEST_F(AwardScreens, ABubbleBesideTheScreensEdgeStandsInsideItWithItsArrowOnTheAward)
{
    struct Case
    {
        float buttonX, bubbleX;
    };
    // The box reaches 230 from the origin, so the bubble's x is clamped to 230..794 (1024 - 230):
    // a button at 100 puts the bubble at 230, one at 950 puts it at 794, and one at 512 is left
    // alone.
    const Case cases[] = {{100.0f, 230.0f}, {512.0f, 512.0f}, {950.0f, 794.0f}};
    auto* object = new cGameObject("wide_bubble", &manager->GetRoot());
    cGameObject* up = new cGameObject("up", object);
    cGameObject* down = new cGameObject("down", object);
    cBoundingBox box;
    box.SetFromPoints({-230.0f, -50.0f, 0.0f}, {230.0f, 50.0f, 0.0f});
    object->GetNode().SetLocalBox(box);
    manager->Update(0.0f);
    cAwardBubble bubble(object);
    for (const Case& c : cases)
    {
        bubble.Show({c.buttonX, 400.0f, 0.0f}, "20hut", true);
        manager->Update(0.0f);
        EXPECT_EQ(object->GetNode().GetWorldPosition().x, c.bubbleX) << "button at " << c.buttonX;
        // The box's half height is 50, so a button at y 400 puts the bubble at 350.
        EXPECT_EQ(object->GetNode().GetWorldPosition().y, 350.0f) << "below the button by half its height";
        // The arrows follow the button, not the bubble: at button x 100 the arrow sits 100 - 230 =
        // -130 from the bubble's origin.
        EXPECT_EQ(up->GetNode().GetWorldPosition().x, c.buttonX) << "the arrow points at the award";
        EXPECT_EQ(down->GetNode().GetWorldPosition().x, c.buttonX);
    }
}

} // namespace
