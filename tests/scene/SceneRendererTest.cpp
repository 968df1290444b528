#include "engine/graphics/cLight.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/render/cSceneRenderer.h"
#include "tests/graphics/GraphicsTestPlatform.h"
#include "tests/scene/SceneRenderTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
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
        CreateDevice(Mode(1024, 768, true));
        Device()->EnableCallLog(true);
    }
    void TearDown() override
    {
        m_root.reset();
        GraphicsTest::TearDown();
    }

    // Owned by its parent, and so by the root.
    cDrawLogger& Add(const std::string& name, cGameObject* parent = nullptr)
    {
        m_objects.push_back(new cDrawLogger(name, parent ? parent : m_root.get(), &m_log));
        return *m_objects.back();
    }
    void Frame()
    {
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
    Add("almost opaque").Set(0, true, 0.999f, 20.0f);
    Add("first").Set(-1, false, 0.5f, -50.0f);
    Add("far wall").Set(0, true, 1.0f, 50.0f);
    Frame();
    EXPECT_THAT(NamesOf(m_log), ElementsAre("first", "far wall", "near wall", "almost opaque", "far glass",
                                            "near glass", "late"));
}

TEST_F(SceneRendererTest, AlphaAtTheCutIsNotDrawnWithItsChildrenAndJustAboveItIs)
{
    cDrawLogger& hidden = Add("hidden").Set(0, false, 0.0001f, 0.0f);
    Add("hidden child", &hidden);
    cDrawLogger& faint = Add("faint").Set(0, false, 0.00011f, 0.0f);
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
        const int number = std::stoi(m_log[i].name.substr(5));
        EXPECT_EQ(i < nanCount, number % 3 == 0) << m_log[i].name << " at " << i;
    }
    for (size_t i = nanCount + 1; i < m_log.size(); ++i)
        EXPECT_GT(std::stoi(m_log[i - 1].name.substr(5)), std::stoi(m_log[i].name.substr(5)));
    const cRenderItem items[2] = {{m_objects[0], nullptr, 0}, {m_objects[0], nullptr, 0}};
    EXPECT_FALSE(RenderItemLess(items[0], items[1])) << "a NaN item is not before itself";
}

TEST_F(SceneRendererTest, ACameraIsAppliedOnlyWhenItChangesAndItemsWithoutOneKeepIt)
{
    cCameraHolder& left = *new cCameraHolder("left", m_root.get());
    cCameraHolder& right = *new cCameraHolder("right", m_root.get());
    MakeDefaultGameCamera(left.m_camera);
    MakeDefaultGameCamera(right.m_camera, 512.0f, 384.0f);
    Add("outside").Set(0, false, 0.5f, 100.0f);
    Add("left far", &left).Set(0, false, 0.5f, 50.0f);
    Add("left near", &left).Set(0, false, 0.5f, 40.0f);
    Add("right", &right).Set(0, false, 0.5f, 30.0f);
    Add("left again", &left).Set(1, false, 0.5f, 0.0f);
    Device()->ClearCallLog();
    Frame();
    ASSERT_THAT(NamesOf(m_log), ElementsAre("outside", "left far", "left near", "right", "left again"));
    EXPECT_EQ(m_log[0].camera, nullptr) << "the first item keeps whatever camera the device has";
    EXPECT_EQ(m_log[1].camera, &left.m_camera);
    EXPECT_EQ(m_log[2].camera, &left.m_camera);
    EXPECT_EQ(m_log[3].camera, &right.m_camera);
    EXPECT_EQ(m_log[4].camera, &left.m_camera);
    EXPECT_EQ(ProjectionApplies(), 3u) << "left, right, left: two consecutive left items apply it once";
}

TEST_F(SceneRendererTest, LightingSwitchesOnlyWhenTheWishChangesAndNeedsAnEnabledLight)
{
    cLight light;
    light.Enable();
    m_pGraphics->SetLighting(true);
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
    EXPECT_EQ(CountState(eGpuCall::RenderState, D3DRS_LIGHTING), 3u)
        << "off once, on once, then the lighting of the frame's start is set back";
    EXPECT_TRUE(m_pGraphics->IsLighting());
}

TEST_F(SceneRendererTest, WithoutAnEnabledLightALightRecObjectAfterAnUnlitOneStaysUnlit)
{
    m_pGraphics->SetLighting(true);
    Add("flat").Set(0, false, 0.5f, 10.0f);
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
    m_pGraphics->SetLighting(false);
    Add("lit").Set(0, false, 0.5f, 0.0f).SetFlag(cGameObject::FLAG_LIGHT_REC, true);
    Device()->ClearCallLog();
    Frame();
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_FALSE(m_log[0].lighting);
    EXPECT_EQ(CountState(eGpuCall::RenderState, D3DRS_LIGHTING), 1u) << "only the frame's closing restore";
    EXPECT_FALSE(m_pGraphics->IsLighting());
}

TEST_F(SceneRendererTest, TheListKeepsItsCapacityAndIsRefilledEachFrame)
{
    for (int i = 0; i < 10; ++i)
        Add("item " + std::to_string(i));
    Frame();
    const cRenderItem* storage = m_renderer.GetItems().data();
    EXPECT_GE(m_renderer.GetItems().capacity(), cSceneRenderer::kReservedItems);
    Frame();
    EXPECT_EQ(m_renderer.GetItems().size(), 10u);
    EXPECT_EQ(m_renderer.GetItems().data(), storage);
}

TEST_F(SceneRendererTest, TheSceneManagerRendersItsRootThroughTheRenderer)
{
    cSceneManager* manager = cSceneManager::GetInstance();
    auto* back = new cDrawLogger("back", &manager->GetRoot(), &m_log);
    back->Set(0, true, 1.0f, 10.0f);
    auto* front = new cDrawLogger("front", &manager->GetRoot(), &m_log);
    front->Set(2, false, 0.5f, 50.0f);
    manager->Update(0.0f);
    manager->Render();
    EXPECT_THAT(NamesOf(m_log), ElementsAre("back", "front"));
    EXPECT_EQ(manager->GetRenderer().GetItems().size(), 2u);
}

TEST(SceneRendererBlurTest, BlurIsOffAtTheStartAndItsTimerRunsDownToZero)
{
    cSceneRenderer renderer;
    EXPECT_FALSE(renderer.IsBlurOn());
    renderer.Update(1.0f);
    EXPECT_FALSE(renderer.IsBlurring());

    renderer.SetBlur(true, 0.2f);
    EXPECT_TRUE(renderer.IsBlurring());
    renderer.Update(0.3f);
    EXPECT_EQ(renderer.GetBlurTime(), 0.0f);
    EXPECT_TRUE(renderer.IsBlurOn());
    EXPECT_FALSE(renderer.IsBlurring());

    renderer.SetBlur(true, 0.2f);
    renderer.RestartBlur();
    EXPECT_FLOAT_EQ(renderer.GetBlurTime(), 0.3f);
    renderer.SetBlur(false, 0.4f);
    EXPECT_FALSE(renderer.IsBlurring());
}
