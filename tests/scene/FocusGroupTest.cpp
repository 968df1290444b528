/*
 * Tests a focus group widget driven by keys through cFakeInput frames and the scene's input walk.
 * List mode steps through the children in order, skipping those marked not_focused, disabled or
 * hidden, and wraps only when loop is set. Free mode moves to the nearest child in the pressed
 * direction within max_dist. Enter pushes the focused child, and the focus property, loading,
 * disabling and removing children change what is focused. A cFocusLog records the on_set_focus and
 * on_click events, and each child's recording drawable shows its current look.
 */
#include "engine/core/SingletoneBase.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/widgets/cGameFocusGroup.h"
#include "platform/window/KeyCodes.h"
#include "tests/scene/FakeInput.h"
#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Writes "<event> <object name>" into a shared log; a click handler may also run a hook.
struct cFocusLog
{
    std::vector<std::string> lines;
    std::function<void(cGameObject*)> onClick;
    void OnSetFocus(cGameObject* child) { lines.push_back("focus " + child->GetName()); }
    void OnClick(cGameObject* child)
    {
        lines.push_back("click " + child->GetName());
        if (onClick)
            onClick(child);
    }
};

// A focus group over children "b0", "b1", ... whose looks are shown by recording drawables.
class FocusGroupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Singletons left over from earlier tests are destroyed before the scene manager is
        // fetched, so every test starts from a new scene.
        SingletoneBase::DestroyAll();
        scene = GetSceneManager();
        group = static_cast<cGameFocusGroup*>(scene->CreateObject("focus_group", "menu", &scene->GetRoot()));
        group->SetEventHandler("on_set_focus", MakeFunctor(&log, &cFocusLog::OnSetFocus));
    }
    void TearDown() override
    {
        // The group is deleted before the singletons are destroyed, the reverse of SetUp.
        delete group;
        SingletoneBase::DestroyAll();
    }

    // Children side by side, 40 wide with a gap of 10, unless boxes are given.
    void AddChildren(size_t count, std::vector<cBoundingBox> boxes = {})
    {
        // Child i is named "b" followed by i and, without a given box, spans x from 50i to 50i +
        // 40, so b2 covers 100..140. Its drawable is owned by looks, so it stays alive as long as
        // the fixture does.
        for (size_t i = 0; i < count; ++i)
        {
            looks.push_back(std::make_unique<cRecordingDrawable>());
            auto* child = new cGameObject('b' + std::to_string(i), group);
            child->SetDrawable(looks.back().get());
            child->GetNode().SetLocalBox(i < boxes.size() ? boxes[i] : FlatBox(50.0f * i, 0, 50.0f * i + 40, 20));
            child->SetEventHandler("on_click", MakeFunctor(&log, &cFocusLog::OnClick));
        }
        // The hierarchy is updated once all children are added, so they and their boxes are in
        // place before any key is pressed.
        scene->UpdateHierarchy(group);
    }
    cGameObject* Child(size_t i) const { return group->GetChildren()[i]; }
    std::string Look(size_t i) const { return looks[i]->m_current; }
    std::string FocusName() const { return group->GetFocused() ? group->GetFocused()->GetName() : "-"; }
    // A key pressed in one frame and let go in the next.
    void Press(uint8_t key)
    {
        // Letting the key go in a second frame makes the next Press a new down edge rather than a
        // held key.
        input.Frame(false, {key});
        scene->ProcessInput();
        input.Frame(false);
        scene->ProcessInput();
    }

    cSceneManager* scene = nullptr;
    cGameFocusGroup* group = nullptr;
    std::vector<std::unique_ptr<cRecordingDrawable>> looks;
    cFakeInput input;
    cFocusLog log;
};

TEST_F(FocusGroupTest, ListModeStepsOverTheChildrenThatCanTakeTheFocusAndWrapsOnlyWithLoop)
{
    AddChildren(5);
    Child(1)->SetProperty("not_focused", "true");
    Child(2)->SetEnabled(false);
    Child(4)->SetVisible(false);
    const struct
    {
        const char* loop;
        uint8_t key;
        const char* focus;
    } steps[] = {
        {"false", KeyCode::Right, "b0"}, {"false", KeyCode::Right, "b3"}, {"false", KeyCode::Right, "b3"},
        {"true", KeyCode::Right, "b0"},  {"true", KeyCode::Left, "b3"},   {"false", KeyCode::Left, "b0"},
        {"false", KeyCode::Left, "b0"},  {"false", KeyCode::Down, "b0"},
    };
    for (const auto& step : steps)
    {
        group->SetProperty("loop", step.loop);
        Press(step.key);
        EXPECT_EQ(FocusName(), step.focus) << step.loop << " " << int(step.key);
    }
    EXPECT_EQ(Look(0), "focused");
    EXPECT_EQ(Look(3), "normal");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"focus b0", "focus b3", "focus b0", "focus b3", "focus b0"}));

    // In a vertical list only Up and Down move the focus, along the same order.
    group->SetProperty("vertical", "true");
    Press(KeyCode::Right);
    EXPECT_EQ(FocusName(), "b0") << "the arrows across the list do nothing";
    Press(KeyCode::Down);
    EXPECT_EQ(FocusName(), "b3");
    Press(KeyCode::Up);
    EXPECT_EQ(FocusName(), "b0");
}

