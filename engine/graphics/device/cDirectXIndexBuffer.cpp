#include "engine/graphics/device/cDirectXIndexBuffer.h"

#include "platform/gpu/cRenderDevice.h"

cDirectXIndexBuffer::cDirectXIndexBuffer() : cDirectXBufferKind(2, "index buffer lock failed")
{
}

std::unique_ptr<cGpuBuffer> cDirectXIndexBuffer::CreateGpuBuffer(cRenderDevice* device, uint32_t bytes)
{
    return device->CreateIndexBuffer(bytes, DeviceUsage(), DevicePool());
}

void cDirectXIndexBuffer::SetData(const uint16_t* indices, uint32_t n)
{
    SetCountValue(0);
    Reallocate(n);
    // The count covers what was written, so the indices can be locked and read back later.
    SetCountValue(n);
    if (n > 0)
        WriteFromStart(indices, n, 4);
}

void cDirectXIndexBuffer::BindTo(cRenderDevice* device, cGpuBuffer* gpu)
{
    device->SetIndices(static_cast<cGpuIndexBuffer*>(gpu));
    MarkBound();
}
