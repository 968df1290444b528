#pragma once

#include "engine/graphics/cDirectXBuffer.h"

#include <cstdint>

// A buffer of 16-bit indices.
class cDirectXIndexBuffer : public cDirectXBuffer
{
public:
    cDirectXIndexBuffer();
    ~cDirectXIndexBuffer() override;

    // Replaces the contents by exactly n indices (capacity n, count n).
    void SetData(const uint16_t* indices, uint32_t n);
    // Makes this the device's index buffer unless it already is. Main thread only.
    void Bind();

    static cDirectXIndexBuffer* GetCurrent() { return s_pCurrent; }
    // Forgets the bound buffer (start of every frame).
    static void ClearBindCache() { s_pCurrent = nullptr; }

protected:
    std::unique_ptr<cGpuBuffer> CreateGpuBuffer(cRenderDevice* device, uint32_t bytes) override;
    void ForgetBinding() override;

private:
    static inline cDirectXIndexBuffer* s_pCurrent = nullptr;
};