TEST_F(FocusGroupTest, TheDirectionOfABoxIsTheAxisOfTheLargerOffset)
{
    const struct
    {
        cBoundingBox to;
        int requested;
        int direction;
        cVector3 weighted;
    } cases[] = {
        {FlatBox(-60, 0, -40, 20), cGameFocusGroup::DIRECTION_LEFT, cGameFocusGroup::DIRECTION_LEFT, {60, 0, 0}},
        {FlatBox(40, 10, 60, 30), cGameFocusGroup::DIRECTION_RIGHT, cGameFocusGroup::DIRECTION_RIGHT, {-40, -20, 0}},
        {FlatBox(10, 50, 30, 70), cGameFocusGroup::DIRECTION_UP, cGameFocusGroup::DIRECTION_UP, {-20, -50, 0}},
        {FlatBox(0, -50, 20, -30), cGameFocusGroup::DIRECTION_UP, cGameFocusGroup::DIRECTION_DOWN, {0, 50, 0}},
        // A tie of the two offsets counts as vertical.
        {FlatBox(30, 30, 50, 50), cGameFocusGroup::DIRECTION_RIGHT, cGameFocusGroup::DIRECTION_UP, {-30, -60, 0}},
    };
    // Each box is measured from centre to centre, starting at (10, 10). Case two ends at (50, 20),
    // an offset of (40, 10), which is mostly horizontal, so the direction is right. The weighted
    // vector is the negated offset with the part across the requested axis doubled: (-40, -20) for
    // a horizontal request.
    for (const auto& c : cases)
    {
        cVector3 weighted;
        EXPECT_EQ(cGameFocusGroup::ClassifyDirection(FlatBox(0, 0, 20, 20), c.to, c.requested, weighted), c.direction);
        EXPECT_EQ(weighted, c.weighted);
    }
}

TEST_F(FocusGroupTest, FreeModeMovesToTheNearestChildInReachAndUpFallsBackToTheLeft)
{
    // b0 in the middle; b1 to its left, b2 further right, b3 above but beyond reach, b4 below and near.
    AddChildren(5, {FlatBox(100, 100, 120, 120), FlatBox(60, 100, 80, 120), FlatBox(140, 105, 160, 125), FlatBox(100, 200, 120, 220),
                    FlatBox(105, 70, 125, 90)});
    group->SetProperty("free_control", "true");
    group->SetProperty("focus", "b0");
    const struct
    {
        uint8_t key;
        const char* focus;
    } steps[] = {
        {KeyCode::Right, "b2"}, {KeyCode::Left, "b0"}, {KeyCode::Up, "b1"}, // nothing above in reach: left
        {KeyCode::Right, "b0"}, {KeyCode::Down, "b4"}, {KeyCode::Down, "b4"}, // nothing below b4, nothing left in reach
    };
    for (const auto& step : steps)
    {
        Press(step.key);
        EXPECT_EQ(FocusName(), step.focus) << int(step.key);
    }
    // Raising max_dist to 200 brings b3, 100 above b0, into reach, so Up now goes to it instead of
    // falling back to the left.
    group->SetProperty("max_dist", "200");
    group->SetProperty("focus", "b0");
    Press(KeyCode::Up);
    EXPECT_EQ(FocusName(), "b3");
}

