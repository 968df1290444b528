/*
 * Builds a depth-stencil surface from the render device's present parameters and registers it for
 * device notifications. A lost device drops the surface, and a reset rereads the back-buffer
 * description and makes the surface again.
 */
#include "engine/graphics/device/cDepthStencilSurface.h"

#include "engine/core/cLogger.h"
#include "engine/graphics/device/cGraphics.h"
#include "platform/gpu/cRenderDevice.h"

cDepthStencilSurface::cDepthStencilSurface()
{
    ReadSwapChainDescription();
    CreateSurface();
    Register(this);
}

cDepthStencilSurface::~cDepthStencilSurface()
{
    Unregister(this);
}

void cDepthStencilSurface::ReadSwapChainDescription()
{
    const cRenderDevice* device = cGraphics::GetRenderDevice();
    // Without a device the fields keep their previous values, which are zero at first.
    if (!device)
        return;
    const D3DPRESENT_PARAMETERS& params = device->GetPresentParameters();
    m_width = params.BackBufferWidth;
    m_height = params.BackBufferHeight;
    m_format = params.AutoDepthStencilFormat;
    m_multiSample = params.MultiSampleType;
    // Quality is always 0, whatever the swap chain uses.
    m_multiSampleQuality = 0;
}

void cDepthStencilSurface::CreateSurface()
{
    cRenderDevice* device = cGraphics::GetRenderDevice();
    if (!device)
        return;
    m_pSurface = device->CreateDepthStencilSurface(m_width, m_height, m_format, m_multiSample, m_multiSampleQuality);
    if (!m_pSurface)
        LOG_ERROR("depth-stencil surface of %u x %u not created: %s", unsigned(m_width), unsigned(m_height),
                  device->GetErrorText().c_str());
}

void cDepthStencilSurface::OnDeviceLost()
{
    // Only the surface goes; the description stays until the reset rereads it.
    m_pSurface.reset();
}

void cDepthStencilSurface::OnDeviceReset()
{
    ReadSwapChainDescription();
    CreateSurface();
}

void ClearDepthStencil()
{
    cGraphics::GetInstance()->Clear(D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.0f, 0);
}
