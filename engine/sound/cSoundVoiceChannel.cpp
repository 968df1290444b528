// The channel side of a voice: taking and giving back a channel, streaming the reader through the channel's
// three buffers, gains, and the play position. Everything here runs under the voice lock.
#include "engine/sound/cSoundBackend.h"
#include "engine/sound/cSoundChannel.h"
#include "engine/sound/cSoundFormatReader.h"
#include "engine/sound/cSoundImpl.h"
#include "engine/sound/cSoundSystem.h"
#include "engine/sound/cSoundVoice.h"

void cSoundVoice::ApplyGain(float gain)
{
    if (m_pChannel)
        SetSourceGain(m_system.GetVolume(m_bMusic) * gain);
}

void cSoundVoice::SetSourceGain(float gain)
{
    m_pChannel->SetGain(gain);
    m_lastGain = gain;
}

// Starting and pausing at gain 0 keeps the source from clicking; the gain comes back right after.
void cSoundVoice::RunSourceSilently(void (cSoundChannel::*action)())
{
    if (!m_pChannel)
        return;
    m_pChannel->SetGain(0.0f);
    (m_pChannel->*action)();
    m_pChannel->SetGain(m_lastGain);
}

void cSoundVoice::PlaySource()
{
    RunSourceSilently(&cSoundChannel::Play);
}

void cSoundVoice::PauseSource()
{
    RunSourceSilently(&cSoundChannel::Pause);
}

void cSoundVoice::ReleaseChannel()
{
    if (!m_pChannel)
        return;
    m_position += m_pChannel->GetPlayedFrames();
    m_pChannel->Reset();
    m_system.GetImpl().GetBackend().ReleaseChannel(m_pChannel);
    m_pChannel = nullptr;
    m_queued = 0;
}

void cSoundVoice::ReacquireChannel()
{
    ReleaseChannel();
    m_queued = 0;
    m_pChannel = m_system.GetImpl().GetBackend().AcquireChannel(m_pReader->GetFormat());
}

void cSoundVoice::FillBuffer(int index)
{
    std::vector<uint8_t>& data = m_pChannel->GetStreamBuffer(index);
    const uint32_t frameBytes = m_pChannel->GetFrameBytes();
    uint32_t read = m_pReader->Read(m_cursor, data.data(), static_cast<uint32_t>(data.size()));
    // A data chunk that ends inside a frame leaves a piece the output would refuse.
    read -= read % frameBytes;
    if (read == 0)
        return;
    m_pChannel->QueueBuffer(index, read);
    ++m_queued;
}

void cSoundVoice::RefillBuffers(bool prefill)
{
    if (!m_pChannel)
    {
        OnFinished();
        return;
    }
    if (prefill)
    {
        m_pReader->SetPosition(m_cursor, static_cast<int64_t>(m_position));
        for (int index = 0; index < cSoundChannel::kBufferCount; ++index)
            FillBuffer(index);
        return;
    }
    const int processed = m_pChannel->GetProcessedCount();
    if (processed > cSoundChannel::kBufferCount)
        return;
    for (int i = 0; i < processed; ++i)
    {
        const int index = m_pChannel->UnqueueBuffer();
        if (index < 0)
            break;
        // The frames that buffer really held: the last buffer of a sound is usually short.
        m_position += m_pChannel->GetBufferFrames(index);
        FillBuffer(index);
    }
    // A source that ran dry before this refill starts again on what was just queued.
    if (!m_pChannel->IsPlaying())
        PlaySource();
    m_queued = m_pChannel->GetQueuedCount();
    if (m_queued < 1)
        OnFinished();
}

float cSoundVoice::GetPosition()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const uint64_t frames = m_position + (m_pChannel ? m_pChannel->GetPlayedFrames() : 0);
    const uint32_t rate = m_pReader->GetFormat().samplesPerSec;
    return rate > 0 ? static_cast<float>(static_cast<double>(frames) / rate) : 0.0f;
}