TEST_F(FocusGroupTest, EnterPushesTheFocusedChildUntilItsLookHasPlayed)
{
    AddChildren(2);
    group->SetProperty("focus", "b1");
    // Enter is pressed without being let go, so the push stays visible across the updates that
    // follow.
    input.Frame(false, {KeyCode::Return});
    scene->ProcessInput();
    EXPECT_EQ(Look(1), "pushed");
    EXPECT_TRUE(group->IsPushPending());
    EXPECT_EQ(log.lines.back(), "click b1");
    group->Update(0.1f);
    EXPECT_EQ(Look(1), "pushed") << "still playing";
    // The pushed look holds while its drawable reports it is still playing; once it stops, the
    // next Update returns the child to focused and ends the pending push.
    looks[1]->m_bPlaying = false;
    group->Update(0.1f);
    EXPECT_EQ(Look(1), "focused");
    EXPECT_FALSE(group->IsPushPending());

    // Held, Enter presses only once.
    input.Frame(false, {KeyCode::Return});
    scene->ProcessInput();
    // Return is released and NumpadEnter is held in the same frame. The Enter modifier is set in
    // both frames, since cFakeInput derives it from either key, so no new press edge appears. The
    // count includes the click from the first press, so neither later frame clicks.
    input.Frame(false, {KeyCode::NumpadEnter});
    scene->ProcessInput();
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "click b1"), 1);
}

TEST_F(FocusGroupTest, EnterOnADisabledChildDoesNothingAndAClickThatDisablesItClearsTheFocus)
{
    AddChildren(2);
    group->SetProperty("focus", "b0");
    log.lines.clear();
    // Enter on a disabled focused child fires no click and keeps the focus.
    Child(0)->SetEnabled(false);
    Press(KeyCode::Return);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(FocusName(), "b0");

    Child(0)->SetEnabled(true);
    // The click handler disables its own child, which leaves the group with no focus after the
    // click.
    log.onClick = [](cGameObject* child) { child->SetEnabled(false); };
    Press(KeyCode::Return);
    EXPECT_EQ(log.lines, std::vector<std::string>{"click b0"});
    EXPECT_EQ(FocusName(), "-");
}

TEST_F(FocusGroupTest, TheFocusPropertyChoosesByNameAndAnUnknownNameClearsTheFocus)
{
    AddChildren(3);
    group->SetProperty("focus", "b2");
    EXPECT_EQ(FocusName(), "b2");
    EXPECT_EQ(Look(2), "focused");
    // An unknown name clears the focus without firing on_set_focus, so the log keeps one entry.
    group->SetProperty("focus", "nobody");
    EXPECT_EQ(FocusName(), "-");
    EXPECT_EQ(Look(2), "focused") << "the old child keeps its look";
    EXPECT_EQ(log.lines, std::vector<std::string>{"focus b2"});

    // Loading shows every part "normal", then focuses the child last named.
    group->SetProperty("focus", "b1");
    // The "focus" property was written after the earlier choices, so loading focuses b1 and resets
    // b2, which still showed focused, to normal.
    group->OnLoaded();
    EXPECT_EQ(Look(0), "normal");
    EXPECT_EQ(Look(1), "focused");
    EXPECT_EQ(Look(2), "normal");
}

TEST_F(FocusGroupTest, ADisabledGroupShowsItsFocusedChildNormalUntilEnabledAgain)
{
    AddChildren(2);
    group->SetProperty("focus", "b0");
    // Disabling the group shows its focused child as normal.
    group->SetEnabled(false);
    EXPECT_EQ(Look(0), "normal");
    // SetFocus still succeeds on a disabled group; the focused look only appears once the group is
    // enabled again.
    EXPECT_TRUE(group->SetFocus(Child(1)));
    EXPECT_EQ(Look(1), "") << "a disabled group focuses without the look";
    group->SetEnabled(true);
    EXPECT_EQ(Look(1), "focused");
}

TEST_F(FocusGroupTest, ADeletedOrMovedFocusedChildLeavesTheGroupWithoutFocus)
{
    AddChildren(3);
    group->SetProperty("focus", "b1");
    // Deleting the focused child clears the focus at once, without waiting for an update.
    delete Child(1);
    EXPECT_EQ(group->GetFocused(), nullptr);
    Press(KeyCode::Right); // nothing focused: the first child
    EXPECT_EQ(FocusName(), "b0");

    // A requested delete is only carried out by the Update that follows; after it, the group has
    // no focus and Enter clicks nothing.
    Child(0)->RequestDelete();
    group->Update(0.01f);
    EXPECT_EQ(group->GetFocused(), nullptr);
    Press(KeyCode::Return);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "click b0"), 0);

    group->SetProperty("focus", "b2");
    // b0 and b1 were removed above, so Child(0) is expected to be b2, the child just focused.
    cGameObject* moved = Child(0);
    moved->SetParent(&scene->GetRoot(), false);
    EXPECT_EQ(group->GetFocused(), nullptr);
    // The moved child now hangs under the scene root rather than the group, so it is deleted here.
    delete moved;
}

} // namespace
