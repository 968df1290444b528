/*
 * Drives cGraphics through the recording test platform. It pins down how a video mode is fitted to
 * the desktop or work area, and how device creation, loss, failed and good resets, frames,
 * presents and draws reach the device. It also checks which states are written only on change and
 * how the letterbox origin shifts viewports and scissor rects. Unless a fixture or case changes
 * them, each test starts with fresh singletons, a 1920 x 1080 desktop and a 1920 x 1040 work area.
 * Most tests then create a device, which clears the call log. One test reads the configured mode
 * from cConfig without a fixture and tears the singletons down itself.
 */
#include "engine/core/geometry/cBoundingBox.h"
#include "engine/core/cConfig.h"
#include "engine/core/cLogger.h"
#include "engine/graphics/device/cAspectRatio.h"
#include "engine/graphics/device/cDirectXVertexBuffer.h"
#include "tests/graphics/GraphicsTestPlatform.h"

#include <gtest/gtest.h>

namespace
{
// One fitting scenario: the desktop and work area to report and the requested mode and fill
// choice. Then come the expected fitted window position and size, the game viewport and the
// letterbox offsets.
struct cFitCase
{
    const char* name;
    int32_t desktopW, desktopH;
    GpuRect workArea;
    cVideoMode mode;
    bool fillDesktop;
    int32_t outX, outY, outW, outH;
    uint32_t viewportW, viewportH;
    int32_t letterboxX, letterboxY;
};

class GraphicsFitTest : public GraphicsTest
{
};

TEST_F(GraphicsFitTest, FitsTheLogicalScreenIntoWindowOrDesktop)
{
    // Windowed modes are centred in the work area: (1920 - 1024) / 2 = 448 and (1040 - 768) / 2 =
    // 136. A window shrunk to 728 x 546 in 1366 x 728 sits at (319, 91). Full-screen modes take
    // the whole desktop. With widescreen set, the 4:3 game area is centred: 1080 x 4 / 3 = 1440
    // leaves 240 on each side, and 1280 x 3 / 4 = 960 leaves 32 above. Fill without widescreen
    // stretches over all 1920 x 1080.
    const cFitCase cases[] = {
        {"windowed, fits", 1920, 1080, {0, 0, 1920, 1040}, {0, 0, 1024, 768, 32, 0, true, false}, false,
         448, 136, 1024, 768, 1024, 768, 0, 0},
        {"windowed, too high for the work area", 1366, 768, {0, 0, 1366, 728}, {0, 0, 1024, 768, 32, 0, true, false},
         false, 319, 91, 728, 546, 728, 546, 0, 0},
        {"windowed, too wide, work area offset", 1024, 768, {10, 20, 1034, 788}, {0, 0, 1024, 768, 32, 0, true, false},
         false, 10 + (1024 - 768) / 2, 20 + (768 - 576) / 2, 768, 576, 768, 576, 0, 0},
        {"full screen 16:9, bars left and right", 1920, 1080, {0, 0, 1920, 1040},
         {0, 0, 1024, 768, 32, 0, false, true}, false, 0, 0, 1920, 1080, 1440, 1080, 240, 0},
        {"full screen 16:9 stretched", 1920, 1080, {0, 0, 1920, 1040}, {0, 0, 1024, 768, 32, 0, false, false}, true,
         0, 0, 1920, 1080, 1920, 1080, 0, 0},
        {"full screen 5:4, bars above and below", 1280, 1024, {0, 0, 1280, 984},
         {0, 0, 1024, 768, 32, 0, false, true}, false, 0, 0, 1280, 1024, 1280, 960, 0, 32},
    };
    for (const cFitCase& c : cases)
    {
        m_pPlatform->desktopWidth = c.desktopW;
        m_pPlatform->desktopHeight = c.desktopH;
        m_pPlatform->workArea = c.workArea;
        // RefreshDesktop rereads the changed platform fields. The logical screen and fill choice
        // are set again each round so every case starts from the same state.
        m_pGraphics->RefreshDesktop();
        m_pGraphics->SetScreenRect(0, 0, 1024, 768);
        m_pGraphics->SetFillDesktop(c.fillDesktop);
        const cVideoMode out = m_pGraphics->FitVideoMode(c.mode);
        EXPECT_EQ(out.x, c.outX) << c.name;
        EXPECT_EQ(out.y, c.outY) << c.name;
        EXPECT_EQ(out.width, c.outW) << c.name;
        EXPECT_EQ(out.height, c.outH) << c.name;
        EXPECT_EQ(m_pGraphics->GetGameViewport().width, c.viewportW) << c.name;
        EXPECT_EQ(m_pGraphics->GetGameViewport().height, c.viewportH) << c.name;
        EXPECT_EQ(m_pGraphics->GetLetterboxX(), c.letterboxX) << c.name;
        EXPECT_EQ(m_pGraphics->GetLetterboxY(), c.letterboxY) << c.name;
    }
}

TEST_F(GraphicsFitTest, WindowedFitWithoutLogicalScreenDoesNotDivideByZero)
{
    // SetScreenRect is never called, so the logical screen is empty. Fitting a 1024 x 768 window
    // into an 800 x 560 work area must still give 600 x 450.
    m_pPlatform->workArea = GpuRect{0, 0, 800, 560};
    m_pGraphics->RefreshDesktop();
    const cVideoMode out = m_pGraphics->FitVideoMode(Mode(1024, 768, true));
    EXPECT_EQ(out.width, 600);
    EXPECT_EQ(out.height, 450);
}

TEST(GraphicsAspect, NearestCommonRatio)
{
    struct cCase
    {
        int32_t w, h;
        uint32_t num, den;
    };
    // Each size maps to the closest listed ratio. 1280 x 768 is about 1.667, which is 5:3. 2560 x
    // 1080 at about 2.37 has no closer candidate than 16:9. 1000 x 0 comes out as 5:4 instead of
    // failing.
    const cCase cases[] = {{1280, 1024, 5, 4}, {1680, 1050, 8, 5}, {1024, 768, 4, 3}, {1920, 1080, 16, 9},
                           {1280, 768, 5, 3},  {800, 600, 4, 3},   {2560, 1080, 16, 9}, {1000, 0, 5, 4}};
    for (const cCase& c : cases)
    {
        const cAspectRatio a = cAspectRatio::FindNearestAspect(c.w, c.h);
        EXPECT_EQ(a.numerator, c.num) << c.w << "x" << c.h;
        EXPECT_EQ(a.denominator, c.den) << c.w << "x" << c.h;
    }
    EXPECT_FLOAT_EQ(cAspectRatio::FindNearestAspect(1280, 1024).ratio, 1.25f);
    // The exact ratio is kept, not the candidate's.
    EXPECT_FLOAT_EQ(cAspectRatio::FindNearestAspect(2560, 1080).ratio, 2560.0f / 1080.0f);
}

// The desktop is set to exactly 800 x 600 before the graphics object reads it, so it does not
// count as above 800 x 600.
class GraphicsSmallDesktopTest : public GraphicsTest
{
    void ConfigurePlatform(cTestGraphicsPlatform& p) override
    {
        p.desktopWidth = 800;
        p.desktopHeight = 600;
        p.workArea = GpuRect{0, 0, 800, 570};
    }
};

TEST_F(GraphicsSmallDesktopTest, SmallDesktopAlwaysResetsIntoFullScreen)
{
    EXPECT_FALSE(m_pGraphics->IsDesktopAbove800x600());
    // The windowed request becomes full screen at the desktop size, and the last window placement
    // asks for full screen too.
    CreateDevice(Mode(1024, 768, true));
    EXPECT_FALSE(m_pGraphics->GetCurrentMode().window);
    EXPECT_FALSE(Device()->GetPresentParameters().Windowed);
    EXPECT_EQ(Device()->GetPresentParameters().BackBufferWidth, 800u);
    ASSERT_FALSE(m_pPlatform->placements.empty());
    EXPECT_TRUE(m_pPlatform->placements.back().fullScreen);
}

TEST_F(GraphicsTest, CreateDeviceAppliesTheModeAndTheDeviceDefaults)
{
    // With an empty logical screen, the requested mode alone still sets a 1024-wide back buffer.
    m_pGraphics->SetScreenRect(0, 0, 0, 0);
    ASSERT_TRUE(m_pGraphics->CreateDevice(Mode(1024, 768, true)));
    EXPECT_TRUE(Device()->GetPresentParameters().Windowed);
    EXPECT_EQ(Device()->GetPresentParameters().BackBufferWidth, 1024u);
    // Immediate presentation: presents do not wait for vertical sync.
    EXPECT_EQ(Device()->GetPresentParameters().PresentationInterval, D3DPRESENT_INTERVAL_IMMEDIATE);
    EXPECT_EQ(Device()->GetRenderState(D3DRS_LIGHTING), 0u);
    EXPECT_EQ(Device()->GetRenderState(D3DRS_ZFUNC), D3DCMP_LESSEQUAL);
    EXPECT_EQ(Device()->GetSamplerState(3, D3DSAMP_MAXANISOTROPY), 4u);
    // The shared quad index buffer holds six indices for each of kQuadCount quads.
    EXPECT_EQ(m_pGraphics->GetQuadIndexBuffer().GetCount(), cGraphics::kQuadCount * 6);
    EXPECT_EQ(m_pGraphics->GetAnisotropicMinFilter(), D3DTEXF_ANISOTROPIC);
    EXPECT_EQ(cGraphics::GetDefaultTextureFormat(), 2u);
    EXPECT_GE(m_pPlatform->subscriptions, 1);
    EXPECT_TRUE(m_pGraphics->IsFormatSupported(ENGINE_FORMAT_DXT3));
    EXPECT_FALSE(m_pGraphics->IsFormatSupported(ENGINE_FORMAT_A8R8G8B8));
}

TEST_F(GraphicsTest, ModeWithoutSizeFallsBackToTheLogicalScreen)
{
    // A zero-sized mode takes the 1024 x 768 logical screen that the fixture's CreateDevice sets
    // first.
    CreateDevice(Mode(0, 0, true));
    EXPECT_EQ(m_pGraphics->GetCurrentMode().width, 1024);
    EXPECT_EQ(Device()->GetPresentParameters().BackBufferHeight, 768u);
}

TEST_F(GraphicsTest, MissingDeviceIsFatal)
{
    m_pPlatform->failCreation = true;
    // EXPECT_EXIT runs the call in a child process. A failed creation must end that process with
    // the logger's fatal code and this message.
    EXPECT_EXIT(m_pGraphics->CreateDevice(Mode(1024, 768, true)), ::testing::ExitedWithCode(cLogger::kFatalExitCode),
                "Unable create 3d device");
}

TEST_F(GraphicsTest, FailedResetKeepsResourcesReleasedUntilAGoodOne)
{
    CreateDevice(Mode(1024, 768, true));
    cDirectXVertexBuffer buffer(D3DFVF_XYZ, nullptr, 0);
    // A dynamic buffer lives in the device's default pool, so it has to be released on loss and
    // rebuilt after a reset.
    buffer.SetDynamic(true);
    const uint8_t vertex[12] = {1};
    buffer.Assign(vertex, 1);
    buffer.Bind();
    EXPECT_EQ(Device()->CountDefaultPoolObjects(), 1u);

    Device()->SimulateDeviceLost();
    EXPECT_FALSE(m_pGraphics->IsDeviceReady());
    // The first reset attempt fails: the error is logged, the device stays not ready, and the
    // buffer's device copy is already released.
    Device()->FailNextResets(1);
    testing::internal::CaptureStderr();
    m_pGraphics->OnActivate(true);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Reset error: 88760868"), std::string::npos);
    EXPECT_FALSE(m_pGraphics->IsDeviceReady());
    EXPECT_EQ(Device()->CountDefaultPoolObjects(), 0u) << "released before the reset";
    EXPECT_FALSE(buffer.IsContentsLost()) << "not recreated after a failed reset";

    // A second activation retries, and this reset succeeds. The buffer is marked lost with its
    // grown capacity restored, and the next Bind recreates its device object.
    m_pGraphics->OnActivate(true);
    EXPECT_TRUE(m_pGraphics->IsDeviceReady());
    EXPECT_TRUE(buffer.IsContentsLost());
    EXPECT_EQ(buffer.GetCapacity(), cDirectXBuffer::GrownCapacity(1));
    buffer.Bind();
    EXPECT_EQ(Device()->CountDefaultPoolObjects(), 1u);
}

TEST_F(GraphicsTest, ActivationOfAHealthyDeviceDoesNotReset)
{
    CreateDevice(Mode(1024, 768, true));
    m_pGraphics->OnActivate(true);
    m_pGraphics->OnActivate(false);
    // Toggling activation on a device that was never lost issues no Reset call.
    EXPECT_EQ(Count(eGpuCall::Reset), 0u);
}

TEST_F(GraphicsTest, BeginFrameClearsBlackAndAppliesTheLetterboxedViewport)
{
    // Full screen with widescreen on the 1920 x 1080 desktop gives a game area 1440 wide at x 240.
    CreateDevice(Mode(1024, 768, false, true));
    m_pGraphics->BeginFrame();
    const auto& log = Device()->GetCallLog();
    auto clear = std::find_if(log.begin(), log.end(), [](const cGpuCall& c) { return c.kind == eGpuCall::Clear; });
    ASSERT_NE(clear, log.end());
    EXPECT_EQ(clear->b, 0xff000000u);
    EXPECT_EQ(clear->a, uint32_t(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL));
    // The whole back buffer was the viewport while clearing (bars included), the game area afterwards.
    auto before = std::find_if(std::make_reverse_iterator(clear), log.rend(),
                               [](const cGpuCall& c) { return c.kind == eGpuCall::Viewport; });
    ASSERT_NE(before, log.rend());
    EXPECT_EQ(before->c, 1920u);
    EXPECT_EQ(Device()->GetViewport().X, 240u);
    EXPECT_EQ(Device()->GetViewport().Width, 1440u);
    EXPECT_EQ(Device()->GetViewport().Height, 1080u);
    EXPECT_EQ(Device()->GetRenderState(D3DRS_ALPHABLENDENABLE), 1u);
    EXPECT_EQ(Device()->GetRenderState(D3DRS_SRCBLEND), D3DBLEND_SRCALPHA);
    EXPECT_EQ(Device()->GetRenderState(D3DRS_SEPARATEALPHABLENDENABLE), 1u);
    EXPECT_EQ(Device()->GetRenderState(D3DRS_SRCBLENDALPHA), D3DBLEND_ONE);
    EXPECT_EQ(Device()->GetTextureStageState(0, D3DTSS_COLORARG2), D3DTA_TFACTOR);
    EXPECT_EQ(Device()->GetTextureStageState(1, D3DTSS_COLOROP), D3DTOP_DISABLE);
    EXPECT_EQ(Device()->GetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS), D3DTTFF_COUNT2);
    // EndFrame presents exactly once and returns S_OK when the device accepts the present.
    EXPECT_EQ(m_pGraphics->EndFrame(), S_OK);
    EXPECT_EQ(Count(eGpuCall::Present), 1u);
}

