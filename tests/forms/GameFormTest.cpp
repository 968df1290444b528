/*
 * Tests cGameForm's states, sounds, deletion, modal input, render layers and event binding through
 * cProbeForm. cProbeForm is a cModalForm that uses its own cAnimationSet as its drawable and logs
 * the state and close hooks. MakeForm builds a form under the manager's root whose drawable knows
 * the given animation names, and Frame advances the manager by 0.1. The tests drive Show, Hide,
 * SelectState and drawable.Finish, then read the state numbers. In those numbers, 2 is
 * STATE_WORKING, 3 is STATE_DISAPPEAR and 4 is STATE_CLOSED, as the tests themselves compare.
 */
#include "engine/forms/cGameForm.h"
#include "engine/forms/cModalForm.h"
#include "tests/forms/FormTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A form with a drawable of its own that records the hooks.
class cProbeForm : public cModalForm
{
public:
    explicit cProbeForm(cGameObject* parent) : cModalForm("form", parent) { SetDrawable(&drawable); }
    ~cProbeForm() override
    {
        // The form's drawable is pointed away from the member, which is destroyed with this
        // object.
        SetDrawable(nullptr);
        // This lets a test see the deletion after the form itself is gone.
        if (pDestroyed)
            *pDestroyed = true;
    }
    void OnClosed() override
    {
        log.push_back("closed");
        // It runs inside the close hook, so a test can show the form again while it is closing.
        if (whenClosed)
            whenClosed();
    }
    void OnStateChanged(uint32_t state) override { log.push_back("state " + std::to_string(state)); }

    cAnimationSet drawable;
    std::function<void()> whenClosed;
    std::vector<std::string> log;
    bool* pDestroyed = nullptr;
};

class GameFormTest : public FormTest
{
protected:
    // Only the inserted names count as animations the form finds; an empty list gives a form with
    // no animation at all.
    cProbeForm* MakeForm(std::initializer_list<const char*> animations)
    {
        auto* form = new cProbeForm(&manager->GetRoot());
        for (const char* name : animations)
            form->drawable.known.insert(name);
        return form;
    }
    void Frame() { manager->Update(0.1f); }
};

TEST_F(GameFormTest, ANewFormIsHiddenAndNotUpdated)
{
    cProbeForm* form = MakeForm({});
    EXPECT_FALSE(form->IsVisible());
    EXPECT_EQ(form->GetState(), cGameForm::STATE_HIDDEN);
    Frame();
    // An update of a hidden form neither changes state nor touches its drawable.
    EXPECT_TRUE(form->log.empty());
    EXPECT_TRUE(form->drawable.m_calls.empty());
}

// Each row: the animations the form's model has, then the state after Show and after each of the following
// frames; "finish" rows end the playing animation before the frame.
struct sStateRow
{
    const char* rule;
    std::initializer_list<const char*> animations;
    bool keepWorking;
    std::vector<bool> finishBefore;
    std::vector<uint32_t> states;
};

TEST_F(GameFormTest, StatesFollowTheirAnimations)
{
    // Take the third row as a trace. Show gives 1, and with no appear animation the first frame
    // gives 2. After working is finished the frame gives 3, and "disappear" then plays (3). Once
    // that is finished the frame gives 4, which stays: seven states for Show plus six frames.
    const sStateRow rows[] = {
        {"without any animation the form works until hidden", {}, false, {false, false, false}, {1, 2, 2, 2}},
        {"appear waits for its animation", {"appear"}, false, {false, false, true, false}, {1, 1, 1, 2, 2}},
        {"a working animation that ends closes the form",
         {"working", "disappear"},
         false,
         {false, false, true, false, true, false},
         {1, 2, 2, 3, 3, 4, 4}},
        {"keep working holds the working state", {"working"}, true, {false, false, true, false}, {1, 2, 2, 2, 2}},
    };
    for (const sStateRow& row : rows)
    {
        SCOPED_TRACE(row.rule);
        cProbeForm* form = MakeForm(row.animations);
        form->SetKeepWorking(row.keepWorking);
        form->Show();
        std::vector<uint32_t> states{form->GetState()};
        for (bool finish : row.finishBefore)
        {
            if (finish)
                form->drawable.Finish();
            Frame();
            states.push_back(form->GetState());
        }
        EXPECT_EQ(states, row.states);
        // Each row's form is marked for deletion and one more frame runs before the next row makes
        // a form with the same name.
        form->RequestDelete();
        form->SetVisible(true);
        Frame();
    }
}

