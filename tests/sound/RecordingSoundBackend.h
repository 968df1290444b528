#pragma once

#include "engine/sound/SoundFormat.h"
#include "engine/sound/cSoundBackend.h"
#include "engine/sound/cSoundChannel.h"

#include <memory>
#include <vector>

// A channel that records what the voice does with it. The test plays queued buffers out by hand (PlayOut);
// a source whose every buffer has played stops, as a real one runs dry.
class cRecordingChannel : public cSoundChannel
{
public:
    struct sQueued
    {
        int index;
        std::vector<uint8_t> bytes;
    };

    void SetGain(float value) override { gain = value; }
    void Play() override { playing = true; ++plays; }
    void Pause() override { playing = false; ++pauses; }
    bool IsPlaying() override { return playing; }
    int GetProcessedCount() override { return processed; }
    int GetQueuedCount() override { return static_cast<int>(queue.size()); }

    // Marks the next `count` queued buffers as played.
    void PlayOut(int count)
    {
        processed = std::min<int>(processed + count, static_cast<int>(queue.size()));
        if (processed == static_cast<int>(queue.size()))
            playing = false;
    }

    float gain = 1.0f;
    bool playing = false;
    int plays = 0;
    int pauses = 0;
    int processed = 0;
    std::vector<sQueued> queue;
    sSoundFormat format;
    std::vector<std::vector<uint8_t>> uploaded; // every upload, in order

protected:
    void ApplyFormat(const sSoundFormat& value) override { format = value; }
    void Upload(int index, const uint8_t* data, uint32_t bytes) override
    {
        queue.push_back({index, std::vector<uint8_t>(data, data + bytes)});
        uploaded.push_back(queue.back().bytes);
    }
    bool UnqueueOldest() override
    {
        if (processed < 1 || queue.empty())
            return false;
        queue.erase(queue.begin());
        --processed;
        return true;
    }
    void StopAndDetach() override
    {
        playing = false;
        queue.clear();
        processed = 0;
    }
    uint32_t GetSourceOffset() override
    {
        uint32_t frames = 0;
        for (int i = 0; i < processed; ++i)
            frames += static_cast<uint32_t>(queue[static_cast<size_t>(i)].bytes.size()) / GetFrameBytes();
        return frames;
    }
};

// A pool of `channels` recording channels; `deviceOpen` false stands for a machine without sound.
class cRecordingSoundBackend : public cSoundBackend
{
public:
    explicit cRecordingSoundBackend(size_t channels = 8, bool deviceOpen = true)
        : m_limit(channels), m_bDeviceOpen(deviceOpen)
    {
        if (deviceOpen)
            FillChannelPool();
    }
    ~cRecordingSoundBackend() override { DestroyChannels(); }

    bool IsDeviceOpen() const override { return m_bDeviceOpen; }

    // Every channel ever made, in creation order.
    std::vector<cRecordingChannel*> made;

protected:
    std::unique_ptr<cSoundChannel> CreateChannel() override
    {
        if (made.size() >= m_limit)
            return nullptr;
        auto channel = std::make_unique<cRecordingChannel>();
        made.push_back(channel.get());
        return channel;
    }

private:
    size_t m_limit;
    bool m_bDeviceOpen;
};