TEST_F(GraphicsTest, ClearedFrameIsOneBlackPresentWithNothingDrawn)
{
    CreateDevice(Mode(1024, 768, true));
    Device()->ClearCallLog();
    m_pGraphics->PresentClearedFrame();
    EXPECT_EQ(Count(eGpuCall::Clear), 1u);
    EXPECT_EQ(Count(eGpuCall::Present), 1u);
    EXPECT_EQ(Count(eGpuCall::Draw), 0u);
    const auto& log = Device()->GetCallLog();
    auto clear = std::find_if(log.begin(), log.end(), [](const cGpuCall& c) { return c.kind == eGpuCall::Clear; });
    ASSERT_NE(clear, log.end());
    EXPECT_EQ(clear->b, 0xff000000u);
}

// The platform takes its start window away once a frame is on screen; a present the device refused put nothing there.
TEST_F(GraphicsTest, ThePlatformHearsOfEachPresentedFrameAndNotOfARefusedOne)
{
    CreateDevice(Mode(1024, 768, true));
    const int before = m_pPlatform->framesPresented;
    m_pGraphics->PresentClearedFrame();
    EXPECT_EQ(m_pPlatform->framesPresented, before + 1);
    // After a loss, EndFrame returns a failure and the platform's frame counter stays where it
    // was.
    Device()->SimulateDeviceLost();
    m_pGraphics->BeginFrame();
    EXPECT_NE(m_pGraphics->EndFrame(), S_OK);
    EXPECT_EQ(m_pPlatform->framesPresented, before + 1);
}

