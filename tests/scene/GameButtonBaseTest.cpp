/*
 * Tests the pointer handling of the button base. Each frame writes the mouse button through
 * cFakeInput, casts a pick ray at the given x, and runs the scene's input walk. Every test button
 * logs each event it fires, so hover, press, drag and release sequences come out as ordered logs.
 * Further tests cover sounds through the fixture's sound fake, consumed clicks, overlapping and
 * modal buttons, disabled, faded and unpickable buttons, sound and model properties, and debug
 * bounds. A report fixture collects the analytics events a button sends in a recording sink.
 */
#include "engine/app/analytics/cReportSink.h"
#include "engine/app/analytics/cReportingAPI.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/SingletoneBase.h"
#include "engine/core/geometry/cRay.h"
#include "engine/core/xml/cXmlDocument.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/picking/cPickSource.h"
#include "engine/scene/widgets/cGameButtonBase.h"
#include "tests/scene/BoxPick.h"
#include "tests/scene/ButtonSceneTest.h"
#include "tests/scene/FakeInput.h"
#include "tests/scene/NeighbourFakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes "<label>" into a shared log when its event fires.
struct cEventRecorder
{
    std::string label;
    std::vector<std::string>* log = nullptr;
    void On(cGameObject*) { log->push_back(label); }
};

// A button over the box (x0, y0) .. (x1, y1) that writes its events into a shared log as "<name> <event>", and
// counts its visual refreshes.
class cTestButton : public cGameButtonBase
{
public:
    // The pick box spans z from -1 to 1, so the test's ray crosses it wherever x and y fall
    // inside. Each event is logged as the name plus the event without its "on_" prefix, such as "a
    // mouse_over" for "on_mouse_over". The recorders are members, so they live as long as the
    // handlers that point at them.
    cTestButton(const std::string& name, cGameObject* parent, std::vector<std::string>* log, float x0, float y0,
                float x1, float y1)
        : cGameButtonBase(name, parent)
        , m_pick(Box(x0, y0, x1, y1))
    {
        GetNode().GetCollisionModel().SetPickSource(&m_pick);
        const char* events[] = {"on_mouse_over", "on_mouse_out", "on_mouse_down", "on_click", "on_mouse_up"};
        for (size_t i = 0; i < std::size(events); ++i)
        {
            m_recorders[i] = {name + " " + std::string(events[i]).substr(3), log};
            SetEventHandler(events[i], MakeFunctor(&m_recorders[i], &cEventRecorder::On));
        }
    }

    // Counts refreshes instead of drawing, so a test can check that a change of state refreshed
    // the visuals exactly once.
    void RefreshVisuals() override { ++refreshes; }

    static cBoundingBox Box(float x0, float y0, float x1, float y1)
    {
        cBoundingBox box;
        box.SetFromPoints(cVector3(x0, y0, -1.0f), cVector3(x1, y1, 1.0f));
        return box;
    }

    int refreshes = 0;

private:
    cBoxPick m_pick;
    cEventRecorder m_recorders[5];
};

// What would have left the machine.
class cRecordingSink : public cReportSink
{
public:
    void LogEvent(int, const std::string& name, const ValueList& values, bool) override
    {
        // Each event becomes its name followed by " key=value" for each value, such as
        // "button_shown button=play_0".
        std::string line = name;
        for (const auto& [key, value] : values)
            line += " " + key + "=" + value;
        sent.push_back(line);
    }
    void EndTimedEvent(int, const std::string&, const ValueList&) override {}
    std::vector<std::string> sent;
};

} // namespace

