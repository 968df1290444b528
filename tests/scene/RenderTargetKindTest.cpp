/*
 * Checks how a "render_target" object places its children in the scene's draw order. Probe objects
 * log their name each time they are drawn, with whether a render target was current at that
 * moment. The fixture puts probes around a render target at sort 5 and one under it at sort 12.
 * Frame runs one update and render between BeginFrame and EndFrame and returns that frame's device
 * calls, so the tests compare the probe log and call counts as the target's properties change.
 */
#include "engine/graphics/device/cGraphics.h"
#include "engine/scene/objects/cGameRenderTarget.h"
#include "tests/scene/SceneModelFixture.h"
#include "tests/scene/SceneTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing::ElementsAre;

namespace {

// An object that logs its name when drawn, and whether it went into an off-screen target or onto the screen.
class cTargetProbe : public cGameObject
{
public:
    cTargetProbe(std::string name, cGameObject* parent, int32_t sort, std::vector<std::string>* log)
        : cGameObject(std::move(name), parent)
        , m_drawable(this, log)
    {
        // The sort value places the probe in the manager's draw order.
        SetSort(sort);
        SetDrawable(&m_drawable);
    }
    ~cTargetProbe() override { SetDrawable(nullptr); }

private:
    class cWhereDrawn : public cRecordingDrawable
    {
    public:
        cWhereDrawn(cGameObject* owner, std::vector<std::string>* log) : m_pOwner(owner), m_pLog(log) {}
        void Draw() override
        {
            // A current render target means the draw went off screen.
            const bool inTarget = cGraphics::GetInstance()->GetCurrentRenderTarget() != nullptr;
            m_pLog->push_back(m_pOwner->GetName() + (inTarget ? " in target" : " on screen"));
        }

    private:
        cGameObject* m_pOwner;
        std::vector<std::string>* m_pLog;
    };

    cWhereDrawn m_drawable;
};

// "before" (sort 0) and "after" (sort 10) in the scene around a render target (sort 5) whose child has sort 12.
class RenderTargetKindTest : public SceneModelTest
{
protected:
    void SetUp() override
    {
        SceneModelTest::SetUp();
        cGameObject& root = m_pManager->GetRoot();
        new cTargetProbe("before", &root, 0, &m_log);
        // Created through the manager by kind name; if the kind builds another class, the cast
        // yields null and the assertion stops the test.
        m_pTarget = dynamic_cast<cGameRenderTarget*>(m_pManager->CreateObject("render_target", "rt", &root));
        ASSERT_NE(m_pTarget, nullptr);
        new cTargetProbe("child", m_pTarget, 12, &m_log);
        new cTargetProbe("after", &root, 10, &m_log);
    }
    std::vector<cGpuCall> Frame()
    {
        m_log.clear();
        m_pGraphics->BeginFrame();
        // Cleared after BeginFrame so the returned calls hold only what Update and Render issue.
        Device()->ClearCallLog();
        m_pManager->Update(0.0f);
        m_pManager->Render();
        // Copied before EndFrame so the calls that close the frame are left out.
        std::vector<cGpuCall> calls = Device()->GetCallLog();
        m_pGraphics->EndFrame();
        return calls;
    }
    // With a left at ~0u every call of the kind counts; any other value also requires the call's
    // first argument to equal it, and each match adds the bool's 1.
    static size_t Count(const std::vector<cGpuCall>& calls, eGpuCall kind, uint32_t a = ~0u)
    {
        size_t n = 0;
        for (const cGpuCall& c : calls)
            n += c.kind == kind && (a == ~0u || c.a == a);
        return n;
    }

    cGameRenderTarget* m_pTarget = nullptr;
    std::vector<std::string> m_log;
};

} // namespace

TEST_F(RenderTargetKindTest, ARenderTargetThatIsNotLiveLeavesItsChildrenToTheScene)
{
    EXPECT_EQ(m_pTarget->GetSort(), 5);
    EXPECT_FALSE(m_pTarget->IsLive());
    const std::vector<cGpuCall> calls = Frame();
    // Not live, the target draws nothing, and its child sorts among the scene on its own value 12,
    // after "after" at 10.
    EXPECT_THAT(m_log, ElementsAre("before on screen", "after on screen", "child on screen"));
    EXPECT_EQ(Count(calls, eGpuCall::RenderTarget), 0u);
    EXPECT_EQ(Count(calls, eGpuCall::Draw), 0u) << "nothing of its own";
}

TEST_F(RenderTargetKindTest, AForcedRenderTargetDrawsItsChildrenIntoTheTargetInItsOwnPlace)
{
    // Forcing makes the target live, and the fill colour becomes the clear colour of its pass.
    m_pTarget->SetProperty("force", "true");
    m_pTarget->SetProperty("fill_color", "ff102030");
    EXPECT_EQ(m_pTarget->GetPropertyString("fill_color"), "ff102030");
    const std::vector<cGpuCall> calls = Frame();
    EXPECT_THAT(m_log, ElementsAre("before on screen", "child in target", "after on screen"))
        << "the child is drawn at the render target's sort value";
    // Scans the whole frame for a clear whose colour argument is the fill colour.
    bool clearedWithFill = false;
    for (const cGpuCall& c : calls)
        clearedWithFill = clearedWithFill || (c.kind == eGpuCall::Clear && c.b == 0xff102030u);
    EXPECT_TRUE(clearedWithFill);
    // The probes log without issuing device draws, so the only draw is the quad showing the
    // target.
    EXPECT_EQ(Count(calls, eGpuCall::Draw), 1u) << "the target's screen quad";
    EXPECT_EQ(m_pGraphics->GetRenderTargetStackSize(), 0u);
    EXPECT_EQ(Count(calls, eGpuCall::Clear, D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL), 0u);

    m_pTarget->SetProperty("clear_z", "true");
    const std::vector<cGpuCall> clearing = Frame();
    // With clear_z on, depth and stencil are cleared twice in the frame, where there were none
    // before.
    EXPECT_EQ(Count(clearing, eGpuCall::Clear, D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL), 2u) << "before and after";

    // Turning force off returns the child to the scene order of the first test.
    m_pTarget->SetProperty("force", "false");
    Frame();
    EXPECT_THAT(m_log, ElementsAre("before on screen", "after on screen", "child on screen"));
}
