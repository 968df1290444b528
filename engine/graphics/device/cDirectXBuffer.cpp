/*
 * Keeps a buffer's elements in a CPU byte vector and tracks the byte range written since the last
 * upload. Upload makes the device buffer on demand and copies only that range; Bind uploads first.
 * A device loss drops the device buffer, and a reset reallocates zeroed storage of the same
 * capacity.
 */
#include "engine/graphics/device/cDirectXBuffer.h"

#include "engine/core/cLogger.h"
#include "engine/graphics/device/cGraphics.h"
#include "platform/gpu/cRenderDevice.h"

#include <algorithm>
#include <cstring>

cDirectXBuffer::cDirectXBuffer(uint32_t elementSize, const char* lockFailedText)
    : m_elementSize(elementSize), m_lockFailedText(lockFailedText)
{
}

cDirectXBuffer::~cDirectXBuffer()
{
    Unregister(this);
}

void cDirectXBuffer::ReleaseGpuBuffer()
{
    // A buffer that never reached the device is left untouched, so a reset on the main thread does not write to
    // buffers the loading thread is still filling.
    if (!m_pGpu)
        return;
    ForgetBinding();
    m_pGpu.reset();
}

void cDirectXBuffer::Reallocate(uint32_t capacity)
{
    if (capacity == m_capacity)
        return;
    m_capacity = capacity;
    ReleaseGpuBuffer();
    m_locked = false;
    // Storage is zero-filled and the whole range marked dirty, so the next upload writes all of
    // it.
    m_bytes.assign(size_t(capacity) * m_elementSize, 0);
    // Example: a count of 50 with a new capacity of 20 leaves the count at 20.
    m_count = std::min(m_count, capacity);
    m_dirtyBegin = 0;
    m_dirtyEnd = m_bytes.size();
}

void cDirectXBuffer::Resize(uint32_t n)
{
    if (n == m_count)
        return;
    m_count = n;
    // Example: n of 100 over a capacity of 64 gives capacity 112 (100 + 10 + 2); shrinking never
    // reallocates.
    if (n > m_capacity)
        Reallocate(GrownCapacity(n));
}

uint32_t cDirectXBuffer::DeviceUsage() const
{
    return m_dynamic ? D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY : 0u;
}

uint32_t cDirectXBuffer::DevicePool() const
{
    return m_dynamic ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED;
}

bool cDirectXBuffer::WriteFromStart(const void* data, uint32_t n, uint32_t mode)
{
    void* target = Lock(0, n, mode);
    if (!target)
        return false;
    std::memcpy(target, data, size_t(n) * m_elementSize);
    Unlock();
    return true;
}

void* cDirectXBuffer::Lock(uint32_t start, uint32_t count, uint32_t mode)
{
    if (m_locked || start >= m_count || m_capacity == 0)
    {
        LOG_INFO("%s", m_lockFailedText);
        return nullptr;
    }
    const uint32_t available = m_count - start;
    // Example: with a count of 10 and start 4, a count of 0 or 9 locks elements 4 to 9.
    if (count == 0 || count > available)
        count = available;
    m_locked = true;
    // A read-only lock adds nothing to the dirty range.
    m_lockReadOnly = (mode & 1) != 0;
    const size_t begin = size_t(start) * m_elementSize;
    const size_t end = begin + size_t(count) * m_elementSize;
    if (!m_lockReadOnly)
    {
        const bool discard = (mode & 2) && m_dynamic;
        // An empty dirty range starts at this lock's range instead of widening from 0.
        if (m_dirtyBegin == m_dirtyEnd)
        {
            m_dirtyBegin = begin;
            m_dirtyEnd = end;
        }
        // A discard on a dynamic buffer moves the range start to 0, so the upload can use a
        // whole-buffer discard lock once the end reaches the size.
        m_dirtyBegin = discard ? 0 : std::min(m_dirtyBegin, begin);
        m_dirtyEnd = std::max(m_dirtyEnd, end);
    }
    return m_bytes.data() + begin;
}

void cDirectXBuffer::Unlock()
{
    m_locked = false;
}

cGpuBuffer* cDirectXBuffer::Upload()
{
    cRenderDevice* device = cGraphics::GetRenderDevice();
    if (!device || m_capacity == 0)
        return nullptr;
    if (m_pGpu && m_pGpu->GetDevice() != device)
        ReleaseGpuBuffer(); // made by a device that is gone
    if (!m_pGpu)
    {
        m_pGpu = CreateGpuBuffer(device, uint32_t(m_bytes.size()));
        if (!m_pGpu)
        {
            LOG_WARNING("buffer creation failed (%u bytes): %s", unsigned(m_bytes.size()),
                        device->GetErrorText().c_str());
            return nullptr;
        }
        // A new device buffer holds nothing yet, so every byte is dirty.
        m_dirtyBegin = 0;
        m_dirtyEnd = m_bytes.size();
    }
    if (m_dirtyBegin < m_dirtyEnd)
    {
        const bool whole = m_dirtyBegin == 0 && m_dirtyEnd == m_bytes.size();
        void* data = nullptr;
        // Only a whole-range write may discard the device contents; a partial write must keep the
        // rest.
        const uint32_t flags = whole && m_dynamic ? uint32_t(D3DLOCK_DISCARD) : 0u;
        if (GpuSucceeded(m_pGpu->Lock(uint32_t(m_dirtyBegin), uint32_t(m_dirtyEnd - m_dirtyBegin), &data, flags)))
        {
            std::memcpy(data, m_bytes.data() + m_dirtyBegin, m_dirtyEnd - m_dirtyBegin);
            m_pGpu->Unlock();
        }
        // The range is cleared whether or not the device lock succeeded.
        m_dirtyBegin = m_dirtyEnd = 0;
    }
    return m_pGpu.get();
}

void cDirectXBuffer::Bind()
{
    cRenderDevice* device = cGraphics::GetRenderDevice();
    if (!device)
        return;
    // Uploads what was written since the last bind even when the binding itself can be skipped; a buffer made
    // anew has left the bind cache.
    cGpuBuffer* gpu = Upload();
    if (!IsBound())
        BindTo(device, gpu);
}

void cDirectXBuffer::OnDeviceLost()
{
    ReleaseGpuBuffer();
}

void cDirectXBuffer::OnDeviceReset()
{
    // Zeroing the capacity first gets past Reallocate's early return for an unchanged capacity.
    const uint32_t capacity = m_capacity;
    m_capacity = 0;
    Reallocate(capacity);
}
