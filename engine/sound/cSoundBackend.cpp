/*
 * Keeps the channel pool. FillChannelPool makes channels owned by m_channels and lists them as
 * free, AcquireChannel pops one and prepares it for a voice's format, and ReleaseChannel pushes it
 * back. The free list holds raw pointers into m_channels, so channels must be destroyed only
 * through DestroyChannels.
 */
#include "engine/sound/cSoundBackend.h"

#include "engine/sound/SoundFormat.h"
#include "engine/sound/cSoundChannel.h"

#include <algorithm>

cSoundBackend::~cSoundBackend() = default;

cSoundChannel* cSoundBackend::AcquireChannel(const sSoundFormat& format)
{
    cSoundChannel* channel = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_poolLock);
        if (!IsDeviceOpen() || m_free.empty())
            return nullptr;
        channel = m_free.back();
        m_free.pop_back();
    }
    // Prepared outside the lock, since the channel now belongs to this caller alone.
    channel->Prepare(format, StreamBufferBytes(format));
    return channel;
}

void cSoundBackend::ReleaseChannel(cSoundChannel* channel)
{
    if (!channel)
        return;
    std::lock_guard<std::mutex> lock(m_poolLock);
    // Pushed on top, so the next AcquireChannel hands out this channel first.
    m_free.push_back(channel);
}

size_t cSoundBackend::GetFreeChannelCount()
{
    std::lock_guard<std::mutex> lock(m_poolLock);
    return m_free.size();
}

uint32_t cSoundBackend::StreamBufferBytes(const sSoundFormat& format)
{
    const uint32_t frameBytes = format.FrameBytes();
    if (frameBytes == 0)
        return 0;
    // Example: 96000 Hz of 16-bit stereo gives 384000 bytes, capped to 262144, which is already a
    // multiple of 4.
    const uint64_t second = static_cast<uint64_t>(format.samplesPerSec) * frameBytes;
    const uint64_t capped = std::min<uint64_t>(second, kMaxStreamBufferBytes);
    return static_cast<uint32_t>(capped - capped % frameBytes);
}

void cSoundBackend::FillChannelPool()
{
    // Runs without the pool lock; the OpenAL back end calls it while it is being constructed.
    while (m_channels.size() < kMaxChannels)
    {
        std::unique_ptr<cSoundChannel> channel = CreateChannel();
        if (!channel)
            break;
        m_free.push_back(channel.get());
        m_channels.push_back(std::move(channel));
    }
}

void cSoundBackend::DestroyChannels()
{
    std::lock_guard<std::mutex> lock(m_poolLock);
    // The free list is emptied first, so it never points at destroyed channels.
    m_free.clear();
    m_channels.clear();
}
