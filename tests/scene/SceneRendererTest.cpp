/*
 * Checks the scene renderer's frame: how render items are ordered by sort value, opacity and
 * depth, which objects are skipped, and how it changes cameras and lighting on the recording
 * device while drawing. Objects are cDrawLogger instances under a root that the fixture owns.
 * Frame always runs UpdateHierarchy before RenderFrame, so depths and colours come from fresh
 * world values. Later groups cover layers and their depth clears, the blur timer and blur pass,
 * which follow the device's screen mode, and culling against each item's camera. Device calls are
 * counted from the call log, which the tests clear just before the frame they inspect.
 */
#include "engine/graphics/textures/TextureFormats.h"
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/graphics/device/cLight.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/render/cSceneRenderer.h"
#include "tests/graphics/GraphicsTestPlatform.h"
#include "tests/scene/SceneRenderTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>

using testing::ElementsAre;

namespace {

// A recording device and a scene root with objects that log their drawing.
class SceneRendererTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        // The call log is switched on so that tests can count projection transforms, lighting
        // states, clears and draws.
        CreateDevice(Mode(1024, 768, true));
        Device()->EnableCallLog(true);
    }
    void TearDown() override
    {
        // The objects are destroyed before the base teardown runs.
        m_root.reset();
        GraphicsTest::TearDown();
    }

    // Owned by its parent, and so by the root.
    cDrawLogger& Add(const std::string& name, cGameObject* parent = nullptr)
    {
        // The parent takes ownership. m_objects only remembers the objects in the order they were
        // added, and some tests find an object again by the number in its name.
        m_objects.push_back(new cDrawLogger(name, parent ? parent : m_root.get(), &m_log));
        return *m_objects.back();
    }
    void Frame()
    {
        // Updating first gives every item its current world depth and alpha before RenderFrame
        // collects and sorts them.
        m_root->UpdateHierarchy(false, false);
        m_renderer.RenderFrame(*m_root);
    }
    size_t ProjectionApplies() const
    {
        size_t n = 0;
        for (const cGpuCall& c : Device()->GetCallLog())
            n += c.kind == eGpuCall::Transform && c.a == D3DTS_PROJECTION;
        return n;
    }

    // Tests that rebuild the scene replace this root, which destroys every object under the old
    // one.
    std::unique_ptr<cGameObject> m_root = std::make_unique<cGameObject>("root");
    std::vector<cDrawLogger*> m_objects;
    std::vector<cDrawRecord> m_log;
    cSceneRenderer m_renderer;
};

} // namespace

TEST_F(SceneRendererTest, SortValueThenOpaqueFirstThenFarBeforeNear)
{
    // Added in an order that matches none of the keys.
    Add("near glass").Set(0, false, 0.5f, 5.0f);
    Add("late").Set(1, true, 1.0f, 100.0f);
    Add("near wall").Set(0, true, 1.0f, 1.0f);
    Add("far glass").Set(0, false, 0.5f, 10.0f);
    // FLAG_OPAQUE with a world alpha of 0.999 still sorts with the transparent items: at depth 20
    // it comes before far glass at 10.
    Add("almost opaque").Set(0, true, 0.999f, 20.0f);
    Add("first").Set(-1, false, 0.5f, -50.0f);
    Add("far wall").Set(0, true, 1.0f, 50.0f);
    Frame();
    // Sort -1 comes first and sort 1 last, even at depth 100. Inside sort 0 the opaque walls come
    // first, far (50) before near (1), and then the transparent items go from 20 to 10 to 5.
    EXPECT_THAT(NamesOf(m_log), ElementsAre("first", "far wall", "near wall", "almost opaque", "far glass",
                                            "near glass", "late"));
}

TEST_F(SceneRendererTest, AlphaAtTheCutIsNotDrawnWithItsChildrenAndJustAboveItIs)
{
    // An alpha of 0.0001 is at the cut-off: this object is not drawn, and neither is its child,
    // whose own alpha is left at the default.
    cDrawLogger& hidden = Add("hidden").Set(0, false, 0.0001f, 0.0f);
    Add("hidden child", &hidden);
    cDrawLogger& faint = Add("faint").Set(0, false, 0.00011f, 0.0f);
    // The child's world alpha is at most the parent's 0.00011, and it is drawn anyway. At depth -1
    // it is nearer than its parent at 0, so it comes after it.
    Add("faint child", &faint).Set(0, false, 1.0f, -1.0f);
    Frame();
    EXPECT_THAT(NamesOf(m_log), ElementsAre("faint", "faint child"));
}

