#pragma once

#include "engine/scene/neighbours/cLevelService.h"
#include "engine/scene/neighbours/cQuestService.h"
#include "engine/scene/neighbours/cSoundService.h"

// The stand-ins the game uses while the sound, quest and level subsystems are not there: each answers as a game
// without that subsystem would (no audio device, no quests, no level) and does nothing.
class cSilentSound : public cSoundService
{
public:
    bool IsDeviceOpen() const override { return false; }
    void PlaySound(const std::string&, bool, float, float) override {}
    void PlayMusic(const std::string&, float, float) override {}
    using cSoundService::PlayMusic;
    bool IsSoundPlaying(const std::string&) const override { return false; }
    void CollectFinished() override {}
};

class cSilentQuests : public cQuestService
{
public:
    void Update(float) override {}
    void HideAll() override {}
    void Reset() override {}
    bool OnLevelStart(const std::string&) override { return false; }
    void OnCharacterClick(const std::string&) override {}
    void ShowSuperWorking(const std::string&, cGameObject*) override {}
    void HideSuperWorking(const std::string&) override {}
    bool IsControlAllowed() const override { return true; }
    cGameObject* GetClickTarget() const override { return nullptr; }
    bool HasCurrentForm() const override { return false; }
};

class cSilentLevel : public cLevelService
{
public:
    cGameObject* GetCurrentLevel() const override { return nullptr; }
    cGameObject* FindBuildingAt(int) const override { return nullptr; }
    void DrownTourist() override {}
};
