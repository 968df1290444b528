/*
 * Tests for cHintController, which watches registered target objects and shows a pop-up beside one
 * after the pointer has rested on it for a delay. The pop-up is either a fixed form or one made by
 * a factory handler. The fixture puts two targets at (300,300) and (600,300) under the root, with
 * a controller and a pick ray along z. cHintTarget answers that ray from a flag, so a test moves
 * the pointer by setting `underPointer`. cSlowPopup stays in its disappear state until the test
 * sets `disappeared`, which lets the tests watch the controller wait between hiding one hint and
 * showing the next.
 */
#include "engine/core/resources/cResourceManager.h"
#include "engine/forms/FormScenes.h"
#include "engine/forms/popups/cHintController.h"
#include "engine/forms/popups/cPopupForm.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/scene/picking/cPickSource.h"
#include "tests/forms/FormTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A target that the pointer is over exactly while `underPointer` is set: its own collision model answers the
// scene's pick ray with that flag.
class cHintTarget : public cGameObject, public cPickSource
{
public:
    // Registers itself as the pick source of its own node's collision model, so any pick of this
    // node is answered by the methods below.
    cHintTarget(std::string name, cGameObject* parent) : cGameObject(std::move(name), parent)
    {
        GetNode().GetCollisionModel().SetPickSource(this);
    }
    // Unregisters before the node goes, so the collision model keeps no pointer to a destroyed
    // target.
    ~cHintTarget() override { GetNode().GetCollisionModel().SetPickSource(nullptr); }

    // A cube 2000 units wide around the origin, so any bounds test passes and only `underPointer`
    // decides a hit.
    cBoundingBox GetBounds() override
    {
        cBoundingBox box;
        box.SetFromPoints({-1000.0f, -1000.0f, -1000.0f}, {1000.0f, 1000.0f, 1000.0f});
        return box;
    }
    bool IntersectsSegment(const cRay&) override { return underPointer; }
    // The hit point is always the origin; these tests only care whether the ray hits.
    bool IntersectRay(const cRay&, cVector3& point) override
    {
        point = {0.0f, 0.0f, 0.0f};
        return underPointer;
    }

    bool underPointer = false;
};

// A pop-up whose disappear state lasts until the test ends it, as one with a disappear animation does.
class cSlowPopup : public cPopupForm
{
public:
    using cPopupForm::cPopupForm;
    ~cSlowPopup() override
    {
        if (pDeleted)
            ++*pDeleted;
    }
    // While this returns false the pop-up stays in STATE_DISAPPEAR; a test sets `disappeared` to
    // let it close.
    bool UpdateDisappear(float) override { return disappeared; }
    bool disappeared = false;
    // Points at the fixture's `deleted` counter for factory pop-ups only; fixed pop-ups leave it
    // null, so deleting them counts nothing.
    int* pDeleted = nullptr;
};

class HintControllerTest : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // The ray starts at z = -100 and runs 200 units along z, crossing the z = 0 plane where
        // both targets lie.
        manager->SetPickRay(cRay({0.0f, 0.0f, -100.0f}, {0.0f, 0.0f, 200.0f}));
        hints = new cHintController("hints", &manager->GetRoot());
        first = new cHintTarget("first", &manager->GetRoot());
        second = new cHintTarget("second", &manager->GetRoot());
        first->GetNode().SetPosition({300, 300, 0});
        second->GetNode().SetPosition({600, 300, 0});
        // A zero-length update walk, so setup adds no time toward any rest.
        manager->Update(0.0f);
    }

    // One frame: the input walk, then the update walk with the step.
    void Frame(float dt)
    {
        // Input comes before update in every frame; the frame counts the tests expect, such as
        // three frames from a closed pop-up to the next target, rely on this order.
        manager->ProcessInput();
        manager->Update(dt);
    }
    void Rest(std::initializer_list<float> steps)
    {
        for (float dt : steps)
            Frame(dt);
    }
    // A factory that makes a new slow pop-up under the root at every showing and counts them.
    cFunctorRef Factory()
    {
        // The handler gets the address of a cPopupForm* slot as its integer argument and writes
        // the new pop-up into it. `made` is incremented before naming, so the first pop-up is
        // "made 1".
        return TestHandler([this](uintptr_t argument) {
            auto* popup = new cSlowPopup("made " + std::to_string(++made), &manager->GetRoot());
            popup->SetPopupBox(cBoundingBox());
            popup->pDeleted = &deleted;
            *reinterpret_cast<cPopupForm**>(argument) = popup;
        });
    }
    cSlowPopup* Fixed(const char* name)
    {
        auto* popup = new cSlowPopup(name, &manager->GetRoot());
        popup->SetPopupBox(cBoundingBox());
        return popup;
    }

    // The root owns these objects; the fixture holds raw pointers and sets them to null when a
    // test deletes one.
    cHintController* hints = nullptr;
    cHintTarget* first = nullptr;
    cHintTarget* second = nullptr;
    int made = 0;
    int deleted = 0;
};