TEST_F(GameFormTest, AWorkingAnimationThatEndsDisappearsWithoutTheDisappearSound)
{
    cProbeForm* form = MakeForm({"working"});
    form->SetAppearSound("window_open");
    form->SetDisappearSound("window_close");
    form->Show();
    Frame(); // 1 -> 2, "working" plays
    EXPECT_EQ(form->drawable.m_current, "working");
    form->drawable.Finish();
    Frame(); // 2 -> 3
    Frame(); // no disappear animation: 3 -> 4
    EXPECT_EQ(form->GetState(), cGameForm::STATE_CLOSED);
    EXPECT_FALSE(form->IsVisible());
    // Only the appear sound plays, because a working animation that ends leads to the disappear
    // state without the disappear sound.
    EXPECT_EQ(sound.calls, std::vector<std::string>{"sound window_open 0 0.000000 1.000000"});
    EXPECT_EQ(form->log, (std::vector<std::string>{"state 1", "state 2", "state 3", "closed", "state 4"}));
}

TEST_F(GameFormTest, ShowPlaysTheAppearSoundAndTheMusicHidePlaysTheDisappearSound)
{
    cProbeForm* form = MakeForm({});
    form->SetAppearSound("window_open");
    form->SetDisappearSound("window_close");
    form->SetMusic("track01menu");
    form->Show();
    form->Hide();
    // Show plays the appear sound and then the music, and Hide plays the disappear sound. A form
    // with none of them set makes no calls.
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"sound window_open 0 0.000000 1.000000",
                                                     "music track01menu 1.100000 1.000000",
                                                     "sound window_close 0 0.000000 1.000000"}));

    cProbeForm* silent = MakeForm({});
    sound.calls.clear();
    silent->Show();
    silent->Hide();
    EXPECT_TRUE(sound.calls.empty());
}

TEST_F(GameFormTest, AnUnknownStateIsLoggedAndChangesNothing)
{
    cProbeForm* form = MakeForm({});
    form->Show();
    Frame();
    // The error goes to stderr, so it is captured here. State 5 is none of the known states, so
    // the form stays working, visible and without a new hook call.
    testing::internal::CaptureStderr();
    form->SelectState(5);
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("cGameForm::SelectState : unknown state 5 received"), std::string::npos) << logged;
    EXPECT_EQ(form->GetState(), cGameForm::STATE_WORKING);
    EXPECT_TRUE(form->IsVisible());
    EXPECT_EQ(form->log.back(), "state 2");
}

TEST_F(GameFormTest, HidingAHiddenFormShowsItsDisappearAnimationThenHidesIt)
{
    cProbeForm* form = MakeForm({"disappear"});
    // Hide on a form that was never shown still enters the disappear state and makes the form
    // visible, so its animation can be seen. Only after that animation finishes is the form hidden
    // and closed.
    form->Hide();
    EXPECT_TRUE(form->IsVisible());
    EXPECT_EQ(form->GetState(), cGameForm::STATE_DISAPPEAR);
    Frame();
    EXPECT_TRUE(form->IsVisible());
    form->drawable.Finish();
    Frame();
    EXPECT_FALSE(form->IsVisible());
    EXPECT_EQ(form->GetState(), cGameForm::STATE_CLOSED);
}

TEST_F(GameFormTest, AClosedFormKeptVisibleBecomesHiddenAtItsNextUpdate)
{
    cProbeForm* form = MakeForm({});
    // A closed form made visible again by hand goes to STATE_HIDDEN and invisible at its next
    // update.
    form->SelectState(cGameForm::STATE_CLOSED);
    form->SetVisible(true);
    Frame();
    EXPECT_EQ(form->GetState(), cGameForm::STATE_HIDDEN);
    EXPECT_FALSE(form->IsVisible());
}

TEST_F(GameFormTest, AFormDeletedWhenClosedRunsItsHooksFirstAndGoesAtTheParentsNextUpdate)
{
    bool destroyed = false;
    cProbeForm* form = MakeForm({});
    form->pDestroyed = &destroyed;
    form->SetDeleteWhenClosed(true);
    form->Show();
    form->Hide();
    // The hooks run in this frame, but the form is destroyed and taken from the tree only at the
    // parent's next update.
    Frame(); // 3 -> 4: hidden and marked
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(form->log, (std::vector<std::string>{"state 1", "state 3", "closed", "state 4"}));
    Frame();
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(manager->GetRoot().FindChild("form") == nullptr);
}

