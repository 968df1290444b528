/*
 * Keeps the base channel's record beside the back end's source. QueueBuffer uploads a stream
 * buffer and records its index and frame count, and UnqueueBuffer pops the oldest once the source
 * has finished it. GetPlayedFrames sums the queued frames to bound the source's offset. Prepare
 * must run first, because it sets the frame size that every count divides by.
 */
#include "engine/sound/cSoundChannel.h"

#include "engine/sound/SoundFormat.h"

#include <algorithm>

void cSoundChannel::Prepare(const sSoundFormat& format, uint32_t bufferBytes)
{
    m_frameBytes = format.FrameBytes();
    m_rate = format.samplesPerSec;
    for (auto& buffer : m_streamBuffers)
        buffer.resize(bufferBytes);
    ApplyFormat(format);
}

void cSoundChannel::QueueBuffer(int index, uint32_t bytes)
{
    // A zero frame size means no usable format, and returning here avoids dividing by it.
    if (index < 0 || index >= kBufferCount || m_frameBytes == 0)
        return;
    Upload(index, m_streamBuffers[static_cast<size_t>(index)].data(), bytes);
    // For example, 176400 bytes of 4-byte frames record 44100 frames.
    m_bufferFrames[static_cast<size_t>(index)] = bytes / m_frameBytes;
    m_queue.push_back(index);
}

int cSoundChannel::UnqueueBuffer()
{
    // The record's front stays matched to the source's queue only when both succeed.
    if (m_queue.empty() || GetProcessedCount() < 1 || !UnqueueOldest())
        return -1;
    const int index = m_queue.front();
    m_queue.pop_front();
    return index;
}

void cSoundChannel::Reset()
{
    StopAndDetach();
    m_queue.clear();
}

uint32_t cSoundChannel::GetPlayedFrames()
{
    uint32_t queuedFrames = 0;
    for (int index : m_queue)
        queuedFrames += m_bufferFrames[static_cast<size_t>(index)];
    // A source that ran dry reports no offset although it played every buffer it holds.
    if (!m_queue.empty() && GetProcessedCount() == static_cast<int>(m_queue.size()))
        return queuedFrames;
    // For example, queued buffers of 44100, 44100 and 2000 frames cap the offset at 90200.
    return std::min(GetSourceOffset(), queuedFrames);
}