namespace {

// Button A covers (0, 0) .. (100, 50); the pointer at x 200 is outside every button.
constexpr float kOverButton = 50.0f;
constexpr float kOffButton = 200.0f;

class GameButtonBaseTest : public ButtonSceneTest
{
protected:
    cTestButton* AddButton(const std::string& name, cGameObject* parent = nullptr)
    {
        // Every button covers (0, 0) .. (100, 50), so buttons added together overlap entirely. The
        // hierarchy is updated so a new button can be picked in the next frame.
        auto* button = new cTestButton(name, parent ? parent : &scene->GetRoot(), &log, 0, 0, 100, 50);
        scene->UpdateHierarchy(&scene->GetRoot());
        return button;
    }
    // One frame of input with the pointer at (x, 25) and the left button down or up.
    void Frame(float x, bool down)
    {
        input->Frame(down);
        // The ray starts at z -10 and runs 20 along z, reaching z 10, so it crosses each button's
        // depth range at (x, 25).
        scene->SetPickRay(cRay(cVector3(x, 25.0f, -10.0f), cVector3(0.0f, 0.0f, 20.0f)));
        scene->ProcessInput();
    }
    // The log since the last call.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        // Swapping with an empty vector returns the log and clears it in one step, so each check
        // sees only the events since the last call.
        taken.swap(log);
        return taken;
    }
    std::vector<std::string> Sounds()
    {
        std::vector<std::string> taken;
        taken.swap(sound.calls);
        return taken;
    }

    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(GameButtonBaseTest, HoverPressAndReleaseFireTheEventsInOrderWithTheirSounds)
{
    cTestButton* button = AddButton("a");
    button->SetProperty("select_snd", "button_select");

    // The first frame, off the button, only sets the hover state to outside, so no event fires.
    Frame(kOffButton, false);
    EXPECT_EQ(Take(), Log{});
    Frame(kOverButton, false);
    EXPECT_EQ(Take(), Log{"a mouse_over"});
    EXPECT_EQ(Sounds(), Log{"sound button_select 0 0.000000 1.000000"});
    EXPECT_TRUE(button->IsHovered());

    Frame(kOverButton, true);
    EXPECT_EQ(Take(), Log{"a mouse_down"});
    // The click sound plays on the press, not on the release; "button_click" is its name when none
    // is set.
    EXPECT_EQ(Sounds(), Log{"sound button_click 0 0.000000 1.000000"});
    EXPECT_TRUE(button->IsPressed());
    EXPECT_FALSE(scene->IsClickConsumed()); // a press does not consume

    Frame(kOverButton, true); // held: nothing new
    EXPECT_EQ(Take(), Log{});

    Frame(kOverButton, false);
    EXPECT_EQ(Take(), (Log{"a click", "a mouse_up"}));
    EXPECT_FALSE(button->IsPressed());
    EXPECT_TRUE(scene->IsClickConsumed());

    Frame(kOffButton, false);
    EXPECT_EQ(Take(), Log{"a mouse_out"});
    EXPECT_FALSE(scene->IsClickConsumed()); // cleared at the start of every walk
    EXPECT_EQ(Sounds(), Log{});
}

// Each row: pointer positions per frame with the left button, and the events of the whole sequence.
struct PressCase
{
    const char* rule;
    std::vector<std::pair<float, bool>> frames;
    Log events;
};

// Each case runs SetUp again for a fresh scene and a fresh button, then checks the whole log of
// its frames against the events listed with its rule.
TEST_F(GameButtonBaseTest, PressAndReleaseInsideAndOutside)
{
    const PressCase cases[] = {
        {"leaving in the frame of the release still clicks (hovered the frame before)",
         {{kOverButton, false}, {kOverButton, true}, {kOffButton, false}},
         {"a mouse_over", "a mouse_down", "a mouse_out", "a click", "a mouse_up"}},
        {"dragged out for several frames: no click, the release still reaches the button",
         {{kOverButton, false}, {kOverButton, true}, {kOffButton, true}, {kOffButton, true}, {kOffButton, false}},
         {"a mouse_over", "a mouse_down", "a mouse_out", "a mouse_up"}},
        {"a press that began elsewhere gives only the release",
         {{kOffButton, true}, {kOverButton, true}, {kOverButton, false}},
         {"a mouse_over", "a mouse_up"}},
        {"dragged out and back in: clicked on release",
         {{kOverButton, true}, {kOffButton, true}, {kOverButton, true}, {kOverButton, false}},
         {"a mouse_over", "a mouse_down", "a mouse_out", "a mouse_over", "a click", "a mouse_up"}},
        {"a release far from any press is still seen",
         {{kOffButton, true}, {kOffButton, false}},
         {"a mouse_up"}},
    };
    for (const PressCase& c : cases)
    {
        SetUp();
        AddButton("a");
        // The first frame starts from a released button.
        input->Frame(false);
        for (const auto& [x, down] : c.frames)
            Frame(x, down);
        EXPECT_EQ(Take(), c.events) << c.rule;
    }
}

TEST_F(GameButtonBaseTest, ReEnteringWhileHeldShowsReleasedAndPlaysNoSecondClick)
{
    cTestButton* button = AddButton("a");
    Frame(kOverButton, true);
    EXPECT_TRUE(button->IsPressed());
    // Dragging out while held shows the button released but keeps the fact that the press began on
    // it.
    Frame(kOffButton, true);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_TRUE(button->IsPressBeganHere());
    Sounds();
    Frame(kOverButton, true);
    EXPECT_FALSE(button->IsPressed()); // shown released until the next press
    EXPECT_TRUE(button->IsHovered());
    EXPECT_EQ(Sounds(), Log{}); // no select sound set, and no click without a press
}

TEST_F(GameButtonBaseTest, TheFirstOfTwoOverlappingButtonsConsumesTheClick)
{
    // Both buttons lie under the pointer, and the walk visits the first one added first.
    AddButton("first");
    AddButton("second");
    Frame(kOverButton, true);
    EXPECT_EQ(Take(), (Log{"first mouse_over", "first mouse_down", "second mouse_over", "second mouse_down"}));
    // The release is consumed by the first button and ends the walk, so the second gets neither a
    // click nor a release.
    Frame(kOverButton, false);
    EXPECT_EQ(Take(), (Log{"first click", "first mouse_up"})); // the walk ends: the second sees no release
}

TEST_F(GameButtonBaseTest, TheModalStackTakesTheInput)
{
    cGameObject* form = new cGameObject("form", &scene->GetRoot());
    AddButton("outside");
    AddButton("inside", form);
    // While the form is modal, only its children are walked, so the button outside sees nothing.
    form->SetModal(true);
    Frame(kOverButton, true);
    Frame(kOverButton, false);
    EXPECT_EQ(Take(), (Log{"inside mouse_over", "inside mouse_down", "inside click", "inside mouse_up"}));

    // A modal form under a hidden parent keeps everything blocked.
    form->SetVisible(false);
    Frame(kOffButton, true);
    Frame(kOffButton, false);
    EXPECT_EQ(Take(), Log{});

    // After the modal flag is removed, a frame off the buttons comes before the hover, so the
    // outside button gets a clean mouse_over.
    form->SetModal(false);
    Frame(kOffButton, false);
    Frame(kOverButton, false);
    EXPECT_EQ(Take(), Log{"outside mouse_over"});
}

TEST_F(GameButtonBaseTest, ADisabledButtonLosesItsHoverAndIsNotWalked)
{
    cTestButton* button = AddButton("a");
    Frame(kOverButton, false);
    const int refreshes = button->refreshes;
    // Disabling drops the hover at once and refreshes the visuals exactly once, with no mouse_out
    // logged.
    button->SetEnabled(false);
    EXPECT_FALSE(button->IsHovered());
    EXPECT_EQ(button->refreshes, refreshes + 1);
    Take();
    Frame(kOverButton, true);
    Frame(kOverButton, false);
    EXPECT_EQ(Take(), Log{});
}

TEST_F(GameButtonBaseTest, AFadedOutButtonKeepsItsStateUntilItShowsAgain)
{
    cTestButton* button = AddButton("a");
    Frame(kOverButton, true);
    // An alpha of zero, taken into the hierarchy by the update, takes the button out of the walk.
    // Moving off it then fires no mouse_out, and its hover and press state stay as they were.
    button->GetNode().SetLocalColor(cColor(1.0f, 1.0f, 1.0f, 0.0f));
    scene->UpdateHierarchy(&scene->GetRoot());
    Take();
    Frame(kOffButton, false);
    EXPECT_EQ(Take(), Log{});
    EXPECT_TRUE(button->IsHovered());
    EXPECT_TRUE(button->IsPressBeganHere());
}

TEST_F(GameButtonBaseTest, AButtonWithoutACollisionModelOnlySeesReleases)
{
    cTestButton* button = AddButton("a");
    // With no pick source the ray never hits the button, so only the release reaches it, as for a
    // press that began elsewhere.
    button->GetNode().GetCollisionModel().SetPickSource(nullptr);
    Frame(kOverButton, true);
    Frame(kOverButton, false);
    EXPECT_EQ(Take(), Log{"a mouse_up"});
    EXPECT_FALSE(button->IsHovered());
}

TEST_F(GameButtonBaseTest, SoundPropertiesAreSetOnlyAndTheClickSoundHasADefault)
{
    cTestButton* button = AddButton("a");
    EXPECT_EQ(button->GetClickSound(), "button_click");
    EXPECT_EQ(button->GetSelectSound(), "");
    button->SetProperty("click_snd", "ding");
    button->SetProperty("select_snd", "hover");
    button->SetProperty("check_model", "true");
    EXPECT_EQ(button->GetClickSound(), "ding");
    EXPECT_EQ(button->GetSelectSound(), "hover");
    // click_snd can be written but reads back empty, while check_model reads back as written.
    EXPECT_EQ(button->GetPropertyString("click_snd"), "");
    EXPECT_TRUE(button->GetCheckModel());
    EXPECT_EQ(button->GetPropertyString("check_model"), "true");
    EXPECT_FALSE(button->HasFlag(cGameObject::FLAG_NO_BATCHING));
}

TEST_F(GameButtonBaseTest, HandlersBoundAfterConstructionAreFound)
{
    cTestButton* button = AddButton("a");
    cEventRecorder late{"late click", &log};
    // The handler set later replaces the one from the constructor, so the click logs "late click"
    // and not "a click".
    button->SetEventHandler("on_click", MakeFunctor(&late, &cEventRecorder::On));
    Frame(kOverButton, true);
    Take();
    Frame(kOverButton, false);
    EXPECT_EQ(Take(), (Log{"late click", "a mouse_up"}));
}

TEST_F(GameButtonBaseTest, DebugBoundsShowTheButtonsBox)
{
    cTestButton* button = AddButton("a");
    scene->SetDebugBounds(true);
    scene->Update(0.0f);
    // With debug bounds on, the scene's update sets the button's debug mode to 2, and turning them
    // off resets it to 0.
    EXPECT_EQ(button->GetDebugMode(), 2);
    scene->SetDebugBounds(false);
    scene->Update(0.0f);
    EXPECT_EQ(button->GetDebugMode(), 0);
    button->SetDebugMode(1); // a mode of its own is kept
    scene->SetDebugBounds(true);
    scene->Update(0.0f);
    EXPECT_EQ(button->GetDebugMode(), 1);
}

class GameButtonReportTest : public GameButtonBaseTest
{
protected:
    void SetUp() override
    {
        GameButtonBaseTest::SetUp();
        cXmlDocument document;
        // The two event definitions name the reports a button sends and their single "button"
        // parameter.
        ASSERT_TRUE(document.ParseText(R"(<events>
            <event id="2000000" name="button_clicked"><param name="button" value_type="generic"/></event>
            <event id="2000001" name="button_shown"><param name="button" value_type="generic"/></event>
        </events>)"));
        GetReportingAPI()->ReadDefinitions(document.root, "button events");
        GetReportingAPI()->SetSink(&sink);
    }
    void TearDown() override
    {
        // The sink is removed before the base teardown, so the reporting API keeps no pointer to
        // the fixture's sink.
        GetReportingAPI()->SetSink(nullptr);
        GameButtonBaseTest::TearDown();
    }
    cRecordingSink sink;
};

TEST_F(GameButtonReportTest, AButtonWithVariantsReportsItsFirstShowingAndEveryClick)
{
    cTestButton* button = AddButton("play");
    button->SetProperty("variants", "3");
    // The first visible update reports the showing, with the button parameter built from the
    // button name as "play_0"; the second update adds nothing.
    scene->Update(0.0f);
    scene->Update(0.0f); // shown once only
    EXPECT_EQ(button->GetVariants(), 3);
    EXPECT_EQ(sink.sent, Log{"button_shown button=play_0"});
    for (int i = 0; i < 2; ++i)
    {
        Frame(kOverButton, true);
        Frame(kOverButton, false);
    }
    EXPECT_EQ(sink.sent, (Log{"button_shown button=play_0", "button_clicked button=play_0",
                              "button_clicked button=play_0"}));
}

TEST_F(GameButtonReportTest, VariantsAreReadOnceWhenTheButtonIsFirstVisible)
{
    struct Case
    {
        const char* text;
        int32_t variants;
        size_t reports; // after one showing and one click
    };
    // Only a whole text is a count: "2x" used to read as 2.
    const Case cases[] = {{nullptr, 1, 0}, {"1", 1, 0},    {"0", 1, 0},   {"-4", 1, 0},
                          {" 2 ", 2, 2},   {"2x", 1, 0},   {"many", 1, 0}};
    for (const Case& c : cases)
    {
        SetUp();
        sink.sent.clear();
        cTestButton* button = AddButton("b");
        // Hidden during the first update, the button stays uninitialised, so a variants value
        // written before it becomes visible is still read when it is first shown.
        button->SetVisible(false);
        scene->Update(0.0f);
        EXPECT_FALSE(button->IsInitialised());
        if (c.text)
            button->SetProperty("variants", c.text);
        button->SetVisible(true);
        scene->Update(0.0f);
        EXPECT_TRUE(button->IsInitialised());
        EXPECT_EQ(button->GetVariants(), c.variants) << (c.text ? c.text : "none");
        Frame(kOverButton, true);
        Frame(kOverButton, false);
        EXPECT_EQ(sink.sent.size(), c.reports) << (c.text ? c.text : "none");
        TearDown();
    }
}

} // namespace
