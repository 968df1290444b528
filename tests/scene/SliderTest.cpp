/*
 * Drives cGameSlider through the scene manager as a scene would. A "slider" object gets child
 * parts marked by their "object" property, and OnLoaded finds them and measures the knob's travel.
 * Values then come either from SetProperty on "cur", "min" and "max" or from pointer drags fed
 * frame by frame through cFakeInput and a pick ray. Each change is checked three ways: the clamped
 * value, the knob's local translation, and the on_change calls that cChangeLog records. Singletons
 * are destroyed before and after every test, so each test starts with a fresh scene manager.
 */
#include "engine/core/SingletoneBase.h"
#include "engine/core/geometry/cRay.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/widgets/cGameSlider.h"
#include "tests/scene/FakeInput.h"
#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes the slider's value into a log at every "on_change", and can set a value from inside the handler.
struct cChangeLog
{
    std::vector<int32_t> values;
    int32_t setInside = -1;
    // Called through the functor MakeSlider installs. When setInside is zero or more, it sets
    // "cur" again from inside the handler, so a test can check that this nested change does not
    // call the handler a second time.
    void OnChange(cGameObject* object)
    {
        auto* slider = static_cast<cGameSlider*>(object);
        values.push_back(slider->GetValue());
        if (setInside >= 0)
            slider->SetProperty("cur", std::to_string(setInside));
    }
};

// A slider made as a scene makes it: a track 200 x 20 from the origin and a knob 20 x 20, marked by their
// "object" properties, then loaded. The knob therefore travels from (20, 20) over 190 along x (10 along y).
class SliderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clears singletons left by an earlier test, so GetSceneManager below makes a new manager
        // with an empty root.
        SingletoneBase::DestroyAll();
        scene = GetSceneManager();
    }
    void TearDown() override { SingletoneBase::DestroyAll(); }

    cGameSlider* MakeSlider(bool withKnob = true, bool vertical = false)
    {
        // The cast relies on the "slider" kind creating a cGameSlider, which the getters used in
        // the tests depend on.
        auto* slider = static_cast<cGameSlider*>(scene->CreateObject("slider", "volume", &scene->GetRoot()));
        slider->SetProperty("vertical", vertical ? "true" : "false");
        auto* track = new cGameObject("track", slider);
        track->SetProperty("object", "tracker");
        track->GetNode().SetLocalBox(vertical ? FlatBox(0, 0, 20, 200) : FlatBox(0, 0, 200, 20));
        if (withKnob)
        {
            knob = new cGameObject("knob", slider);
            knob->SetProperty("object", "button");
            knob->GetNode().SetLocalBox(FlatBox(0, 0, 20, 20));
        }
        // OnLoaded finds the track and the knob by their "object" values, not by their names, so
        // both parts must exist before it runs.
        slider->OnLoaded();
        slider->SetEventHandler("on_change", MakeFunctor(&log, &cChangeLog::OnChange));
        return slider;
    }
    // One frame with the pointer at (x, y) of the scene and the left button as given.
    void Frame(float x, float y, bool down)
    {
        input.Frame(down);
        scene->UpdateHierarchy(&scene->GetRoot());
        // The ray starts at z = -10 and ends at z = +10, so it crosses the z = 0 plane of the flat
        // parts at (x, y). The hierarchy is updated first so that picking uses this frame's
        // placements.
        scene->SetPickRay(cRay(cVector3(x, y, -10.0f), cVector3(0.0f, 0.0f, 20.0f)));
        scene->ProcessInput();
    }
    // Row 3 of the local matrix holds the translation, so these read where the slider last put the
    // knob.
    float KnobX() const { return knob->GetNode().GetLocalMatrix().m[3][0]; }
    float KnobY() const { return knob->GetNode().GetLocalMatrix().m[3][1]; }

    cSceneManager* scene = nullptr;
    cGameObject* knob = nullptr;
    cFakeInput input;
    cChangeLog log;
};

TEST_F(SliderTest, LoadingFindsTheMarkedPartsAndMeasuresTheKnobsTravel)
{
    cGameSlider* slider = MakeSlider();
    EXPECT_EQ(slider->GetTracker(), slider->FindChild("track"));
    EXPECT_EQ(slider->GetButton(), knob);
    EXPECT_EQ(slider->GetOrigin(), cVector3(20.0f, 20.0f, 0.0f));
    EXPECT_EQ(slider->GetTravel(), cVector3(190.0f, 10.0f, 0.0f));
    EXPECT_STREQ(slider->GetTypeName(), "slider");
}