TEST_F(SceneRendererTest, ANaNDepthSortsAsTheFarthestAndTheOrderStaysStrict)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int i = 0; i < 40; ++i)
        Add("item " + std::to_string(i)).Set(0, false, 0.5f, (i % 3 == 0) ? nan : float(i));
    Frame();
    ASSERT_EQ(m_log.size(), 40u);
    // Every NaN item comes first, then the rest far to near.
    const size_t nanCount = 14;
    for (size_t i = 0; i < m_log.size(); ++i)
    {
        // The name is "item N"; substr(5) skips "item " and leaves the number.
        const int number = std::stoi(m_log[i].name.substr(5));
        EXPECT_EQ(i < nanCount, number % 3 == 0) << m_log[i].name << " at " << i;
    }
    // After the NaN block, a larger depth is farther, so the numbers must fall.
    for (size_t i = nanCount + 1; i < m_log.size(); ++i)
        EXPECT_GT(std::stoi(m_log[i - 1].name.substr(5)), std::stoi(m_log[i].name.substr(5)));
    // Item 0 has a NaN depth. The comparison must stay irreflexive even then, or the sort would
    // have no strict weak order to rely on.
    const cRenderItem items[2] = {{m_objects[0], nullptr, 0}, {m_objects[0], nullptr, 0}};
    EXPECT_FALSE(RenderItemLess(items[0], items[1])) << "a NaN item is not before itself";
}

TEST_F(SceneRendererTest, TheDrawOrderKeepsRenderItemLessOverSignedSortsAndDepthsOfEverySign)
{
    // Sort values and depths across every sign and magnitude the folded sort key has to keep in order, with many
    // equal keys; the drawn order must never put an item after one that RenderItemLess puts after it. The sort
    // values of a frame either span the whole range or lie close together (as in every scene the game ships),
    // which the renderer folds into a key of its own.
    const int32_t wide[] = {std::numeric_limits<int32_t>::min(), -70000, -1, 0, 1, 65536,
                            std::numeric_limits<int32_t>::max()};
    // Every value here lies close to the others (-70000 to 65536), while wide reaches both ends of
    // int32_t, so the renderer's folded key is exercised both ways.
    const int32_t close[] = {-70000, -2, -1, 0, 1, 3, 65536};
    const float inf = std::numeric_limits<float>::infinity();
    // The list includes both infinities, both signed zeros, the subnormal 1e-40 and values of huge
    // magnitude.
    const float depths[] = {-inf, -1e30f, -3.5f, -0.0f, 0.0f, 1e-40f, 2.25f, 1e30f, inf};
    for (const int32_t* sorts : {wide, close})
    {
        m_root = std::make_unique<cGameObject>("root");
        // The old root has just destroyed these objects, so their pointers and log entries must go
        // before the new pass.
        m_objects.clear();
        m_log.clear();
        uint32_t seed = 12345;
        const auto next = [&seed](uint32_t range) {
            // A fixed linear congruential step: starting from seed 12345 it gives the same 400
            // items on every run.
            seed = seed * 214013u + 2531011u;
            return (seed >> 16) % range;
        };
        for (int i = 0; i < 400; ++i)
        {
            const bool opaque = next(2) == 0;
            Add("item " + std::to_string(i))
                .Set(sorts[next(std::size(wide))], opaque, opaque ? 1.0f : 0.5f, depths[next(std::size(depths))]);
        }
        Frame();
        ASSERT_EQ(m_log.size(), 400u);
        const auto itemOf = [this](const cDrawRecord& record) {
            const cDrawLogger* object = m_objects[size_t(std::stoi(record.name.substr(5)))];
            // The item is rebuilt from the object alone, with no camera and kOpaque copied from
            // FLAG_OPAQUE, which is enough for RenderItemLess to compare it.
            return cRenderItem{const_cast<cDrawLogger*>(object), nullptr,
                               object->HasFlag(cGameObject::FLAG_OPAQUE) ? cRenderItem::kOpaque : 0u};
        };
        // Each drawn item must not compare less than the one drawn just before it.
        for (size_t i = 1; i < m_log.size(); ++i)
            EXPECT_FALSE(RenderItemLess(itemOf(m_log[i]), itemOf(m_log[i - 1])))
                << m_log[i].name << " drawn after " << m_log[i - 1].name << (sorts == wide ? " (wide)" : " (close)");
    }
}

