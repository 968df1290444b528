/*
 * Owns the back end and every voice, held in a sound queue and a music queue. The constructor
 * takes its setup from NextSetup, builds the back end, reads both volume options, registers the
 * sound kind and hooks the service step. It then binds the options to the configuration, applies
 * the volumes and listens for activation. Update, run by the service step, advances every voice by
 * the time elapsed on the clock. Configuration setters pass through OnVolumeChanged to
 * SetCategoryVolume, which sends each voice's gain again. The destructor stops the thread, deletes
 * the remaining voices and unbinds the configuration keys.
 */
#include "engine/sound/cSoundSystem.h"

#include "engine/app/shell/cWin32Application.h"
#include "engine/core/properties/PropertyText.h"
#include "engine/core/cConfig.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/sound/cOpenAlBackend.h"
#include "engine/sound/cSoundImpl.h"
#include "engine/sound/cSoundVoice.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>

namespace {

constexpr const char* kSoundVolumeKey = "sound_volume";
constexpr const char* kMusicVolumeKey = "music_volume";

// A function-local static, so Configure and OpenBackendAhead can run before any instance exists.
// The setup is never cleared, so later instances reuse it.
cSoundSystem::sSetup& NextSetup()
{
    static cSoundSystem::sSetup setup;
    return setup;
}

double MonotonicSeconds()
{
    // The steady clock never steps back. Its epoch is arbitrary, and only differences are used.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Option values are fractions; the volumes are whole percentages. Rounding (not truncating) keeps a stored
// 0.7 at 70 percent instead of losing a percent at every run.
int ToPercent(float value)
{
    // A product just under 70 would truncate to 69 but rounds to 70. Values outside the range
    // clamp first: 1.5 gives 100 and -0.2 gives 0.
    return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 100.0f));
}

} // namespace

void cSoundSystem::Configure(sSetup setup)
{
    NextSetup() = std::move(setup);
}

void cSoundSystem::OpenBackendAhead()
{
    sSetup& setup = NextSetup();
    // A configured back end, or one already opened ahead, wins, so a second call changes nothing.
    if (setup.backend)
        return;
    using tOpening = std::future<std::unique_ptr<cSoundBackend>>;
    // std::launch::async starts the opening at once on another thread. The future is move-only and
    // std::function needs a copyable callable, hence the shared_ptr.
    auto opening = std::make_shared<tOpening>(std::async(std::launch::async, []() -> std::unique_ptr<cSoundBackend> {
        return std::make_unique<cOpenAlBackend>();
    }));
    // A later instance (the first one's device taken) opens its own.
    setup.backend = [opening]() -> std::unique_ptr<cSoundBackend> {
        // A future is valid only until get, so every call after the first builds a new back end on
        // the caller's thread.
        if (!opening->valid())
            return std::make_unique<cOpenAlBackend>();
        // Blocks until the opening thread has finished.
        return opening->get();
    };
}

cSoundSystem::cSoundSystem()
{
    const sSetup& setup = NextSetup();
    // Without a configured function, the default back end is opened here, on this thread.
    m_pImpl = std::make_unique<cSoundImpl>(setup.backend ? setup.backend() : std::make_unique<cOpenAlBackend>());
    m_clock = setup.clock ? setup.clock : MonotonicSeconds;
    // Before the service thread starts: its first step reads it.
    m_lastClock = m_clock();

    cConfig* config = cConfig::GetInstance();
    // The options are read before binding, so the configuration's getters report the stored values
    // from the start.
    m_musicOption = TextToFloat(config->GetText(kMusicVolumeKey));
    m_soundOption = TextToFloat(config->GetText(kSoundVolumeKey));
    s_bAlive.store(true);

    RegisterSoundResourceKind(*cResourceManager::GetInstance());
    // The callback is set before Resume, so the service thread's first step reaches OnStep.
    m_pImpl->SetStepCallback(MakeFunctor(this, &cSoundSystem::OnStep));
    if (setup.serviceThread)
        m_pImpl->Resume();

    BindVolumeOption(kMusicVolumeKey, &cSoundSystem::GetMusicVolumeOption, &cSoundSystem::OnMusicVolumeChanged);
    BindVolumeOption(kSoundVolumeKey, &cSoundSystem::GetSoundVolumeOption, &cSoundSystem::OnSoundVolumeChanged);
    // A fraction goes to a percentage and back, for example 0.7 to 70 to 0.70. SetCategoryVolume
    // also stores it as the option, so a later equal value from the configuration is ignored.
    SetSoundVolume(ToPercent(m_soundOption));
    SetMusicVolume(ToPercent(m_musicOption));

    // Without the application singleton, no activation pausing takes place.
    if (cWin32Application::IsCreated())
    {
        m_activationListener = MakeFunctor(this, &cSoundSystem::OnActivate);
        cWin32Application::GetInstance()->AddActivationListener(m_activationListener);
    }
}

cSoundSystem::~cSoundSystem()
{
    // The service thread stops first, so Update never touches a voice being deleted.
    m_pImpl->Stop();
    for (bool music : {true, false})
    {
        // A copy, because each voice's destructor calls RemoveVoice, which erases from the live
        // queue. The alive flag is still set here, so that erase happens.
        const std::deque<cSoundVoice*> voices = Queue(music);
        for (cSoundVoice* voice : voices)
            delete voice;
    }
    // From here on, ReleaseVoice deletes nothing, so voices already deleted above are not deleted
    // twice.
    s_bAlive.store(false);
    if (m_activationListener && cWin32Application::IsCreated())
        cWin32Application::GetInstance()->RemoveActivationListener(m_activationListener);
    // The configuration outlives the system: its two keys keep their texts, no longer bound to this object.
    if (cConfig::IsCreated())
    {
        // Replaces the binders that point into this object.
        cConfig::GetInstance()->Bind(kMusicVolumeKey, new cTextValue());
        cConfig::GetInstance()->Bind(kSoundVolumeKey, new cTextValue());
    }
    // The back end goes last: the voice destructors above still took its voice-list lock.
    m_pImpl.reset();
}