TEST_F(HintControllerTest, ThePopupAppearsBesideTheTargetAfterTheRestDelay)
{
    hints->AddTargetObject(first, Factory());
    first->underPointer = true;
    // The rest adds up to 0.9375 s. The next frame's 0.0625 s brings it to exactly 1.0 s, so a
    // rest of exactly one second is enough.
    Rest({0.5f, 0.25f, 0.1875f});
    EXPECT_EQ(hints->GetCurrentTarget(), first);
    EXPECT_EQ(hints->GetShownPopup(), nullptr) << "just under a second is not long enough";
    EXPECT_EQ(made, 0);
    Frame(0.0625f);
    cPopupForm* popup = hints->GetShownPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(popup->GetState(), cGameForm::STATE_APPEAR);
    // With no placement box set, the pop-up lands on the target's own world position.
    EXPECT_FLOAT_EQ(popup->GetNode().GetWorldPosition().x, 300);
    EXPECT_FLOAT_EQ(popup->GetNode().GetWorldPosition().y, 300);
}

TEST_F(HintControllerTest, TheRestIsCountedFromWhenThePointerArrives)
{
    hints->AddTargetObject(first, Factory());
    // Five seconds pass with the pointer away, to show that this time is not counted later.
    Rest({5.0f});
    first->underPointer = true;
    // 0.5 + 0.25 + 0.25 = 1.0 s, the whole delay, counted only from the frame the pointer arrived.
    Rest({0.5f, 0.25f, 0.25f});
    ASSERT_NE(hints->GetShownPopup(), nullptr) << "1.0 s of rest is enough";
    EXPECT_FLOAT_EQ(hints->GetHoverTime(), 1.0f) << "the time before the pointer arrived does not count";
}

TEST_F(HintControllerTest, LeavingBeforeTheDelayShowsNothing)
{
    hints->AddTargetObject(first, Factory());
    first->underPointer = true;
    Rest({0.5f, 0.25f});
    first->underPointer = false;
    // 0.75 s were counted before leaving; the 1.5 s after leaving add nothing, and the target is
    // dropped.
    Rest({0.25f, 0.25f, 1.0f});
    EXPECT_EQ(hints->GetCurrentTarget(), nullptr);
    EXPECT_EQ(made, 0);
}

TEST_F(HintControllerTest, LeavingHidesThePopupAndAFactoryPopupIsDeletedOnceClosed)
{
    hints->AddTargetObject(first, Factory());
    first->underPointer = true;
    Rest({0.5f, 0.5f, 0.5f});
    auto* popup = static_cast<cSlowPopup*>(hints->GetShownPopup());
    ASSERT_NE(popup, nullptr);
    first->underPointer = false;
    // A single frame after leaving is enough to start the disappear and clear the target.
    Frame(0.1f);
    EXPECT_EQ(popup->GetState(), cGameForm::STATE_DISAPPEAR);
    EXPECT_EQ(hints->GetCurrentTarget(), nullptr);
    popup->disappeared = true;
    // Once the disappear ends, these frames let the controller close the factory pop-up and delete
    // it.
    Rest({0.1f, 0.1f, 0.1f});
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(hints->GetShownPopup(), nullptr);
    // The next rest makes a new pop-up.
    first->underPointer = true;
    Rest({0.5f, 0.5f, 0.5f});
    // The factory runs again at the next rest; a closed factory pop-up is not reused.
    EXPECT_EQ(made, 2);
    EXPECT_NE(hints->GetShownPopup(), nullptr);
}

