/*
 * Tests the game flow's scene kinds level_button, icon_switcher, touristmetr and ignore_z, built
 * from scene XML on the recording graphics device. The fixture registers a unit-quad model
 * "atlas", the flow kinds and a test kind "figure". Each test then builds one object and drives it
 * with fake input frames whose pick ray is a line along z at a chosen x. It checks what was
 * recorded: the texture offset of the first stage, draw calls, depth test state and played sounds.
 * Figure scenes for the tourist meter are compiled and added as rscene resources, the form in
 * which an archive holds them, and a second fixture runs the meter on the game's own content
 * folder.
 */
#include "engine/core/geometry/cRay.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/scene/cSceneManager.h"
#include "game/flow/kinds/FlowKinds.h"
#include "game/flow/kinds/cIconSwitcher.h"
#include "game/flow/kinds/cIgnoreZ.h"
#include "game/flow/kinds/cLevelButton.h"
#include "game/flow/kinds/cTouristMeter.h"
#include "tests/graphics/GraphicsTestPlatform.h"
#include "tests/scene/FakeInput.h"
#include "tests/scene/NeighbourFakes.h"
#include "tests/scene/SceneModelFixture.h"
#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using gscene_test::Quad;

namespace {

// What a figure of a tourist meter saw at each of its draws.
struct cFigureDraw
{
    float x, y, z;
    bool depthTest;
};

// A mesh that records where the graphics device's world matrix put it, instead of drawing.
class cRecordedMesh : public cMesh
{
public:
    void Draw(const cColor&) override
    {
        const cMatrix& world = cGraphics::GetInstance()->GetWorldMatrix();
        // The translation sits in the fourth row of the world matrix, m[3][0..2]; the depth test
        // is read at the same moment, so the test can see whether it was off for each figure.
        draws.push_back({world.m[3][0], world.m[3][1], world.m[3][2], cGraphics::GetInstance()->IsDepthTest()});
    }
    std::vector<cFigureDraw> draws;
};

class cFigureDrawable : public cRecordingDrawable
{
public:
    // The test reads the meter's figure draws back from mesh.draws.
    cMesh* GetMesh() override { return &mesh; }
    cRecordedMesh mesh;
};

// The kind "figure": a tourist figure 10 wide and 20 high around its origin.
class cFigure : public cGameObject
{
public:
    // The figure's width of 10 matches the 10-unit spacing the four-figure meter case expects.
    cFigure(std::string name, cGameObject* parent) : cGameObject(std::move(name), parent)
    {
        SetDrawable(&drawable);
        GetNode().SetLocalBox(FlatBox(-5.0f, -10.0f, 5.0f, 10.0f));
    }
    // The member drawable is destroyed before the cGameObject base, so the pointer to it is
    // cleared first.
    ~cFigure() override { SetDrawable(nullptr); }
    cFigureDrawable drawable;
};

// The kinds built from scene sources on the recording device. The model "atlas" is the unit quad (-0.5 .. 0.5)
// with one textured material; objects scale it to their size.
class FlowKindsTest : public SceneModelTest
{
protected:
    // The texture and model are added before any scene is built, and the flow kinds and "figure"
    // are registered before Build looks kinds up by tag name. The recording sound is handed to the
    // manager so that button sounds land in sound.calls.
    void SetUp() override
    {
        SceneModelTest::SetUp();
        AddTexture("atlas.png");
        ModelDescription atlas;
        atlas.meshes.push_back(Quad("dummy", {{"atlas.png", {}}}));
        AddModel("atlas", atlas);
        RegisterFlowKinds(m_pManager->GetKinds());
        m_pManager->GetKinds().Register("figure", cObjectKindRegistry::CreatorOf<cFigure>);
        m_pManager->SetSound(&sound);
    }
    template <class Kind>
    Kind* BuildOne(const std::string& xml, const char* name)
    {
        // The named child is cast to the expected kind, so a tag that builds some other kind
        // yields null and fails the expectation.
        cGameObject* built = Build("<scene>" + xml + "</scene>");
        Kind* object = built ? dynamic_cast<Kind*>(built->FindChild(name)) : nullptr;
        EXPECT_NE(object, nullptr) << xml;
        return object;
    }
    // A scene registered under a name in its binary form, as an archive holds it.
    void AddScene(const std::string& name, const std::string& xml)
    {
        // The compiled scene is written to a memory stream and its bytes are added under the
        // rscene type, so a meter's scene attribute finds it by name. ASSERT_TRUE here returns
        // from this helper only, not from the test.
        const std::unique_ptr<cCompiledScene> scene = CompileSceneText(xml, name);
        cMemoryStream bytes;
        ASSERT_TRUE(scene && scene->Write(bytes));
        const std::vector<uint8_t> data = bytes.ReadAll();
        Add("rscene", name, data.data(), data.size());
    }

