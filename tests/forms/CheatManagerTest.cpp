/*
 * Drives the cheat manager through a fake input and checks the results: how pointer drags become
 * swipe directions, how Ctrl with an upward swipe toggles the scene's debug bounds, and how the
 * gesture object is created, found and deleted under the scene root. It also checks how switching
 * cheat mode is announced. The fixture adds the fake input to the base fixture's fresh scene
 * manager. `PointAt` moves the pointer, and `Drag` plays a press frame and then a release frame,
 * polling after each. `Record` hooks recorders onto the gesture object, so `fired` lists its
 * events in the order they fired.
 */
#include "engine/forms/boxes/MessageBoxes.h"
#include "engine/forms/boxes/cOkMessageBox.h"
#include "engine/forms/cheats/cCheatGestureObject.h"
#include "engine/forms/cheats/cCheatManager.h"
#include "platform/window/KeyCodes.h"
#include "tests/forms/FormTestSupport.h"
#include "tests/scene/FakeInput.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

class CheatManagerTest : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        input = std::make_unique<cFakeInput>();
    }
    cCheatManager& Cheats() { return *GetCheatManager(); }
    // The pointer is given as a pick ray along +z that starts at (x, y).
    void PointAt(float x, float y) { manager->SetPickRay(cRay(cVector3(x, y, 0.0f), cVector3(0.0f, 0.0f, 1.0f))); }
    // A drag with the left button from (0, 0) by (dx, dy), Ctrl held or not; returns what the release frame's
    // poll says.
    int32_t Drag(float dx, float dy, bool ctrl, bool& withCtrl)
    {
        const std::initializer_list<uint8_t> keys = {KeyCode::LeftControl};
        const std::initializer_list<uint8_t> none = {};
        PointAt(0.0f, 0.0f);
        // The press frame's Poll starts tracking at (0, 0). Only the Poll after the release frame,
        // with the pointer at (dx, dy), is expected to report a direction.
        input->Frame(true, ctrl ? keys : none);
        Cheats().Poll(withCtrl);
        PointAt(dx, dy);
        input->Frame(false, ctrl ? keys : none);
        return Cheats().Poll(withCtrl);
    }
    // The gesture object's events, recorded by name.
    void Record(cGameObject& object)
    {
        for (const char* event : {"on_multy_touch", "on_slide_left", "on_slide_right", "on_slide_up", "on_slide_down"})
        {
            // `handlers` owns each recorder, and the functor gets only its raw pointer. The
            // recorders must therefore stay in the fixture for as long as the object can fire.
            handlers.push_back(std::make_unique<cEventRecorder>(event, &fired));
            object.SetEventHandler(event, MakeFunctor(handlers.back().get(), &cEventRecorder::OnEvent));
        }
    }

    // Every recorder appends to the same vector, so one list keeps the firing order across all
    // five events.
    struct cEventRecorder
    {
        cEventRecorder(std::string name, std::vector<std::string>* out) : event(std::move(name)), pOut(out) {}
        void OnEvent(cGameObject*) { pOut->push_back(event); }
        std::string event;
        std::vector<std::string>* pOut;
    };

    std::unique_ptr<cFakeInput> input;
    std::vector<std::string> fired;
    std::vector<std::unique_ptr<cEventRecorder>> handlers;
};

TEST_F(CheatManagerTest, ADragLongerThanTheSwipeDistanceGivesItsDirection)
{
    Cheats().SetEnabled(true, false, false);
    struct cRow
    {
        float dx, dy;
        int32_t direction;
    };
    // The first two rows bound the swipe distance at 100: exactly 100 gives nothing, and 100.5
    // already swipes. In the other rows the larger axis picks the direction, and equal axes, as in
    // (120, 120), go vertical.
    const cRow rows[] = {
        {100.0f, 0.0f, cCheatManager::DIRECTION_NONE}, // exactly the distance: no swipe
        {100.5f, 0.0f, cCheatManager::DIRECTION_RIGHT},
        {-150.0f, 20.0f, cCheatManager::DIRECTION_LEFT},
        {10.0f, 150.0f, cCheatManager::DIRECTION_UP},
        {-10.0f, -150.0f, cCheatManager::DIRECTION_DOWN},
        {120.0f, 120.0f, cCheatManager::DIRECTION_UP},    // a diagonal counts as vertical
        {120.0f, -120.0f, cCheatManager::DIRECTION_DOWN},
        {3.0f, 4.0f, cCheatManager::DIRECTION_NONE},
    };
    for (const cRow& row : rows)
    {
        // It starts true so the check can see that Poll writes false when no Ctrl is held.
        bool withCtrl = true;
        EXPECT_EQ(Drag(row.dx, row.dy, false, withCtrl), row.direction) << row.dx << ", " << row.dy;
        EXPECT_FALSE(withCtrl);
        EXPECT_EQ(Cheats().GetLastDirection(), row.direction);
    }
    // No row holds Ctrl, so no swipe here may toggle the bounds.
    EXPECT_FALSE(manager->GetDebugBounds()) << "only Ctrl with an upward swipe toggles the bounds";
}

TEST_F(CheatManagerTest, WhileOffPollReturnsNothingAndChangesNothing)
{
    bool withCtrl = false;
    Cheats().SetEnabled(true, false, false);
    PointAt(0.0f, 0.0f);
    input->Frame(true, {KeyCode::LeftControl});
    Cheats().Poll(withCtrl);
    ASSERT_TRUE(Cheats().IsTracking());
    // Cheat mode is switched off in the middle of a drag that Ctrl started.
    Cheats().SetEnabled(false, false, false);
    PointAt(300.0f, 0.0f);
    input->Frame(false, {KeyCode::LeftControl});
    // It is set to true so the check can show that Poll left it unwritten.
    withCtrl = true;
    EXPECT_EQ(Cheats().Poll(withCtrl), cCheatManager::DIRECTION_NONE);
    EXPECT_TRUE(withCtrl) << "untouched";
    EXPECT_TRUE(Cheats().IsTracking()) << "untouched";
    EXPECT_EQ(Cheats().GetLastDirection(), cCheatManager::DIRECTION_NONE);
}

