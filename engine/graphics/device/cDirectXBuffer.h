#pragma once

#include "engine/graphics/device/cDeviceResource.h"

#include <cstdint>
#include <memory>
#include <vector>

class cGpuBuffer;
class cRenderDevice;

// What the vertex and index buffers share: an element count in use, a capacity that grows with a margin, range
// locks, and the bytes themselves. The bytes live on the CPU (picking and text read them back); the device
// buffer is made and filled from them on the main thread when the buffer is bound, so buffers filled on the
// loading thread never touch the device there.
class cDirectXBuffer : public cDeviceResource
{
public:
    ~cDirectXBuffer() override;

    uint32_t GetCount() const { return m_count; }
    uint32_t GetCapacity() const { return m_capacity; }
    bool IsDynamic() const { return m_dynamic; }
    // The buffer's bytes (capacity x element size of them).
    const uint8_t* GetBytes() const { return m_bytes.data(); }

    // Locks elements start .. start + count (0 = up to the count in use), clipped to the count in use. Null, with
    // a log line, when start is at or past the count, the range is empty, or the buffer is already locked.
    // Mode bit 1 reads only; mode bit 2 discards the old contents of a dynamic buffer.
    void* Lock(uint32_t start, uint32_t count, uint32_t mode);
    void Unlock();

    // The device buffer with every written byte in it (made on first use); null without a device or storage.
    // Main thread only.
    cGpuBuffer* Upload();
    // Uploads what was written and makes this the device's buffer of its kind unless it already is. Main thread
    // only.
    void Bind();

    void OnDeviceLost() override;
    void OnDeviceReset() override;

    // Count := n; grows the capacity to n + n / 10 + 2 when n exceeds it (the margin keeps reallocations rare
    // for buffers that grow a little each time).
    void Resize(uint32_t n);

    // Capacity for n elements with the growth margin.
    static uint32_t GrownCapacity(uint32_t n) { return n + n / 10 + 2; }

protected:
    cDirectXBuffer(uint32_t elementSize, const char* lockFailedText);

    // New storage of c elements; the old contents are gone. No change when c equals the capacity.
    void Reallocate(uint32_t capacity);
    void SetCountValue(uint32_t count) { m_count = count; }
    void SetElementSize(uint32_t size) { m_elementSize = size; }
    uint32_t GetElementSize() const { return m_elementSize; }
    void SetDynamicValue(bool dynamic) { m_dynamic = dynamic; }
    // The device buffer as made last; null when there is none.
    cGpuBuffer* GetGpuBuffer() const { return m_pGpu.get(); }
    // Usage and pool of the device buffer: dynamic buffers live in the default pool, the others are managed.
    uint32_t DeviceUsage() const;
    uint32_t DevicePool() const;
    // Locks elements 0 .. n in the given mode and copies n elements from data; false when the lock fails.
    bool WriteFromStart(const void* data, uint32_t n, uint32_t mode);

    virtual std::unique_ptr<cGpuBuffer> CreateGpuBuffer(cRenderDevice* device, uint32_t bytes) = 0;
    // Drops this buffer from the bind cache, so the next Bind really binds.
    virtual void ForgetBinding() = 0;
    // The bind cache of this buffer's kind.
    virtual bool IsBound() const = 0;
    // Gives the device buffer (null when there is none) to the device and enters the bind cache.
    virtual void BindTo(cRenderDevice* device, cGpuBuffer* gpu) = 0;

private:
    void ReleaseGpuBuffer();

    std::vector<uint8_t> m_bytes;
    std::unique_ptr<cGpuBuffer> m_pGpu;
    uint32_t m_elementSize;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
    bool m_dynamic = false;
    bool m_locked = false;
    bool m_lockReadOnly = false;
    // Byte range written since the last upload (begin == end: nothing).
    size_t m_dirtyBegin = 0;
    size_t m_dirtyEnd = 0;
    const char* m_lockFailedText;
};

// The bind cache of one buffer kind: the buffer the device has now (forgotten at the start of every frame and when
// that buffer goes away).
template <class Kind>
class cDirectXBufferKind : public cDirectXBuffer
{
public:
    static Kind* GetCurrent() { return static_cast<Kind*>(s_pCurrent); }
    static void ClearBindCache() { s_pCurrent = nullptr; }

protected:
    using cDirectXBuffer::cDirectXBuffer;
    ~cDirectXBufferKind() override { ForgetBinding(); }

    void ForgetBinding() override
    {
        if (IsBound())
            s_pCurrent = nullptr;
    }
    bool IsBound() const override { return s_pCurrent == this; }
    void MarkBound() { s_pCurrent = this; }

private:
    // Kept as this base, so the destructor can compare it after the kind's own part is gone.
    static inline cDirectXBufferKind* s_pCurrent = nullptr;
};