TEST_F(HintControllerTest, MovingToAnotherTargetWaitsForTheFirstPopupToGo)
{
    cSlowPopup* one = Fixed("one");
    cSlowPopup* two = Fixed("two");
    // Fixed pop-ups with an empty functor, so no factory is ever called.
    hints->SetTargetPopup(first, one, cFunctorRef());
    hints->SetTargetPopup(second, two, cFunctorRef());
    first->underPointer = true;
    Rest({0.5f, 0.5f, 0.5f});
    ASSERT_EQ(hints->GetShownPopup(), one);
    first->underPointer = false;
    second->underPointer = true;
    // Even after 1.5 s over `second`, no new target is chosen while `one` is still disappearing.
    Rest({0.5f, 0.5f, 0.5f});
    EXPECT_EQ(one->GetState(), cGameForm::STATE_DISAPPEAR);
    EXPECT_EQ(hints->GetCurrentTarget(), nullptr) << "the first pop-up is still visible";
    one->disappeared = true;
    // One frame to close it, one to see it gone, one to find the second target.
    Rest({0.1f, 0.1f, 0.1f});
    EXPECT_EQ(hints->GetCurrentTarget(), second);
    EXPECT_EQ(two->GetState(), cGameForm::STATE_HIDDEN);
    // `two` shows only after a fresh one-second rest, placed at the second target's x of 600.
    Rest({0.5f, 0.5f});
    EXPECT_EQ(hints->GetShownPopup(), two);
    EXPECT_FLOAT_EQ(two->GetNode().GetWorldPosition().x, 600);
}

TEST_F(HintControllerTest, OnlyTheTargetsOwnModelCountsNotItsChildren)
{
    // Only the child's model answers the ray, and the child is not a registered target, so `first`
    // is never chosen.
    auto* child = new cHintTarget("child", first);
    child->underPointer = true;
    hints->AddTargetObject(first, Factory());
    Rest({0.5f, 0.5f, 0.5f});
    EXPECT_EQ(hints->GetCurrentTarget(), nullptr);
    EXPECT_EQ(made, 0);
}

TEST_F(HintControllerTest, DisabledHiddenAndUnknownTargetsAreNeverChosen)
{
    hints->AddTargetObject(first, Factory());
    hints->AddTargetObject(second, Factory());
    hints->SetHintEnabled(first, false);
    second->SetVisible(false);
    manager->Update(0.0f);
    first->underPointer = true;
    second->underPointer = true;
    Rest({0.5f, 0.5f, 0.5f});
    EXPECT_EQ(hints->GetCurrentTarget(), nullptr);
    hints->SetHintEnabled(first, true);
    Rest({0.5f, 0.5f, 0.5f});
    EXPECT_EQ(hints->GetCurrentTarget(), first);
    // `stranger` was never added: enabling or placing it must not create an entry, so the count
    // stays at 2.
    cGameObject stranger("stranger");
    hints->SetHintEnabled(&stranger, false);
    hints->SetHintPlacement(&stranger, cBoundingBox());
    EXPECT_EQ(hints->GetEntries().size(), 2u);
}

TEST_F(HintControllerTest, DisablingTheTargetUnderThePointerKeepsItsHintFromAppearing)
{
    hints->AddTargetObject(first, Factory());
    first->underPointer = true;
    Rest({0.5f, 0.25f});
    // Disabled after 0.75 s of rest. The following 1.0 s makes nothing, and re-enabling needs a
    // full new rest.
    hints->SetHintEnabled(first, false);
    Rest({0.5f, 0.5f});
    EXPECT_EQ(made, 0);
    hints->SetHintEnabled(first, true);
    Rest({0.5f, 0.5f, 0.5f});
    ASSERT_EQ(made, 1);
    // Disabling the shown target starts its disappear at once, without waiting for a frame.
    hints->SetHintEnabled(first, false);
    EXPECT_EQ(hints->GetShownPopup()->GetState(), cGameForm::STATE_DISAPPEAR);
    EXPECT_EQ(hints->GetCurrentTarget(), nullptr);
}