TEST_F(SceneRendererTest, ACameraIsAppliedOnlyWhenItChangesAndItemsWithoutOneKeepIt)
{
    cCameraHolder& left = *new cCameraHolder("left", m_root.get());
    cCameraHolder& right = *new cCameraHolder("right", m_root.get());
    MakeDefaultGameCamera(left.m_camera);
    // Right's camera is made with other arguments, so the two holders apply separate cameras.
    MakeDefaultGameCamera(right.m_camera, 512.0f, 384.0f);
    Add("outside").Set(0, false, 0.5f, 100.0f);
    Add("left far", &left).Set(0, false, 0.5f, 50.0f);
    Add("left near", &left).Set(0, false, 0.5f, 40.0f);
    Add("right", &right).Set(0, false, 0.5f, 30.0f);
    // Sort 1 puts this item last, after right, so left's camera has to be applied again.
    Add("left again", &left).Set(1, false, 0.5f, 0.0f);
    // Clearing here keeps the setup's calls out of the projection count.
    Device()->ClearCallLog();
    Frame();
    ASSERT_THAT(NamesOf(m_log), ElementsAre("outside", "left far", "left near", "right", "left again"));
    EXPECT_EQ(m_log[0].camera, nullptr) << "the first item keeps whatever camera the device has";
    EXPECT_EQ(m_log[1].camera, &left.m_camera);
    EXPECT_EQ(m_log[2].camera, &left.m_camera);
    EXPECT_EQ(m_log[3].camera, &right.m_camera);
    EXPECT_EQ(m_log[4].camera, &left.m_camera);
    // Left far and left near share a camera, which is applied once; left, right and left again
    // make 3.
    EXPECT_EQ(ProjectionApplies(), 3u) << "left, right, left: two consecutive left items apply it once";
}

TEST_F(SceneRendererTest, LightingSwitchesOnlyWhenTheWishChangesAndNeedsAnEnabledLight)
{
    cLight light;
    light.Enable();
    m_pGraphics->SetLighting(true);
    // All items have sort 0 and are transparent, so they are drawn by falling depth: lit 1, lit 2,
    // flat 1, flat 2, lit 3.
    Add("lit 1").Set(0, false, 0.5f, 40.0f).SetFlag(cGameObject::FLAG_LIGHT_REC, true);
    Add("lit 2").Set(0, false, 0.5f, 30.0f).SetFlag(cGameObject::FLAG_LIGHT_REC, true);
    Add("flat 1").Set(0, false, 0.5f, 20.0f);
    Add("flat 2").Set(0, false, 0.5f, 10.0f);
    Add("lit 3").Set(0, false, 0.5f, 0.0f).SetFlag(cGameObject::FLAG_LIGHT_REC, true);
    Device()->ClearCallLog();
    Frame();
    ASSERT_EQ(m_log.size(), 5u);
    EXPECT_TRUE(m_log[0].lighting);
    EXPECT_TRUE(m_log[1].lighting);
    EXPECT_FALSE(m_log[2].lighting);
    EXPECT_FALSE(m_log[3].lighting);
    EXPECT_TRUE(m_log[4].lighting);
    // Lit 1 and lit 2 find lighting already on; it goes off at flat 1 and on at lit 3, and the
    // restore at the end of the frame is always issued.
    EXPECT_EQ(CountState(eGpuCall::RenderState, D3DRS_LIGHTING), 3u)
        << "off once, on once, then the lighting of the frame's start is set back";
    EXPECT_TRUE(m_pGraphics->IsLighting());
}

TEST_F(SceneRendererTest, WithoutAnEnabledLightALightRecObjectAfterAnUnlitOneStaysUnlit)
{
    m_pGraphics->SetLighting(true);
    Add("flat").Set(0, false, 0.5f, 10.0f);
    // No cLight is enabled in this test, so once flat has switched lighting off, lit cannot turn
    // it back on.
    Add("lit").Set(0, false, 0.5f, 0.0f).SetFlag(cGameObject::FLAG_LIGHT_REC, true);
    Frame();
    ASSERT_THAT(NamesOf(m_log), ElementsAre("flat", "lit"));
    EXPECT_FALSE(m_log[1].lighting);
    EXPECT_TRUE(m_pGraphics->IsLighting()) << "the frame ends with the lighting it began with";
}

TEST_F(SceneRendererTest, WithLightingOffAtFrameStartLightRecIsIgnored)
{
    cLight light;
    light.Enable();
    // With lighting off when the frame starts, FLAG_LIGHT_REC never turns it on, even with an
    // enabled light.
    m_pGraphics->SetLighting(false);
    Add("lit").Set(0, false, 0.5f, 0.0f).SetFlag(cGameObject::FLAG_LIGHT_REC, true);
    Device()->ClearCallLog();
    Frame();
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_FALSE(m_log[0].lighting);
    // The one lighting call is the closing restore, issued even though the state never changed.
    EXPECT_EQ(CountState(eGpuCall::RenderState, D3DRS_LIGHTING), 1u) << "only the frame's closing restore";
    EXPECT_FALSE(m_pGraphics->IsLighting());
}