TEST_F(CheatManagerTest, CtrlAndAnUpwardSwipeToggleTheDebugBoundsAndFireTheGestureEvents)
{
    // The third argument asks for the gesture object, which is looked up under the root as
    // "cheat_manager" after an Update.
    Cheats().SetEnabled(true, false, true);
    manager->Update(0.0f);
    cGameObject* gesture = manager->GetRoot().FindChild("cheat_manager");
    ASSERT_NE(gesture, nullptr);
    EXPECT_EQ(gesture, Cheats().GetGestureObject());
    Record(*gesture);
    // Ctrl comes after the press: tracking starts where the pointer is when Ctrl is first seen.
    PointAt(0.0f, 0.0f);
    input->Frame(true);
    manager->Update(0.0f);
    PointAt(10.0f, 0.0f);
    input->Frame(true, {KeyCode::RightControl});
    manager->Update(0.0f);
    PointAt(10.0f, 200.0f);
    input->Frame(false, {KeyCode::RightControl});
    manager->Update(0.0f);
    // With Ctrl held, "on_multy_touch" fires before the direction's own event.
    EXPECT_EQ(fired, (std::vector<std::string>{"on_multy_touch", "on_slide_up"}));
    EXPECT_TRUE(manager->GetDebugBounds());
    // Without Ctrl a swipe fires only its direction.
    fired.clear();
    PointAt(0.0f, 0.0f);
    input->Frame(true);
    manager->Update(0.0f);
    PointAt(-200.0f, 0.0f);
    input->Frame(false);
    manager->Update(0.0f);
    EXPECT_EQ(fired, (std::vector<std::string>{"on_slide_left"}));
    EXPECT_TRUE(manager->GetDebugBounds());
}

TEST_F(CheatManagerTest, SwitchingOffDeletesTheGestureObjectAndClearsTheDebugBounds)
{
    Cheats().SetEnabled(true, false, true);
    manager->Update(0.0f);
    // The bounds are set directly, so the switch-off alone is what must clear them.
    manager->SetDebugBounds(true);
    Cheats().SetEnabled(false, false, true);
    EXPECT_FALSE(manager->GetDebugBounds());
    EXPECT_EQ(Cheats().GetGestureObject(), nullptr);
    EXPECT_FALSE(IsCheatModeEnabled());
    manager->Update(0.0f);
    EXPECT_EQ(manager->GetRoot().FindChild("cheat_manager"), nullptr);
}

TEST_F(CheatManagerTest, TheGestureObjectExistsOnlyWhenAskedForAndOnce)
{
    struct cRow
    {
        bool enabled, withGesture;
        bool exists;
    };
    // The repeated third row shows that asking again makes no second object. The fourth row drops
    // the object while cheats stay on. The last row shows that a request for the gesture while
    // switched off makes none.
    const cRow rows[] = {{true, false, false}, {true, true, true}, {true, true, true}, {true, false, false},
                         {false, true, false}};
    for (const cRow& row : rows)
    {
        Cheats().SetEnabled(row.enabled, false, row.withGesture);
        manager->Update(0.0f);
        EXPECT_EQ(Cheats().GetGestureObject() != nullptr, row.exists);
        int count = 0;
        // It counts children by name, so a duplicate "cheat_manager" would be caught even when the
        // manager's pointer looks right.
        for (size_t i = 0; i < manager->GetRoot().GetChildren().Size(); ++i)
            count += manager->GetRoot().GetChildren()[i]->GetName() == "cheat_manager";
        EXPECT_EQ(count, row.exists ? 1 : 0);
        EXPECT_EQ(IsCheatModeEnabled(), row.enabled);
    }
}

TEST_F(CheatManagerTest, AGestureObjectDestroyedByTheSceneIsForgotten)
{
    Cheats().SetEnabled(true, false, true);
    manager->Update(0.0f);
    // The object is deleted through the scene, not the manager. The manager must notice and null
    // its pointer, or the switch-off below would delete it a second time.
    delete manager->GetRoot().FindChild("cheat_manager");
    EXPECT_EQ(Cheats().GetGestureObject(), nullptr);
    Cheats().SetEnabled(false, false, true); // nothing left to delete
    manager->Update(0.0f);
}

TEST_F(CheatManagerTest, SwitchingSaysSoInTheOkBox)
{
    CreateMessageBoxes();
    manager->Update(0.0f);
    ASSERT_NE(GetOkMessageBox(), nullptr);
    // The second argument asks for the switch to be announced. The OK box then starts appearing
    // instead of being shown at once.
    Cheats().SetEnabled(true, true, false);
    EXPECT_TRUE(GetOkMessageBox()->IsVisible());
    EXPECT_EQ(GetOkMessageBox()->GetState(), cGameForm::STATE_APPEAR);
}

TEST(CheatMode, AskingWithoutAManagerSaysOffAndMakesNone)
{
    // With every singleton gone, asking about cheat mode must answer off without creating a
    // manager.
    SingletoneBase::DestroyAll();
    EXPECT_FALSE(IsCheatModeEnabled());
    EXPECT_FALSE(cCheatManager::IsCreated());
}

} // namespace
