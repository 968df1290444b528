#pragma once

#include "engine/sound/cSoundBackend.h"

#include <cstdint>
#include <memory>

typedef struct ALCdevice_struct ALCdevice;
typedef struct ALCcontext_struct ALCcontext;

// The back end on OpenAL Soft: the default device (or a named one) with one context, the listener at the
// origin, and a pool of up to 256 channels made at start-up. Without a device it logs the failure, makes no
// channels and every voice finishes at its first refill: the game runs silently.
class cOpenAlBackend : public cSoundBackend
{
public:
    // Opens the device of that name; null opens the default device.
    explicit cOpenAlBackend(const char* deviceName = nullptr);
    // A loopback device (ALC_SOFT_loopback): nothing reaches a sound card; RenderSamples pulls the mix of
    // 16-bit stereo frames at `rate`. Null when OpenAL Soft offers no loopback device.
    static std::unique_ptr<cOpenAlBackend> CreateLoopback(int rate);
    ~cOpenAlBackend() override;

    bool IsDeviceOpen() const override { return m_bDeviceOpen; }
    // Mixes `frames` frames of the loopback device into out (2 x int16 per frame); nothing on other devices.
    void RenderSamples(int16_t* out, int frames);

protected:
    std::unique_ptr<cSoundChannel> CreateChannel() override;

private:
    struct sLoopback
    {
        int rate;
    };
    explicit cOpenAlBackend(const sLoopback& loopback);
    void CreateContext(const int* attributes);

    ALCdevice* m_pDevice = nullptr;
    ALCcontext* m_pContext = nullptr;
    bool m_bDeviceOpen = false;
    bool m_bLoopback = false;
};

// Log a pending OpenAL or ALC error.
void CheckAlError();
void CheckAlcError(ALCdevice* device);