TEST_F(SceneRendererTest, TheListKeepsItsCapacityAndIsRefilledEachFrame)
{
    for (int i = 0; i < 10; ++i)
        Add("item " + std::to_string(i));
    Frame();
    // The storage address is kept so the next frame can show that the list was not reallocated.
    const cRenderItem* storage = m_renderer.GetItems().data();
    EXPECT_GE(m_renderer.GetItems().capacity(), cSceneRenderer::kReservedItems);
    Frame();
    // Ten and not twenty: the list is emptied and refilled each frame, not added to.
    EXPECT_EQ(m_renderer.GetItems().size(), 10u);
    EXPECT_EQ(m_renderer.GetItems().data(), storage);
}

TEST_F(SceneRendererTest, TheSceneManagerRendersItsRootThroughTheRenderer)
{
    cSceneManager* manager = cSceneManager::GetInstance();
    // These objects hang under the scene manager's own root, so they are drawn by the manager's
    // renderer and not by m_renderer.
    auto* back = new cDrawLogger("back", &manager->GetRoot(), &m_log);
    back->Set(0, true, 1.0f, 10.0f);
    auto* front = new cDrawLogger("front", &manager->GetRoot(), &m_log);
    front->Set(2, false, 0.5f, 50.0f);
    manager->Update(0.0f);
    manager->Render();
    // Back has sort 0 and front has sort 2, so back is drawn first whatever their depths.
    EXPECT_THAT(NamesOf(m_log), ElementsAre("back", "front"));
    EXPECT_EQ(manager->GetRenderer().GetItems().size(), 2u);
}

// Layers: each row puts layers on in order (their items' sort values) beside items outside every layer, all at
// one depth; the rows name the items "<layer letter><sort>" and "plain<sort>" in the order they must be drawn.
TEST_F(SceneRendererTest, EachLayerDrawsAboveTheLayersPutOnBeforeItAndPlainItemsKeepTheirSortValues)
{
    // Row five shows the block move: b keeps its spacing and shifts as a whole so that b40 lands
    // above a43 but below plain45, and b43 lands above plain45.
    struct
    {
        const char* rule;
        std::vector<std::vector<int32_t>> layers;
        std::vector<int32_t> plain;
        std::vector<std::string> order;
    } const rows[] = {
        {"a layer with the same sort values as the one below comes wholly after it",
         {{40, 41, 42, 43}, {40, 41, 42, 43}},
         {},
         {"a40", "a41", "a42", "a43", "b40", "b41", "b42", "b43"}},
        {"a layer whose sort values lie below the one before it is raised over it",
         {{50, 52}, {40, 43}},
         {},
         {"a50", "a52", "b40", "b43"}},
        {"layers already in order keep their sort values, and plain items stay among them",
         {{0, 5}, {30, 33}},
         {31, 3},
         {"a0", "plain3", "a5", "b30", "plain31", "b33"}},
        {"each of three layers goes above the highest of those below it",
         {{0, 5}, {40, 43}, {40, 43}},
         {},
         {"a0", "a5", "b40", "b43", "c40", "c43"}},
        {"a raised layer moves as one block: a plain item keeps its place by its own sort value",
         {{40, 43}, {40, 43}},
         {45},
         {"a40", "a43", "b40", "plain45", "b43"}},
        {"a layer without items on screen moves nothing",
         {{40, 43}, {}},
         {},
         {"a40", "a43"}},
        {"one layer alone keeps every sort value",
         {{40, 43}},
         {41},
         {"a40", "plain41", "a43"}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.rule);
        // Each row gets a fresh root, while m_renderer and its layer list live on from row to row.
        m_root = std::make_unique<cGameObject>("root");
        m_log.clear();
        for (size_t layer = 0; layer < row.layers.size(); ++layer)
        {
            auto* form = new cGameObject("form", m_root.get());
            const std::string letter(1, char('a' + layer));
            for (int32_t sort : row.layers[layer])
                Add(letter + std::to_string(sort), form).Set(sort, false, 0.5f, 0.0f);
            // The order of SetLayer calls is the layer order: a first, then b, then c.
            m_renderer.SetLayer(*form, true);
        }
        for (int32_t sort : row.plain)
            Add("plain" + std::to_string(sort)).Set(sort, false, 0.5f, 0.0f);
        Frame();
        EXPECT_EQ(NamesOf(m_log), row.order);
        // Every layer is taken off here, so the next row starts with no layers in the renderer.
        for (const cGameObject* form : m_root->GetChildren())
            if (form->GetName() == "form")
                m_renderer.SetLayer(*const_cast<cGameObject*>(form), false);
    }
}