TEST_F(GameFormTest, AModalFormHoldsTheInputFromShowUntilHideStarts)
{
    cProbeForm* form = MakeForm({"disappear"});
    form->Show();
    // The modal stack holds the form from Show, and Hide pops it at once even though the disappear
    // animation still plays.
    ASSERT_EQ(manager->GetModalStack(), std::vector<cGameObject*>{form});
    form->Hide();
    EXPECT_TRUE(manager->GetModalStack().empty());
    EXPECT_EQ(form->GetState(), cGameForm::STATE_DISAPPEAR);
    EXPECT_TRUE(form->drawable.IsAnimationPlayingByName("disappear"));
}

// A modal form draws above the modal forms shown before it for as long as it can be seen: through its disappear
// animation, not only while it holds the input.
TEST_F(GameFormTest, AModalFormIsTheRenderersTopLayerFromShowUntilItCloses)
{
    // The renderer's layers hold form serials, lowest first.
    const auto layers = [this] { return manager->GetRenderer().GetLayers(); };
    cProbeForm* lower = MakeForm({});
    cProbeForm* upper = MakeForm({"disappear"});
    lower->Show();
    upper->Show();
    EXPECT_THAT(layers(), testing::ElementsAre(lower->GetSerial(), upper->GetSerial()));
    lower->Show();
    EXPECT_THAT(layers(), testing::ElementsAre(upper->GetSerial(), lower->GetSerial())) << "shown again: on top";

    upper->Hide();
    Frame();
    // While upper disappears it stays on its layer, although it no longer holds the input.
    EXPECT_THAT(layers(), testing::ElementsAre(upper->GetSerial(), lower->GetSerial())) << "still disappearing";
    upper->drawable.Finish();
    Frame();
    EXPECT_EQ(upper->GetState(), cGameForm::STATE_CLOSED);
    EXPECT_THAT(layers(), testing::ElementsAre(lower->GetSerial()));
    // Closing removes the layer and its flag.
    EXPECT_FALSE(upper->HasFlag(cGameObject::FLAG_LAYER));

    // A handler of the close that asks the form again (a question asked twice) keeps it on top.
    lower->whenClosed = [lower] { lower->Show(); };
    // Closing lower calls its handler, which shows it again, so after the frame lower is still a
    // visible layer.
    lower->Hide();
    Frame();
    EXPECT_THAT(layers(), testing::ElementsAre(lower->GetSerial()));
    EXPECT_TRUE(lower->IsVisible());

    cGameForm& plain = *new cGameForm("plain", &manager->GetRoot());
    plain.Show();
    EXPECT_THAT(layers(), testing::ElementsAre(lower->GetSerial())) << "a form that is not modal is no layer";
}

TEST_F(GameFormTest, EventHandlersAreBoundByPathAndByName)
{
    cProbeForm* form = MakeForm({});
    cGameObject* panel = new cGameObject("panel", form);
    cGameObject* ok = new cGameObject("ok", panel);
    std::vector<std::string> fired;
    // The handler is a captureless lambda turned into a function pointer by unary plus, so it
    // cannot capture fired and reaches it through this static.
    static std::vector<std::string>* s_fired = nullptr;
    s_fired = &fired;
    const cFunctorRef handler = MakeFunctor(+[](cGameObject* sender) { s_fired->push_back(sender->GetName()); });

    form->SetChildEventHandler("panel/ok", "on_click", handler);
    // Binding to a path with no object there is ignored, while SetDescendantEventHandler reports
    // such a miss as false.
    form->SetChildEventHandler("panel/missing", "on_click", handler);
    EXPECT_TRUE(form->SetDescendantEventHandler("panel", "on_close", handler));
    EXPECT_FALSE(form->SetDescendantEventHandler("nowhere", "on_click", handler));
    ok->FireEvent("on_click");
    panel->FireEvent("on_close");
    panel->FireEvent("on_click");
    // The panel's on_click has no handler, so only two names are fired.
    EXPECT_EQ(fired, (std::vector<std::string>{"ok", "panel"}));
}

} // namespace
