#pragma once

#include "engine/graphics/device/cDirectXBuffer.h"

#include <cstdint>

// A buffer of 16-bit indices.
class cDirectXIndexBuffer : public cDirectXBufferKind<cDirectXIndexBuffer>
{
public:
    cDirectXIndexBuffer();

    // Replaces the contents by exactly n indices (capacity n, count n).
    void SetData(const uint16_t* indices, uint32_t n);

protected:
    std::unique_ptr<cGpuBuffer> CreateGpuBuffer(cRenderDevice* device, uint32_t bytes) override;
    void BindTo(cRenderDevice* device, cGpuBuffer* gpu) override;
};