TEST_F(SliderTest, SettingTheValueClampsItMovesTheKnobByTheDifferenceAndFiresOnce)
{
    cGameSlider* slider = MakeSlider();
    cMatrix placed = knob->GetNode().GetLocalMatrix();
    placed.m[3][1] = 7.0f; // a placement of its own, which the knob keeps
    knob->GetNode().SetLocalMatrix(placed);
    // With the default range 0..100 and 190 of travel, "150" clamps to 100 and puts the knob at
    // 190, "50" gives 95, and "-3" clamps to 0. Raising min to 10 pulls the value up to 10, and
    // max 20 leaves it at the start of the range. "15" is halfway through 10..20, so the knob is
    // at 95 again. Every step, min and max changes included, fires on_change exactly once.
    const struct
    {
        const char* property;
        const char* text;
        int32_t value;
        float knobX;
    } steps[] = {
        {"cur", "150", 100, 190.0f}, {"cur", "50", 50, 95.0f},   {"cur", "-3", 0, 0.0f},
        {"min", "10", 10, 0.0f},     {"max", "20", 10, 0.0f}, {"cur", "15", 15, 95.0f},
    };
    for (const auto& step : steps)
    {
        log.values.clear();
        slider->SetProperty(step.property, step.text);
        EXPECT_EQ(slider->GetValue(), step.value) << step.property << " " << step.text;
        EXPECT_EQ(slider->GetPropertyString("cur"), std::to_string(step.value));
        EXPECT_FLOAT_EQ(KnobX(), step.knobX) << step.property << " " << step.text;
        // Only x follows the value; the y of 7 set above survives every move.
        EXPECT_FLOAT_EQ(KnobY(), 7.0f);
        EXPECT_EQ(log.values, std::vector<int32_t>{step.value}) << step.property << " " << step.text;
    }
}

TEST_F(SliderTest, TheFillFollowsTheValueAndAHandlerThatSetsItAgainIsNotCalledTwice)
{
    cRecordingDrawable gauge;
    auto* slider = static_cast<cGameSlider*>(scene->CreateObject("slider", "volume", &scene->GetRoot()));
    cGameObject fill("fill_part", slider);
    fill.SetDrawable(&gauge);
    slider->OnLoaded(); // plays and stops "fill": it is placed by the value only
    EXPECT_EQ(gauge.m_current, "fill");
    EXPECT_FALSE(gauge.m_bPlaying);
    slider->SetEventHandler("on_change", MakeFunctor(&log, &cChangeLog::OnChange));

    slider->SetProperty("cur", "25");
    // 25 of 0..100 puts the fill a quarter of the way through its animation.
    EXPECT_FLOAT_EQ(gauge.m_time, 0.25f * gauge.m_length);
    log.setInside = 30;
    // The handler sees 80 and sets 30 from inside, but it is not called again for 30. The fill
    // ends at 30 percent of its length.
    slider->SetProperty("cur", "80");
    EXPECT_EQ(log.values, (std::vector<int32_t>{25, 80}));
    EXPECT_EQ(slider->GetValue(), 30);
    EXPECT_FLOAT_EQ(gauge.m_time, 0.3f * gauge.m_length);
    // fill lives on the stack, so it gives up the recorder and leaves the slider before it goes
    // out of scope.
    fill.SetDrawable(nullptr);
    fill.SetParent(nullptr, false);
}

TEST_F(SliderTest, DraggingTheKnobSetsTheValueFromThePointerAndHoldsTheInput)
{
    cGameSlider* slider = MakeSlider();
    Frame(10, 10, false); // over the knob: grabbed, and the slider takes the modal stack
    EXPECT_TRUE(slider->IsGrabbed());
    EXPECT_EQ(scene->GetModalTop(), slider);
    // The value is the pointer's distance past the origin x of 20, as a share of 190, with the
    // fraction dropped and then clamped to 0..100. For example, 115 gives 95/190 = 50; 116 gives
    // 50.5, which becomes 50; 117 gives 51.05, which becomes 51; 209 gives 99.47, which becomes
    // 99. The values 10, -50 and 400 clamp to the ends.
    const struct
    {
        float x;
        int32_t value;
    } drags[] = {{10, 0}, {115, 50}, {116, 50}, {117, 51}, {209, 99}, {210, 100}, {400, 100}, {-50, 0}};
    for (const auto& drag : drags)
    {
        Frame(drag.x, 10, true);
        EXPECT_EQ(slider->GetValue(), drag.value) << drag.x;
    }
    Frame(-50, 10, false); // released away from the knob
    EXPECT_FALSE(slider->IsGrabbed());
    EXPECT_EQ(scene->GetModalTop(), nullptr);

    // A press that begins away from the knob grabs nothing.
    Frame(150, 10, true);
    // The pointer moves while the button is still held, but with no grab the value does not
    // change.
    Frame(180, 10, true);
    EXPECT_FALSE(slider->IsGrabbed());
    EXPECT_EQ(slider->GetValue(), 0);
}

TEST_F(SliderTest, AVerticalSliderGrowsTowardTheTopAndMovesItsKnobDown)
{
    cGameSlider* slider = MakeSlider(true, true);
    // Track 20 x 200: origin (20, 20), travel 190 along y.
    slider->SetProperty("cur", "100");
    // At 100 the knob sits the whole 190 below its start, because the vertical slider moves it
    // toward negative y.
    EXPECT_FLOAT_EQ(KnobY(), -190.0f);
    slider->SetProperty("cur", "0");
    Frame(10, 10, false);
    ASSERT_TRUE(slider->IsGrabbed());
    // Here the value is (210 - y) / 190 of the range: y = 115 gives 95/190, which is 50. Any y of
    // 20 or less gives 100, and any y of 210 or more gives 0.
    const struct
    {
        float y;
        int32_t value;
    } drags[] = {{20, 100}, {0, 100}, {115, 50}, {210, 0}, {500, 0}};
    for (const auto& drag : drags)
    {
        Frame(10, drag.y, true);
        EXPECT_EQ(slider->GetValue(), drag.value) << drag.y;
    }
}

