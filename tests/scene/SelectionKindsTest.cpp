/*
 * Drives check boxes, radios, menu items and a text button through the scene manager's input pass.
 * The checks cover checked state, atlas coordinates, colours and the order of on_click events.
 * Each frame sets the fake input's button state, updates the hierarchy, casts a pick ray along z
 * at the pointer's x and then runs ProcessInput; Click is three such frames: up, down, up. Objects
 * sit in 100-wide slots along x under one group, so x 150 hits slot 1. Make binds every object's
 * on_click to cClickLog, so its lines record which objects fired and in what order.
 */
#include "engine/core/SingletoneBase.h"
#include "engine/core/geometry/cRay.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/widgets/cGameButtonText.h"
#include "engine/scene/widgets/cGameCheckbox.h"
#include "engine/scene/widgets/cGameMenuItem.h"
#include "engine/scene/widgets/cGameRadio.h"
#include "tests/scene/FakeInput.h"
#include "tests/scene/SceneModelFixture.h"
#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Inside slot 0 (x 0..100). kOffSelection lies in slot 3, where these tests make no object.
constexpr float kOnSelection = 50.0f;
constexpr float kOffSelection = 300.0f;

// Writes "<event> <object name>" into a shared log.
struct cClickLog
{
    std::vector<std::string> lines;
    void OnClick(cGameObject* object) { lines.push_back("click " + object->GetName()); }
};

// Check boxes, radios, menu items and text buttons side by side on a row: the object at `slot` covers x from
// slot * 100 to slot * 100 + 100 (y 0 to 50), and the pointer moves along y = 25.
class SelectionKindsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SingletoneBase::DestroyAll();
        scene = GetSceneManager();
        // Every object is made under this group, which TearDown deletes before clearing the
        // singletons.
        group = new cGameObject("group", &scene->GetRoot());
    }
    void TearDown() override
    {
        delete group;
        SingletoneBase::DestroyAll();
    }

    template <class Kind>
    Kind* Make(const char* kind, const std::string& name, int slot)
    {
        // The cast checks that the kind really creates a Kind; a null result is reported with the
        // kind's name.
        auto* object = dynamic_cast<Kind*>(scene->CreateObject(kind, name, group));
        EXPECT_NE(object, nullptr) << kind;
        // Slot 2, for example, covers x 200..300 and y 0..50.
        object->GetNode().SetLocalBox(FlatBox(slot * 100.0f, 0.0f, slot * 100.0f + 100.0f, 50.0f));
        object->SetEventHandler("on_click", MakeFunctor(&log, &cClickLog::OnClick));
        return object;
    }
    void Frame(float x, bool down)
    {
        // Input is advanced and the hierarchy updated before picking, so ProcessInput sees this
        // frame's button state.
        input.Frame(down);
        scene->UpdateHierarchy(&scene->GetRoot());
        // The ray starts at z -10 with direction (0, 0, 20), so it crosses the z 0 plane of the
        // flat boxes at (x, 25).
        scene->SetPickRay(cRay(cVector3(x, 25.0f, -10.0f), cVector3(0.0f, 0.0f, 20.0f)));
        scene->ProcessInput();
    }
    void Click(float x)
    {
        Frame(x, false);
        Frame(x, true);
        Frame(x, false);
    }

    cSceneManager* scene = nullptr;
    cGameObject* group = nullptr;
    cFakeInput input;
    cClickLog log;
};

