/*
 * Checks post effects: which chain names the factory creates, how the "effect" property is parsed
 * into a chain, when an active chain captures rendering and draws it back, and how the motion blur
 * object samples its velocity while a motion plays. Each test uses the SceneModelFixture scene
 * with the recording device, and clears its call log right before the frame being counted.
 */
#include "engine/graphics/effects/cPostEffect.h"
#include "engine/scene/drawables/cPostEffectFactory.h"
#include "engine/scene/motion/cMotionPlayer.h"
#include "engine/scene/objects/cGameMotionBlur.h"
#include "tests/scene/SceneModelFixture.h"

#include <gtest/gtest.h>

namespace {

using PostEffectKindsTest = SceneModelTest;

size_t Draws(const cRecordingDevice& device)
{
    return device.CountCalls(eGpuCall::Draw);
}

} // namespace

TEST_F(PostEffectKindsTest, TheFactoryKnowsTheChainNamesAndNothingElse)
{
    // Only these four exact lower-case names are known. Other effect names, the empty string and
    // upper case all give null.
    for (const char* name : {"pe_downfilter4", "pe_hblur", "pe_vblur", "pe_motionblur"})
        EXPECT_NE(cPostEffectFactory::GetInstance()->Create(name), nullptr) << name;
    for (const char* name : {"textureblender", "lens_ipad", "", "PE_HBLUR"})
        EXPECT_EQ(cPostEffectFactory::GetInstance()->Create(name), nullptr) << name;
}

TEST_F(PostEffectKindsTest, TheChainIsCutAtCommasTrimmedEndedByAnEmptyNameAndSkipsUnknownNames)
{
    cGamePostEffect object("fx", &m_pManager->GetRoot());
    // Names are trimmed and unknown ones skipped, so the first case yields 3. An empty name ends
    // the chain, so ",," keeps only pe_hblur, and a leading empty entry yields nothing.
    const std::pair<const char*, size_t> cases[] = {
        {"pe_hblur, pe_vblur ,unknown,  pe_downfilter4", 3},
        {"pe_hblur,,pe_vblur", 1},
        {" , pe_hblur", 0},
        {"pe_motionblur", 1},
        {"", 0},
    };
    for (const auto& [text, length] : cases)
    {
        object.SetProperty("effect", text);
        EXPECT_EQ(object.GetPostEffect().GetChainLength(), length) << text;
    }
    EXPECT_EQ(object.GetPropertyString("effect"), "") << "set only";
}

TEST_F(PostEffectKindsTest, WithEffectsOffNothingIsCapturedOrDrawn)
{
    auto* object = new cGamePostEffect("fx", &m_pManager->GetRoot());
    object->SetProperty("effect", "pe_hblur,pe_vblur");
    // A new chain starts inactive, so rendering pushes no render target and draws nothing.
    EXPECT_FALSE(object->GetPostEffect().IsActive());
    m_pGraphics->BeginFrame();
    Device()->ClearCallLog();
    m_pManager->Update(0.0f);
    m_pManager->Render();
    EXPECT_EQ(m_pGraphics->GetRenderTargetStackSize(), 0u);
    EXPECT_EQ(Device()->CountCalls(eGpuCall::RenderTarget), 0u);
    EXPECT_EQ(Draws(*Device()), 0u);
    m_pGraphics->EndFrame();
}

TEST_F(PostEffectKindsTest, AnActiveChainCapturesWhatFollowsAndDrawsItBackThroughEveryEffect)
{
    auto* object = new cGamePostEffect("fx", &m_pManager->GetRoot());
    object->GetPostEffect().SetActive(true);
    object->SetProperty("effect", "pe_hblur,pe_vblur");
    m_pGraphics->BeginFrame();
    Device()->ClearCallLog();
    m_pManager->Update(0.0f);
    m_pManager->Render();
    EXPECT_EQ(m_pGraphics->GetRenderTargetStackSize(), 0u) << "the capture was popped again";
    // Three draws are expected: one for each of the two effects, then one blend back.
    EXPECT_EQ(Draws(*Device()), 3u) << "two effects and the blend";
    m_pGraphics->EndFrame();

    // Faded out: no capture, and the drawable has nothing to pop.
    object->GetNode().SetLocalColor(cColor(1.0f, 1.0f, 1.0f, 0.0f));
    m_pGraphics->BeginFrame();
    Device()->ClearCallLog();
    m_pManager->Update(0.0f);
    m_pManager->Render();
    EXPECT_EQ(Device()->CountCalls(eGpuCall::RenderTarget), 0u);
    m_pGraphics->EndFrame();

    // Without a chain nothing is captured either, so nothing is lost under an undrawn target.
    object->GetNode().SetLocalColor(cColor(1.0f, 1.0f, 1.0f, 1.0f));
    object->SetProperty("effect", "");
    // With an empty chain, BeginCapture still reports true but pushes no target.
    EXPECT_TRUE(object->GetPostEffect().BeginCapture());
    EXPECT_EQ(m_pGraphics->GetRenderTargetStackSize(), 0u);
}

TEST_F(PostEffectKindsTest, MotionBlurSamplesItsVelocityOnceItsMotionPlays)
{
    ModelDescription d;
    // The motion moves 100 units along x over frames 0 to 10. With the 1 s range below, that is
    // 100 units a second.
    d.motions.push_back(ModelMotion{"slide", {0.0f, 10.0f}, {{0, 0, 0}, {100, 0, 0}}, {}, {}, {}});
    AddModel("mover", d);
    auto* blur = new cGameMotionBlur("blur", &m_pManager->GetRoot());
    EXPECT_STREQ(blur->GetTypeName(), "motionblur");
    EXPECT_EQ(blur->GetPostEffect().GetChainLength(), 1u);

    // Two updates before any motion plays leave the velocity at zero.
    m_pManager->Update(0.05f);
    m_pManager->Update(0.05f);
    EXPECT_EQ(blur->GetVelocity().Length(), 0.0f) << "no motion has played: no previous placement";

    blur->SetMotion("mover.slide");
    blur->GetMotionPlayer()->SetRange("go", 0, 10, 1, false);
    blur->PlayMotion("go"); // 100 units a second along x
    m_pManager->Update(0.05f);
    m_pManager->Update(0.05f);
    // Each 0.05 s step moves 5 units, and -5 / 0.05 = -100. The smoothed value is at -50, halfway.
    EXPECT_NEAR(blur->GetVelocity().x, -100.0f, 0.5f) << "previous minus current placement";
    EXPECT_NEAR(blur->GetSmoothedVelocity().x, -50.0f, 0.5f);
    // IsMoving is read before this update's sample is taken, so it turns true only after the next
    // update.
    EXPECT_FALSE(blur->IsMoving()) << "read before this update's sample";
    m_pManager->Update(0.01f);
    EXPECT_TRUE(blur->IsMoving());
}
