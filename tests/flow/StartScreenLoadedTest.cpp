/*
 * Tests how the start screen behaves once loading has finished, on an application whose window and
 * clock are fakes that write into the fixture's window and now fields. Each test calls Begin
 * before it needs content. Begin writes the options scene, starts the menu support and loads the
 * exit texts. LoadEverything runs every loading stage on this thread, then one update and one
 * frame so the done flag is seen. Close sends a close request through the application and draws a
 * frame, and the tests then answer the question box and check whether a quit was requested.
 */
#include "engine/app/shell/cWin32Application.h"
#include "engine/forms/menus/cGameMainMenu.h"
#include "game/flow/ExitQuestion.h"
#include "game/flow/cGame.h"
#include "game/flow/cStartScreen.h"
#include "tests/app/FakePlatform.h"
#include "tests/forms/MenuTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Gives the question box its title and question phrases, which the tests compare against the box's
// texts.
const char* const kExitTexts = R"(<phrase name="exit_title" text="Leaving"/><phrase name="quit_game" text="quit?"/>)";

// The start screen once it has built everything, on an application with a scripted window; the boxes and the
// options window are built from plain scenes.
class StartScreenLoadedTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        application = cWin32Application::GetInstance();
        // The fake window and clock get pointers to the window and now fields, so the tests can
        // read back values such as window.title and window.destroyed.
        application->UsePlatform(std::make_unique<FakeWindow>(&window), std::make_unique<FakeClock>(&now));
    }
    void Begin()
    {
        // The options window is built from a plain scene that holds only a close button.
        dir.Write("data/options.rscene", PlainScene("options", "window_options", {"close"}));
        Start();
        LoadTexts(kExitTexts);
    }
    // The start screen's stages run to the end on this thread; its next update sees the done flag.
    void LoadEverything()
    {
        auto* start = new cStartScreen(&manager->GetRoot());
        start->SetPause(nullptr);
        // RunStage returns false only on the call after the last stage, so this loop runs every
        // stage.
        while (start->RunStage())
            ;
        start->Update(0.1f);
        Frame();
    }
    void Close()
    {
        sWindowEvent close;
        close.kind = sWindowEvent::EVENT_CLOSE_REQUEST;
        application->HandleEvent(close);
        Frame();
    }

    FakeWindow::Record window;
    double now = 0.0;
    cWin32Application* application = nullptr;
};

TEST_F(StartScreenLoadedTest, AfterLoadingTheCloseButtonAsksAndOnlyYesQuits)
{
    Begin();
    LoadEverything();
    Close();
    ASSERT_TRUE(GetQuestionBox()->IsBusy());
    EXPECT_EQ(Said(GetQuestionBox()), "quit?");
    EXPECT_EQ(GetQuestionBox()->FindDescendant("text_title")->GetPropertyString("text"), "Leaving");
    Press(GetQuestionBox(), "no");
    EXPECT_FALSE(application->IsQuitRequested());
    EXPECT_FALSE(window.destroyed);

    for (int frame = 0; frame < 5; ++frame)
        Frame();
    Close();
    Press(GetQuestionBox(), "yes");
    EXPECT_TRUE(application->IsQuitRequested());
}

TEST_F(StartScreenLoadedTest, TheMainMenusOptionsWindowSoundsAsItComesAndGoes)
{
    Begin();
    LoadEverything();
    auto* menu = static_cast<cGameMainMenu*>(manager->GetRoot().FindChild("Main Menu"));
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->GetOptions(), nullptr);
    sound.calls.clear();
    menu->GetOptions()->Show();
    menu->GetOptions()->Hide();
    // Showing and then hiding each play the same sound once, so two identical calls are expected.
    const std::vector<std::string> expected(2, "sound ingame_menu 0 0.000000 1.000000");
    EXPECT_EQ(sound.calls, expected);
}

TEST_F(StartScreenLoadedTest, TheGameObjectTitlesTheWindowWithTheGamesName)
{
    LoadTexts(R"(<phrase name="game_title" text="Frostmarrowbay"/>)");
    window.title = "Loading...";
    // Constructing the game alone retitles the fake window from the game_title phrase.
    cGame game;
    EXPECT_EQ(window.title, "Frostmarrowbay");
}

TEST_F(StartScreenLoadedTest, AQuestionBoxWithoutItsSceneQuitsAtOnceWithALogLine)
{
    // The question box's scene has no children, so a close request finds no box to show and quits
    // at once.
    dir.Write("data/mb_yn.rscene", "<mb_yn/>");
    Begin();
    testing::internal::CaptureStderr();
    CloseRequestExit();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no box to show"), std::string::npos);
    EXPECT_TRUE(application->IsQuitRequested());
}

} // namespace