TEST_F(SelectionKindsTest, ACheckBoxTogglesOncePerClickAndShowsItsStateInTheAtlas)
{
    auto* box = Make<cGameCheckbox>("checkbox", "sound_on", 0);
    struct Step
    {
        float x;
        bool down;
        bool checked;
        float u, v;
    };
    // Each row is one frame and the state after it. Unchecked: off 0,0, hovered 0.25,0, pressed
    // 0.5,0. The release over the box checks it: hovered 0,0.5, pressed 0.25,0.5, off 0.75,0. A
    // press that leaves before its release does not toggle.
    const Step steps[] = {
        {kOffSelection, false, false, 0.0f, 0.0f}, {kOnSelection, false, false, 0.25f, 0.0f},
        {kOnSelection, true, false, 0.5f, 0.0f},   {kOnSelection, false, true, 0.0f, 0.5f},
        {kOffSelection, false, true, 0.75f, 0.0f}, {kOnSelection, false, true, 0.0f, 0.5f},
        {kOnSelection, true, true, 0.25f, 0.5f},   {kOffSelection, true, true, 0.75f, 0.0f}, // left before the release
        {kOffSelection, false, true, 0.75f, 0.0f},
    };
    for (const Step& step : steps)
    {
        Frame(step.x, step.down);
        EXPECT_EQ(box->IsChecked(), step.checked) << step.x << " " << step.down;
        EXPECT_FLOAT_EQ(box->GetUvU(), step.u) << step.x << " " << step.down;
        EXPECT_FLOAT_EQ(box->GetUvV(), step.v) << step.x << " " << step.down;
    }
    // One click, for the one release over the box; the press that left early fires nothing.
    EXPECT_EQ(log.lines, std::vector<std::string>{"click sound_on"});

    box->SetEnabled(false);
    // Disabled and checked shows u 0.75, v 0.5.
    EXPECT_FLOAT_EQ(box->GetUvU(), 0.75f);
    EXPECT_FLOAT_EQ(box->GetUvV(), 0.5f);
    // Property writes still work while disabled. "true" on a checked box followed by "false" adds
    // exactly one click and shows the disabled unchecked cell, u 0.5, v 0.5.
    box->SetProperty("checked", "true");
    box->SetProperty("checked", "false");
    EXPECT_FLOAT_EQ(box->GetUvU(), 0.5f);
    EXPECT_FLOAT_EQ(box->GetUvV(), 0.5f);
    EXPECT_EQ(box->GetPropertyString("checked"), "false");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"click sound_on", "click sound_on"}));
}

TEST_F(SelectionKindsTest, CheckingARadioUnchecksItsSiblingsWhichFireFirst)
{
    auto* easy = Make<cGameRadio>("radio", "easy", 0);
    auto* hard = Make<cGameRadio>("radio", "hard", 1);
    auto* label = new cGameObject("label", group);
    easy->SetProperty("checked", "true");
    // Cleared after the property check, so only the clicks below are counted.
    log.lines.clear();

    Click(150.0f);
    EXPECT_FALSE(easy->IsChecked());
    EXPECT_TRUE(hard->IsChecked());
    EXPECT_EQ(easy->GetPropertyString("radio"), "false");
    // The radio being unchecked fires before the one being checked.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"click easy", "click hard"}));
    // label is not a radio, yet as a sibling it still gets "radio" set to "false".
    EXPECT_EQ(label->GetPropertyString("radio"), "false") << "kept for a sibling of another kind";

    // A checked radio ignores the mouse; the property unchecks it.
    Click(150.0f);
    // The second click on the checked radio leaves it checked, still in the v 0.5 cells.
    EXPECT_TRUE(hard->IsChecked());
    EXPECT_FLOAT_EQ(hard->GetUvV(), 0.5f);
    hard->SetProperty("radio", "false");
    EXPECT_FALSE(hard->IsChecked());
    // Three events in all; none comes from the second click, which the checked radio ignores.
    EXPECT_EQ(log.lines.size(), 3u);
    EXPECT_STREQ(hard->GetTypeName(), "radio");
}