    // One input frame with the pointer at (x, 200) and the left button down or up.
    void Frame(float x, bool down)
    {
        // The button state is set first, then the hierarchy is updated so world boxes are current
        // before picking.
        input.Frame(down);
        m_pManager->UpdateHierarchy(&m_pManager->GetRoot());
        // The ray starts at z -100 and runs 200 along z, so it crosses the z 0 plane of the
        // buttons at (x, 200). kInside 200 falls within the button's 150..250 span; kOutside 600
        // falls outside it.
        m_pManager->SetPickRay(cRay(cVector3(x, 200.0f, -100.0f), cVector3(0.0f, 0.0f, 200.0f)));
        m_pManager->ProcessInput();
    }

    // The texture offset the object's material gave the device's first stage when the object was drawn.
    std::pair<float, float> DrawnUv(cGameObject& object)
    {
        // The object is rendered inside a frame so the device records its state; for
        // two-dimensional texture coordinates the offset sits in the third row of the stage 0
        // texture matrix, elements 8 and 9.
        m_pGraphics->BeginFrame();
        object.Render();
        m_pGraphics->EndFrame();
        const GpuMatrix& m = Device()->GetTransform(D3DTS_TEXTURE0);
        return {m.m[8], m.m[9]};
    }

    cFakeInput input;
    cRecordingSound sound;
};

// A level button over x 150 .. 250 and y 150 .. 250.
const char* const kLevelButton =
    R"(<level_button name="location1" model="atlas" local="100 0 0 0 100 0 0 0 1 200 200 0"/>)";
// Pointer x for Frame: 200 is the button's centre, 600 lies well to its right.
constexpr float kInside = 200.0f;
constexpr float kOutside = 600.0f;

TEST_F(FlowKindsTest, ALevelButtonShowsTheAtlasCellOfItsState)
{
    struct Case
    {
        const char* state;
        bool passed;
        std::vector<std::pair<float, bool>> frames;
        bool disabled;
        float u, v;
    };
    // The pressed list moves the pointer over the button before the button goes down, so the press
    // begins over it.
    const std::vector<std::pair<float, bool>> idle = {{kOutside, false}};
    const std::vector<std::pair<float, bool>> hovered = {{kInside, false}};
    const std::vector<std::pair<float, bool>> pressed = {{kInside, false}, {kInside, true}};
    // Expected offsets step by 0.25 in u and 0.5 in v. The top row holds normal, hovered, pressed
    // and passed; the lower row is used for disabled and for passed with hover or press. Both
    // disabled cases show 0, 0.5, even when passed and pressed.
    const Case cases[] = {
        {"normal", false, idle, false, 0.0f, 0.0f},
        {"hovered", false, hovered, false, 0.25f, 0.0f},
        {"pressed (wins over hovered)", false, pressed, false, 0.5f, 0.0f},
        {"disabled", false, hovered, true, 0.0f, 0.5f},
        {"passed", true, idle, false, 0.75f, 0.0f},
        {"passed and hovered", true, hovered, false, 0.25f, 0.5f},
        {"passed and pressed", true, pressed, false, 0.5f, 0.5f},
        {"passed and disabled", true, pressed, true, 0.0f, 0.5f},
        {"left while pressed: the press ends", false, {{kInside, true}, {kInside, true}, {kOutside, true}}, false,
         0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        auto* button = BuildOne<cLevelButton>(kLevelButton, "location1");
        ASSERT_NE(button, nullptr);
        // passed is set before the frames and the button is disabled only after them, so hover and
        // press have happened before disabling.
        button->SetProperty("passed", c.passed ? "true" : "false");
        for (const auto& [x, down] : c.frames)
            Frame(x, down);
        if (c.disabled)
            button->SetEnabled(false);
        const auto [u, v] = DrawnUv(*button);
        EXPECT_FLOAT_EQ(u, c.u) << c.state;
        EXPECT_FLOAT_EQ(v, c.v) << c.state;
        // Deleting the built scene root means every case starts from a new button.
        delete button->GetParent();
    }
}

TEST_F(FlowKindsTest, MarkingALevelButtonPassedShowsItAtOnce)
{
    auto* button = BuildOne<cLevelButton>(kLevelButton, "location1");
    ASSERT_NE(button, nullptr);
    // Drawing before and after the property change shows that the passed cell 0.75, 0 appears with
    // no extra input frame.
    EXPECT_EQ(DrawnUv(*button), std::make_pair(0.0f, 0.0f));
    button->SetProperty("passed", "1");
    EXPECT_TRUE(button->IsPassed());
    // The value is stored normalised: "1" reads back as "true".
    EXPECT_EQ(button->GetPropertyString("passed"), "true");
    EXPECT_EQ(DrawnUv(*button), std::make_pair(0.75f, 0.0f));
    button->SetProperty("passed", "yes");
    EXPECT_FALSE(button->IsPassed()) << "only \"1\" and \"true\" are true";
}

// Writes "<event> <object name>" for the button's events.
struct cEventLog
{
    std::vector<std::string> lines;
    void OnClick(cGameObject* object) { lines.push_back("click " + object->GetName()); }
    void OnDown(cGameObject* object) { lines.push_back("down " + object->GetName()); }
    void OnUp(cGameObject* object) { lines.push_back("up " + object->GetName()); }
};

TEST_F(FlowKindsTest, ALevelButtonClicksOnlyWhenPressAndReleaseAreOverIt)
{
    auto* button = BuildOne<cLevelButton>(kLevelButton, "location1");
    ASSERT_NE(button, nullptr);
    cEventLog log;
    // Each handler appends to log.lines, so the test sees the order of down, click and up.
    button->SetEventHandler("on_click", MakeFunctor(&log, &cEventLog::OnClick));
    button->SetEventHandler("on_mouse_down", MakeFunctor(&log, &cEventLog::OnDown));
    button->SetEventHandler("on_mouse_up", MakeFunctor(&log, &cEventLog::OnUp));

    // Pressed over it, released beside it.
    Frame(kInside, false);
    Frame(kInside, true);
    Frame(kOutside, true);
    Frame(kOutside, false);
    // Down and up both fire, but a release beside the button gives no click, and the manager
    // reports the click as not consumed.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"down location1", "up location1"}));
    EXPECT_FALSE(m_pManager->IsClickConsumed());

    // A whole click over it.
    log.lines.clear();
    Frame(kInside, false);
    Frame(kInside, true);
    Frame(kInside, false);
    // Click fires between down and up, the manager marks it consumed, and the release leaves the
    // button unpressed.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"down location1", "click location1", "up location1"}));
    EXPECT_TRUE(m_pManager->IsClickConsumed());
    EXPECT_FALSE(button->IsPressed());

    // Pressed beside it and released over it: a release, no click.
    log.lines.clear();
    // The previous release left the button unpressed, so a press beside it and a release over it
    // give only up.
    Frame(kOutside, true);
    Frame(kInside, false);
    EXPECT_EQ(log.lines, std::vector<std::string>{"up location1"});

    // One sound for each press that began over the button: the first and second cases. The first
    // still played it although it ended with no click, and the third case played none.
    const std::string click = "sound button_click 0 " + std::to_string(0.0f) + " " + std::to_string(1.0f);
    EXPECT_EQ(sound.calls, (std::vector<std::string>{click, click}));
}

TEST_F(FlowKindsTest, ALevelButtonPlaysTheClickSoundItIsGiven)
{
    auto* button = BuildOne<cLevelButton>(
        R"(<level_button name="b" model="atlas" click_snd="map_click" local="100 0 0 0 100 0 0 0 1 200 200 0"/>)",
        "b");
    ASSERT_NE(button, nullptr);
    // click_snd replaces the button_click name heard in the previous test.
    EXPECT_EQ(button->GetClickSound(), "map_click");
    Frame(kInside, false);
    Frame(kInside, true);
    // The sound plays on the press; no release frame has run yet.
    ASSERT_EQ(sound.calls.size(), 1u);
    // rfind at position 0 checks that the call starts with the sound name and leaves the trailing
    // numbers unchecked.
    EXPECT_EQ(sound.calls[0].rfind("sound map_click 0 ", 0), 0u) << sound.calls[0];
}

// An icon switcher with three icons that have a model each (the fifth is not one of them), and its two buttons.
const char* const kSwitcher = R"(<icon_switcher name="logos">
        <geometry name="logo_1" model="atlas"/>
        <geometry name="logo_2" model="atlas"/>
        <geometry name="logo_3" model="atlas"/>
        <geometry name="logo_5" model="atlas" visible="false"/>
        <object name="prev"/>
        <object name="next"/>
    </icon_switcher>)";

TEST_F(FlowKindsTest, AnIconSwitcherShowsTheSelectedFrameAndWrapsAtBothEnds)
{
    auto* switcher = BuildOne<cIconSwitcher>(kSwitcher, "logos");
    ASSERT_NE(switcher, nullptr);
    ASSERT_EQ(switcher->GetIcons().size(), 3u) << "numbered up to the first missing number";
    cGameObject* prev = switcher->FindChild("prev");
    cGameObject* next = switcher->FindChild("next");
    struct Step
    {
        const char* action;
        int32_t selected;
    };
    // Selection starts at 0; next from the last icon wraps to 0 and prev from 0 wraps to 2. Values
    // set through logo are kept even outside 0..2. From such an index, next and prev both land on
    // 2, including from 2147483647, where adding one would overflow int32_t.
    const Step steps[] = {
        {"built", 0},      {"logo=2", 2},   {"next", 0},      {"prev", 2},      {"prev", 1},
        {"next", 2},       {"logo=7", 7},   {"next", 2},      {"logo=-4", -4},  {"prev", 2},
        {"logo=abc", 2},   {"next", 0},     {"logo=2147483647", 2147483647}, {"next", 2},
    };
    // A "logo" that is no number is refused: the selection stays.
    for (const Step& step : steps)
    {
        const std::string action = step.action;
        if (action == "next")
            next->FireEvent("on_click");
        else if (action == "prev")
            prev->FireEvent("on_click");
        else if (action.rfind("logo=", 0) == 0)
            switcher->SetProperty("logo", action.substr(5));
        EXPECT_EQ(switcher->GetSelected(), step.selected) << action;
        EXPECT_EQ(switcher->GetPropertyString("logo"), std::to_string(step.selected)) << action;
        // The frame on screen: only the selected icon is drawn, none for an index outside the row.
        Device()->ClearCallLog();
        m_pGraphics->BeginFrame();
        m_pManager->Render();
        m_pGraphics->EndFrame();
        // A draw call is expected only for a selected index in 0..2; the hidden logo_5 adds none.
        const size_t shown = step.selected >= 0 && step.selected < 3 ? 1u : 0u;
        EXPECT_EQ(Calls(eGpuCall::Draw).size(), shown) << action;
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(switcher->GetIcons()[size_t(i)]->IsVisible(), i == step.selected) << action << " icon " << i;
    }
}

// With no icons, the buttons leave the selection at 0 instead of moving or wrapping.
TEST_F(FlowKindsTest, AnIconSwitcherWithoutIconsIgnoresItsButtons)
{
    auto* switcher = BuildOne<cIconSwitcher>(R"(<icon_switcher name="logos"><object name="prev"/>
        <object name="next"/></icon_switcher>)",
                                             "logos");
    ASSERT_NE(switcher, nullptr);
    EXPECT_TRUE(switcher->GetIcons().empty());
    switcher->FindChild("next")->FireEvent("on_click");
    switcher->FindChild("prev")->FireEvent("on_click");
    EXPECT_EQ(switcher->GetSelected(), 0);
    EXPECT_EQ(switcher->GetPropertyString("logo"), "0");
}