TEST_F(GraphicsTest, BeginFrameWaitsForThePreviousFrame)
{
    CreateDevice(Mode(1024, 768, true));
    // With a query latency set on the device, the second BeginFrame has to poll the first frame's
    // query until it reports done. Returning at all and beginning both scenes is the check.
    Device()->SetQueryLatency(3);
    m_pGraphics->BeginFrame();
    m_pGraphics->EndFrame();
    // The second frame waits for the query issued by the first; it returns only once the query reports done.
    m_pGraphics->BeginFrame();
    EXPECT_EQ(m_pGraphics->EndFrame(), S_OK);
    EXPECT_EQ(Count(eGpuCall::BeginScene), 2u);
}

TEST_F(GraphicsTest, DrawIndexedCountsEvenFailedDrawsAndLogsThem)
{
    CreateDevice(Mode(1024, 768, true));
    m_pGraphics->BeginFrame();
    testing::internal::CaptureStderr();
    // Counters grow even though the draw fails: 2 primitives and 1 draw call. The diffuse material
    // source is left on the vertex colour.
    m_pGraphics->DrawIndexed(0, 4, 0, 2); // nothing bound
    const std::string log = testing::internal::GetCapturedStderr();
    // The device's fixed position for this message, whatever file the code lives in.
    EXPECT_NE(log.find("source\\directx\\cDirectXGraphics(767): Error: cGraphics::DrawIndexed:\tFailed to draw indexed "
                       "primitive"),
              std::string::npos)
        << log;
    EXPECT_EQ(cGraphics::GetPrimitiveCount(), 2u);
    EXPECT_EQ(cGraphics::GetDrawCallCount(), 1u);
    EXPECT_EQ(Device()->GetRenderState(D3DRS_DIFFUSEMATERIALSOURCE), D3DMCS_COLOR1);
    m_pGraphics->EndFrame();
    m_pGraphics->BeginFrame();
    // BeginFrame zeroes the per-frame draw-call counter.
    EXPECT_EQ(cGraphics::GetDrawCallCount(), 0u);
}

