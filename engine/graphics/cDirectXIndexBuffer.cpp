#include "engine/graphics/cDirectXIndexBuffer.h"

#include "engine/graphics/cGraphics.h"
#include "platform/gpu/cRenderDevice.h"

cDirectXIndexBuffer::cDirectXIndexBuffer() : cDirectXBuffer(2, "index buffer lock failed")
{
}

cDirectXIndexBuffer::~cDirectXIndexBuffer()
{
    ForgetBinding();
}

void cDirectXIndexBuffer::ForgetBinding()
{
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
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

void cDirectXIndexBuffer::Bind()
{
    cRenderDevice* device = cGraphics::GetRenderDevice();
    if (!device)
        return;
    // Uploads what was written since the last bind even when the binding itself can be skipped; a buffer made
    // anew has left the bind cache.
    cGpuBuffer* gpu = Upload();
    if (s_pCurrent == this)
        return;
    device->SetIndices(static_cast<cGpuIndexBuffer*>(gpu));
    s_pCurrent = this;
}