// A meter 40 wide (four figures of 10) from x 480 to 520 around y 300.
const char* const kMeter =
    R"(<touristmetr name="meter" model="atlas" scene="tourist_figure" local="40 0 0 0 10 0 0 0 1 500 300 0"/>)";

TEST_F(FlowKindsTest, ATouristMeterLinesUpOneFigurePerTouristFromTheRight)
{
    // The figure scene has two children; only the first, walker, becomes the meter's icon,
    // parented to the meter and hidden on its own.
    AddScene("tourist_figure", R"(<tourist_figure><figure name="walker"/><figure name="spare"/></tourist_figure>)");
    auto* meter = BuildOne<cTouristMeter>(kMeter, "meter");
    ASSERT_NE(meter, nullptr);
    cGameObject* icon = meter->GetIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetName(), "walker") << "the scene's first child";
    EXPECT_EQ(icon->GetParent(), meter);
    EXPECT_FALSE(icon->IsVisible());
    // The icon is a cFigure, so its recording mesh collects one draw per figure the meter renders.
    auto& draws = static_cast<cFigure*>(icon)->drawable.mesh.draws;
    struct Case
    {
        int32_t tourists;
        std::vector<float> xs;
    };
    // Zero and negative counts draw nothing. Two figures draw at 500 and 490. Four fill the
    // 480..520 meter at 520, 510, 500 and 490, ten apart. Eight no longer fit at full spacing and
    // are 5 apart, from 520 down to 485.
    const Case cases[] = {
        {0, {}},
        {-3, {}},
        {2, {500.0f, 490.0f}},
        {4, {520.0f, 510.0f, 500.0f, 490.0f}},
        {8, {520.0f, 515.0f, 510.0f, 505.0f, 500.0f, 495.0f, 490.0f, 485.0f}}, // half a figure apart
    };
    for (const Case& c : cases)
    {
        meter->SetProperty("tourists", std::to_string(c.tourists));
        draws.clear();
        // The depth test is switched on before each render to show that the meter turns it off for
        // the figures and restores it afterwards.
        m_pGraphics->SetDepthTest(true);
        meter->Render();
        ASSERT_EQ(draws.size(), c.xs.size()) << c.tourists;
        for (size_t i = 0; i < draws.size(); ++i)
        {
            EXPECT_FLOAT_EQ(draws[i].x, c.xs[i]) << c.tourists << " figure " << i;
            EXPECT_FLOAT_EQ(draws[i].y, 300.0f);
            EXPECT_FLOAT_EQ(draws[i].z, 0.0f);
            EXPECT_FALSE(draws[i].depthTest) << "figures draw over everything";
        }
        EXPECT_TRUE(m_pGraphics->IsDepthTest()) << "the depth test comes back";
    }

    // A huge count is capped at kMaxFigures draws.
    meter->SetProperty("tourists", "100000000");
    draws.clear();
    meter->Render();
    EXPECT_EQ(draws.size(), size_t(cTouristMeter::kMaxFigures));
}

