#include "tests/e2e/MapOpening.h"
#include "tests/e2e/PlayerEyes.h"
#include "tests/e2e/ScreenPixels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

using MapOpening::kStepSeconds;
using PlayerEyes::sPoint;
using ScreenPixels::ShowsAnswerButton;

constexpr const char* kRidge = "A quest shows \"quests/lost_things/offer\"";
constexpr const char* kLodge = "A quest shows \"quests/lodge_cards/invite\"";
constexpr const char* kLater = "offers its answer 2 at ";
constexpr const char* kQuestionAnswered = "is answered with";

// A player with two questions open: grandpa's search for the ridge's lost things and the instructor's cards at the
// lodge, both asked again at the next start.
void TwoQuestionsOpen(const std::filesystem::path& file)
{
    SavedGame::sProgress progress;
    progress.bonuses = {"research"};
    progress.activeQuests = {"lost_things", "lodge_cards"};
    progress.questProgress = {{"lost_things", "offer"}, {"lodge_cards", "invited"}};
    progress.questStartup = {{"lost_things", "on_resume"}, {"lodge_cards", "on_resume"}};
    progress.characterQuests = {{"grandpa", {"lost_things"}}, {"instructor", {"lodge_cards"}}};
    SavedGame::WriteProgress(file, progress);
}

// The map asks one question at a time: the cards wait for the search's answer, then show.
using QuestQuestionsScreenTest = MapGameTest;

TEST_F(QuestQuestionsScreenTest, TheSecondQuestionShowsOnceTheFirstIsAnswered)
{
    ASSERT_NO_FATAL_FAILURE(RestartOnTheMapWith(TwoQuestionsOpen));
    ASSERT_TRUE(WaitForFileText(LogPath(), kRidge, kStepSeconds)) << "waited for grandpa's question\n" << Log();
    ASSERT_TRUE(WaitForFileText(LogPath(), kLater, kStepSeconds)) << "waited for its answers\n" << Log();
    const std::optional<sPoint> later = PlayerEyes::PointAfter(PlayerEyes::LastLine(Log(), kLater), kLater);
    ASSERT_TRUE(later) << Log();
    cWindowImage image;
    ASSERT_TRUE(window->WaitForFrame(image, kStepSeconds, [&] { return ShowsAnswerButton(image, *later); }))
        << "the search's question never showed its answer where the log says\n" << Log();
    ScreenPixels::KeepScreenshot(image, "questions_first");
    EXPECT_EQ(Log().find(kLodge), std::string::npos) << "the cards asked over the search\n" << Log();
    // Clicked until the search's question takes the answer: a second click once it has would answer the cards'.
    const size_t answered = PlayerEyes::Count(Log(), kQuestionAnswered);
    ASSERT_TRUE(ButtonClicks::ClickUntil(*window, *later,
                                         [&] { return PlayerEyes::Count(Log(), kQuestionAnswered) > answered; },
                                         kStepSeconds))
        << "waited for the search's question to take its answer\n" << Log();
    ASSERT_TRUE(WaitForFileText(LogPath(), kLodge, kStepSeconds))
        << "waited for the cards' question after the search's answer\n" << Log();
    ASSERT_TRUE(WaitUntil(kStepSeconds, [&] { return PlayerEyes::Count(Log(), kLater) >= 2; })) << Log();
    const std::optional<sPoint> laterAgain = PlayerEyes::PointAfter(PlayerEyes::LastLine(Log(), kLater), kLater);
    ASSERT_TRUE(laterAgain) << Log();
    ASSERT_TRUE(window->WaitForFrame(image, kStepSeconds, [&] { return ShowsAnswerButton(image, *laterAgain); }))
        << "the cards' question never showed its answer where the log says\n" << Log();
    ScreenPixels::KeepScreenshot(image, "questions_second");
}

} // namespace