TEST_F(SceneRendererTest, TheFirstItemOfEveryLayerAboveTheLowestClearsTheDepthBeforeItIsDrawn)
{
    cGameObject* forms[3];
    for (int i = 0; i < 3; ++i)
    {
        forms[i] = new cGameObject("form", m_root.get());
        // Every item is opaque with sort 40, so inside a layer far (10) is drawn before near
        // (-10).
        Add("near " + std::to_string(i), forms[i]).Set(40, true, 1.0f, -10.0f);
        Add("far " + std::to_string(i), forms[i]).Set(40, true, 1.0f, 10.0f);
        m_renderer.SetLayer(*forms[i], true);
    }
    Add("plain").Set(100, false, 0.5f, 0.0f);
    // The renderer's collect and sort steps are done by hand so that the item flags can be read
    // before anything is drawn.
    cRenderList list;
    const cCamera* camera = nullptr;
    m_root->UpdateHierarchy(false, false);
    m_root->CollectRenderItems(list, camera);
    m_renderer.SortItems(list);
    std::vector<std::string> clearedBefore;
    for (const cRenderItem& item : list)
        if (item.m_flags & cRenderItem::kDepthClear)
            clearedBefore.push_back(item.m_pObject->GetName());
    // Layer 0 is the lowest and needs no clear; layers 1 and 2 each mark their first item, the far
    // one.
    EXPECT_THAT(clearedBefore, ElementsAre("far 1", "far 2")) << "each higher layer's first item, far before near";

    Device()->ClearCallLog();
    Frame();
    size_t depthClears = 0;
    for (const cGpuCall& call : Device()->GetCallLog())
        depthClears += call.kind == eGpuCall::Clear && (call.a & D3DCLEAR_ZBUFFER) != 0;
    // Each marked item makes one depth-buffer clear on the device.
    EXPECT_EQ(depthClears, 2u);

    m_renderer.SetLayer(*forms[1], false);
    m_renderer.SetLayer(*forms[2], false);
    Device()->ClearCallLog();
    Frame();
    // With only forms[0] left as a layer, no item is marked, so no clear of any kind is issued.
    EXPECT_EQ(Count(eGpuCall::Clear), 0u) << "one layer left: nothing to clear";
}

TEST_F(SceneRendererTest, ALayerPutOnAgainGoesToTheTopAndANestedLayerKeepsItsOwnItems)
{
    cGameObject& lower = *new cGameObject("lower", m_root.get());
    cGameObject& upper = *new cGameObject("upper", m_root.get());
    Add("lower item", &lower).Set(10, false, 0.5f, 0.0f);
    Add("upper item", &upper).Set(10, false, 0.5f, 0.0f);
    // Inner lies inside lower, but becomes a layer of its own with the next calls.
    cGameObject& inner = *new cGameObject("inner", &lower);
    Add("inner item", &inner).Set(12, false, 0.5f, 0.0f);
    m_renderer.SetLayer(lower, true);
    m_renderer.SetLayer(inner, true);
    m_renderer.SetLayer(upper, true);
    EXPECT_TRUE(lower.HasFlag(cGameObject::FLAG_LAYER));
    Frame();
    // Layer order lower, inner, upper: upper's sort 10 is raised above inner's 12.
    EXPECT_THAT(NamesOf(m_log), ElementsAre("lower item", "inner item", "upper item"));

    m_log.clear();
    // Putting on a layer that is already on moves it to the top of the list, which holds serials.
    m_renderer.SetLayer(lower, true);
    EXPECT_THAT(m_renderer.GetLayers(), ElementsAre(inner.GetSerial(), upper.GetSerial(), lower.GetSerial()));
    Frame();
    EXPECT_THAT(NamesOf(m_log), ElementsAre("inner item", "upper item", "lower item"));

    m_renderer.SetLayer(inner, false);
    EXPECT_FALSE(inner.HasFlag(cGameObject::FLAG_LAYER));
    m_log.clear();
    Frame();
    // Without its own layer, inner item goes with lower, the layer around it, and its sort of 12
    // places it after lower item.
    EXPECT_THAT(NamesOf(m_log), ElementsAre("upper item", "lower item", "inner item"))
        << "the inner items now belong to the layer around them";
}

