/*
 * Implements the windowless test device. It logs every call from construction on, and its hooks
 * that would touch hardware only check parameters or hand back plain CPU-side objects. Create
 * resets the new device to the given parameters and then empties the log, so tests see only the
 * calls made afterwards. The test settings work through counters shared with the hooks:
 * FailNextCreations is used up one buffer or texture creation at a time, and the query latency is
 * read when each query is issued, not when it is created.
 */
#include "platform/gpu/cRecordingDevice.h"

namespace
{
// Counts down from the device's latency as it stood at Issue. GetData returns S_FALSE that many
// times and then S_OK. With a latency of 2 it gives S_FALSE, S_FALSE, S_OK. A query that was never
// issued reports done at once.
class cRecordingQuery : public cGpuQuery
{
public:
    explicit cRecordingQuery(cRecordingDevice* device) : cGpuQuery(device), m_pOwner(device) {}
    void Issue() override { m_pending = m_pOwner->GetQueryLatency(); }
    HRESULT GetData(uint32_t /*flags*/) override
    {
        if (m_pending <= 0)
            return S_OK;
        --m_pending;
        return S_FALSE;
    }

private:
    cRecordingDevice* m_pOwner;
    int m_pending = 0;
};
} // namespace

cRecordingDevice::cRecordingDevice()
{
    EnableCallLog(true);
    // A card with hardware vertex blending, so tests see the graphics device turn it off.
    D3DCAPS9 caps = StandardCaps();
    caps.MaxVertexBlendMatrices = 4;
    caps.MaxVertexBlendMatrixIndex = 255;
    SetCaps(caps);
}

std::unique_ptr<cRecordingDevice> cRecordingDevice::Create(const D3DPRESENT_PARAMETERS& params)
{
    std::unique_ptr<cRecordingDevice> device(new cRecordingDevice());
    // Reset runs OnReset below, which refuses a zero-sized back buffer. On success the log is
    // cleared, so the Reset entry made during creation does not count in tests.
    if (!GpuSucceeded(device->Reset(params)))
        return nullptr;
    device->ClearCallLog();
    return device;
}

HRESULT cRecordingDevice::OnReset(const D3DPRESENT_PARAMETERS& params)
{
    if (params.BackBufferWidth == 0 || params.BackBufferHeight == 0)
    {
        SetErrorText("back buffer of zero size");
        return D3DERR_INVALIDCALL;
    }
    return S_OK;
}

bool cRecordingDevice::TakeCreationFailure()
{
    // Each failing creation uses up one count. With a count of 3, the next three buffer or texture
    // creations return null and the fourth succeeds. Creations that the base device's own checks
    // refuse never get here, so they use up nothing.
    if (m_failCreations <= 0)
        return false;
    --m_failCreations;
    SetErrorText("out of video memory (simulated)");
    return true;
}

std::unique_ptr<cGpuVertexBuffer> cRecordingDevice::MakeVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf,
                                                                     uint32_t pool)
{
    if (TakeCreationFailure())
        return nullptr;
    return std::make_unique<cGpuVertexBuffer>(this, length, usage, fvf, pool);
}

std::unique_ptr<cGpuIndexBuffer> cRecordingDevice::MakeIndexBuffer(uint32_t length, uint32_t usage, uint32_t pool)
{
    if (TakeCreationFailure())
        return nullptr;
    return std::make_unique<cGpuIndexBuffer>(this, length, usage, pool);
}

std::unique_ptr<cGpuTexture> cRecordingDevice::MakeTexture(uint32_t width, uint32_t height, uint32_t usage,
                                                           uint32_t format, uint32_t pool)
{
    if (TakeCreationFailure())
        return nullptr;
    return std::make_unique<cGpuTexture>(this, width, height, usage, format, pool);
}

std::unique_ptr<cGpuQuery> cRecordingDevice::CreateEventQuery()
{
    return std::make_unique<cRecordingQuery>(this);
}

bool cRecordingDevice::SupportsTextureFormat(uint32_t format) const
{
    // A block format passes only when the base check accepts it and block formats are switched on.
    // Other formats depend on the base check alone.
    return cRenderDevice::SupportsTextureFormat(format) && (m_blockFormats || !cGpuTexture::IsBlockFormat(format));
}

void cRecordingDevice::SetPowerOfTwoOnly(bool only)
{
    D3DCAPS9 caps = GetDeviceCaps();
    // Only the POW2 bit changes and the other capability bits keep their values. CreateTexture in
    // the base device reads this bit.
    caps.TextureCaps = only ? caps.TextureCaps | D3DPTEXTURECAPS_POW2 : caps.TextureCaps & ~D3DPTEXTURECAPS_POW2;
    SetCaps(caps);
}
