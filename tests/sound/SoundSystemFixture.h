#pragma once

#include "engine/core/SingletoneBase.h"
#include "engine/core/cConfig.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/sound/cSoundImpl.h"
#include "engine/sound/cSoundSystem.h"
#include "engine/sound/cSoundVoice.h"
#include "tests/sound/RecordingSoundBackend.h"
#include "tests/sound/SoundFixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

// A sound system on the recording back end with a manual clock and no service thread: tests step it with
// Advance. Sounds are 16-bit mono WAV files at 8000 Hz, so a stream buffer (one second) holds 16000 bytes.
class SoundSystemTest : public ::testing::Test
{
protected:
    static constexpr int kRate = 8000;
    static constexpr uint32_t kSecondBytes = 2 * kRate;

    void SetUp() override
    {
        SingletoneBase::DestroyAll();
        cResourceManager::GetInstance();
        cConfig::GetInstance();
    }
    void TearDown() override
    {
        SingletoneBase::DestroyAll();
        cSoundSystem::Configure({});
        m_resources.clear();
    }

    // Builds the system; `channels` 0 stands for a machine without a sound device.
    cSoundSystem* Start(size_t channels = 8)
    {
        cSoundSystem::Configure({[this, channels] {
                                     auto backend = std::make_unique<cRecordingSoundBackend>(channels, channels > 0);
                                     m_pBackend = backend.get();
                                     return backend;
                                 },
                                 [this] { return m_now; }, false});
        return cSoundSystem::GetInstance();
    }

    // A "sound" resource named `name`: a tone of that many seconds.
    cSoundHandle Sound(const std::string& name, double seconds)
    {
        m_resources[name] = MakeSoundResource(name, WavFile(SineTone(440, seconds, 1, kRate, 0.5f), 16));
        return cSoundHandle(name);
    }

    // One service step after `seconds` of clock.
    void Advance(double seconds)
    {
        m_now += seconds;
        cSoundSystem::GetInstance()->Update();
    }

    // The channel a voice holds: the only one with something queued or playing.
    cRecordingChannel* BusyChannel()
    {
        cRecordingChannel* found = nullptr;
        for (cRecordingChannel* channel : m_pBackend->made)
        {
            if (!channel->queue.empty() || channel->playing)
                found = channel;
        }
        return found;
    }

    cRecordingSoundBackend* m_pBackend = nullptr;
    double m_now = 100.0;
    std::map<std::string, std::unique_ptr<cResource>> m_resources;
};