TEST_F(HintControllerTest, DisablingTheControllerHidesItsHint)
{
    hints->AddTargetObject(first, Factory());
    first->underPointer = true;
    Rest({0.5f, 0.5f, 0.5f});
    cPopupForm* popup = hints->GetShownPopup();
    ASSERT_NE(popup, nullptr);
    // Turning the controller off hides the shown hint within the call itself.
    hints->SetEnabled(false);
    EXPECT_EQ(popup->GetState(), cGameForm::STATE_DISAPPEAR);
    EXPECT_EQ(hints->GetCurrentTarget(), nullptr);
}

TEST_F(HintControllerTest, AHintShownOnRequestIgnoresThePointerUntilReleased)
{
    hints->AddTargetObject(first, Factory());
    // A forced show skips the rest delay and starts the appear right away, with no frame run.
    hints->ShowHintFor(first, true);
    cPopupForm* popup = hints->GetShownPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetState(), cGameForm::STATE_APPEAR) << "at once, without resting";
    // `underPointer` is still false, yet the forced hint stays and finishes appearing.
    Rest({0.5f, 0.5f, 0.5f});
    EXPECT_EQ(hints->GetShownPopup(), popup) << "the pointer is not over the target, yet the hint stays";
    EXPECT_EQ(popup->GetState(), cGameForm::STATE_WORKING);
    hints->ShowHintFor(first, false);
    EXPECT_FALSE(hints->IsForced());
    // Once released, the first frame's pick finds no target and hides the pop-up.
    Frame(0.1f);
    EXPECT_EQ(popup->GetState(), cGameForm::STATE_DISAPPEAR) << "the pointer logic is back and finds it gone";
}

TEST_F(HintControllerTest, ARequestForAnotherTargetReplacesTheShownHint)
{
    cSlowPopup* one = Fixed("one");
    cSlowPopup* two = Fixed("two");
    hints->SetTargetPopup(first, one, cFunctorRef());
    hints->SetTargetPopup(second, two, cFunctorRef());
    hints->ShowHintFor(first, true);
    // A second request hides `one` and shows `two` at once, without waiting for `one` to finish
    // disappearing.
    hints->ShowHintFor(second, true);
    EXPECT_EQ(one->GetState(), cGameForm::STATE_DISAPPEAR);
    EXPECT_EQ(hints->GetShownPopup(), two);
    EXPECT_EQ(two->GetState(), cGameForm::STATE_APPEAR);
}

TEST_F(HintControllerTest, APlacementBoxBecomesThePopupsAnchorBox)
{
    cSlowPopup* one = Fixed("one");
    one->SetAnchorKind(cPopupForm::ANCHOR_MAX_X);
    hints->SetTargetPopup(first, one, cFunctorRef());
    cBoundingBox placement;
    placement.SetFromPoints({-40, -10, 0}, {40, 10, 0});
    // The box spans x from -40 to 40 around the target. With ANCHOR_MAX_X the pop-up sits at the
    // box's right edge: 300 + 40 = 340.
    hints->SetHintPlacement(first, placement);
    hints->ShowHintFor(first, true);
    EXPECT_FLOAT_EQ(one->GetNode().GetWorldPosition().x, 340);
}

TEST_F(HintControllerTest, AddingTheSameTargetAgainReplacesItsEntry)
{
    cSlowPopup* one = Fixed("one");
    hints->AddTargetObject(first, Factory());
    cHintEntry entry;
    entry.target = first;
    entry.fixedPopup = one;
    // Adding an entry for the same target replaces the factory entry, so the fixed pop-up is shown
    // and the factory never runs.
    hints->AddTarget(entry);
    ASSERT_EQ(hints->GetEntries().size(), 1u);
    hints->ShowHintFor(first, true);
    EXPECT_EQ(hints->GetShownPopup(), one);
    EXPECT_EQ(made, 0);
}

