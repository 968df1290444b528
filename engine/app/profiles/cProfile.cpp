/*
 * Implements a profile's file round trip. Saving serializes into a memory payload and writes it
 * through the checksummed container. Loading unwraps the container, and falls back to the
 * container-less layout only while the manager holds a legacy list. Settings flow both ways:
 * WriteSettings first refreshes the fields from the settings store, and ApplySettings pushes the
 * loaded fields back into it. m_bLoaded records each load's outcome and gates ApplySettings. A
 * file the manager holds is never written and loads as a fresh profile.
 */
#include "engine/app/profiles/cProfile.h"

#include "engine/app/profiles/ProfileFiles.h"
#include "engine/core/io/StreamHelpers.h"
#include "engine/app/profiles/cProfileManager.h"
#include "engine/app/profiles/cProfileSettingsStore.h"
#include "engine/core/properties/PropertyText.h"
#include "engine/core/cLogger.h"
#include "engine/core/io/cMemoryStream.h"

namespace
{
constexpr uint32_t kPayloadReserve = 1024 * 1024;

cProfileSettingsStore* Settings()
{
    // Returns null when the manager has no store; each caller checks for that.
    return cProfileManager::GetInstance()->GetSettingsStore();
}

bool ReadFlag(cStream& stream, bool& flag)
{
    uint8_t byte = 0;
    if (!StreamReadU8(stream, byte))
        return false;
    // Any nonzero byte reads as true.
    flag = byte != 0;
    return true;
}
} // namespace

cProfile::cProfile()
{
    const cProfileListenerRegistry& registry = cProfileManager::GetInstance()->GetListenerRegistry();
    // A profile without a file starts in the registry's default window and widescreen modes.
    m_bWindow = registry.GetDefaultWindowed();
    m_bWidescreen = registry.GetDefaultWidescreen();
}

void cProfile::WriteSettings(cStream& stream)
{
    // A saved profile holds what the options last set, so the values come from the configuration.
    if (cProfileSettingsStore* settings = Settings())
    {
        m_bSystemCursor = StringToBool(settings->GetText("system_cursor"));
        m_bHardwareCursor = StringToBool(settings->GetText("hardware_cursor"));
        m_bWindow = StringToBool(settings->GetText("video.window"));
        m_fSoundVolume = TextToFloat(settings->GetText("sound_volume"));
        m_fMusicVolume = TextToFloat(settings->GetText("music_volume"));
        m_bWidescreen = StringToBool(settings->GetText("video.widescreen"));
    }
    StreamWriteFloat(stream, m_fSoundVolume);
    StreamWriteFloat(stream, m_fMusicVolume);
    // The flag order is fixed (system cursor, hardware cursor, window, widescreen), and
    // ReadSettings reads the flags back in the same order.
    for (bool flag : {m_bSystemCursor, m_bHardwareCursor, m_bWindow, m_bWidescreen})
        StreamWriteU8(stream, flag ? 1 : 0);
}

bool cProfile::ReadSettings(cStream& stream, int formatVersion)
{
    if (!StreamReadFloat(stream, m_fSoundVolume) || !StreamReadFloat(stream, m_fMusicVolume) ||
        !ReadFlag(stream, m_bSystemCursor))
        return false;
    // Version 101 added the hardware cursor and window flags, and version 104 added widescreen.
    // For example, version 102 reads two floats and three flags and leaves m_bWidescreen as it
    // was.
    if (formatVersion >= 101 && (!ReadFlag(stream, m_bHardwareCursor) || !ReadFlag(stream, m_bWindow)))
        return false;
    return formatVersion < 104 || ReadFlag(stream, m_bWidescreen);
}

void cProfile::Load()
{
    LoadFromFile(GetFilePath());
}