TEST_F(FlowKindsTest, ATouristMeterWithoutAFigureDrawsNothing)
{
    AddScene("empty_figure", R"(<empty_figure/>)");
    AddScene("flat_figure", R"(<flat_figure><object name="point"/></flat_figure>)");
    // A missing scene and an empty scene both leave the meter without an icon and log the reason;
    // the flat scene logs nothing checked here, and all three must draw nothing.
    const struct
    {
        const char* scene;
        const char* line;
    } cases[] = {
        {"missing_figure", "its figure's scene \"missing_figure\" is missing"},
        {"empty_figure", "the scene \"empty_figure\" has no figure"},
        {"flat_figure", nullptr}, // a figure without a model: nothing to draw
    };
    for (const auto& c : cases)
    {
        // Stderr is captured only while the meter is built, where the figure scene is looked up.
        testing::internal::CaptureStderr();
        auto* meter = BuildOne<cTouristMeter>(
            R"(<touristmetr name="meter" model="atlas" tourists="3" scene=")" + std::string(c.scene) +
                R"(" local="40 0 0 0 10 0 0 0 1 500 300 0"/>)",
            "meter");
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_NE(meter, nullptr);
        // The tourist count stays 3 whatever became of the figure.
        EXPECT_EQ(meter->GetTourists(), 3);
        if (c.line)
        {
            EXPECT_EQ(meter->GetIcon(), nullptr) << c.scene;
            EXPECT_NE(log.find(c.line), std::string::npos) << log;
        }
        Device()->ClearCallLog();
        meter->Render();
        EXPECT_EQ(Calls(eGpuCall::Draw).size(), 0u) << c.scene;
        // Deleting the scene root gives each case a new meter.
        delete meter->GetParent();
    }
}

