#include "engine/core/geometry/cRay.h"
#include "engine/forms/menus/cPageSlider.h"
#include "tests/forms/FormTestSupport.h"
#include "tests/scene/FakeInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kPageWidth = 400.0f;

// Counts the two notifications of the slider.
class cRecordingSlider : public cPageSlider
{
public:
    using cPageSlider::cPageSlider;
    void OnPageArrived() override { ++arrived; }
    void OnPageChanged() override { changes.push_back(GetCurrentPage()); }

    int arrived = 0;
    std::vector<int32_t> changes;
};

// One input frame of a scripted pointer track: the left button, the pointer's x in scene units, the clock.
struct sStep
{
    bool down;
    float x;
    double time;
};

class PageSliderTest : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        now = 0.0;
        input = std::make_unique<cFakeInput>();
        slider = new cRecordingSlider("slider", &manager->GetRoot());
        slider->SetClock([this] { return now; });
        container = new cGameObject("pages_parent", slider);
    }

    // Pages side by side at the given x positions under the container.
    void MakePages(const std::vector<float>& xs)
    {
        std::vector<cGameObject*> pages;
        for (size_t i = 0; i < xs.size(); ++i)
        {
            pages.push_back(new cGameObject("page_" + std::to_string(i), container));
            pages.back()->GetNode().SetPosition(cVector3(xs[i], 0.0f, 0.0f));
        }
        slider->SetPages(pages);
    }

    void Step(const sStep& step, std::initializer_list<uint8_t> keys = {})
    {
        now = step.time;
        manager->SetPickRay(cRay(cVector3(step.x, 0.0f, -10.0f), cVector3(0.0f, 0.0f, 20.0f)));
        input->Frame(step.down, keys);
        slider->OnInput();
    }
    void Track(const std::vector<sStep>& steps)
    {
        for (const sStep& step : steps)
            Step(step);
    }
    void Key(uint8_t key)
    {
        Step({false, 0.0f, now}, {key});
        Step({false, 0.0f, now});
    }
    // Runs the animation to its end in steps of 10 ms.
    void Settle()
    {
        for (int i = 0; i < 1000 && slider->IsAnimating(); ++i)
            slider->Update(0.01f);
    }
    float X() const { return container->GetNode().GetLocalMatrix().GetTranslation().x; }

    std::unique_ptr<cFakeInput> input;
    cRecordingSlider* slider = nullptr;
    cGameObject* container = nullptr;
    double now = 0.0;
};

struct sTrackCase
{
    const char* name;
    std::vector<sStep> steps;
    bool animates;
    int32_t easing;
    float total;
    int32_t page;
    float x;
};

TEST_F(PageSliderTest, ReleasesSettleByDistanceOrFlingDirection)
{
    const sTrackCase cases[] = {
        // Less than the drag threshold of travel: a click, nothing moves.
        {"press and release", {{true, 0, 0}, {true, 10, 0.1}, {false, 15, 0.2}}, false, 0, 0, 0, 0},
        // Dragged 250 past the threshold point and held still before the release: the neighbour page, in the
        // part of the step time the drag did not already cover.
        {"slow drag past half",
         {{true, 0, 0}, {true, -50, 0.5}, {true, -100, 1.0}, {true, -200, 1.5}, {true, -300, 2.0},
          {true, -300, 2.5}, {false, -300, 3.0}},
         true, cPageSlider::EASING_LINEAR, (400.0f - 250.0f) * 0.3f / 400.0f, 1, -400},
        {"slow drag under half",
         {{true, 0, 0}, {true, -50, 0.5}, {true, -100, 1.0}, {true, -200, 1.5}, {true, -200, 2.0},
          {false, -200, 2.5}},
         true, cPageSlider::EASING_EASED, 0.15f, 0, 0},
        // Several page widths within 0.2 s: exactly one page in the flick's direction.
        {"flick left", {{true, 0, 0}, {true, -30, 0.05}, {true, -200, 0.1}, {false, -900, 0.15}}, true,
         cPageSlider::EASING_LINEAR, (400.0f - 170.0f) * 0.3f / 400.0f, 1, -400},
        // A flick towards a page that does not exist eases back.
        {"flick right on the first page", {{true, 0, 0}, {true, 30, 0.05}, {true, 100, 0.1}, {false, 150, 0.15}},
         true, cPageSlider::EASING_EASED, 0.15f, 0, 0},
        // The threshold is crossed in the release frame: the pulled distance is zero.
        {"threshold crossed on release", {{true, 0, 0}, {false, -100, 0.1}}, false, 0, 0, 0, 0},
        {"no motion after the threshold", {{true, 0, 0}, {true, -25, 0.1}, {true, -25, 0.2}, {false, -25, 0.3}},
         false, 0, 0, 0, 0},
    };
    for (const sTrackCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        MakePages({0.0f, kPageWidth, 2 * kPageWidth});
        Track(c.steps);
        EXPECT_FALSE(slider->IsTracking());
        ASSERT_EQ(slider->IsAnimating(), c.animates);
        if (c.animates)
        {
            EXPECT_EQ(slider->GetEasing(), c.easing);
            EXPECT_NEAR(slider->GetTotalTime(), c.total, 1e-4f);
        }
        // The index changes when the move starts.
        EXPECT_EQ(slider->GetCurrentPage(), c.page);
        Settle();
        EXPECT_NEAR(X(), c.x, 1e-3f);
        EXPECT_EQ(slider->arrived, c.animates ? 1 : 0);
        EXPECT_EQ(slider->changes.size(), c.page == 0 ? 0u : 1u);
        TearDown();
    }
}

