#include "tests/e2e/ButtonClicks.h"
#include "tests/e2e/ContentGame.h"
#include "tests/e2e/MainMenuSteps.h"
#include "tests/e2e/MapOpening.h"
#include "tests/e2e/PlayerEyes.h"
#include "tests/e2e/ScreenPixels.h"
#include "tests/support/TitledWindow.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using MapOpening::kGlobalPanel;
using PlayerEyes::sPoint;
using ScreenPixels::ShowsAnswerButton;

constexpr double kPortraitStepSeconds = 60.0;
constexpr const char* kPortraitPlayerName = "Skier";
// The first quest's greeting and the note its "yes" leads to, as the quest manager logs them when they show.
constexpr const char* kPortraitGreeting = "A quest shows \"quests/first_steps/welcome\"";
constexpr const char* kTourNote = "A quest shows \"quests/first_steps/open\"";
constexpr const char* kPortraitAnswered = "is answered with";
// Grandpa's portrait on the map, as the global panel logs where it stands.
constexpr const char* kGrandpa = "line/chars/grandpa";
constexpr int kYes = 1, kNotNow = 2;

std::string Offer(int answer)
{
    return "offers its answer " + std::to_string(answer) + " at ";
}

// A new player who answers "Not now" to grandpa's offer to show the way gets the question back from grandpa's
// portrait on the map, where the global panel's log says it stands, and "Yes, please" then starts the tour.
class PortraitQuestionTest : public ::testing::Test, protected cContentGame
{
protected:
    void SetUp() override { ASSERT_TRUE(Start()) << display.Error(); }

    bool WaitForMore(const std::string& text, size_t before) const
    {
        return WaitUntil(kPortraitStepSeconds, [&] { return PlayerEyes::Count(Log(), text) > before; });
    }
    // Where the last line offering the answer says its button is.
    std::optional<sPoint> AnswerPoint(int answer) const
    {
        return PlayerEyes::PointAfter(PlayerEyes::LastLine(Log(), Offer(answer)), Offer(answer));
    }
    // Frames begun after the call until one shows the answer's button at its point (or no longer shows it); the last
    // one stays in `image`.
    bool WaitForAnswerButton(const sPoint& at, bool shown)
    {
        return window->WaitForFrame(image, kPortraitStepSeconds,
                                    [&] { return ShowsAnswerButton(image, at) == shown; },
                                    std::chrono::milliseconds(250));
    }
    // Clicks the question's answer where the log says it is until the quest manager's form logs the answer.
    bool Answer(int answer)
    {
        const size_t answered = PlayerEyes::Count(Log(), kPortraitAnswered);
        const std::optional<sPoint> at = AnswerPoint(answer);
        return at && ButtonClicks::ClickUntil(*window, *at, [&] {
            return PlayerEyes::Count(Log(), kPortraitAnswered) > answered;
        }, kPortraitStepSeconds);
    }

    // A first start: the name typed into the main menu's box, the new player's story gone by, then Play until the
    // map opens.
    void BecomeNewPlayerOnTheMap()
    {
        game.emplace(GameProcessOptions(display, root, "stderr.txt"));
        ASSERT_TRUE(game->Started());
        window.emplace(display.Display(), kGameTitle, &*game);
        ASSERT_TRUE(window->Find(kGameStartSeconds)) << "waited for the game's window\n" << Log();
        ASSERT_TRUE(WaitForFileText(LogPath(), "The main menu shows", kGameStartSeconds)) << Log();
        const std::filesystem::path profiles = root.Path() / kGameProfileFolder / "profiles.data";
        ASSERT_TRUE(MainMenuSteps::EnterName(*window, LogPath(), kPortraitPlayerName, [&] {
            return std::filesystem::exists(profiles);
        })) << "waited for the player list the new name writes\n" << Log();
        ASSERT_TRUE(MainMenuSteps::LetTheStoryGoBy(*window)) << "waited for the menu after the story\n" << Log();
        const size_t maps = PlayerEyes::Count(Log(), "The level map opens");
        const std::string opened = ButtonClicks::ClickButton(*window, LogPath(), MainMenuSteps::kMainMenu,
                                                             MapOpening::kPlayButton, [&] {
            return ButtonClicks::HasMore(LogPath(), "The level map opens", maps);
        }, kPortraitStepSeconds);
        ASSERT_TRUE(opened.empty()) << opened << "\n" << Log();
    }

    std::optional<ChildProcess> game;
    std::optional<TitledWindow> window;
    cWindowImage image;
};

TEST_F(PortraitQuestionTest, ANewPlayerWhoSaidNotNowGetsTheTourFromGrandpasPortrait)
{
    ASSERT_NO_FATAL_FAILURE(BecomeNewPlayerOnTheMap());

    // Grandpa greets the new player on the map; "Not now" puts the tour off and the question goes.
    ASSERT_TRUE(WaitForFileText(LogPath(), kPortraitGreeting, kPortraitStepSeconds))
        << "waited for grandpa's greeting\n" << Log();
    ASSERT_TRUE(WaitForMore(Offer(kNotNow), 0)) << "waited for the greeting's answers\n" << Log();
    const std::optional<sPoint> notNow = AnswerPoint(kNotNow);
    ASSERT_TRUE(notNow) << Log();
    ASSERT_TRUE(WaitForAnswerButton(*notNow, true)) << "the greeting never showed its answer where the log says";
    ScreenPixels::KeepScreenshot(image, "portrait_question_first");
    ASSERT_TRUE(Answer(kNotNow)) << "waited for \"Not now\" to be taken\n" << Log();
    ASSERT_TRUE(WaitForAnswerButton(*notNow, false)) << "the question stayed after \"Not now\"";
    ScreenPixels::KeepScreenshot(image, "portrait_question_put_off");

    // A click on grandpa's portrait asks again, beside the portrait, with both answers.
    const std::optional<sPoint> portrait =
        ButtonClicks::WaitForButton(LogPath(), kGlobalPanel, kGrandpa, kPortraitStepSeconds);
    ASSERT_TRUE(portrait) << "the global panel never said where grandpa's portrait stands\n" << Log();
    const size_t greetings = PlayerEyes::Count(Log(), kPortraitGreeting);
    const size_t offers = PlayerEyes::Count(Log(), Offer(kYes));
    ASSERT_TRUE(ButtonClicks::ClickUntil(*window, *portrait, [&] {
        return PlayerEyes::Count(Log(), kPortraitGreeting) > greetings;
    }, kPortraitStepSeconds)) << "clicked grandpa's portrait; waited for the greeting again\n" << Log();
    EXPECT_NE(Log().find("The player clicks the portrait of \"grandpa\""), std::string::npos) << Log();
    ASSERT_TRUE(WaitForMore(Offer(kYes), offers)) << "waited for the question's answers again\n" << Log();
    const std::optional<sPoint> yes = AnswerPoint(kYes);
    ASSERT_TRUE(yes) << Log();
    ASSERT_TRUE(WaitForAnswerButton(*yes, true)) << "the question asked again never showed its answer";
    ScreenPixels::KeepScreenshot(image, "portrait_question_again");

    // "Yes, please" starts the tour: grandpa's note points at the first location.
    ASSERT_TRUE(Answer(kYes)) << "waited for \"Yes, please\" to be taken\n" << Log();
    EXPECT_TRUE(WaitForFileText(LogPath(), kTourNote, kPortraitStepSeconds))
        << "waited for the tour's first note\n" << Log();
}

} // namespace
