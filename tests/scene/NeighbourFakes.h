/*
 * Recording fakes for the sound, quest and level services. Each action call appends one formatted
 * line to `calls`, so tests compare exact strings in call order. Each query returns a public field
 * that the test sets beforehand. The level fake counts drownings instead of recording text.
 */
#pragma once

#include "engine/scene/neighbours/cLevelService.h"
#include "engine/scene/neighbours/cQuestService.h"
#include "engine/scene/neighbours/cSoundService.h"

#include <string>
#include <vector>

// Recording stand-ins for the sound, quest and level subsystems: every call is written into `calls`, and the
// answers are fields a test sets.
class cRecordingSound : public cSoundService
{
public:
    bool IsDeviceOpen() const override { return m_bDeviceOpen; }
    void PlaySound(const std::string& sound, bool loop, float fadeIn, float volume) override
    {
        // std::to_string writes a bool as "1" or "0" and a float with six decimals, for example
        // "0.500000".
        calls.push_back("sound " + sound + " " + std::to_string(loop) + " " + std::to_string(fadeIn) + " " +
                        std::to_string(volume));
    }
    void PlayMusic(const std::string& sound, float fade, float volume) override
    {
        calls.push_back("music " + sound + " " + std::to_string(fade) + " " + std::to_string(volume));
    }
    using cSoundService::PlayMusic;
    // Only the single name in m_playing counts as playing, and the empty default matches only an
    // empty name.
    bool IsSoundPlaying(const std::string& sound) const override { return sound == m_playing; }
    void CollectFinished() override { calls.push_back("collect"); }

    std::vector<std::string> calls;
    bool m_bDeviceOpen = true;
    std::string m_playing;
};

class cRecordingQuests : public cQuestService
{
public:
    void Update(float dt) override { calls.push_back("update " + std::to_string(dt)); }
    void HideAll() override { calls.push_back("hide all"); }
    void Reset() override { calls.push_back("reset"); }
    bool OnLevelStart(const std::string& location) override
    {
        calls.push_back("level start " + location);
        return m_bHandlesLevelStart;
    }
    void OnCharacterClick(const std::string& character) override { calls.push_back("click " + character); }
    // Only the scene name is recorded. The object pointer is ignored.
    void ShowSuperWorking(const std::string& scene, cGameObject*) override { calls.push_back("show " + scene); }
    void HideSuperWorking(const std::string& scene) override { calls.push_back("hide " + scene); }
    bool IsControlAllowed() const override { return m_bControlAllowed; }
    cGameObject* GetClickTarget() const override { return m_pClickTarget; }
    bool HasCurrentForm() const override { return m_bHasCurrentForm; }
    bool IsManualStop() const override { return m_bManualStop; }
    void OnDialogClosed(const std::string& form) override { calls.push_back("closed " + form); }

    std::vector<std::string> calls;
    bool m_bManualStop = false;
    bool m_bHandlesLevelStart = false;
    bool m_bControlAllowed = false;
    bool m_bHasCurrentForm = false;
    cGameObject* m_pClickTarget = nullptr;
};

class cRecordingLevel : public cLevelService
{
public:
    cGameObject* GetCurrentLevel() const override { return m_pLevel; }
    // A building is found only at m_buildingCell. The default of -1 is never matched by a cell of
    // 0 or more.
    cGameObject* FindBuildingAt(int cell) const override { return cell == m_buildingCell ? m_pBuilding : nullptr; }
    void DrownTourist() override { ++drowned; }

    cGameObject* m_pLevel = nullptr;
    cGameObject* m_pBuilding = nullptr;
    int m_buildingCell = -1;
    int drowned = 0;
};
