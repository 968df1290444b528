#pragma once

#include "engine/app/profiles/cProfileData.h"

class cGameObject;
class cMemoryStream;
class cProfileSettingsStore;

// One player's profile: the personal settings, the per-profile listener blocks and the game's saved state (the
// game data of the derived class). Its file is the encoded name with ".profile" in the engine directory.
class cProfile : public cProfileData
{
public:
    cProfile();

    void WriteSettings(cStream& stream) override;
    bool ReadSettings(cStream& stream, int formatVersion) override;

    // Loads from the profile's own file.
    virtual void Load();
    // Called at the end of applying the settings.
    virtual void OnBecameCurrent() {}
    virtual void OnClosed() {}
    // Fills a form with the profile's summary.
    virtual void ShowInfo(cGameObject* target) { (void)target; }

    bool SaveToFile(const std::string& path);
    void LoadFromFile(const std::string& path);
    // Loads from the bytes of a profile file; true when they were intact and read completely. The path names the
    // file in the log lines of the readers (GetSourcePath).
    bool LoadFromBytes(cMemoryStream& fileBytes, const std::string& path);

    std::string GetFilePath() const;
    bool Save();
    void Close(bool save);
    void ApplySettings(bool loadFirst);

    bool IsLoaded() const { return m_bLoaded; }
    // The file the profile was last loaded from; empty before a load from a file.
    const std::string& GetSourcePath() const { return m_sourcePath; }
    bool GetSystemCursor() const { return m_bSystemCursor; }
    bool GetHardwareCursor() const { return m_bHardwareCursor; }
    float GetSoundVolume() const { return m_fSoundVolume; }
    float GetMusicVolume() const { return m_fMusicVolume; }
    bool GetWindow() const { return m_bWindow; }
    bool GetWidescreen() const { return m_bWidescreen; }

protected:
    // Pushes the settings into the store; a changed window or widescreen mode resets the graphics device.
    void PushSettings(cProfileSettingsStore& settings) const;

    bool m_bSystemCursor = false;
    bool m_bHardwareCursor = false;
    float m_fSoundVolume = 0.7f;
    float m_fMusicVolume = 0.7f;
    bool m_bWindow = false;
    bool m_bWidescreen = false;
    bool m_bLoaded = true;

private:
    std::string m_sourcePath;
};
