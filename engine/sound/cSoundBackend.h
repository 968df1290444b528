#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class cSoundChannel;
struct sSoundFormat;

// Where voices get their channels: one interface over the output library (OpenAL Soft in the game, a recording
// fake in tests). The pool of channels is made once and reused; a channel is either free or lent to one voice.
class cSoundBackend
{
public:
    static constexpr size_t kMaxChannels = 256;
    // Stream buffers hold one second of sound, but never more than this (a high rate would otherwise make
    // every refill a large allocation).
    static constexpr uint32_t kMaxStreamBufferBytes = 256 * 1024;

    cSoundBackend() = default;
    virtual ~cSoundBackend();
    cSoundBackend(const cSoundBackend&) = delete;
    cSoundBackend& operator=(const cSoundBackend&) = delete;

    // False when the output device could not be opened: the game then runs silently.
    virtual bool IsDeviceOpen() const = 0;

    // Pops the most recently returned free channel and prepares it for the format; null when the device is not
    // open or every channel is lent.
    cSoundChannel* AcquireChannel(const sSoundFormat& format);
    void ReleaseChannel(cSoundChannel* channel);
    size_t GetChannelCount() const { return m_channels.size(); }
    size_t GetFreeChannelCount();

    // Bytes of one stream buffer for the format: one second of frames, capped, whole frames only.
    static uint32_t StreamBufferBytes(const sSoundFormat& format);

protected:
    // Creates channels until CreateChannel fails or the pool holds kMaxChannels.
    void FillChannelPool();
    // Destroys every channel; derived classes call it while their device still exists.
    void DestroyChannels();
    virtual std::unique_ptr<cSoundChannel> CreateChannel() = 0;

private:
    std::vector<std::unique_ptr<cSoundChannel>> m_channels;
    // The free list is a stack, guarded by the channel-pool lock, which is held only for a push or a pop.
    std::mutex m_poolLock;
    std::vector<cSoundChannel*> m_free;
};
