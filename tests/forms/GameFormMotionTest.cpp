/*
 * Checks how a cGameForm loaded from a compiled scene moves through its states as the panel's
 * motions from the "moves.slide" model play out in manager time. The fixture adds that model
 * before each test so the scene text can name it. Each test then creates the form under the root,
 * compiles and loads the scene, and shows the form before any update.
 */
#include "engine/forms/cGameForm.h"
#include "tests/scene/SceneModelFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class GameFormMotionTest : public SceneModelTest
{
protected:
    void SetUp() override
    {
        SceneModelTest::SetUp();
        AddModel("moves", SlideModel());
    }
};

TEST_F(GameFormMotionTest, TheStatesWaitForTheirMotionsAndAnEndedWorkingMotionClosesTheForm)
{
    auto* form = new cGameForm("form", &m_pManager->GetRoot());
    m_scene = CompileSceneText(R"(<window>
        <object name="panel" motion="moves.slide">
            <add_motion name="appear" first="0" last="20" length="1"/>
            <add_motion name="working" first="20" last="0" length="2"/>
        </object>
    </window>)");
    ASSERT_NE(m_scene, nullptr);
    form->LoadFromNode(m_scene->GetRoot());
    form->Show();
    EXPECT_TRUE(form->IsStateAnimationFound());
    // Each step: the time that passes, then the state after it.
    const struct
    {
        float dt;
        uint32_t state;
    } steps[] = {{0.5f, 1}, {0.6f, 2}, {1.0f, 2}, {1.1f, 3}, {0.1f, 4}};
    for (const auto& step : steps)
    {
        m_pManager->Update(step.dt);
        EXPECT_EQ(form->GetState(), step.state);
    }
}

TEST_F(GameFormMotionTest, KeepWorkingHoldsAFormWhoseWorkingMotionEnds)
{
    auto* form = new cGameForm("form", &m_pManager->GetRoot());
    m_scene = CompileSceneText(R"(<window>
        <object name="panel" motion="moves.slide"><add_motion name="working" first="20" last="0" length="1"/></object>
    </window>)");
    ASSERT_NE(m_scene, nullptr);
    form->LoadFromNode(m_scene->GetRoot());
    form->SetKeepWorking(true);
    form->Show();
    m_pManager->Update(0.1f);
    EXPECT_TRUE(form->FindChild("panel")->IsMotionPlayingByName("working"));
    // This runs well past the one-unit working motion, yet keep working holds the form in its
    // working state.
    m_pManager->Update(2.0f);
    m_pManager->Update(0.1f);
    EXPECT_EQ(form->GetState(), cGameForm::STATE_WORKING);
}

} // namespace