TEST_F(GraphicsTest, QuadRunsAreSplitSoNoIndexWraps)
{
    CreateDevice(Mode(1024, 768, true));
    // One quad past kQuadCount plus 99 more forces a split. The first batch draws kQuadCount quads
    // as two triangles each. The second draws the remaining 100 quads as 200 triangles from base
    // vertex kQuadCount x 4.
    const uint32_t quads = cGraphics::kQuadCount + 100;
    cDirectXVertexBuffer buffer(D3DFVF_XYZ, nullptr, 0);
    buffer.Resize(quads * 4);
    m_pGraphics->BeginFrame();
    buffer.Bind();
    testing::internal::CaptureStderr();
    m_pGraphics->DrawQuads(0, quads);
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("Failed"), std::string::npos);
    std::vector<cGpuCall> draws;
    for (const cGpuCall& c : Device()->GetCallLog())
        if (c.kind == eGpuCall::Draw)
            draws.push_back(c);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].a, 0u);
    EXPECT_EQ(draws[0].c, cGraphics::kQuadCount * 2);
    EXPECT_EQ(draws[1].a, cGraphics::kQuadCount * 4) << "second batch starts at its own base vertex";
    EXPECT_EQ(draws[1].c, 200u);
}

TEST_F(GraphicsTest, ScissorRectIsIgnoredWhileTheTestIsOff)
{
    CreateDevice(Mode(1024, 768, false, true)); // letterboxed: origin (240, 0)
    m_pGraphics->BeginFrame();
    Device()->ClearCallLog();
    // While the scissor test is off, a rect is not sent to the device.
    m_pGraphics->SetScissorRect(10, 10, 100, 100);
    EXPECT_EQ(Count(eGpuCall::ScissorRect), 0u);
    m_pGraphics->SetScissorTest(true);
    EXPECT_EQ(Count(eGpuCall::ScissorRect), 0u) << "not re-applied when switched on";
    // Once the test is on, a rect is clamped and moved by the letterbox x. -5 becomes 0 and then
    // 240, 5000 becomes 1920 and then 2160, and y is unchanged because the letterbox y is 0.
    m_pGraphics->SetScissorRect(-5, 10, 5000, 100);
    ASSERT_EQ(Count(eGpuCall::ScissorRect), 1u);
    const GpuRect& r = Device()->GetScissorRect();
    EXPECT_EQ(r.left, 240);
    EXPECT_EQ(r.right, 1920 + 240);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.bottom, 100);
}

