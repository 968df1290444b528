/*
 * One voice plays one resource through a channel, reading its data via the resource's reader with
 * a cursor of its own. PlayFromStart moves the voice from any state to fading in or playing. Stop
 * with a fade moves it to fading out, and every other stop goes straight to stopped. Update, from
 * the service thread, advances fades by dt, refills buffers, and calls Stop(0) when a fade-out
 * ends. The constructor acquires the resource; the destructor gives back the channel, unlists the
 * voice from the system and releases the resource.
 */
#include "engine/sound/cSoundVoice.h"

#include "engine/sound/cSoundFormatReader.h"
#include "engine/sound/cSoundImpl.h"
#include "engine/sound/cSoundResource.h"
#include "engine/sound/cSoundSystem.h"

#include <algorithm>

cSoundVoice::cSoundVoice(cSoundSystem& system, cSoundResource& resource, bool music)
    : m_system(system), m_resource(resource), m_pReader(resource.GetReader()), m_bMusic(music)
{
    m_resource.Acquire();
}

cSoundVoice::~cSoundVoice()
{
    {
        // The voice list first, as everywhere: RemoveVoice takes it, and the service step holds it while it
        // takes voice locks.
        std::lock_guard<std::recursive_mutex> listLock(m_system.GetImpl().GetVoiceListLock());
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        // The channel is given back before the voice leaves the system's queue.
        ReleaseChannel();
        m_system.RemoveVoice(this);
        // A movie's decoders go before the movie they read.
        m_cursor.decoderPair.reset();
    }
    // Released after both locks are dropped, and last, because the reader belongs to the resource.
    ReleaseResource(&m_resource);
}

bool cSoundVoice::IsPlaying()
{
    const eState state = GetState();
    // A new or stopped voice does not count as playing.
    return state == STATE_FADING_IN || state == STATE_PLAYING || state == STATE_FADING_OUT;
}

bool cSoundVoice::IsStopped()
{
    return GetState() == STATE_STOPPED;
}

cSoundVoice::eState cSoundVoice::GetState()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_state;
}

float cSoundVoice::GetVolume()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_volume;
}

void cSoundVoice::SetVolume(float volume)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_volume = volume;
    if (m_state != STATE_FADING_IN && m_state != STATE_FADING_OUT)
        ApplyGain(volume);
}

void cSoundVoice::SetLoop(bool loop)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_cursor.loop = loop;
}

void cSoundVoice::Stop(float fade)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Example: a 2 s fade-in with 0.5 s left has reached 75 percent. Stop(1) sets remaining to 1
    // times (1 - 0.5/2) = 0.75 over 1 s, so the fade-out starts at 75 percent. The fade-time check
    // avoids dividing by zero.
    if (fade > kMinFade && m_state == STATE_FADING_IN && m_fadeTime > kMinFade)
    {
        // Turn back from the level the fade-in reached, falling at the rate of a full fade over `fade`.
        m_fadeRemaining = fade * (1.0f - m_fadeRemaining / m_fadeTime);
        m_fadeTime = fade;
        m_state = STATE_FADING_OUT;
        return;
    }
    if (fade > kMinFade && m_state == STATE_PLAYING)
    {
        m_state = STATE_FADING_OUT;
        m_fadeRemaining = m_fadeTime = fade;
        return;
    }
    // Reached for a new, stopped or fading-out voice, or for a fade of at most kMinFade. The
    // source pauses and the channel goes back at once.
    m_state = STATE_STOPPED;
    PauseSource();
    ReleaseChannel();
}

void cSoundVoice::PlayFromStart(float fade)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Drops any channel held from an earlier play, so a fresh one is taken below.
    Stop(0.0f);
    // The rewind moves only this voice's cursor; other voices of the same resource keep their
    // positions.
    m_pReader->Rewind(m_cursor);
    m_position = 0;
    ReacquireChannel();
    // Buffers are queued before the source starts, so playback begins with data.
    RefillBuffers(true);
    if (fade > kMinFade)
    {
        // The voice starts silent, and Update raises the gain.
        ApplyGain(0.0f);
        m_fadeRemaining = m_fadeTime = fade;
        m_state = STATE_FADING_IN;
    }
    else
    {
        ApplyGain(m_volume);
        m_state = STATE_PLAYING;
    }
    PlaySource();
}

void cSoundVoice::Pause()
{
    // The atomic flag lets a voice already paused skip the lock.
    if (m_bPaused.load())
        return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    PauseSource();
    m_bPaused.store(true);
}

void cSoundVoice::Resume()
{
    if (!m_bPaused.load())
        return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    PlaySource();
    m_bPaused.store(false);
}

void cSoundVoice::Update(float dt)
{
    // While paused, fades do not advance, so a fade resumes where it stopped.
    if (m_bPaused.load())
        return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    switch (m_state)
    {
    case STATE_FADING_IN:
        if (m_fadeRemaining > 0.0f)
        {
            // Not below 0: a stop that turns this fade back starts from the level reached, never above it.
            m_fadeRemaining = std::max(0.0f, m_fadeRemaining - dt);
            // Example: volume 0.8, fade time 1 s, 0.4 s remaining gives a gain of 0.8 × 0.6 / 1 =
            // 0.48.
            ApplyGain(std::clamp(m_volume * (m_fadeTime - m_fadeRemaining) / m_fadeTime, 0.0f, 1.0f));
        }
        else
        {
            ApplyGain(m_volume);
            m_state = STATE_PLAYING;
            m_fadeRemaining = 0.0f;
        }
        RefillBuffers(false);
        break;
    case STATE_PLAYING:
        RefillBuffers(false);
        break;
    case STATE_FADING_OUT:
        if (m_fadeRemaining > 0.0f)
        {
            // This may go below 0, and the clamp keeps the gain at 0 until the next step stops the
            // voice.
            m_fadeRemaining -= dt;
            ApplyGain(std::clamp(m_volume * m_fadeRemaining / m_fadeTime, 0.0f, 1.0f));
            RefillBuffers(false);
        }
        else
        {
            m_fadeRemaining = 0.0f;
            // The voice is now stopped and without a channel. The manager's CollectFinished
            // releases it from there.
            Stop(0.0f);
        }
        break;
    case STATE_NEW:
    case STATE_STOPPED:
        break;
    }
}
