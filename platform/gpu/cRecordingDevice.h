#pragma once

#include "platform/gpu/cRenderDevice.h"

#include <memory>

// A render device without a window: resources live on the CPU only and every call is logged, so tests can see
// which states, draws and resets the engine sent.
class cRecordingDevice : public cRenderDevice
{
public:
    // Null when the parameters are unusable (a zero-sized back buffer).
    static std::unique_ptr<cRecordingDevice> Create(const D3DPRESENT_PARAMETERS& params);

    std::unique_ptr<cGpuQuery> CreateEventQuery() override;
    bool SupportsTextureFormat(uint32_t format) const override;
    uint32_t GetAvailableTextureMem() const override { return m_textureMemory; }

    void SetAvailableTextureMem(uint32_t bytes) { m_textureMemory = bytes; }
    // Each issued query reports "not yet" this many times before it reports done.
    void SetQueryLatency(int polls) { m_queryLatency = polls; }
    int GetQueryLatency() const { return m_queryLatency; }
    // Makes the next buffer or texture creations fail (as running out of video memory would).
    void FailNextCreations(int count) { m_failCreations = count; }
    // Acts as a card without the block formats (their textures must then be decoded by the caller).
    void SetBlockFormatsSupported(bool supported) { m_blockFormats = supported; }
    // Acts as a card that only makes textures with power-of-two sides.
    void SetPowerOfTwoOnly(bool only);

private:
    cRecordingDevice();
    bool TakeCreationFailure();
    std::unique_ptr<cGpuVertexBuffer> MakeVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf,
                                                       uint32_t pool) override;
    std::unique_ptr<cGpuIndexBuffer> MakeIndexBuffer(uint32_t length, uint32_t usage, uint32_t pool) override;
    std::unique_ptr<cGpuTexture> MakeTexture(uint32_t width, uint32_t height, uint32_t usage, uint32_t format,
                                             uint32_t pool) override;
    HRESULT OnReset(const D3DPRESENT_PARAMETERS& params) override;

    uint32_t m_textureMemory = 256u << 20;
    int m_queryLatency = 0;
    int m_failCreations = 0;
    bool m_blockFormats = true;
};