// A drawable that notes the depth test at each of its draws.
class cDepthNotingDrawable : public cRecordingDrawable
{
public:
    void Draw() override { depthTests.push_back(cGraphics::GetInstance()->IsDepthTest()); }
    std::vector<bool> depthTests;
};

TEST_F(FlowKindsTest, AnIgnoreZObjectDrawsWithoutDepthTestAndPutsTheSettingBack)
{
    auto* object = BuildOne<cIgnoreZ>(R"(<ignore_z name="over" model="atlas"/>)", "over");
    ASSERT_NE(object, nullptr);
    cDepthNotingDrawable drawable;
    object->SetDrawable(&drawable);
    // The render is tried with the depth test on and off beforehand; in both cases it must be off
    // during the draw and back at its earlier value afterwards.
    for (bool before : {true, false})
    {
        m_pGraphics->SetDepthTest(before);
        ASSERT_EQ(m_pGraphics->IsDepthTest(), before) << "the recording device has a depth buffer";
        object->Render();
        EXPECT_EQ(m_pGraphics->IsDepthTest(), before);
    }
    EXPECT_EQ(drawable.depthTests, (std::vector<bool>{false, false}));
    // The model drawable is put back so the object no longer points to the local drawable, which
    // goes out of scope before the object is deleted.
    object->SetDrawable(&object->GetModelDrawable());
}