TEST_F(PageSliderTest, TheFirstTwentyUnitsOfADragNeverMoveTheStrip)
{
    MakePages({0.0f, kPageWidth});
    Track({{true, 0, 0}, {true, -19, 0.1}});
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_EQ(X(), 0.0f);
    Track({{true, -20, 0.2}});
    EXPECT_TRUE(slider->IsDragging());
    EXPECT_EQ(X(), 0.0f);
    Track({{true, -70, 0.3}});
    EXPECT_FLOAT_EQ(X(), -50.0f);
}

TEST_F(PageSliderTest, ArrowKeysStepOnePageWhenIdleAndStopAtTheEnds)
{
    MakePages({0.0f, kPageWidth, 2 * kPageWidth});
    Key(cPageSlider::kKeyLeft);
    EXPECT_FALSE(slider->IsAnimating());
    Key(cPageSlider::kKeyRight);
    EXPECT_TRUE(slider->IsAnimating());
    EXPECT_EQ(slider->GetEasing(), cPageSlider::EASING_LINEAR);
    EXPECT_FLOAT_EQ(slider->GetTotalTime(), cPageSlider::kStepDuration);
    EXPECT_EQ(slider->GetCurrentPage(), 1);
    // A key during the move does nothing.
    Key(cPageSlider::kKeyRight);
    EXPECT_EQ(slider->GetCurrentPage(), 1);
    slider->Update(0.15f);
    EXPECT_NEAR(X(), -200.0f, 1e-3f);
    Settle();
    EXPECT_NEAR(X(), -400.0f, 1e-3f);
    Key(cPageSlider::kKeyRight);
    Settle();
    Key(cPageSlider::kKeyRight);
    EXPECT_FALSE(slider->IsAnimating());
    EXPECT_EQ(slider->GetCurrentPage(), 2);
    EXPECT_NEAR(X(), -800.0f, 1e-3f);
    // Held button: keys are ignored.
    Step({true, 0, now});
    Step({true, 0, now}, {cPageSlider::kKeyLeft});
    EXPECT_EQ(slider->GetCurrentPage(), 2);
    EXPECT_EQ(slider->changes, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(slider->arrived, 2);
}

TEST_F(PageSliderTest, WithoutPagesOnlyTheObjectInputRuns)
{
    int fired = 0;
    struct cCounter
    {
        int* count;
        void On(cGameObject*) { ++*count; }
    } counter{&fired};
    slider->SetEventHandler("on_input", MakeFunctor(&counter, &cCounter::On));
    EXPECT_FALSE(slider->OnInput());
    Track({{true, 0, 0}, {true, -200, 0.1}, {false, -200, 0.2}});
    Key(cPageSlider::kKeyRight);
    slider->Update(0.1f);
    EXPECT_FALSE(slider->IsTracking());
    EXPECT_EQ(slider->GetCurrentPage(), 0);
    EXPECT_EQ(fired, 6);
    EXPECT_EQ(X(), 0.0f);
}

TEST_F(PageSliderTest, EqualDistancesGoToTheLowerPage)
{
    MakePages({0.0f, kPageWidth, 2 * kPageWidth});
    slider->GoToPage(1, 0.0f);
    EXPECT_FALSE(slider->IsAnimating());
    EXPECT_EQ(slider->arrived, 0);
    EXPECT_FLOAT_EQ(X(), -400.0f);
    // Pulled 200 to the right, held still: halfway between pages 0 and 1.
    Track({{true, 0, 0}, {true, 20, 0.5}, {true, 220, 1.0}, {true, 220, 1.5}, {false, 220, 2.0}});
    EXPECT_EQ(slider->GetCurrentPage(), 0);
    Settle();
    EXPECT_NEAR(X(), 0.0f, 1e-3f);
}

TEST_F(PageSliderTest, APressDuringAMoveStopsItAndTheReleaseGoesToThePageInView)
{
    MakePages({0.0f, kPageWidth, 2 * kPageWidth});
    slider->GoToPage(1, cPageSlider::kStepDuration);
    slider->Update(0.1f);
    const float stoppedAt = X();
    EXPECT_NEAR(stoppedAt, -400.0f / 3.0f, 1e-3f);
    Step({true, 0, 0});
    EXPECT_FALSE(slider->IsAnimating());
    slider->Update(0.1f);
    EXPECT_EQ(X(), stoppedAt);
    // Released where it was pressed: a third of page 1 is in view, so page 0 is nearer.
    Step({false, 0, 0.5});
    EXPECT_EQ(slider->GetCurrentPage(), 0);
    EXPECT_EQ(slider->GetEasing(), cPageSlider::EASING_LINEAR);
    EXPECT_NEAR(slider->GetTotalTime(), 0.1f, 1e-4f);
    Settle();
    EXPECT_NEAR(X(), 0.0f, 1e-3f);
    EXPECT_EQ(slider->changes, (std::vector<int32_t>{1, 0}));
}

TEST_F(PageSliderTest, AFlickDuringAMoveGoesToTheNeighbourOfTheCurrentPage)
{
    MakePages({0.0f, kPageWidth, 2 * kPageWidth});
    slider->GoToPage(1, cPageSlider::kStepDuration);
    slider->Update(0.1f);
    Track({{true, 0, 0}, {true, -30, 0.05}, {false, -60, 0.1}});
    EXPECT_EQ(slider->GetCurrentPage(), 2);
    Settle();
    EXPECT_NEAR(X(), -800.0f, 1e-3f);
}

TEST_F(PageSliderTest, ASnapBackChangesNoIndexAndArrivesOnce)
{
    MakePages({0.0f, kPageWidth});
    Track({{true, 0, 0}, {true, -40, 0.5}, {true, -100, 1.0}, {true, -100, 1.5}, {false, -100, 2.0}});
    EXPECT_EQ(slider->GetEasing(), cPageSlider::EASING_EASED);
    // Eased: slower as it nears the end, never below 5 % of linear speed.
    slider->Update(0.05f);
    const float first = X() - (-60.0f);
    slider->Update(0.05f);
    const float second = X() - (-60.0f) - first;
    EXPECT_GT(first, second);
    EXPECT_GT(second, 0.0f);
    Settle();
    EXPECT_NEAR(X(), 0.0f, 1e-3f);
    EXPECT_TRUE(slider->changes.empty());
    EXPECT_EQ(slider->arrived, 1);
}

TEST_F(PageSliderTest, PagesAtOnePlaceMoveWithoutDividingByZero)
{
    MakePages({0.0f, 0.0f});
    Track({{true, 0, 0}, {true, -30, 0.05}, {true, -60, 0.08}, {false, -80, 0.1}});
    EXPECT_EQ(slider->GetCurrentPage(), 1);
    EXPECT_EQ(slider->GetTotalTime(), 0.0f);
    slider->Update(0.01f);
    EXPECT_FALSE(slider->IsAnimating());
    EXPECT_TRUE(std::isfinite(X()));
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_EQ(slider->arrived, 1);
}

TEST_F(PageSliderTest, AReleaseMissedWhileTheFormTookNoInputEndsTheTracking)
{
    MakePages({0.0f, kPageWidth});
    Step({true, 0, 0});
    EXPECT_TRUE(slider->IsTracking());
    // The release frame went by while the form took no input.
    input->Frame(false);
    input->Frame(false);
    Step({false, 0, 0.5});
    EXPECT_FALSE(slider->IsTracking());
    Key(cPageSlider::kKeyRight);
    EXPECT_EQ(slider->GetCurrentPage(), 1);
}

TEST_F(PageSliderTest, ShowReportsArrivalAndGoToPageRefusesBadIndices)
{
    MakePages({0.0f, kPageWidth});
    slider->Show();
    EXPECT_EQ(slider->arrived, 1);
    for (int32_t index : {-1, 0, 2})
        slider->GoToPage(index, 0.3f);
    EXPECT_FALSE(slider->IsAnimating());
    EXPECT_TRUE(slider->changes.empty());
    // Fewer pages than the current index: nothing moves.
    slider->GoToPage(1, 0.0f);
    slider->SetPages({container->FindChild("page_0")});
    Key(cPageSlider::kKeyLeft);
    Track({{true, 0, 0}, {true, 100, 0.5}, {false, 100, 1.0}});
    EXPECT_EQ(slider->GetCurrentPage(), 1);
    EXPECT_FLOAT_EQ(X(), -400.0f);
}

} // namespace