TEST_F(HintControllerTest, ReplacingThePopupOfTheShownHintHidesIt)
{
    cSlowPopup* one = Fixed("one");
    cSlowPopup* two = Fixed("two");
    hints->SetTargetPopup(first, one, cFunctorRef());
    first->underPointer = true;
    Rest({0.5f, 0.5f, 0.5f});
    ASSERT_EQ(hints->GetShownPopup(), one);
    // Swapping the pop-up of the shown hint hides `one` at once and drops the target.
    hints->SetTargetPopup(first, two, cFunctorRef());
    EXPECT_EQ(one->GetState(), cGameForm::STATE_DISAPPEAR);
    EXPECT_EQ(hints->GetCurrentTarget(), nullptr);
    one->disappeared = true;
    // Three frames close `one`, then a 1.5 s rest covers the full delay for `two`.
    Rest({0.1f, 0.1f, 0.1f, 0.5f, 0.5f, 0.5f});
    EXPECT_EQ(hints->GetShownPopup(), two);
}

TEST_F(HintControllerTest, ATargetThatIsDeletedTakesItsEntryAndItsPopupAlong)
{
    cSlowPopup* one = Fixed("one");
    hints->SetTargetPopup(first, one, cFunctorRef());
    hints->AddTargetObject(second, Factory());
    first->underPointer = true;
    Rest({0.5f, 0.5f, 0.5f});
    ASSERT_EQ(hints->GetShownPopup(), one);
    // Deleting the target hides its pop-up and removes its entry in the same call. The shown
    // pop-up is forgotten even though `one` is still disappearing.
    delete first;
    first = nullptr;
    EXPECT_EQ(one->GetState(), cGameForm::STATE_DISAPPEAR);
    EXPECT_EQ(hints->GetCurrentTarget(), nullptr);
    EXPECT_EQ(hints->GetShownPopup(), nullptr);
    ASSERT_EQ(hints->GetEntries().size(), 1u);
    EXPECT_EQ(hints->GetEntries()[0].target, second);
    // Later frames must not reach the deleted target.
    Rest({0.5f, 0.5f});
}

TEST_F(HintControllerTest, ATargetDeletedWhileTheDelayRunsIsLetGo)
{
    hints->AddTargetObject(first, Factory());
    first->underPointer = true;
    Rest({0.5f});
    ASSERT_EQ(hints->GetCurrentTarget(), first);
    // The deletion is only requested; the next frame performs it, and the controller drops the
    // target before its delay ends.
    first->RequestDelete();
    Rest({0.1f});
    first = nullptr;
    Rest({0.5f, 0.5f});
    EXPECT_EQ(hints->GetCurrentTarget(), nullptr);
    EXPECT_TRUE(hints->GetEntries().empty());
    EXPECT_EQ(made, 0);
}

TEST_F(HintControllerTest, ATargetThatGoesOutOfSightClosesItsPopup)
{
    hints->AddTargetObject(first, Factory());
    first->underPointer = true;
    Rest({0.5f, 0.5f, 0.5f});
    cPopupForm* popup = hints->GetShownPopup();
    ASSERT_NE(popup, nullptr);
    auto* holder = new cGameObject("holder", &manager->GetRoot());
    // The target's own visible flag stays set. Only an ancestor is hidden, and that is enough for
    // the controller to close the pop-up.
    first->SetParent(holder, false);
    holder->SetVisible(false);
    Rest({0.1f, 0.1f});
    EXPECT_EQ(popup->GetState(), cGameForm::STATE_DISAPPEAR);
    EXPECT_EQ(hints->GetShownPopup(), nullptr);
}

TEST_F(HintControllerTest, AShownPopupThatIsDeletedIsForgotten)
{
    cSlowPopup* one = Fixed("one");
    hints->SetTargetPopup(first, one, cFunctorRef());
    hints->ShowHintFor(first, true);
    ASSERT_EQ(hints->GetShownPopup(), one);
    // Deleting the shown pop-up clears the controller's pointer to it. The HideHint that follows
    // must then do nothing with the freed form.
    delete one;
    EXPECT_EQ(hints->GetShownPopup(), nullptr);
    hints->HideHint();
}