TEST_F(FlowKindsTest, TheGameKindsAreRegisteredByName)
{
    // Each kind is built by tag name with no parent; GetTypeName must return the same tag, and the
    // test deletes the object itself.
    for (const char* kind : {"touristmetr", "level_button", "icon_switcher", "ignore_z"})
    {
        cGameObject* object = m_pManager->CreateObject(kind, "x", nullptr);
        ASSERT_NE(object, nullptr) << kind;
        EXPECT_STREQ(object->GetTypeName(), kind);
        delete object;
    }
}

} // namespace

namespace {

// The meter on the game's own content: its default figure scene and the panels' models.
class ContentTouristMeterTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        // A 1024 by 768 device is created, the flow kinds are registered on the fixture's scene
        // manager, and the content data folder is added, so panel_quad and the default figure
        // scene come from the game's content.
        CreateDevice(Mode(1024, 768, true));
        RegisterFlowKinds(GetSceneManager()->GetKinds());
        cResourceManager::GetInstance()->AddResourceFile(FM_SOURCE_DIR "/content/data");
    }
};

TEST_F(ContentTouristMeterTest, TheDefaultFigureIsTheContentsTouristIcon)
{
    cSceneManager* manager = GetSceneManager();
    // The meter has no scene attribute, so its figure comes from the default scene; it is 90 wide
    // and 30 high.
    const std::unique_ptr<cCompiledScene> scene = CompileSceneText(
        R"(<scene><touristmetr name="meter" model="panel_quad" tourists="5" local="90 0 0 0 30 0 0 0 1 500 300 0"/></scene>)");
    ASSERT_NE(scene, nullptr);
    cGameObject* built = manager->CreateObjectFromNode(&scene->GetRoot(), &manager->GetRoot());
    manager->UpdateHierarchy(built);
    auto* meter = dynamic_cast<cTouristMeter*>(built->FindChild("meter"));
    ASSERT_NE(meter, nullptr);
    ASSERT_NE(meter->GetIcon(), nullptr);
    EXPECT_EQ(meter->GetIcon()->GetModelName(), "icon_tourist");
    // The call log is enabled and cleared just before rendering, so only the meter's own draws are
    // counted.
    Device()->EnableCallLog(true);
    Device()->ClearCallLog();
    m_pGraphics->BeginFrame();
    meter->Render();
    m_pGraphics->EndFrame();
    EXPECT_EQ(Device()->CountCalls(eGpuCall::Draw), 5u) << "five figures, packed closer to fit three widths";
    delete built;
}

} // namespace
