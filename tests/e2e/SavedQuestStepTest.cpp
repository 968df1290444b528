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

// The lab and back with the note up: the map brings the note and its arrow back (the quests hear of no such move),
// and the map still answers.
TEST_F(SavedQuestStepTest, TheTourNoteComesBackWhenThePlayerReturnsFromTheLab)
{
    ASSERT_NO_FATAL_FAILURE(RestartOnTheMapWith(SavedAtTheBuildStep));
    ASSERT_TRUE(WaitForFileText(LogPath(), "A quest shows \"quests/first_steps/open\"", kStepSeconds))
        << "waited for the tour's note on the map\n" << Log();
    const size_t maps = PlayerEyes::Count(Log(), "The level map is ready");
    ASSERT_EQ(ButtonClicks::ClickButton(*window, LogPath(), "global_panel", "line/bonus/research", [&] {
        return Log().find("The research lab opens") != std::string::npos;
    }, kStepSeconds), "") << Log();
    ASSERT_EQ(ButtonClicks::ClickButton(*window, LogPath(), "research_lab", "back/back", [&] {
        return Log().find("The research lab closes") != std::string::npos;
    }, kStepSeconds), "") << Log();
    ASSERT_TRUE(WaitUntil(kStepSeconds, [&] { return ButtonClicks::HasMore(LogPath(), "The level map is ready", maps); }))
        << "waited for the map again\n" << Log();
    EXPECT_TRUE(WaitForFileText(LogPath(), "The map shows again: the quests' forms", kStepSeconds)) << Log();
    const std::string again = PlayerEyes::LastLine(Log(), "The map shows again");
    EXPECT_NE(again.find("\"quest_note"), std::string::npos) << again;
    EXPECT_NE(again.find("\"super_arrow\""), std::string::npos) << again;
    cWindowImage image;
    if (window->CaptureNewFrame(image))
        ScreenPixels::KeepScreenshot(image, "tour_note_after_lab");
    ASSERT_NO_FATAL_FAILURE(OpenLocation("location1"));
    EXPECT_EQ(Log().find("runtime error"), std::string::npos) << Log();
}

} // namespace
