/*
 * Test doubles for the graphics object's platform. cTestGraphicsPlatform answers desktop,
 * work-area and display-mode queries from public fields the test sets, and records what the
 * graphics object tells it: window placements, activation subscriptions and presented frames.
 * GraphicsTest builds one platform per test and lets a subclass adjust it in ConfigurePlatform
 * before cGraphics takes it over. It destroys every singleton before and after each test so no
 * graphics state crosses tests. Device() only reaches a recording device the platform made itself,
 * so it stays null when `device` was given.
 */
#pragma once

#include "engine/core/SingletoneBase.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/graphics/device/cGraphicsPlatform.h"
#include "platform/gpu/cRecordingDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A desktop of the test's choice with a recording device (or a given device), remembering window placements.
class cTestGraphicsPlatform : public cGraphicsPlatform
{
public:
    // One PlaceWindow request as received; placements keeps them in call order.
    struct cPlacement
    {
        int32_t x, y, width, height;
        bool fullScreen;
    };

    int32_t desktopWidth = 1920;
    int32_t desktopHeight = 1080;
    GpuRect workArea{0, 0, 1920, 1040};
    // Empty unless a test fills it, so GetDisplayModes reports no modes by default.
    std::vector<D3DDISPLAYMODE> displayModes;
    std::shared_ptr<cRenderDevice> device; // given instead of a new recording device when set
    // Non-owning pointer to the last recording device made here; the returned shared_ptr holds it.
    // It stays null when creation failed or `device` was given.
    cRecordingDevice* recording = nullptr;
    std::vector<cPlacement> placements;
    int subscriptions = 0;
    int framesPresented = 0;
    bool failCreation = false;

    // Three outcomes in order. failCreation reports an error, so `error` must not be null then. A
    // given device is reset with the new parameters and returned only if that reset succeeds.
    // Otherwise a fresh recording device is made and remembered.
    std::shared_ptr<cRenderDevice> CreateDevice(const D3DPRESENT_PARAMETERS& params, std::string* error) override
    {
        if (failCreation)
        {
            *error = "no device in this test";
            return nullptr;
        }
        if (device)
            return GpuSucceeded(device->Reset(params)) ? device : nullptr;
        std::shared_ptr<cRecordingDevice> made = cRecordingDevice::Create(params);
        recording = made.get();
        return made;
    }
    void GetDesktopSize(int32_t* width, int32_t* height) override
    {
        *width = desktopWidth;
        *height = desktopHeight;
    }
    GpuRect GetWorkArea() override { return workArea; }
    std::vector<D3DDISPLAYMODE> GetDisplayModes() override { return displayModes; }
    void PlaceWindow(int32_t x, int32_t y, int32_t width, int32_t height, bool fullScreen) override
    {
        placements.push_back(cPlacement{x, y, width, height, fullScreen});
    }
    void FramePresented() override { ++framesPresented; }
    void SubscribeActivation(cGraphics*) override { ++subscriptions; }
};

// A fresh graphics object on a test platform; the platform stays reachable through Platform().
class GraphicsTest : public ::testing::Test
{
protected:
    // Singletons go first so GetInstance makes a fresh graphics object. The platform is configured
    // before SetPlatform moves it in, and the raw pointer is taken before the move because
    // `platform` is empty afterwards.
    void SetUp() override
    {
        SingletoneBase::DestroyAll();
        auto platform = std::make_unique<cTestGraphicsPlatform>();
        m_pPlatform = platform.get();
        ConfigurePlatform(*m_pPlatform);
        m_pGraphics = cGraphics::GetInstance();
        m_pGraphics->SetPlatform(std::move(platform));
    }
    void TearDown() override { SingletoneBase::DestroyAll(); }

    virtual void ConfigurePlatform(cTestGraphicsPlatform&) {}

    // Position is (0, 0) and depth 32 bits per pixel; only size, windowed and widescreen vary.
    static cVideoMode Mode(int32_t w, int32_t h, bool window, bool widescreen = false)
    {
        return cVideoMode{0, 0, w, h, 32, 0, window, widescreen};
    }
    // Creates the device with the logical screen 1024 x 768, as the game does.
    void CreateDevice(const cVideoMode& mode)
    {
        m_pGraphics->SetScreenRect(0, 0, 1024, 768);
        ASSERT_TRUE(m_pGraphics->CreateDevice(mode));
        // Counts in tests then start after the device's own setup calls; this needs the recording
        // device, not a given one.
        Device()->ClearCallLog();
    }
    cRecordingDevice* Device() const { return m_pPlatform->recording; }
    size_t Count(eGpuCall kind) const { return Device()->CountCalls(kind); }
    // A RenderState call carries its state type in field a, other kinds in field b. For example,
    // CountState(RenderState, D3DRS_ZENABLE) counts only z-enable writes.
    size_t CountState(eGpuCall kind, uint32_t type) const
    {
        size_t n = 0;
        for (const cGpuCall& c : Device()->GetCallLog())
            if (c.kind == kind && (kind == eGpuCall::RenderState ? c.a : c.b) == type)
                ++n;
        return n;
    }

    cTestGraphicsPlatform* m_pPlatform = nullptr;
    cGraphics* m_pGraphics = nullptr;
};
