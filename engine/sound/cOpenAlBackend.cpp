/*
 * Implements the sound back end on OpenAL Soft. A constructor opens a device, and CreateContext
 * makes a context current, places the listener and fills the channel pool. Each pooled channel
 * wraps one source with its buffers; it is fed by queuing buffers on that source and read back
 * through source queries. The destructor destroys the channels before the context and device they
 * were made on.
 */
#include "engine/sound/cOpenAlBackend.h"

#include "engine/core/cLogger.h"
#include "engine/sound/SoundFormat.h"
#include "engine/sound/cSoundChannel.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <array>

namespace {

// The message keeps its fixed source name and line (see LOG_AT).
void LogNoSoundDevice()
{
    LOG_AT(cLogger::LEVEL_ERROR, "source\\openal\\cOpenAlSound", 44,
           "cSoundImpl: Error!! Unable Initialize sound device!");
}

ALenum FormatOf(const sSoundFormat& format)
{
    // Any width other than 16 maps to an 8-bit format, and any channel count other than 2 maps to
    // mono.
    const bool sixteen = format.bitsPerSample == 16;
    if (format.channels == 2)
        return sixteen ? AL_FORMAT_STEREO16 : AL_FORMAT_STEREO8;
    return sixteen ? AL_FORMAT_MONO16 : AL_FORMAT_MONO8;
}

ALint SourceInt(ALuint source, ALenum what)
{
    // Starts at 0, so a query that writes nothing returns 0.
    ALint value = 0;
    alGetSourcei(source, what, &value);
    return value;
}

// One OpenAL source with its three buffers.
class cOpenAlChannel : public cSoundChannel
{
public:
    cOpenAlChannel(ALuint source, const std::array<ALuint, kBufferCount>& buffers)
        : m_source(source), m_buffers(buffers)
    {
    }
    ~cOpenAlChannel() override
    {
        alSourceStop(m_source);
        if (alIsSource(m_source))
        {
            // Detaching the buffers first lets them be deleted below; OpenAL refuses to delete a
            // buffer still queued on a source.
            alSourcei(m_source, AL_BUFFER, 0);
            alDeleteSources(1, &m_source);
        }
        alDeleteBuffers(kBufferCount, m_buffers.data());
        // Any error from the teardown is cleared so that a later check does not report it.
        alGetError();
    }

