#include "engine/scene/motion/cMotionPlayer.h"
#include "engine/scene/widgets/cGameAnimButton.h"
#include "tests/scene/SceneModelFixture.h"

#include <gtest/gtest.h>

namespace {

class AnimButtonMotionTest : public SceneModelTest
{
protected:
    void SetUp() override
    {
        SceneModelTest::SetUp();
        AddModel("moves", SlideModel());
    }
};

// A look is a motion range as well as a model animation: the button's first showing starts the range of its look
// and later refreshes leave a range that already plays where it is.
TEST_F(AnimButtonMotionTest, TheLookPlaysAsAMotionAndIsNotRestartedWhileItPlays)
{
    cGameObject* built = Build(R"(<scene>
        <anim_button name="b" variants="2" motion="moves.slide">
            <add_motion name="normal_1" first="0" last="20" length="2"/>
            <add_motion name="mouse_over_1" first="20" last="0" length="2"/>
        </anim_button>
    </scene>)");
    ASSERT_NE(built, nullptr);
    auto* button = dynamic_cast<cGameAnimButton*>(built->FindChild("b"));
    ASSERT_NE(button, nullptr);
    m_pManager->Update(0.0f);
    ASSERT_NE(button->GetMotionPlayer(), nullptr);
    EXPECT_EQ(button->GetMotionPlayer()->GetCurrentName(), "normal_1");
    m_pManager->Update(0.5f);
    button->RefreshVisuals();
    EXPECT_FLOAT_EQ(button->GetMotionTimeByName("normal_1"), 0.5f);
}

} // namespace
