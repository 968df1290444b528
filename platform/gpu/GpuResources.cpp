/*
 * Keeps the CPU side of the device objects. Each object registers with its device when built and
 * unregisters when destroyed. Buffers and textures hold their bytes in vectors, which Lock and
 * LockRect hand out. When a writable lock ends, the virtual OnWritten hook runs so a backend can
 * upload what changed. Texture sizes come from PitchOf and RowsOf, which count the DXT formats in
 * rows of 4 x 4 blocks.
 */
#include "platform/gpu/GpuResources.h"

#include "platform/gpu/cRenderDevice.h"

#include <cstring>

cGpuObject::cGpuObject(cRenderDevice* device, uint32_t pool) : m_pDevice(device), m_pool(pool)
{
    // An object made with a null device is never tracked, and its destructor skips Forget in the
    // same way.
    if (m_pDevice)
        m_pDevice->Track(this);
}

cGpuObject::~cGpuObject()
{
    if (m_pDevice)
        m_pDevice->Forget(this);
}

cGpuBuffer::cGpuBuffer(cRenderDevice* device, uint32_t size, uint32_t usage, uint32_t pool)
    : cGpuObject(device, pool), m_bytes(size, 0), m_usage(usage)
{
}

HRESULT cGpuBuffer::Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags)
{
    *data = nullptr;
    // Worked case for a 100-byte buffer: offset 90 with size 20 fails at the next check, since 20
    // > 100 - 90. Offset 100 with size 0 passes and locks zero bytes. Unlock then skips OnWritten
    // because m_lockSize is 0.
    if (m_locked || offset > m_bytes.size())
        return D3DERR_INVALIDCALL;
    if (size == 0)
        size = uint32_t(m_bytes.size()) - offset;
    if (size > m_bytes.size() - offset)
        return D3DERR_INVALIDCALL;
    // The range and flags are kept so that Unlock can tell OnWritten what was locked and whether
    // it was discarded.
    m_locked = true;
    m_lockOffset = offset;
    m_lockSize = size;
    m_lockFlags = flags;
    *data = m_bytes.data() + offset;
    return S_OK;
}

HRESULT cGpuBuffer::Unlock()
{
    if (!m_locked)
        return D3DERR_INVALIDCALL;
    m_locked = false;
    // Even a read-only lock handed out a pointer through which the bytes could have changed.
    ++m_locks;
    // Read-only and empty locks still count in m_locks, but they upload nothing.
    if (!(m_lockFlags & D3DLOCK_READONLY) && m_lockSize > 0)
        OnWritten(m_lockOffset, m_lockSize, (m_lockFlags & D3DLOCK_DISCARD) != 0);
    return S_OK;
}

cGpuVertexDeclaration::cGpuVertexDeclaration(cRenderDevice* device, std::vector<D3DVERTEXELEMENT9> elements)
    : cGpuObject(device, D3DPOOL_SYSTEMMEM), m_elements(std::move(elements)), m_layout(LayoutFromDeclaration(m_elements))
{
}

uint32_t cGpuTexture::PitchOf(uint32_t format, uint32_t width)
{
    // Whole 4 x 4 blocks, rounded up. Width 10 gives 3 blocks, so DXT1 has a pitch of 24 and DXT5
    // a pitch of 48.
    const uint32_t blocks = (width + 3) / 4;
    switch (format)
    {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: return width * 4;
    case D3DFMT_R8G8B8: return width * 3;
    case D3DFMT_R5G6B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4: return width * 2;
    case D3DFMT_DXT1: return blocks * 8;
    case D3DFMT_DXT3:
    case D3DFMT_DXT5: return blocks * 16;
    // A pitch of 0 marks a format that cannot be held. CanHold rejects it, and GetLevelBytes is
    // then 0, so LockRect fails.
    default: return 0;
    }
}

bool cGpuTexture::IsBlockFormat(uint32_t format)
{
    return format == D3DFMT_DXT1 || format == D3DFMT_DXT3 || format == D3DFMT_DXT5;
}

uint32_t cGpuTexture::RowsOf(uint32_t format, uint32_t height)
{
    return IsBlockFormat(format) ? (height + 3) / 4 : height;
}

bool cGpuTexture::CanHold(uint32_t width, uint32_t height, uint32_t format)
{
    return width > 0 && height > 0 && width <= kGpuMaxTextureSize && height <= kGpuMaxTextureSize &&
           PitchOf(format, width) > 0;
}

cGpuTexture::cGpuTexture(cRenderDevice* device, uint32_t width, uint32_t height, uint32_t usage, uint32_t format,
                         uint32_t pool)
    : cGpuObject(device, pool), m_width(width), m_height(height), m_usage(usage), m_format(format),
      m_pitch(PitchOf(format, width)), m_pixels(GetLevelBytes(), 0)
{
}

HRESULT cGpuTexture::LockRect(void** data, uint32_t* pitch, uint32_t flags)
{
    *data = nullptr;
    if (m_locked || GetLevelBytes() == 0)
        return D3DERR_INVALIDCALL;
    // After ReleasePixels the vector is empty, so a new lock starts from zeroed pixels of the full
    // level size.
    if (m_pixels.empty())
        m_pixels.assign(GetLevelBytes(), 0);
    m_locked = true;
    m_lockFlags = flags;
    *data = m_pixels.data();
    *pitch = m_pitch;
    return S_OK;
}

bool cGpuTexture::ReadPixels(uint8_t* out) const
{
    if (m_pixels.empty())
        return false;
    // out must hold GetLevelBytes() bytes. This base version can only give back the CPU copy, so
    // it fails once the copy has been released.
    std::memcpy(out, m_pixels.data(), m_pixels.size());
    return true;
}

HRESULT cGpuTexture::UnlockRect()
{
    if (!m_locked)
        return D3DERR_INVALIDCALL;
    m_locked = false;
    if (!(m_lockFlags & D3DLOCK_READONLY))
        OnWritten();
    return S_OK;
}