    void SetGain(float gain) override { alSourcef(m_source, AL_GAIN, gain); }
    void Play() override { alSourcePlay(m_source); }
    void Pause() override { alSourcePause(m_source); }
    bool IsPlaying() override { return SourceInt(m_source, AL_SOURCE_STATE) == AL_PLAYING; }
    int GetProcessedCount() override { return SourceInt(m_source, AL_BUFFERS_PROCESSED); }
    int GetQueuedCount() override { return SourceInt(m_source, AL_BUFFERS_QUEUED); }

protected:
    void ApplyFormat(const sSoundFormat& format) override
    {
        m_format = FormatOf(format);
        m_rate = static_cast<ALsizei>(format.samplesPerSec);
        // Pitch 1, and a source relative to the listener at the origin with no velocity: the sound
        // plays unpositioned, straight at the listener.
        alSourcef(m_source, AL_PITCH, 1.0f);
        alSource3f(m_source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSource3f(m_source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
        alSourcei(m_source, AL_SOURCE_RELATIVE, AL_TRUE);
        // Errors of the settings change nothing that matters for playing: they are read and dropped.
        alGetError();
    }
    void Upload(int index, const uint8_t* data, uint32_t bytes) override
    {
        const ALuint buffer = m_buffers[static_cast<size_t>(index)];
        // Clears earlier errors so that CheckAlError reports only the upload and the queuing.
        alGetError();
        alBufferData(buffer, m_format, data, static_cast<ALsizei>(bytes), m_rate);
        CheckAlError();
        alSourceQueueBuffers(m_source, 1, &buffer);
        CheckAlError();
    }
    bool UnqueueOldest() override
    {
        ALuint buffer = 0;
        alGetError();
        // Unqueuing a buffer the source has not yet processed raises an error, which becomes the
        // false result.
        alSourceUnqueueBuffers(m_source, 1, &buffer);
        return alGetError() == AL_NO_ERROR;
    }
    void StopAndDetach() override
    {
        alSourceStop(m_source);
        alSourceRewind(m_source);
        // Setting the buffer to 0 on the stopped source empties its whole queue, in step with the
        // base class clearing its own record.
        alSourcei(m_source, AL_BUFFER, 0);
    }
    uint32_t GetSourceOffset() override
    {
        const ALint offset = SourceInt(m_source, AL_SAMPLE_OFFSET);
        return offset > 0 ? static_cast<uint32_t>(offset) : 0;
    }

private:
    ALuint m_source;
    std::array<ALuint, kBufferCount> m_buffers;
    ALenum m_format = AL_FORMAT_MONO16;
    // Defaults until ApplyFormat sets them from the acquired format.
    ALsizei m_rate = 44100;
};

void SetListener()
{
    // Faces down -Z with +Y up: the first three values are the facing, the last three the up
    // vector.
    const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListenerf(AL_GAIN, 1.0f);
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    alListenerfv(AL_ORIENTATION, orientation);
}

} // namespace

void CheckAlError()
{
    const ALenum code = alGetError();
    if (code != AL_NO_ERROR)
        LOG_ERROR("OpenAL error 0x%x (%d): %s", static_cast<unsigned>(code), code, alGetString(code));
}

void CheckAlcError(ALCdevice* device)
{
    const ALCenum code = alcGetError(device);
    if (code != ALC_NO_ERROR)
        LOG_ERROR("OpenALC error: %s", alcGetString(device, code));
}

cOpenAlBackend::cOpenAlBackend(const char* deviceName)
{
    m_pDevice = alcOpenDevice(deviceName);
    if (!m_pDevice)
    {
        LogNoSoundDevice();
        return;
    }
    // A zero-terminated attribute list that asks for no auxiliary sends.
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    CreateContext(attributes);
}

cOpenAlBackend::cOpenAlBackend(const sLoopback& loopback) : m_bLoopback(true)
{
    // The loopback opener is an extension entry point fetched by name; a null result counts as no
    // device.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    m_pDevice = open ? open(nullptr) : nullptr;
    if (!m_pDevice)
    {
        LogNoSoundDevice();
        return;
    }
    // The loopback mix is fixed at 16-bit stereo frames at the requested rate, the layout that
    // RenderSamples hands out.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                 ALC_FREQUENCY, loopback.rate, ALC_MAX_AUXILIARY_SENDS, 0, 0};
    CreateContext(attributes);
}

std::unique_ptr<cOpenAlBackend> cOpenAlBackend::CreateLoopback(int rate)
{
    // Without the extension, the loopback entry points cannot be relied on, so no object is made.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        return nullptr;
    std::unique_ptr<cOpenAlBackend> backend(new cOpenAlBackend(sLoopback{rate}));
    // A failed device or context leaves m_bDeviceOpen false; the object is then dropped, and its
    // destructor closes whatever was opened.
    if (!backend->IsDeviceOpen())
        return nullptr;
    return backend;
}

// The game sends nothing to effect slots: without sends each of the library's voices is smaller.
void cOpenAlBackend::CreateContext(const int* attributes)
{
    m_pContext = alcCreateContext(m_pDevice, attributes);
    // ALC errors are logged after each step, but only the context's existence decides whether the
    // device counts as open.
    CheckAlcError(m_pDevice);
    alcMakeContextCurrent(m_pContext);
    CheckAlcError(m_pDevice);
    m_bDeviceOpen = m_pContext != nullptr;
    // Without a context, no listener is set and no channels are made, so AcquireChannel returns
    // null.
    if (!m_bDeviceOpen)
        return;
    SetListener();
    FillChannelPool();
}

cOpenAlBackend::~cOpenAlBackend()
{
    // Channels delete their sources and buffers through the context, so they go while it is still
    // current.
    DestroyChannels();
    if (m_pContext)
    {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_pContext);
    }
    if (m_pDevice)
        alcCloseDevice(m_pDevice);
}

void cOpenAlBackend::RenderSamples(int16_t* out, int frames)
{
    // Looked up once, on the first call, and shared by every back end.
    static LPALCRENDERSAMPLESSOFT render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    // Does nothing on a device opened by name or on a failed loopback, leaving out untouched.
    if (m_bLoopback && m_bDeviceOpen && render)
        render(m_pDevice, out, frames);
}

std::unique_ptr<cSoundChannel> cOpenAlBackend::CreateChannel()
{
    // Clears earlier errors so that the checks below see only these calls.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR)
        return nullptr;
    std::array<ALuint, cSoundChannel::kBufferCount> buffers{};
    alGenBuffers(cSoundChannel::kBufferCount, buffers.data());
    if (alGetError() != AL_NO_ERROR)
    {
        // A source without buffers is deleted; the null result makes FillChannelPool stop.
        alDeleteSources(1, &source);
        alGetError();
        return nullptr;
    }
    return std::make_unique<cOpenAlChannel>(source, buffers);
}
