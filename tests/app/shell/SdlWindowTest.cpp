/*
 * Runs the application's real SDL window on a private X server and sends it real X input from
 * outside, checking that close requests, double clicks and full-screen mode come back through the
 * application's handlers and state. SetUp starts the server, clears SDL_VIDEODRIVER so an
 * inherited setting cannot steer SDL away from that display, creates the window and finds its X id
 * by title. Every later command addresses that id. RunUntil acts from inside the game loop, so the
 * loop is running while the resulting events arrive.
 */
#include "engine/app/shell/cWin32Application.h"
#include "engine/core/SingletoneBase.h"
#include "tests/app/RecordingGame.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/XWindowCommands.h"
#include "tests/support/XvfbServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

struct WindowHandler
{
    int OnCall(int argument)
    {
        calls.push_back(argument);
        // Optional hook, run after the call is recorded.
        if (onCall)
            onCall();
        return 0;
    }
    std::vector<int> calls;
    std::function<void()> onCall;
};

// The real SDL window in a private X server.
class SdlWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.Start()) << display.Error();
        unsetenv("SDL_VIDEODRIVER");
        SingletoneBase::DestroyAll();
        app = cWin32Application::GetInstance();
        cStartParams params;
        params.singleInstance = false;
        ASSERT_TRUE(app->CreateMainWindow(params, "fmb", "Window test"));
        window = FindWindowByTitle(display.Display(), "Window test", 20.0);
        ASSERT_NE(window, 0u);
    }
    void TearDown() override { SingletoneBase::DestroyAll(); }

    // Runs the loop; the action runs once on the first frame; the loop ends when done() says so or after a
    // generous limit.
    void RunUntil(const std::function<void()>& action, const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        game.onUpdate = [&](size_t frame) {
            if (frame == 1)
                action();
            // Quit is asked on every later frame too; the deadline turns a missing event into a
            // failed expectation rather than a hung test.
            if (done() || std::chrono::steady_clock::now() > deadline)
                app->Quit();
        };
        app->RunGame(&game);
    }

    XvfbServer display;
    cWin32Application* app = nullptr;
    unsigned long window = 0;
    RecordingGame game;
};

TEST_F(SdlWindowTest, CloseCommandReachesTheCloseHandler)
{
    WindowHandler close;
    app->SetCloseHandler(MakeFunctor(&close, &WindowHandler::OnCall));
    // An ASSERT inside the lambda only returns from the lambda; the loop still ends through the
    // deadline if the request fails.
    RunUntil([&] { ASSERT_TRUE(SendCloseRequest(display.Display(), window)); }, [&] { return !close.calls.empty(); });
    EXPECT_EQ(close.calls, std::vector<int>{0});
    EXPECT_NE(app->GetWindowHandle(), nullptr) << "a close handler keeps the window";
}

TEST_F(SdlWindowTest, DoubleClickReachesTheButtonHandler)
{
    WindowHandler left;
    app->SetDoubleClickHandler(0, MakeFunctor(&left, &WindowHandler::OnCall));
    const std::string id = std::to_string(window);
    RunUntil(
        [&] {
            int exitCode = -1;
            ChildProcess::Options options;
            options.environment = {"DISPLAY=" + display.Display()};
            // xdotool moves to 50,50 inside the window and clicks button 1 twice, 40 ms apart,
            // which reaches the handler registered for button 0.
            options.args = {"xdotool", "mousemove", "--window", id, "50", "50", "click", "--repeat", "2",
                            "--delay", "40", "1"};
            ChildProcess::Capture(options, 10.0, exitCode);
            EXPECT_EQ(exitCode, 0);
        },
        [&] { return !left.calls.empty(); });
    EXPECT_EQ(left.calls, std::vector<int>{0});
    int32_t x = 0;
    int32_t y = 0;
    app->GetMousePoint(x, y);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 50);
}

// What xdotool prints for the display or the window ("1280x1024").
std::string XdotoolGeometry(const std::string& display, const std::vector<std::string>& command)
{
    ChildProcess::Options options;
    options.environment = {"DISPLAY=" + display};
    options.args = command;
    int exitCode = -1;
    std::string out = ChildProcess::Capture(options, 10.0, exitCode);
    // The display geometry comes as "width height" on the first line; replacing blanks gives the
    // same "WxH" form as the window's geometry line.
    if (command[1] == "getdisplaygeometry")
    {
        std::string line = out.substr(0, out.find('\n'));
        std::replace(line.begin(), line.end(), ' ', 'x');
        return line;
    }
    const size_t at = out.find("Geometry: ");
    // The text after "Geometry: " up to the line's end; without that marker the whole output is
    // returned, so a failed comparison shows it.
    return at == std::string::npos ? out : out.substr(at + 10, out.find('\n', at) - at - 10);
}

TEST_F(SdlWindowTest, FullScreenModeCoversTheScreenEvenWithoutAWindowManager)
{
    size_t frames = 0;
    RunUntil(
        [&] {
            app->SetWindowMode(100, 100, 640, 480, false);
            // A windowed mode first, so the switch to full screen starts from a window smaller
            // than the screen.
            app->SetWindowMode(0, 0, 1024, 768, true);
        },
        [&] { return ++frames > 10; });
    const std::string screen = XdotoolGeometry(display.Display(), {"xdotool", "getdisplaygeometry"});
    // The X server applies the requests on its own time: give it a moment under load.
    std::string covered;
    // Up to 50 reads, 100 ms apart, until the window covers the screen.
    for (int attempt = 0; attempt < 50 && covered != screen; ++attempt)
    {
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        covered = XdotoolGeometry(display.Display(), {"xdotool", "getwindowgeometry", std::to_string(window)});
    }
    EXPECT_EQ(covered, screen);
}

} // namespace