TEST_F(SelectionKindsTest, AMenuItemIsSelectedByAReleaseOverItAndShowsItsMarker)
{
    auto* first = Make<cGameMenuItem>("menu_item", "first", 0);
    auto* second = Make<cGameMenuItem>("menu_item", "second", 1);
    auto* ownMarker = new cGameObject("selection", first);
    auto* siblingMarker = new cGameObject("second_selection", group);
    // OnLoaded finds each item's marker: first's child "selection" and second's sibling
    // "second_selection". Both start hidden.
    first->OnLoaded();
    second->OnLoaded();
    EXPECT_FALSE(ownMarker->IsVisible());
    EXPECT_FALSE(siblingMarker->IsVisible());
    EXPECT_EQ(second->GetSelection(), siblingMarker);

    // Pressed over the first, released over the second.
    Frame(kOnSelection, false);
    Frame(kOnSelection, true);
    // Moving onto slot 1 while pressed and releasing there selects second, not first, where the
    // press began.
    Frame(150.0f, true);
    Frame(150.0f, false);
    EXPECT_TRUE(second->IsChecked());
    EXPECT_TRUE(siblingMarker->IsVisible());
    EXPECT_EQ(log.lines, std::vector<std::string>{"click second"});

    // Selecting first deselects second without an event, so only first's click is added.
    Click(kOnSelection);
    EXPECT_TRUE(first->IsChecked());
    EXPECT_FALSE(second->IsChecked()) << "unchecked through \"menu_select\", without an event";
    EXPECT_TRUE(ownMarker->IsVisible());
    EXPECT_FALSE(siblingMarker->IsVisible());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"click second", "click first"}));

    // The debug-bounds switch shows the item's box.
    scene->SetDebugBounds(true);
    // The switch takes effect on the item's next Update: debug mode 2 while on, 0 once off.
    first->Update(0.0f);
    EXPECT_EQ(first->GetDebugMode(), 2);
    scene->SetDebugBounds(false);
    first->Update(0.0f);
    EXPECT_EQ(first->GetDebugMode(), 0);

    delete siblingMarker;
    // With its marker deleted, selecting second through the property leaves GetSelection null.
    second->SetProperty("menu_select", "true");
    EXPECT_EQ(second->GetSelection(), nullptr) << "a marker that went away is not touched";
}

// A text button over the box (0, 0) .. (100, 50); its text area is the device's viewport.
class TextButtonTest : public SceneModelTest
{
protected:
    // Same order as SelectionKindsTest::Frame: input, hierarchy, pick ray, ProcessInput, against
    // the fixture's manager.
    void Frame(float x, bool down)
    {
        input.Frame(down);
        m_pManager->UpdateHierarchy(&m_pManager->GetRoot());
        m_pManager->SetPickRay(cRay(cVector3(x, 25.0f, -10.0f), cVector3(0.0f, 0.0f, 20.0f)));
        m_pManager->ProcessInput();
    }

    cFakeInput input;
};

TEST_F(TextButtonTest, ATextButtonTakesTheColourAndFontOfItsState)
{
    // static_cast, so "button_text" must create a cGameButtonText.
    auto* button = static_cast<cGameButtonText*>(m_pManager->CreateObject("button_text", "play", &m_pManager->GetRoot()));
    button->GetNode().SetLocalBox(FlatBox(0.0f, 0.0f, 100.0f, 50.0f));
    const auto color = [button] { return button->GetNode().GetLocalColor(); };
    // Hovered gives red 0, green 1 and alpha 0x20/255. The "color_s" read at the end, "2000ff00",
    // holds the same colour as alpha 20, red 00, green ff, blue 00.
    Frame(kOnSelection, false);
    EXPECT_FLOAT_EQ(color().g, 1.0f);
    EXPECT_FLOAT_EQ(color().r, 0.0f);
    EXPECT_FLOAT_EQ(color().a, float(0x20) / 255.0f);
    Frame(kOffSelection, false);
    // Off the button the colour is opaque white.
    EXPECT_EQ(color(), cColor(1.0f, 1.0f, 1.0f, 1.0f));
    Frame(kOnSelection, false);
    button->SetEnabled(false); // colour 0: the last colour stays
    EXPECT_FLOAT_EQ(color().a, float(0x20) / 255.0f);

    button->SetEnabled(true);
    // "ff804020" reads as alpha ff, red 80, green 40, blue 20, as the checks below show; fontid_d
    // is set alongside but is not checked.
    button->SetProperty("color_d", "ff804020");
    button->SetProperty("fontid_d", "3");
    // Disabling after the property is set applies the new disabled colour at once.
    button->SetEnabled(false);
    EXPECT_FLOAT_EQ(color().r, float(0x80) / 255.0f);
    EXPECT_FLOAT_EQ(color().g, float(0x40) / 255.0f);
    EXPECT_FLOAT_EQ(color().b, float(0x20) / 255.0f);
    EXPECT_FLOAT_EQ(color().a, 1.0f);
    EXPECT_EQ(button->GetPropertyString("color_s"), "2000ff00");
}

} // namespace
