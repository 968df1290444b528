/*
 * Keeps each texture's pixels in a CPU buffer and makes the device texture only when it is needed.
 * Create sizes a zeroed buffer and marks it dirty, and Lock hands out the buffer and marks it
 * dirty again. GetGpuTexture creates the device texture on first use and copies the buffer into it
 * whenever the buffer is dirty. Create calls Release first, so a texture can be created again.
 * Render targets register as device resources: OnDeviceLost drops their device texture, and
 * OnDeviceReset remakes screen-sized ones at the new mode's size.
 */
#include "engine/graphics/cDirectXTexture.h"

#include "engine/core/cLogger.h"
#include "engine/graphics/TextureFormats.h"
#include "engine/graphics/cGraphics.h"
#include "platform/gpu/cRenderDevice.h"

#include <cstring>

cDirectXTexture::~cDirectXTexture()
{
    Release();
}

void cDirectXTexture::Release()
{
    Unregister(this);
    if (cGraphics::IsCreated() && m_pGpu)
        cGraphics::GetInstance()->ForgetTexture(this);
    m_pGpu.reset();
    m_pixels.clear();
    m_width = m_height = 0;
    m_pool = 0x7fffffffu;
    // This also resets the rectangle, format and flags held in the cTextureInfo base.
    static_cast<cTextureInfo&>(*this) = cTextureInfo{};
}

bool cDirectXTexture::Create(uint32_t width, uint32_t height, uint32_t engineFormat, uint32_t pool, bool renderTarget)
{
    Release();
    // Without a created cGraphics, a screen-sized request keeps its 0 x 0 size, and CanHold judges
    // that size as it is.
    const bool screenSized = width == 0 && height == 0;
    if (screenSized && cGraphics::IsCreated())
    {
        width = uint32_t(cGraphics::GetInstance()->GetCurrentMode().width);
        height = uint32_t(cGraphics::GetInstance()->GetCurrentMode().height);
    }
    const uint32_t d3dFormat = EngineFormatToD3DFormat(engineFormat);
    if (!cGpuTexture::CanHold(width, height, d3dFormat))
    {
        LOG_ERROR("texture of %u x %u in format %u cannot be created", unsigned(width), unsigned(height),
                  unsigned(engineFormat));
        return false;
    }
    m_width = width;
    m_height = height;
    m_pool = pool;
    // The buffer holds one row of the device pitch for each line of the image.
    m_pixels.assign(size_t(cGpuTexture::PitchOf(d3dFormat, width)) * height, 0);
    // The first GetGpuTexture uploads these zeroed pixels.
    m_dirty = true;
    right = int32_t(width);
    bottom = int32_t(height);
    format = engineFormat;
    this->renderTarget = renderTarget;
    this->screenSized = screenSized;
    if (renderTarget)
        Register(this);
    return true;
}

void* cDirectXTexture::Lock(uint32_t* pitch, uint32_t* height)
{
    if (!HasTexture())
    {
        LOG_ERROR("texture lock failed");
        *pitch = 0;
        *height = 0;
        return nullptr;
    }
    *pitch = cGpuTexture::PitchOf(EngineFormatToD3DFormat(format), m_width);
    *height = m_height;
    // Lock assumes the caller will write. Because Unlock does nothing, the writes reach the device
    // only at the next GetGpuTexture.
    m_dirty = true;
    return m_pixels.data();
}

void cDirectXTexture::Unlock()
{
}

void cDirectXTexture::Bind(uint32_t stage)
{
    cGraphics::GetInstance()->SetTexture(stage, this);
}

cGpuTexture* cDirectXTexture::GetGpuTexture()
{
    cRenderDevice* device = cGraphics::GetRenderDevice();
    if (!device || !HasTexture())
        return nullptr;
    // A device texture left over from another device is dropped and made again for the current
    // device.
    if (m_pGpu && m_pGpu->GetDevice() != device)
        m_pGpu.reset();
    if (!m_pGpu)
    {
        // Render targets use render-target usage and the default pool; other textures use the pool
        // given to Create.
        m_pGpu = device->CreateTexture(m_width, m_height, renderTarget ? uint32_t(D3DUSAGE_RENDERTARGET) : 0u,
                                       EngineFormatToD3DFormat(format), renderTarget ? uint32_t(D3DPOOL_DEFAULT) : m_pool);
        if (!m_pGpu)
        {
            LOG_WARNING("device texture creation failed: %s", device->GetErrorText().c_str());
            return nullptr;
        }
        // A new render target is not filled from the CPU buffer, but any other new texture is.
        m_dirty = !renderTarget;
    }
    if (m_dirty)
    {
        void* bits = nullptr;
        uint32_t pitch = 0;
        // If the lock fails, dirty is still cleared, so the pixels are not sent again until the
        // next Lock.
        if (GpuSucceeded(m_pGpu->LockRect(&bits, &pitch, 0)))
        {
            std::memcpy(bits, m_pixels.data(), m_pixels.size());
            m_pGpu->UnlockRect();
        }
        m_dirty = false;
    }
    return m_pGpu.get();
}

void cDirectXTexture::OnDeviceLost()
{
    // The graphics object is told to forget this texture only when a device texture existed.
    if (m_pGpu && cGraphics::IsCreated())
        cGraphics::GetInstance()->ForgetTexture(this);
    m_pGpu.reset();
}

void cDirectXTexture::OnDeviceReset()
{
    // Made again on first use; a screen-sized target follows the new screen size.
    if (screenSized && cGraphics::IsCreated())
        Create(0, 0, format, m_pool, renderTarget);
}

cDirectXTexture* CreateScreenRenderTarget()
{
    auto* texture = new cDirectXTexture();
    texture->Create(0, 0, ENGINE_FORMAT_A8R8G8B8, D3DPOOL_DEFAULT, true);
    return texture;
}

cDirectXTexture* CreateWhiteTexture()
{
    auto* texture = new cDirectXTexture();
    // A failed Create still returns the empty texture.
    if (!texture->Create(1, 1, ENGINE_FORMAT_A8R8G8B8, D3DPOOL_MANAGED, false))
        return texture;
    uint32_t pitch = 0, height = 0;
    if (void* bits = texture->Lock(&pitch, &height))
    {
        // All four bytes are 0xff, so the pixel is opaque white whatever the channel order.
        const uint32_t white = 0xffffffffu;
        std::memcpy(bits, &white, 4);
        texture->Unlock();
    }
    return texture;
}