bool cProfile::SaveToFile(const std::string& path)
{
    // The held file is refused before any payload is built, so its bytes are never overwritten.
    if (cProfileManager::GetInstance()->IsFileHeld(path))
    {
        LOG_WARNING("Profile file %s holds damaged bytes that could not be kept aside; this run's game is not saved "
                    "over them",
                    path.c_str());
        return false;
    }
    cMemoryStream payload;
    payload.SetCapacity(kPayloadReserve);
    Serialize(payload);
    return WritePlayerFile(path, payload, true);
}

void cProfile::LoadFromFile(const std::string& path)
{
    if (cProfileManager::GetInstance()->IsFileHeld(path))
    {
        // Its damaged bytes were reported when the file was held; the player plays on from the start.
        m_bLoaded = true;
        // Marked loaded, so ApplySettings goes on with the current values and the manager's repair
        // path does not take the profile for damaged again.
        return;
    }
    if (!PlayerFileExists(path))
    {
        // No file yet: the profile keeps its current values. A player made in an earlier run had one.
        if (!cProfileManager::GetInstance()->IsNewProfile(m_name))
            LOG_WARNING("Profile file %s of a listed player is missing; the player goes on from the start",
                        path.c_str());
        m_bLoaded = true;
        return;
    }
    cMemoryStream bytes;
    if (!ReadPlayerFile(path, bytes))
    {
        // An unreadable file leaves the profile unloaded, and ApplySettings then stops before
        // pushing any settings.
        m_bLoaded = false;
        return;
    }
    if (!LoadFromBytes(bytes, path))
        LOG_ERROR("Profile file %s is damaged", path.c_str());
}

bool cProfile::LoadFromBytes(cMemoryStream& fileBytes, const std::string& path)
{
    // The path is recorded before any read, so the readers' log lines can name it even when
    // reading fails.
    m_sourcePath = path;
    cMemoryStream payload;
    // Reading starts from the first byte, whatever position the stream was left at.
    fileBytes.Seek(0, cStream::ORIGIN_BEGIN);
    if (ReadChecksummedBlock(fileBytes, payload))
    {
        m_bLoaded = Deserialize(payload, false);
        return m_bLoaded;
    }
    if (cProfileManager::GetInstance()->IsLegacyList())
    {
        // Files of the old list layout have no container: the whole file is game data.
        fileBytes.Seek(0, cStream::ORIGIN_BEGIN);
        return Deserialize(fileBytes, true);
    }
    m_bLoaded = false;
    return false;
}

void cProfile::PushSettings(cProfileSettingsStore& settings) const
{
    settings.SetText("system_cursor", BoolToString(m_bSystemCursor));
    settings.SetText("hardware_cursor", BoolToString(m_bHardwareCursor));
    settings.SetText("sound_volume", FloatToString(m_fSoundVolume));
    settings.SetText("music_volume", FloatToString(m_fMusicVolume));
    // Only a change to window or widescreen mode rewrites those two keys and resets the graphics.
    // Switching from windowed to fullscreen causes one reset; a volume change causes none.
    if (StringToBool(settings.GetText("video.widescreen")) == m_bWidescreen &&
        StringToBool(settings.GetText("video.window")) == m_bWindow)
        return;
    settings.SetText("video.widescreen", BoolToString(m_bWidescreen));
    settings.SetText("video.window", BoolToString(m_bWindow));
    const cProfileHooks& hooks = cProfileManager::GetInstance()->GetHooks();
    if (hooks.resetGraphics)
        hooks.resetGraphics();
}

std::string cProfile::GetFilePath() const
{
    // False selects the engine directory, not the save-slot folder.
    return GetProfileFilePath(m_name, false);
}

bool cProfile::Save()
{
    return SaveToFile(GetFilePath());
}

void cProfile::Close(bool save)
{
    if (save)
        Save();
    OnClosed();
}

void cProfile::ApplySettings(bool loadFirst)
{
    if (loadFirst)
        Load();
    // An unloaded profile neither pushes its settings nor gets OnBecameCurrent.
    if (!m_bLoaded)
        return;
    if (cProfileSettingsStore* settings = Settings())
        PushSettings(*settings);
    OnBecameCurrent();
}