TEST_F(SceneRendererTest, AnObjectDestroyedWhileALayerLeavesTheScenesLayers)
{
    cSceneManager* manager = cSceneManager::GetInstance();
    auto* lower = new cGameObject("lower", &manager->GetRoot());
    auto* upper = new cGameObject("upper", &manager->GetRoot());
    manager->GetRenderer().SetLayer(*lower, true);
    manager->GetRenderer().SetLayer(*upper, true);
    const uint32_t upperSerial = upper->GetSerial();
    // Deleting the object takes its serial out of the manager renderer's layer list, so only upper
    // is left.
    delete lower;
    EXPECT_THAT(manager->GetRenderer().GetLayers(), ElementsAre(upperSerial));
}

TEST(SceneRendererBlurTest, BlurIsOffAtTheStartAndItsTimerRunsDownToZero)
{
    cSceneRenderer renderer;
    EXPECT_FALSE(renderer.IsBlurOn());
    renderer.Update(1.0f);
    EXPECT_FALSE(renderer.IsBlurring());

    renderer.SetBlur(true, 0.2f);
    EXPECT_TRUE(renderer.IsBlurring());
    // The weight here is twice the remaining time: 0.2 of time gives 0.4.
    EXPECT_FLOAT_EQ(renderer.GetBlurWeight(), 0.4f);
    renderer.Update(0.1f);
    // Update subtracts the elapsed time: 0.2 - 0.1 = 0.1, and the weight follows at 0.2.
    EXPECT_FLOAT_EQ(renderer.GetBlurTime(), 0.1f);
    EXPECT_FLOAT_EQ(renderer.GetBlurWeight(), 0.2f);
    renderer.Update(0.3f);
    // Subtracting 0.3 from 0.1 stops at zero rather than going negative, and the weight goes to
    // zero with it.
    EXPECT_EQ(renderer.GetBlurTime(), 0.0f);
    EXPECT_EQ(renderer.GetBlurWeight(), 0.0f);
    EXPECT_TRUE(renderer.IsBlurOn());
    EXPECT_FALSE(renderer.IsBlurring());

    renderer.SetBlur(true, 0.2f);
    renderer.RestartBlur();
    // After the restart the timer reads 0.3 with weight 0.6, although SetBlur was given 0.2.
    EXPECT_FLOAT_EQ(renderer.GetBlurTime(), 0.3f);
    EXPECT_FLOAT_EQ(renderer.GetBlurWeight(), 0.6f);
    // Turning blur off stops the blurring whatever duration is passed.
    renderer.SetBlur(false, 0.4f);
    EXPECT_FALSE(renderer.IsBlurring());
}

namespace {

// Frames of a small scene (two cameras, lit and unlit objects) whose device calls are compared with blur on and
// off.
class SceneRendererBlurPassTest : public SceneRendererTest
{
protected:
    void SetUp() override
    {
        SceneRendererTest::SetUp();
        m_pGraphics->SetLighting(true);
        m_light.Enable();
        auto& left = *new cCameraHolder("left", m_root.get());
        auto& right = *new cCameraHolder("right", m_root.get());
        MakeDefaultGameCamera(left.m_camera);
        MakeDefaultGameCamera(right.m_camera, 512.0f, 384.0f);
        Add("lit", &left).Set(0, false, 0.5f, 20.0f).SetFlag(cGameObject::FLAG_LIGHT_REC, true);
        Add("flat", &right).Set(0, false, 0.5f, 10.0f);
        // A first frame runs during setup, before any test records one.
        Frame();
    }
    // The device calls of one frame, between the device's begin and end of frame.
    std::vector<cGpuCall> RecordFrame()
    {
        m_log.clear();
        m_pGraphics->BeginFrame();
        // The log is cleared after BeginFrame, so the recorded calls are only those the scene
        // frame makes.
        Device()->ClearCallLog();
        Frame();
        std::vector<cGpuCall> calls = Device()->GetCallLog();
        m_pGraphics->EndFrame();
        return calls;
    }
    // Where the first call of the kind is in the calls, or their count.
    static size_t FirstOf(const std::vector<cGpuCall>& calls, eGpuCall kind)
    {
        const auto at = std::find_if(calls.begin(), calls.end(), [kind](const cGpuCall& c) { return c.kind == kind; });
        // When there is no call of that kind, the result equals calls.size().
        return size_t(at - calls.begin());
    }
    // Where the frame switched render targets: true for a texture, false for the back buffer.
    static std::vector<bool> TargetSwitches(const std::vector<cGpuCall>& calls)
    {
        std::vector<bool> switches;
        for (const cGpuCall& c : calls)
            if (c.kind == eGpuCall::RenderTarget)
                switches.push_back(c.b != 0);
        return switches;
    }
    // The kinds of the calls after the last switch back to the back buffer.
    static std::vector<eGpuCall> CallsAfterTheTarget(const std::vector<cGpuCall>& calls)
    {
        std::vector<eGpuCall> kinds;
        for (const cGpuCall& c : calls)
        {
            if (c.kind == eGpuCall::RenderTarget && c.b == 0)
                kinds.clear();
            else
                kinds.push_back(c.kind);
        }
        return kinds;
    }

