#pragma once

#include "tests/graphics/GraphicsTestPlatform.h"
#include "tests/support/GpuTestWindow.h"

#include <fstream>
#include <iterator>
#include <string>

// A committed content file (below content/data/) as bytes; empty when it is missing.
inline std::string ContentFile(const std::string& path)
{
    std::string file = FM_SOURCE_DIR;
    file.append("/content/data/").append(path);
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A graphics object drawing through the OpenGL device in the shared test window (SDL's offscreen driver), on a
// desktop of the given size whose work area is the whole desktop; the logical screen is 1024 x 768.
class GpuPixelTest : public GraphicsTest
{
protected:
    GpuPixelTest(int windowWidth, int windowHeight, int desktopWidth, int desktopHeight)
        : m_windowWidth(windowWidth), m_windowHeight(windowHeight), m_desktopWidth(desktopWidth),
          m_desktopHeight(desktopHeight)
    {
    }
    void ConfigurePlatform(cTestGraphicsPlatform& p) override
    {
        GpuTestWindow& window = GpuTestWindow::Get(m_windowWidth, m_windowHeight);
        m_pWindow = window.Device();
        p.device = window.SharedDevice();
        p.desktopWidth = m_desktopWidth;
        p.desktopHeight = m_desktopHeight;
        p.workArea = GpuRect{0, 0, m_desktopWidth, m_desktopHeight};
    }
    void SetUp() override
    {
        GraphicsTest::SetUp();
        ASSERT_NE(m_pWindow, nullptr) << GpuTestWindow::Get(m_windowWidth, m_windowHeight).Error();
        m_pGraphics->SetScreenRect(0, 0, 1024, 768);
    }
    uint32_t Pixel(uint32_t x, uint32_t y) { return m_pWindow->ReadPixels(x, y, 1, 1)[0]; }

    cOpenGLDevice* m_pWindow = nullptr;

private:
    int m_windowWidth, m_windowHeight, m_desktopWidth, m_desktopHeight;
};
