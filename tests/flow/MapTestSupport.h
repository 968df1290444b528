#pragma once

#include "engine/app/profiles/cProfileManager.h"
#include "engine/scene/cSceneManager.h"
#include "game/progress/cGameState.h"
#include "tests/app/profiles/ProfileTestSupport.h"
#include "tests/gamekit/cGameLogicKit.h"
#include "tests/scene/NeighbourFakes.h"

#include <gtest/gtest.h>

#include <string>

// The player "Ann", made and chosen in a scratch profiles folder: the current game state, or null.
inline cGameState* StartTestPlayer(cMapSettingsStore& settings, const TempDir& profiles)
{
    cProfileManager* manager = cProfileManager::GetInstance();
    settings.values = {{"engine_directory", profiles.Str()}};
    manager->SetSettingsStore(&settings);
    manager->Init(CreateGameState, nullptr, cGameState::kGameDataVersion, 0);
    if (!manager->CreateProfile(u"Ann") || !manager->SelectProfile(u"Ann"))
        return nullptr;
    return cGameState::GetCurrent();
}

// A level map's world for tests: a content folder with the scenes and location files a test writes, the services,
// a current player, and recording sound and quests installed in the scene.
class MapTestBase : public ::testing::Test
{
protected:
    // A location file: the income each result adds (100 for every result) and the availability attributes.
    static std::string LocationFile(const std::string& name, const std::string& availability)
    {
        return "<" + name + R"(><settings none_money="100" bronze_money="100" silver_money="100" gold_money="100"/>
            <availability )" + availability + "/></" + name + ">";
    }
    // Numbered locations under the container, each with its route marks, their shadows, and the bonus row.
    static std::string MapScene(int locations, const std::string& extra = "")
    {
        std::string scene = R"(<map><object name="zoom_parent"><object name="zoom_parent_scale">)";
        std::string shadows;
        for (int i = 1; i <= locations; ++i)
        {
            const std::string name = "location" + std::to_string(i);
            scene += "<object name=\"" + name +
                     R"("><object name="route"><object name="available"/><object name="complete"/></object></object>)";
            shadows += "<object name=\"" + name + "\"/>";
        }
        return scene + "<object name=\"shadow\">" + shadows + "</object>" + extra + "</object></object></map>";
    }

    // Over the test's own folder, or over the game's content when one is named.
    void StartWorld(const char* content = nullptr)
    {
        if (content)
            kit.StartIn(content);
        else
        {
            kit.WriteScene("cup", R"(<cup><object name="passed"/><object name="bronze"/><object name="silver"/>
                <object name="gold"/></cup>)");
            kit.WriteScene("level_sfx", "<level_sfx/>");
            kit.Start();
        }
        state = StartTestPlayer(settings, profiles);
        ASSERT_NE(state, nullptr);
        GetSceneManager()->SetSound(&sound);
        GetSceneManager()->SetQuests(&quests);
        quests.m_bControlAllowed = true;
    }
    void TearDown() override
    {
        if (kit.IsStarted())
        {
            GetSceneManager()->SetSound(nullptr);
            GetSceneManager()->SetQuests(nullptr);
        }
    }
    static cProfileManager* Profiles() { return cProfileManager::GetInstance(); }
    void Pass(int location, int rank, int tourists = 0)
    {
        state->m_locations["location" + std::to_string(location)] = {rank, tourists};
    }

    TempDir profiles;
    cMapSettingsStore settings;
    cGameLogicKit kit;
    cRecordingSound sound;
    cRecordingQuests quests;
    cGameState* state = nullptr;
};
