#include "engine/forms/loading/cLogoForm.h"
#include "engine/graphics/materials/cMaterial.h"
#include "engine/graphics/models/cMaterialController.h"
#include "engine/graphics/materials/cMaterialPtr.h"
#include "engine/graphics/models/cMesh.h"
#include "engine/scene/cDrawable.h"
#include "tests/forms/FormTestSupport.h"
#include "tests/graphics/models/GSceneTestModels.h"
#include "tests/scene/FakeInput.h"
#include "tests/scene/SceneModelFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A logo whose subtree plays "appear", "working" and "disappear", one second each, through a child's drawable,
// after a next form that records being shown.
class LogoFormTest : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        input = std::make_unique<cFakeInput>();
        next = new cGameForm("next", &manager->GetRoot());
        logo = new cLogoForm("no_such_scene", next);
        auto* panel = new cGameObject("panel", logo);
        drawable.known = {"appear", "working", "disappear"};
        drawable.m_length = 1.0f;
        panel->SetDrawable(&drawable);
        manager->Update(0.0f); // attaches the logo
    }
    void TearDown() override
    {
        logo->FindChild("panel")->SetDrawable(nullptr);
        FormTest::TearDown();
    }
    // One frame: the input, the input walk, then the scene's update.
    void Frame(bool leftDown, float dt)
    {
        input->Frame(leftDown);
        manager->ProcessInput();
        manager->Update(dt);
    }

    std::unique_ptr<cFakeInput> input;
    cGameForm* next = nullptr;
    cLogoForm* logo = nullptr;
    cAnimationSet drawable;
};

TEST_F(LogoFormTest, TheLogoSitsInFrontUnderTheRootAndTellsTheNextFormItRuns)
{
    EXPECT_EQ(logo->GetParent(), &manager->GetRoot());
    EXPECT_FLOAT_EQ(logo->GetNode().GetLocalMatrix().GetTranslation().z, cLogoForm::kDepth);
    EXPECT_EQ(next->GetPropertyString("logo_end"), "false");
    EXPECT_FLOAT_EQ(logo->GetSkipDelay(), cLogoForm::kSkipDelay);
}

// Each row: the mouse button in the frames before the click frame, the time that passes before the click, the
// state the logo is in when clicked, and whether the click skips it.
TEST_F(LogoFormTest, OnlyANewClickAfterTheSkipDelaySkipsAShowingLogo)
{
    struct cRow
    {
        const char* rule;
        bool heldBefore;
        float waited;
        bool disappearing;
        bool skips;
    };
    const cRow rows[] = {
        {"within the skip delay", false, 0.2f, false, false},
        {"after the skip delay", false, 0.4f, false, true},
        {"the button held down from before", true, 0.4f, false, false},
        {"while already disappearing", false, 0.4f, true, false},
    };
    for (const cRow& row : rows)
    {
        TearDown();
        SetUp();
        logo->Show();
        input->Frame(row.heldBefore);
        manager->Update(row.waited);
        if (row.disappearing)
            logo->Hide();
        drawable.m_time = 0.25f;
        Frame(true, 0.0f);
        const bool skipped = logo->GetState() == cGameForm::STATE_DISAPPEAR && !row.disappearing;
        EXPECT_EQ(skipped, row.skips) << row.rule;
        if (row.disappearing)
        {
            EXPECT_FLOAT_EQ(drawable.m_time, 0.25f) << row.rule << ": the fade-out goes on untouched";
        }
    }
}

TEST_F(LogoFormTest, ASkippedLogoFadesOutFromTheBrightnessItHadReached)
{
    logo->Show();
    manager->Update(0.5f);
    ASSERT_EQ(drawable.m_current, "appear");
    drawable.m_time = 1.0f / 3.0f; // a third into appearing
    Frame(true, 0.0f);
    EXPECT_EQ(logo->GetState(), cGameForm::STATE_DISAPPEAR);
    EXPECT_EQ(drawable.m_current, "disappear");
    EXPECT_NEAR(drawable.m_time, 2.0f / 3.0f, 1e-5f);
    EXPECT_TRUE(next->IsVisible()) << "the next form appears as this one disappears";
}

