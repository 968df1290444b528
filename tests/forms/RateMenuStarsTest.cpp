#include "engine/core/resources/cResourceManager.h"
#include "engine/forms/cGameForm.h"
#include "engine/forms/cRatingPrompt.h"
#include "engine/scene/cSceneManager.h"
#include "tests/scene/FakeInput.h"
#include "tests/scene/SceneModelFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A menu that works with a looping motion; each star has a faded glow first and its shape second, and the shape
// knows "tap", "untap" and the menu's "working".
const char* const kStarsScene = R"(<rating>
  <object name="panel" motion="moves.slide">
    <add_motion name="working" first="0" last="20" length="4" loop="1"/>
    <object name="but1">
      <object name="glow" motion="moves.slide"><add_motion name="tap" first="0" last="20" length="1"/></object>
      <object name="shape" motion="moves.slide">
        <add_motion name="tap" first="0" last="20" length="1"/>
        <add_motion name="untap" first="20" last="0" length="1"/>
        <add_motion name="working" first="0" last="20" length="4" loop="1"/>
      </object>
    </object>
    <object name="but2"><object name="shape" motion="moves.slide">
      <add_motion name="tap" first="0" last="20" length="1"/>
    </object></object>
    <object name="no"/>
  </object>
</rating>)";

int32_t IgnoreResult(int32_t)
{
    return 0;
}

class RateMenuStarsTest : public SceneModelTest
{
protected:
    void SetUp() override
    {
        SceneModelTest::SetUp();
        AddModel("moves", SlideModel());
        m_dir.Write("data/rating.rscene", kStarsScene);
        cResourceManager::GetInstance()->AddResourceFile((m_dir.Path() / "data").string());
        m_input = std::make_unique<cFakeInput>();
        ASSERT_TRUE(GetRatingPrompt()->ShowRateButton(MakeFunctor(&IgnoreResult), -1));
        Frame(0.0f);
        menu = m_pManager->GetRoot().FindChild("rate_menu");
        ASSERT_NE(menu, nullptr);
        panel = menu->FindChild("panel");
        glow = menu->FindDescendant("glow");
        shape = menu->FindDescendant("but1")->FindChild("shape");
        // The glow is faded out: the tap goes to the first child that is fully shown.
        glow->GetNode().SetLocalColor(cColor(1.0f, 1.0f, 1.0f, 0.5f));
        Frame(0.1f);
        ASSERT_TRUE(panel->IsMotionPlayingByName("working"));
    }
    void TearDown() override
    {
        m_input.reset();
        SceneModelTest::TearDown();
    }

    void Frame(float dt)
    {
        m_pManager->UpdateHierarchy(&m_pManager->GetRoot());
        m_pManager->Update(dt);
    }
    // One input update with the left button pressed (after a frame with it up); whether the press was consumed.
    bool Press()
    {
        m_input->Frame(false);
        m_input->Frame(true);
        m_pManager->ProcessInput();
        return m_pManager->IsClickConsumed();
    }

    TempDir m_dir;
    std::unique_ptr<cFakeInput> m_input;
    cGameObject* menu = nullptr;
    cGameObject* panel = nullptr;
    cGameObject* glow = nullptr;
    cGameObject* shape = nullptr;
};

TEST_F(RateMenuStarsTest, AStarTapsItsShownChildAndUntapsAtTheNextPressBackInStepWithTheMenu)
{
    menu->FindDescendant("but1")->FireEvent("on_click");
    Frame(0.1f);
    EXPECT_TRUE(shape->IsMotionPlayingByName("tap"));
    EXPECT_FALSE(glow->IsMotionPlayingByName("tap"));
    EXPECT_FALSE(panel->IsMotionPlayingByName("working")); // the menu waits for the star

    // While the tap plays, other stars and presses are ignored.
    menu->FindDescendant("but2")->FireEvent("on_click");
    EXPECT_FALSE(Press());
    Frame(0.5f);
    EXPECT_FALSE(menu->FindDescendant("but2")->FindChild("shape")->IsMotionPlaying());
    EXPECT_FALSE(shape->IsMotionPlayingByName("untap"));

    Frame(0.6f); // the tap has ended: nothing moves, yet the menu waits for the untap instead of closing
    EXPECT_FALSE(menu->IsMotionPlaying());
    EXPECT_EQ(static_cast<cGameForm*>(menu)->GetState(), cGameForm::STATE_WORKING);
    EXPECT_TRUE(Press());
    EXPECT_TRUE(shape->IsMotionPlayingByName("untap"));
    EXPECT_FALSE(Press()); // one untap at a time: the next press is the menu's again
    EXPECT_FALSE(panel->IsMotionPlayingByName("working"));

    Frame(1.1f); // the untap has ended
    EXPECT_TRUE(panel->IsMotionPlayingByName("working"));
    EXPECT_TRUE(shape->IsMotionPlayingByName("working"));
    EXPECT_FLOAT_EQ(shape->GetMotionTimeByName("working"), panel->GetMotionTimeByName("working"));

    // The star can be tapped again.
    menu->FindDescendant("but1")->FireEvent("on_click");
    Frame(0.1f);
    EXPECT_TRUE(shape->IsMotionPlayingByName("tap"));
}

TEST_F(RateMenuStarsTest, AStarWithoutAFullyShownChildWaitsUntilOneShows)
{
    shape->GetNode().SetLocalColor(cColor(1.0f, 1.0f, 1.0f, 0.0f));
    menu->FindDescendant("but1")->FireEvent("on_click");
    Frame(0.1f);
    EXPECT_FALSE(shape->IsMotionPlayingByName("tap"));
    EXPECT_FALSE(glow->IsMotionPlayingByName("tap"));
    EXPECT_TRUE(panel->IsMotionPlayingByName("working"));
    EXPECT_FALSE(Press()); // nothing is tapped: the press is not the star's

    shape->GetNode().SetLocalColor(cColor(1.0f, 1.0f, 1.0f, 1.0f));
    Frame(0.1f);
    EXPECT_TRUE(shape->IsMotionPlayingByName("tap"));
}

} // namespace
