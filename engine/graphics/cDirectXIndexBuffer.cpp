#include "engine/graphics/cDirectXIndexBuffer.h"

#include "engine/graphics/cGraphics.h"
#include "platform/gpu/cRenderDevice.h"

#include <cstring>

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
    const uint32_t usage = IsDynamic() ? D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY : 0;
    return device->CreateIndexBuffer(bytes, usage, IsDynamic() ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED);
}

void cDirectXIndexBuffer::Resize(uint32_t n)
{
    if (n == GetCount())
        return;
    SetCountValue(n);
    if (n > GetCapacity())
        Reallocate(GrownCapacity(n));
}

void cDirectXIndexBuffer::SetData(const uint16_t* indices, uint32_t n)
{
    SetCountValue(0);
    Reallocate(n);
    // The count covers what was written, so the indices can be locked and read back later.
    SetCountValue(n);
    if (n == 0)
        return;
    void* data = Lock(0, n, 4);
    if (!data)
        return;
    std::memcpy(data, indices, size_t(n) * 2);
    Unlock();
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