void cSoundSystem::BindVolumeOption(const char* name, float (cSoundSystem::*getter)(),
                                    void (cSoundSystem::*setter)(float))
{
    cConfig::GetInstance()->Bind(name, MakeAccessorBinder<cFloatText>(this, getter, setter));
}

cSoundVoice* cSoundSystem::CreateVoice(const cSoundHandle& handle, bool music)
{
    if (!handle || !handle->GetReader())
        return nullptr;
    auto* voice = new cSoundVoice(*this, *handle.Get(), music);
    // The list lock is taken because the service step iterates the queues.
    std::lock_guard<std::recursive_mutex> lock(m_pImpl->GetVoiceListLock());
    Queue(music).push_back(voice);
    return voice;
}

void cSoundSystem::ReleaseVoice(cSoundVoice* voice)
{
    std::lock_guard<std::recursive_mutex> lock(m_pImpl->GetVoiceListLock());
    // The recursive lock is held while the destructor takes it again on the same thread.
    if (s_bAlive.load())
        delete voice;
}

bool cSoundSystem::RemoveVoice(cSoundVoice* voice)
{
    if (!s_bAlive.load())
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_pImpl->GetVoiceListLock());
    // The voice's category is not known here, so both queues are searched.
    for (bool music : {true, false})
    {
        std::deque<cSoundVoice*>& queue = Queue(music);
        const auto it = std::find(queue.begin(), queue.end(), voice);
        if (it != queue.end())
        {
            queue.erase(it);
            return true;
        }
    }
    return false;
}

float cSoundSystem::GetVolume(bool music)
{
    std::lock_guard<std::mutex> lock(m_volumeLock);
    return music ? m_musicVolume : m_soundVolume;
}

void cSoundSystem::SetSoundVolume(int percent)
{
    SetCategoryVolume(false, percent);
}

void cSoundSystem::SetMusicVolume(int percent)
{
    SetCategoryVolume(true, percent);
}

void cSoundSystem::SetCategoryVolume(bool music, int percent)
{
    // The list lock comes before the volume lock, as the lock order requires.
    std::lock_guard<std::recursive_mutex> listLock(m_pImpl->GetVoiceListLock());
    {
        std::lock_guard<std::mutex> lock(m_volumeLock);
        // 150 becomes 1.0 and -5 becomes 0.0. Option and volume get the same value, so a
        // configuration read returns what applies.
        const float volume = static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
        (music ? m_musicVolume : m_soundVolume) = volume;
        (music ? m_musicOption : m_soundOption) = volume;
    }
    // Each voice sends its gain again with the new category volume (a fading voice at its next step).
    for (cSoundVoice* voice : Queue(music))
        voice->SetVolume(voice->GetVolume());
}

void cSoundSystem::OnSoundVolumeChanged(float value)
{
    OnVolumeChanged(false, value);
}

void cSoundSystem::OnMusicVolumeChanged(float value)
{
    OnVolumeChanged(true, value);
}

void cSoundSystem::OnVolumeChanged(bool music, float value)
{
    float current = 0.0f;
    {
        std::lock_guard<std::mutex> lock(m_volumeLock);
        current = music ? m_musicOption : m_soundOption;
    }
    // Re-applying equal values is skipped, for example when the configuration writes back what it
    // just read. A value of 0.704 differs and is applied as 70 percent, which stores 0.70.
    if (value != current)
        SetCategoryVolume(music, ToPercent(value));
}

float cSoundSystem::GetSoundVolumeOption()
{
    std::lock_guard<std::mutex> lock(m_volumeLock);
    return m_soundOption;
}

float cSoundSystem::GetMusicVolumeOption()
{
    std::lock_guard<std::mutex> lock(m_volumeLock);
    return m_musicOption;
}

void cSoundSystem::Update()
{
    const double now = m_clock();
    // A clock that steps back yields dt 0 rather than a negative fade step.
    const float dt = static_cast<float>(std::max(0.0, now - m_lastClock));
    m_lastClock = now;
    for (bool music : {true, false})
    {
        // The lock is held for one category at a time and released between the two.
        std::lock_guard<std::recursive_mutex> lock(m_pImpl->GetVoiceListLock());
        for (cSoundVoice* voice : Queue(music))
            voice->Update(dt);
    }
}

void cSoundSystem::OnStep(int)
{
    // The step argument is not used.
    Update();
}

void cSoundSystem::OnActivate(bool active)
{
    // Pause and Resume return early on a voice already in that state, so repeated activation
    // events do no harm.
    std::lock_guard<std::recursive_mutex> lock(m_pImpl->GetVoiceListLock());
    for (bool music : {true, false})
    {
        for (cSoundVoice* voice : Queue(music))
        {
            if (active)
                voice->Resume();
            else
                voice->Pause();
        }
    }
}

bool cSoundSystem::IsDeviceOpen() const
{
    return m_pImpl->GetBackend().IsDeviceOpen();
}

size_t cSoundSystem::GetVoiceCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_pImpl->GetVoiceListLock());
    // Both categories are counted, including stopped voices not yet released.
    return m_sounds.size() + m_music.size();
}