TEST_F(GraphicsTest, DepthTestWritesOnlyOnChange)
{
    CreateDevice(Mode(1024, 768, true));
    m_pGraphics->SetDepthTest(true); // already on after the reset
    EXPECT_EQ(CountState(eGpuCall::RenderState, D3DRS_ZENABLE), 0u);
    m_pGraphics->SetDepthTest(false);
    EXPECT_EQ(CountState(eGpuCall::RenderState, D3DRS_ZENABLE), 1u);
    // Turning the depth test off turns depth writes off as well.
    EXPECT_EQ(Device()->GetRenderState(D3DRS_ZWRITEENABLE), 0u);
}

TEST_F(GraphicsTest, CachedDepthWriteFollowsWhatTheDepthTestWrote)
{
    CreateDevice(Mode(1024, 768, true));
    // The cached setter skips a value equal to its cache, so the cache must follow what
    // SetDepthTest wrote. Otherwise the second false would be skipped while the device still has
    // depth writes on.
    m_pGraphics->SetDepthWriteCached(false);
    m_pGraphics->SetDepthTest(false);
    m_pGraphics->SetDepthTest(true); // writes depth writes back on
    ASSERT_EQ(Device()->GetRenderState(D3DRS_ZWRITEENABLE), 1u);
    m_pGraphics->SetDepthWriteCached(false);
    EXPECT_EQ(Device()->GetRenderState(D3DRS_ZWRITEENABLE), 0u);
    const size_t writes = CountState(eGpuCall::RenderState, D3DRS_ZWRITEENABLE);
    m_pGraphics->SetDepthWriteCached(false);
    EXPECT_EQ(CountState(eGpuCall::RenderState, D3DRS_ZWRITEENABLE), writes) << "an unchanged value is skipped";
}

