#include "tests/e2e/MapOpening.h"
#include "tests/e2e/PlayerEyes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using MapOpening::kStepSeconds;

// A player who said "yes" to grandpa's tour and stopped before the hotels page: the first quest is at its step
// "build" and resumes there, with grandpa on the panel.
void SavedAtTheBuildStep(const std::filesystem::path& file)
{
    SavedGame::sProgress progress;
    progress.bonuses = {"research"};
    progress.activeQuests = {"first_steps"};
    progress.questProgress = {{"first_steps", "build"}};
    progress.questStartup = {{"first_steps", "on_resume"}};
    progress.characterQuests = {{"grandpa", {"first_steps"}}};
    SavedGame::WriteProgress(file, progress);
}

// The saved step's note shows on the map, and the map still answers: the first location opens from its button.
using SavedQuestStepTest = MapGameTest;

TEST_F(SavedQuestStepTest, APlayerSavedAtTheTourStepOpensTheFirstLocationFromTheMap)
{
    ASSERT_NO_FATAL_FAILURE(RestartOnTheMapWith(SavedAtTheBuildStep));
    ASSERT_TRUE(WaitForFileText(LogPath(), "A quest shows \"quests/first_steps/", kStepSeconds))
        << "waited for the tour's note on the map\n" << Log();
    ASSERT_NO_FATAL_FAILURE(OpenLocation("location1"));
    EXPECT_EQ(Log().find("runtime error"), std::string::npos) << Log();
}

} // namespace