TEST_F(HintControllerTest, AnEntryWithoutPopupIsLoggedAndSwitchedOff)
{
    // An empty functor and no fixed pop-up: the entry is shown to have nothing to display.
    hints->AddTargetObject(first, cFunctorRef());
    first->underPointer = true;
    testing::internal::CaptureStderr();
    Rest({0.5f, 0.5f, 0.5f});
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("\"first\" has neither a pop-up nor a factory"), std::string::npos) << log;
    EXPECT_EQ(hints->GetShownPopup(), nullptr);
    // After the failure is logged the entry is switched off, so it is not tried again at the next
    // rest.
    EXPECT_FALSE(hints->GetEntries()[0].enabled);
}

TEST_F(HintControllerTest, TheControllerLetsGoOfItsTargetsAndPopupWhenDestroyed)
{
    cSlowPopup* one = Fixed("one");
    one->SetEventHandler("on_delete", cFunctorRef());
    hints->SetTargetPopup(first, one, cFunctorRef());
    hints->ShowHintFor(first, true);
    delete hints;
    hints = nullptr;
    // After the controller is destroyed, neither object still has an "on_delete" entry.
    EXPECT_FALSE(first->GetEventEntry("on_delete"));
    EXPECT_FALSE(one->GetEventEntry("on_delete"));
    // Neither going now reaches the destroyed controller.
    delete first;
    first = nullptr;
    delete one;
}

TEST_F(HintControllerTest, HideHintHidesAndForgets)
{
    hints->AddTargetObject(first, Factory());
    first->underPointer = true;
    Rest({0.5f, 0.5f, 0.5f});
    cPopupForm* popup = hints->GetShownPopup();
    ASSERT_NE(popup, nullptr);
    hints->HideHint();
    EXPECT_EQ(popup->GetState(), cGameForm::STATE_DISAPPEAR);
    EXPECT_EQ(hints->GetShownPopup(), nullptr);
    EXPECT_EQ(hints->GetCurrentTarget(), nullptr);
    // A second HideHint with nothing shown must be harmless.
    hints->HideHint();
}

// The whole chain with the game's content: the pointer's ray against a button-sized model, the rest, and the cloud
// bubble built from its scene beside the target.
TEST_F(HintControllerTest, APointerRestingOnAModelShowsTheBubbleBesideIt)
{
    cGraphics::GetInstance()->SetScreenRect(0, 0, 1024, 768);
    // Loads the game's content so that the "box_button" model and the "clouds_bubble" scene can be
    // found.
    cResourceManager::GetInstance()->AddResourceFile(std::string(FM_SOURCE_DIR "/content/data"));
    cGameObject* target = manager->CreateObject("geometry", "button", &manager->GetRoot());
    target->SetModel("box_button");
    target->GetNode().SetPosition({300, 300, 0});
    hints->AddTargetObject(target, TestHandler([this](uintptr_t argument) {
        auto* bubble = new cPopupForm("clouds_bubble", &manager->GetRoot());
        BuildFormFromScene(*bubble, "clouds_bubble");
        *reinterpret_cast<cPopupForm**>(argument) = bubble;
    }));
    // The ray runs from z = -1000 across 2000 units, so it crosses the z = 0 plane at (x, y).
    const auto pointAt = [this](float x, float y) { manager->SetPickRay(cRay({x, y, -1000.0f}, {0, 0, 2000.0f})); };
    pointAt(375, 300);
    Rest({0.5f, 0.5f, 0.5f});
    EXPECT_EQ(hints->GetCurrentTarget(), nullptr) << "beyond the button's right edge (70 from its centre)";
    pointAt(365, 315);
    // Two half-second frames make the full one-second rest on the button.
    Rest({0.5f, 0.5f});
    cPopupForm* bubble = hints->GetShownPopup();
    ASSERT_NE(bubble, nullptr);
    EXPECT_FLOAT_EQ(bubble->GetNode().GetWorldPosition().x, 410);
    EXPECT_FLOAT_EQ(bubble->GetNode().GetWorldPosition().y, 335);
    pointAt(300, 330);
    Frame(0.1f);
    EXPECT_EQ(hints->GetCurrentTarget(), nullptr) << "above the button's top edge (20 from its centre)";
    // One frame is enough: the pick misses, the hint is hidden, and a bubble with no disappear
    // animation closes in the same update.
    EXPECT_FALSE(bubble->IsVisible()) << "a bubble without a disappear animation closes at once";
}

} // namespace