TEST_F(GraphicsTest, TextureQualityFollowsTheOptionAndMemory)
{
    CreateDevice(Mode(1024, 768, true));
    // The option picks the default texture format: DXT3 when off, A8R8G8B8 when on.
    m_pGraphics->SetHighQualityTextures(false);
    EXPECT_EQ(cGraphics::GetDefaultTextureFormat(), uint32_t(ENGINE_FORMAT_DXT3));
    m_pGraphics->SetHighQualityTextures(true);
    EXPECT_EQ(cGraphics::GetDefaultTextureFormat(), uint32_t(ENGINE_FORMAT_A8R8G8B8));
}

TEST_F(GraphicsTest, NativeAspectComparesWithTheDesktop)
{
    // A 1920 x 1080 mode matches the 16:9 desktop; 1024 x 768 after Reset does not.
    CreateDevice(Mode(1920, 1080, true));
    EXPECT_TRUE(m_pGraphics->IsNativeAspect());
    m_pGraphics->Reset(Mode(1024, 768, true));
    EXPECT_FALSE(m_pGraphics->IsNativeAspect());
}
} // namespace

namespace
{
TEST(GraphicsSettings, VideoSettingsAreBoundToTheConfiguredMode)
{
    // Fresh singletons make cGraphics bind to the config values set next. video.height is left
    // unset, so it reads its default of 768.
    SingletoneBase::DestroyAll();
    cConfig::GetInstance()->SetText("video.width", "800");
    cConfig::GetInstance()->SetText("video.window", "true");
    cGraphics* graphics = cGraphics::GetInstance();
    EXPECT_EQ(graphics->GetConfiguredMode().width, 800);
    EXPECT_TRUE(graphics->GetConfiguredMode().window);
    EXPECT_EQ(graphics->GetConfiguredMode().height, 768) << "default";
    // Keys never set, such as video.bpp and video.widescreen, read back with the default values
    // once the graphics object exists.
    EXPECT_EQ(cConfig::GetInstance()->GetText("video.bpp"), "32");
    EXPECT_EQ(cConfig::GetInstance()->GetText("video.widescreen"), "false");
    // The binding is read live, so a change after creation is seen, and "1" counts as true.
    cConfig::GetInstance()->SetText("video.widescreen", "1");
    EXPECT_TRUE(graphics->GetConfiguredMode().widescreen);
    // This plain TEST has no fixture TearDown, so it destroys the singletons itself.
    SingletoneBase::DestroyAll();
}
} // namespace