TEST_F(SliderTest, EqualBoundsAndAMissingKnobAreHandledWithoutHarm)
{
    cGameSlider* slider = MakeSlider();
    // With min equal to max the range is empty, so the value sits at 40 and the knob stays at the
    // start.
    slider->SetProperty("min", "40");
    slider->SetProperty("max", "40");
    EXPECT_EQ(slider->GetValue(), 40);
    EXPECT_FLOAT_EQ(KnobX(), 0.0f);
    Frame(10, 10, false);
    Frame(150, 10, true);
    EXPECT_EQ(slider->GetValue(), 40) << "every drag maps to the minimum";
    // The release ends the grab, so the slider leaves the modal stack before it is deleted.
    Frame(150, 10, false);
    delete slider;

    // Without a knob there is nothing to grab, but setting "cur" still takes effect and fires
    // on_change.
    cGameSlider* bare = MakeSlider(false);
    EXPECT_EQ(bare->GetButton(), nullptr);
    log.values.clear();
    bare->SetProperty("cur", "70");
    EXPECT_EQ(bare->GetValue(), 70);
    EXPECT_EQ(log.values, std::vector<int32_t>{70});
    Frame(10, 10, false);
    Frame(50, 10, true);
    EXPECT_FALSE(bare->IsGrabbed());
    EXPECT_EQ(bare->GetValue(), 70);
}

TEST_F(SliderTest, PartsMadeOfAScaledShapeMeasureAsTheyShow)
{
    // A unit square stretched into a track 200 x 8 around the origin, and a knob 16 x 28 at the track's left end.
    auto* slider = static_cast<cGameSlider*>(scene->CreateObject("slider", "sound", &scene->GetRoot()));
    auto* track = new cGameObject("track", slider);
    track->SetProperty("object", "tracker");
    // A unit box, scaled by the matrix below, spans x -100..100 and y -4..4 in the slider's space.
    track->GetNode().SetLocalBox(FlatBox(-0.5f, -0.5f, 0.5f, 0.5f));
    cMatrix stretched;
    stretched.m[0][0] = 200.0f;
    stretched.m[1][1] = 8.0f;
    track->GetNode().SetLocalMatrix(stretched);
    knob = new cGameObject("knob", slider);
    knob->SetProperty("object", "button");
    knob->GetNode().SetLocalBox(FlatBox(-0.5f, -0.5f, 0.5f, 0.5f));
    cMatrix knobPlace;
    knobPlace.m[0][0] = 16.0f;
    knobPlace.m[1][1] = 28.0f;
    knobPlace.SetTranslation(cVector3(-100.0f, 0.0f, 0.0f));
    knob->GetNode().SetLocalMatrix(knobPlace);
    slider->OnLoaded();
    // Measured from the scaled boxes, the travel is 192 and the range starts at x -92. So at 100
    // the knob is at -100 + 192 = 92.
    EXPECT_EQ(slider->GetOrigin(), cVector3(-92.0f, 10.0f, 0.0f));
    EXPECT_EQ(slider->GetTravel().x, 192.0f);

    slider->SetProperty("cur", "100");
    EXPECT_FLOAT_EQ(KnobX(), 92.0f);
    EXPECT_FLOAT_EQ(knob->GetNode().GetLocalMatrix().m[0][0], 16.0f) << "the knob keeps its size";
    slider->SetProperty("cur", "0");
    Frame(-100, 0, false); // over the knob at the left end
    ASSERT_TRUE(slider->IsGrabbed());
    // Pointer x 4 is 96 past the origin at -92, which is half of 192, so the value is 50. x 150
    // lies past the end, so the value clamps to 100.
    Frame(4, 0, true);
    EXPECT_EQ(slider->GetValue(), 50);
    Frame(150, 0, true);
    EXPECT_EQ(slider->GetValue(), 100);
}

TEST_F(SliderTest, AValueGivenBeforeLoadingPlacesTheKnobOnceTheKnobIsKnown)
{
    auto* slider = static_cast<cGameSlider*>(scene->CreateObject("slider", "music", &scene->GetRoot()));
    // "cur" is set before any part exists; OnLoaded later places the knob for it, halfway along
    // 190.
    slider->SetProperty("cur", "50");
    auto* track = new cGameObject("track", slider);
    track->SetProperty("object", "tracker");
    track->GetNode().SetLocalBox(FlatBox(0, 0, 200, 20));
    knob = new cGameObject("knob", slider);
    knob->SetProperty("object", "button");
    knob->GetNode().SetLocalBox(FlatBox(0, 0, 20, 20));
    slider->OnLoaded();
    EXPECT_EQ(slider->GetValue(), 50);
    EXPECT_FLOAT_EQ(KnobX(), 95.0f);
}

} // namespace