// The black the player has already looked at counts as the start of the fade from black, never beyond its end:
// the logo still shows its whole working time after it.
TEST_F(LogoFormTest, AppearingFromTheBlackAlreadyShownGoesOnFromThereAndKeepsTheWorkingTime)
{
    struct cRow
    {
        float black;
        float appearTime;
    };
    const cRow rows[] = {{0.0f, 0.0f}, {0.4f, 0.4f}, {2.5f, 1.0f}, {-1.0f, 0.0f}};
    for (const cRow& row : rows)
    {
        TearDown();
        SetUp();
        logo->Show();
        logo->AppearFrom(row.black);
        EXPECT_EQ(drawable.m_current, "appear") << row.black;
        EXPECT_NEAR(drawable.m_time, row.appearTime, 1e-5f) << row.black;
        drawable.Finish();
        manager->Update(0.0f);
        EXPECT_EQ(logo->GetState(), cGameForm::STATE_WORKING) << row.black;
        EXPECT_NEAR(drawable.m_time, 0.0f, 1e-5f) << row.black << ": the working time starts whole";
    }
}

TEST_F(LogoFormTest, ALogoWithNothingPlayingIsSkippedToTheStartOfItsFadeOut)
{
    drawable.known.clear();
    logo->Show();
    manager->Update(0.5f);
    input->Frame(true);
    manager->ProcessInput();
    EXPECT_EQ(logo->GetState(), cGameForm::STATE_DISAPPEAR);
    EXPECT_FLOAT_EQ(drawable.m_time, 0.0f) << "no length to divide by";
}

TEST_F(LogoFormTest, AtItsCloseTheNextFormLearnsTheLogoEnded)
{
    logo->Show();
    logo->Hide();
    drawable.Finish();
    manager->Update(0.1f);
    EXPECT_EQ(logo->GetState(), cGameForm::STATE_CLOSED);
    EXPECT_EQ(next->GetPropertyString("logo_end"), "true");
    EXPECT_FALSE(logo->IsOnScreen());
}

TEST(LogoFormScene, ALogoWhoseSceneDidNotLoadHidesAsSoonAsItWorks)
{
    SingletoneBase::DestroyAll();
    cSceneManager* manager = GetSceneManager();
    auto* next = new cGameForm("next", &manager->GetRoot());
    auto* logo = new cLogoForm("no_such_scene", next);
    logo->Show();
    manager->Update(0.1f); // attached, appeared (nothing to play), working: hides, shows the next form
    EXPECT_EQ(logo->GetState(), cGameForm::STATE_DISAPPEAR);
    EXPECT_EQ(next->GetState(), cGameForm::STATE_APPEAR);
    SingletoneBase::DestroyAll();
}

// The logo's objects are there but their model (which carries the timing) did not load: the splash chain goes on
// at once instead of waiting for a click on a black screen.
TEST(LogoFormScene, ALogoWhoseModelDidNotLoadIsSkippedWithALine)
{
    SingletoneBase::DestroyAll();
    cSceneManager* manager = GetSceneManager();
    auto* next = new cGameForm("next", &manager->GetRoot());
    auto* logo = new cLogoForm("logo_studio", next);
    new cGameObject("fader", logo); // what the scene left: an object whose motion found no track
    logo->Show();
    testing::internal::CaptureStderr();
    manager->Update(0.1f);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Logo logo_studio: no \"working\" motion plays"), std::string::npos) << log;
    EXPECT_EQ(logo->GetState(), cGameForm::STATE_DISAPPEAR);
    EXPECT_EQ(next->GetState(), cGameForm::STATE_APPEAR);
    SingletoneBase::DestroyAll();
}

class LogoTextureTest : public SceneModelTest
{
};

TEST_F(LogoTextureTest, TheLogoTextureGoesOnLayerZeroOfTheLogosFirstMaterial)
{
    ModelDescription model;
    model.meshes.push_back(gscene_test::Quad("dummy", {{"placeholder", {}}})); // what the model name alone draws
    AddModel("logo_quad", model);
    cTextureResource* splash = AddTexture("splash");
    const auto logo = std::make_unique<cLogoForm>("no_such_scene", nullptr);
    m_scene = CompileSceneText(R"(<logo_scene><object name="frame"><geometry name="logo" model="logo_quad"/></object>
        </logo_scene>)");
    ASSERT_NE(m_scene, nullptr);
    logo->LoadFromNode(m_scene->GetRoot());
    logo->SetLogoTexture(nullptr);
    logo->SetLogoTexture(splash);
    cMesh* mesh = logo->FindDescendant("logo")->GetDrawable()->GetMesh();
    ASSERT_FALSE(mesh->GetMaterialControllers().empty());
    EXPECT_EQ(mesh->GetMaterialControllers()[0].GetMaterial()->m_layers[0].GetTextureResource(), splash);
}

} // namespace