namespace
{
TEST_F(GraphicsTest, ScreenViewportAndViewportBoxIncludeTheLetterbox)
{
    CreateDevice(Mode(1024, 768, false, true)); // 1920 x 1080 desktop: game area 1440 x 1080 at x 240
    // The screen viewport carries the letterbox offset, while the game viewport stays at x 0. The
    // viewport box spans 240 to 240 + 1440 = 1680.
    const cGameViewport screen = m_pGraphics->GetScreenViewport();
    EXPECT_EQ(screen.x, 240u);
    EXPECT_EQ(screen.width, 1440u);
    EXPECT_EQ(m_pGraphics->GetGameViewport().x, 0u);
    cBoundingBox box;
    m_pGraphics->GetViewportBox(box);
    EXPECT_FLOAT_EQ(box.m_min.x, 240.0f);
    EXPECT_FLOAT_EQ(box.m_max.x, 1680.0f);
    EXPECT_FLOAT_EQ(box.m_max.z, 1.0f);

    // Viewports given while drawing to the back buffer are moved by the letterbox origin too.
    m_pGraphics->SetViewport(cGameViewport{10, 20, 100, 50, 0.0f, 1.0f});
    // 10 + 240 = 250 at the device, while the current viewport keeps the unshifted 10.
    EXPECT_EQ(Device()->GetViewport().X, 250u);
    EXPECT_EQ(Device()->GetViewport().Y, 20u);
    EXPECT_EQ(m_pGraphics->GetCurrentViewport().x, 10u);

    m_pGraphics->SetFillDesktop(true);
    EXPECT_EQ(m_pGraphics->GetCurrentViewport().width, 1440u) << "re-applied now, refitted at the next reset";
    m_pGraphics->Reset(m_pGraphics->GetCurrentMode());
    EXPECT_EQ(m_pGraphics->GetGameViewport().width, 1440u) << "the widescreen choice decides fill at a reset";
    m_pGraphics->Reset(Mode(1024, 768, false, false));
    EXPECT_EQ(m_pGraphics->GetGameViewport().width, 1920u);
    EXPECT_EQ(m_pGraphics->GetLetterboxX(), 0);
}

TEST_F(GraphicsTest, EffectModeResetsCoordinateIndicesOnce)
{
    CreateDevice(Mode(1024, 768, true));
    m_pGraphics->BeginFrame();
    Device()->ClearCallLog();
    m_pGraphics->BeginEffectMode();
    // The frame's reset left stage 0 on index 0 and stages 1 to 7 on index 0 as well.
    EXPECT_EQ(CountState(eGpuCall::StageState, D3DTSS_TEXCOORDINDEX), 7u);
    EXPECT_TRUE(m_pGraphics->IsEffectMode());
    // A second BeginEffectMode while already in effect mode writes no more stage states.
    m_pGraphics->BeginEffectMode();
    EXPECT_EQ(CountState(eGpuCall::StageState, D3DTSS_TEXCOORDINDEX), 7u);
    m_pGraphics->EndEffectMode();
    EXPECT_FALSE(m_pGraphics->IsEffectMode());
}
} // namespace
