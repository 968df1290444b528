#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

struct sSoundFormat;

// One playing slot of the back end: a source with three stream buffers. The back end owns it while it is free
// and lends it to one voice at a time; every call is made under that voice's lock. The base keeps the byte
// arrays the voice decodes into and which buffers are queued in which order, with the frames each holds.
class cSoundChannel
{
public:
    static constexpr int kBufferCount = 3;

    cSoundChannel() = default;
    virtual ~cSoundChannel() = default;
    cSoundChannel(const cSoundChannel&) = delete;
    cSoundChannel& operator=(const cSoundChannel&) = delete;

    // Takes the format of the voice that acquired the channel: source settings, and stream buffers of
    // `bufferBytes` each.
    void Prepare(const sSoundFormat& format, uint32_t bufferBytes);

    virtual void SetGain(float gain) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual bool IsPlaying() = 0;
    // Buffers the source has finished and not yet handed back.
    virtual int GetProcessedCount() = 0;
    virtual int GetQueuedCount() = 0;

    // Uploads `bytes` of the buffer's stream data and queues it.
    void QueueBuffer(int index, uint32_t bytes);
    // Takes the oldest finished buffer off the queue; its index, or -1 when none has finished.
    int UnqueueBuffer();
    // Stops the source and takes every buffer off its queue.
    void Reset();
    // Frames the source has played from the buffers still queued.
    uint32_t GetPlayedFrames();
    // Frames held by a buffer (what it held when it was last queued).
    uint32_t GetBufferFrames(int index) const { return m_bufferFrames[static_cast<size_t>(index)]; }

    std::vector<uint8_t>& GetStreamBuffer(int index) { return m_streamBuffers[static_cast<size_t>(index)]; }
    uint32_t GetFrameBytes() const { return m_frameBytes; }
    uint32_t GetRate() const { return m_rate; }

protected:
    virtual void ApplyFormat(const sSoundFormat& format) = 0;
    virtual void Upload(int index, const uint8_t* data, uint32_t bytes) = 0;
    // Takes the oldest buffer off the source's queue; false when the source refused.
    virtual bool UnqueueOldest() = 0;
    virtual void StopAndDetach() = 0;
    // The source's play offset in frames from the head of its queue, finished buffers included.
    virtual uint32_t GetSourceOffset() = 0;

private:
    std::array<std::vector<uint8_t>, kBufferCount> m_streamBuffers;
    std::array<uint32_t, kBufferCount> m_bufferFrames{};
    std::deque<int> m_queue; // buffer indices, oldest first
    uint32_t m_frameBytes = 0;
    uint32_t m_rate = 0;
};