    cLight m_light;
};

bool SameCalls(const std::vector<cGpuCall>& a, const std::vector<cGpuCall>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const cGpuCall& x, const cGpuCall& y) {
        // All five recorded fields must match in the same order, and std::equal with both ranges
        // also fails when the lengths differ.
        return x.kind == y.kind && x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d;
    });
}

} // namespace

TEST_F(SceneRendererBlurPassTest, WithoutABlurTargetAFrameWithBlurOnMakesTheSameCallsAsOneWithBlurOff)
{
    const std::vector<cGpuCall> plain = RecordFrame();
    ASSERT_FALSE(plain.empty()) << "the cameras and the lighting switches reach the device";
    // Without a blur target, turning blur on must leave the device calls exactly as in the plain
    // frame.
    m_renderer.SetBlur(true, 0.4f);
    ASSERT_TRUE(m_renderer.IsBlurring());
    const std::vector<cGpuCall> blurred = RecordFrame();
    EXPECT_TRUE(SameCalls(plain, blurred)) << plain.size() << " calls against " << blurred.size();
    EXPECT_THAT(NamesOf(m_log), ElementsAre("lit", "flat"));
    // No render target is left pushed after the frame.
    EXPECT_EQ(m_pGraphics->GetRenderTargetStackSize(), 0u);
}

TEST_F(SceneRendererBlurPassTest, WithABlurTargetTheFrameGoesIntoItAndIsDrawnBackUntilTheTimeRunsOut)
{
    cDirectXTexture target;
    ASSERT_TRUE(target.Create(256, 256, ENGINE_FORMAT_A8R8G8B8, D3DPOOL_DEFAULT, true));
    // The target is set before the blur is started, so this frame takes the blur path.
    m_renderer.SetBlurTarget(&target, cMaterialPtr());
    m_renderer.SetBlur(true, 0.2f);

    const std::vector<cGpuCall> blurred = RecordFrame();
    EXPECT_THAT(TargetSwitches(blurred), ElementsAre(true, false)) << "into the target, then back to the screen";
    // The switch into the target is the very first call of the frame.
    EXPECT_EQ(FirstOf(blurred, eGpuCall::RenderTarget), 0u);
    const auto firstView = std::find_if(blurred.begin(), blurred.end(), [](const cGpuCall& c) {
        return c.kind == eGpuCall::Transform && c.a == D3DTS_VIEW;
    });
    EXPECT_LT(FirstOf(blurred, eGpuCall::Clear), size_t(firstView - blurred.begin()))
        << "the target is cleared before the scene's cameras are applied";
    EXPECT_EQ(std::count_if(blurred.begin(), blurred.end(), [](const cGpuCall& c) { return c.kind == eGpuCall::Draw; }),
              1) << "the loggers draw nothing; the blur quad does";
    const std::vector<eGpuCall> after = CallsAfterTheTarget(blurred);
    EXPECT_NE(std::find(after.begin(), after.end(), eGpuCall::Draw), after.end()) << "the quad goes to the screen";
    EXPECT_THAT(NamesOf(m_log), ElementsAre("lit", "flat"));
    EXPECT_EQ(m_pGraphics->GetRenderTargetStackSize(), 0u);
    // The quad's drawing puts the constant colour's alpha back to 1.
    EXPECT_EQ(m_pGraphics->m_constantColor.a, 1.0f);

    // 0.3 is more than the 0.2 left, so the timer runs out.
    m_renderer.Update(0.3f);
    const std::vector<cGpuCall> spent = RecordFrame();
    EXPECT_TRUE(TargetSwitches(spent).empty()) << "no blur passes once the time is out";
    // FirstOf returning the size means no Draw call was made at all.
    EXPECT_EQ(FirstOf(spent, eGpuCall::Draw), spent.size());
    // The renderer is cleared of the pointer before the local texture is destroyed at the end of
    // the test.
    m_renderer.SetBlurTarget(nullptr, cMaterialPtr());
}

TEST_F(SceneRendererBlurPassTest, AScreenModeChangeWithinOneClassRestartsTheBlurAndAcrossClassesIsOnlyNoted)
{
    struct cCase
    {
        int32_t from, to;
        bool restarts;
    };
    // Each case gives the mode before and after and whether the change should restart the blur; 4
    // to 4 is no change.
    const cCase cases[] = {{0, 3, true}, {1, 2, true}, {2, 1, true}, {0, 1, false}, {2, 5, false}, {4, 4, false}};
    for (const cCase& c : cases)
    {
        m_pGraphics->SetScreenMode(c.from);
        m_renderer.SetBlur(true, 0.2f);
        EXPECT_EQ(m_renderer.GetBlurMode(), c.from);
        m_pGraphics->SetScreenMode(c.to);
        // The frame notices the new mode. The renderer's Update is never called, so a timer that
        // was not restarted stays at 0.2.
        Frame();
        EXPECT_EQ(m_renderer.GetBlurMode(), c.to) << c.from << " to " << c.to;
        // A restart sets the timer to 0.3; otherwise it keeps the 0.2 that SetBlur gave.
        EXPECT_FLOAT_EQ(m_renderer.GetBlurTime(), c.restarts ? 0.3f : 0.2f) << c.from << " to " << c.to;
    }
    m_pGraphics->SetScreenMode(0);
    m_renderer.SetBlur(false, 0.0f);
    // With blur off this mode change is not picked up, so the blur mode stays 0 and the time 0.
    m_pGraphics->SetScreenMode(3);
    Frame();
    EXPECT_EQ(m_renderer.GetBlurMode(), 0) << "with blur off the mode is not followed";
    EXPECT_EQ(m_renderer.GetBlurTime(), 0.0f);
}

namespace {

// Objects with a 10-unit box under a camera that sees the logical screen, with the scene's culling switch.
class SceneCullingTest : public SceneRendererTest
{
protected:
    void SetUp() override
    {
        SceneRendererTest::SetUp();
        // Culling is switched through the scene manager, but the frame is drawn by m_renderer.
        m_pScene = cSceneManager::GetInstance();
        m_pCamera = new cCameraHolder("camera", m_root.get());
        MakeDefaultGameCamera(m_pCamera->m_camera);
    }
    cDrawLogger& Place(const std::string& name, cGameObject* parent, float x, float y, bool withBox = true)
    {
        cDrawLogger& object = Add(name, parent);
        object.GetNode().SetPosition(cVector3(x, y, 0.0f));
        // Each box runs from the object's origin to 10 units along every axis.
        if (withBox)
        {
            cBoundingBox box;
            box.SetFromPoints(cVector3(0.0f, 0.0f, 0.0f), cVector3(10.0f, 10.0f, 10.0f));
            object.GetNode().SetLocalBox(box);
        }
        return object;
    }
    std::vector<std::string> DrawnWithCulling(bool on)
    {
        m_pScene->SetCulling(on);
        m_log.clear();
        Frame();
        // Culling is switched off again because the scene manager outlives the test.
        m_pScene->SetCulling(false);
        return NamesOf(m_log);
    }

    cSceneManager* m_pScene = nullptr;
    cCameraHolder* m_pCamera = nullptr;
};

} // namespace

TEST_F(SceneCullingTest, WithCullingOnObjectsOutsideTheirCamerasViewAreLeftOutButNotTheirChildren)
{
    EXPECT_FALSE(m_pScene->IsCullingOn()) << "off by default";
    Place("inside", m_pCamera, 100.0f, 100.0f);
    // Its box, 1020 to 1030 in x, is only partly in view, and it is still drawn.
    Place("straddling the edge", m_pCamera, 1020.0f, 100.0f);
    cDrawLogger& outside = Place("outside", m_pCamera, 5000.0f, 100.0f);
    // The child's world x is 5000 - 4800 = 200, inside the view, so it is drawn while its parent
    // is culled.
    Place("child back inside", &outside, -4800.0f, 0.0f);
    // An object with no box is never culled.
    Place("boxless outside", m_pCamera, 5000.0f, 100.0f, false);
    // Under the root there is no camera, so nothing culls this object.
    Place("without a camera", m_root.get(), 5000.0f, 100.0f);

    const auto all = testing::UnorderedElementsAre("inside", "straddling the edge", "outside", "child back inside",
                                                   "boxless outside", "without a camera");
    EXPECT_THAT(DrawnWithCulling(false), all);
    EXPECT_THAT(DrawnWithCulling(true),
                testing::UnorderedElementsAre("inside", "straddling the edge", "child back inside", "boxless outside",
                                              "without a camera"));
}
