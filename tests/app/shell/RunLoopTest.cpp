/*
 * Drives cWin32Application's main window and run loop against a fake window and a fake clock, so
 * frames, waits, activation broadcasts and close handling can be counted without a display. Each
 * test gets a fresh application singleton whose platform is replaced in SetUp before any window
 * exists, plus a temporary folder as the single-instance scope. RecordingGame scripts what Update
 * and CanRender answer and records steps, renders and paused ticks, while FakeWindow::Record
 * captures what the application asked of the window. The last tests put a real cSingleInstanceLock
 * on that scope to check that a second start is refused and that the holder is told.
 */
#include "engine/app/shell/cWin32Application.h"
#include "engine/core/SingletoneBase.h"
#include "platform/os/cSingleInstanceLock.h"
#include "tests/app/FakePlatform.h"
#include "tests/app/RecordingGame.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

struct Handler
{
    // Records every argument it is called with; the returned 0 is not checked by any test.
    int OnCall(int argument)
    {
        calls.push_back(argument);
        return 0;
    }
    std::vector<int> calls;
};

class RunLoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SingletoneBase::DestroyAll();
        // A new instance after DestroyAll, so handlers, window mode and the clock's start do not
        // carry across tests.
        app = cWin32Application::GetInstance();
        auto fake = std::make_unique<FakeWindow>(&record);
        // The raw pointer stays usable after the move because the application keeps the fake for
        // the rest of the test; tests use it to script events and failures.
        window = fake.get();
        // The fake clock reads the fixture's now, so tests move time by assigning to it.
        app->UsePlatform(std::move(fake), std::make_unique<FakeClock>(&now));
        // Scoping the lock to the temporary folder keeps tests from meeting each other's locks.
        app->SetInstanceScope(scope.Str());
    }
    void TearDown() override { SingletoneBase::DestroyAll(); }

    bool Create(bool singleInstance = false)
    {
        cStartParams params;
        params.singleInstance = singleInstance;
        // The lock that "fmb" claims in this scope is the one the lock tests reach as
        // "fmbmy_project".
        return app->CreateMainWindow(params, "fmb", "Loading...");
    }

    TempDir scope;
    double now = 0.0;
    FakeWindow::Record record;
    FakeWindow* window = nullptr;
    cWin32Application* app = nullptr;
    RecordingGame game;
};

TEST_F(RunLoopTest, CreatesWindowWithTitle)
{
    ASSERT_TRUE(Create());
    EXPECT_TRUE(record.created);
    EXPECT_EQ(record.title, "Loading...");
}

TEST_F(RunLoopTest, FailedWindowIsReportedAsFailure)
{
    window->m_bFailCreate = true;
    EXPECT_FALSE(Create());
    // A window that fails to open is not mistaken for another running instance.
    EXPECT_FALSE(app->IsOtherInstanceRunning());
}

TEST_F(RunLoopTest, UpdateFalseEndsLoopAndHidesWindow)
{
    ASSERT_TRUE(Create());
    // Three answers, the last false, so the loop runs exactly three frames, renders each and then
    // hides the window.
    game.updateScript = {true, true, false};
    app->RunGame(&game);
    EXPECT_EQ(game.steps.size(), 3u);
    EXPECT_EQ(game.renders, 3);
    EXPECT_TRUE(record.hidden);
    EXPECT_EQ(record.unexpectedWaits, 0);
}

// Deactivate, wait once while inactive, come back: the loop is then in its recovery state.
void ScriptReactivation(FakeWindow* window)
{
    // The inactive state is queued at once and the active one only after the loop's first wait, so
    // exactly one wait and one paused tick happen before reactivation.
    window->Queue(FakeWindow::Active(false));
    window->QueueAfterWait({FakeWindow::Active(true)});
}

TEST_F(RunLoopTest, DeviceUnusableFourTimesAfterReactivationEndsLoop)
{
    ASSERT_TRUE(Create());
    Handler listener;
    app->AddActivationListener(MakeFunctor(&listener, &Handler::OnCall));
    ScriptReactivation(window);
    game.canRenderDefault = false;
    // With CanRender always false the recovery gives up, and RunGame ends without running a single
    // frame.
    app->RunGame(&game);
    EXPECT_EQ(game.pausedTicks, 1);
    EXPECT_EQ(record.waits, 1);
    EXPECT_TRUE(game.steps.empty()) << "no frame runs while the device cannot render";
    // Deactivation, reactivation, then three recovery broadcasts before giving up.
    EXPECT_EQ(listener.calls, (std::vector<int>{0, 1, 1, 1, 1}));
    EXPECT_EQ(record.unexpectedWaits, 0);
}

TEST_F(RunLoopTest, DeviceBackOnThirdRetryContinuesAndLaterFramesRunRegardless)
{
    ASSERT_TRUE(Create());
    Handler listener;
    app->AddActivationListener(MakeFunctor(&listener, &Handler::OnCall));
    ScriptReactivation(window);
    // Paused tick asks once (no render), then three recovery checks: false, false, true.
    game.canRenderScript = {false, false, false, true};
    game.canRenderDefault = false;
    // Once the device answers true, all three scripted frames run although CanRender falls back to
    // false afterwards.
    game.updateScript = {true, true, false};
    app->RunGame(&game);
    EXPECT_EQ(game.steps.size(), 3u) << "frames after the first one do not ask the device";
    EXPECT_EQ(listener.calls, (std::vector<int>{0, 1, 1, 1}));
}

TEST_F(RunLoopTest, InactiveWindowRunsPausedTicks)
{
    ASSERT_TRUE(Create());
    window->Queue(FakeWindow::Active(false));
    // An empty batch after the first wait leaves the window inactive for a second wait, and the
    // quit arrives only after that: two paused ticks, two waits.
    window->QueueAfterWait({});
    window->QueueAfterWait({FakeWindow::Event(sWindowEvent::EVENT_QUIT)});
    app->RunGame(&game);
    EXPECT_EQ(game.pausedTicks, 2);
    EXPECT_EQ(record.waits, 2);
    EXPECT_TRUE(game.steps.empty());
    EXPECT_EQ(record.unexpectedWaits, 0);
}

TEST_F(RunLoopTest, CloseWithHandlerCallsItInsteadOfClosing)
{
    ASSERT_TRUE(Create());
    Handler close;
    // With a handler set, a close request calls it with 0 instead of destroying the window.
    app->SetCloseHandler(MakeFunctor(&close, &Handler::OnCall));
    window->Queue(FakeWindow::Event(sWindowEvent::EVENT_CLOSE_REQUEST));
    // The handler does not end the loop, so the single false update ends it after one frame.
    game.updateScript = {false};
    app->RunGame(&game);
    EXPECT_EQ(close.calls, std::vector<int>{0});
    EXPECT_FALSE(record.destroyed);
    EXPECT_EQ(game.steps.size(), 1u);
}

TEST_F(RunLoopTest, CloseWithoutHandlerDestroysWindowAndEndsLoop)
{
    ASSERT_TRUE(Create());
    window->Queue(FakeWindow::Event(sWindowEvent::EVENT_CLOSE_REQUEST));
    app->RunGame(&game);
    EXPECT_TRUE(record.destroyed);
    EXPECT_TRUE(game.steps.empty()) << "the quit that follows the destruction is taken before any frame";
}

TEST_F(RunLoopTest, EmptyCloseHandlerRestoresNormalClosing)
{
    ASSERT_TRUE(Create());
    Handler close;
    app->SetCloseHandler(MakeFunctor(&close, &Handler::OnCall));
    // An empty cFunctorRef clears the handler that was set just before.
    app->SetCloseHandler(cFunctorRef());
    window->Queue(FakeWindow::Event(sWindowEvent::EVENT_CLOSE_REQUEST));
    app->RunGame(&game);
    EXPECT_TRUE(close.calls.empty());
    EXPECT_TRUE(record.destroyed);
}

TEST_F(RunLoopTest, MousePointIsClampedOnlyInFullScreen)
{
    struct Case
    {
        bool fullScreen;
        int x, y;
        int32_t expectX, expectY;
    };
    // In full screen the point is clamped to 0..width and 0..height inclusive: 1500 becomes 1024,
    // -7 becomes 0, 900 becomes 768, and 1024,768 stays. In a window the point passes unchanged,
    // negatives included.
    const Case cases[] = {
        {false, 1500, 20, 1500, 20}, {false, -7, -3, -7, -3}, {true, 1500, 20, 1024, 20},
        {true, -7, 900, 0, 768},     {true, 1024, 768, 1024, 768},
    };
    ASSERT_TRUE(Create());
    for (const auto& c : cases)
    {
        app->SetWindowMode(0, 0, 1024, 768, c.fullScreen);
        sWindowEvent move = FakeWindow::Event(sWindowEvent::EVENT_MOUSE_MOVE);
        move.x = c.x;
        move.y = c.y;
        app->HandleEvent(move);
        int32_t x = 0;
        int32_t y = 0;
        app->GetMousePoint(x, y);
        EXPECT_EQ(x, c.expectX) << c.x << "," << c.y << " full " << c.fullScreen;
        EXPECT_EQ(y, c.expectY) << c.x << "," << c.y << " full " << c.fullScreen;
    }
    // The window records only the last mode request: position, size, then 1 for full screen.
    EXPECT_EQ(record.mode, (std::vector<int>{0, 0, 1024, 768, 1}));
}

TEST_F(RunLoopTest, DoubleClickReachesThatButtonsHandler)
{
    ASSERT_TRUE(Create());
    Handler left;
    Handler right;
    app->SetDoubleClickHandler(0, MakeFunctor(&left, &Handler::OnCall));
    app->SetDoubleClickHandler(2, MakeFunctor(&right, &Handler::OnCall));
    app->SetDoubleClickHandler(7, MakeFunctor(&right, &Handler::OnCall)); // no such button: ignored
    // Button 1 has no handler, so its click is dropped; each handler is called with its button
    // number.
    for (int button : {2, 1, 0, 2})
    {
        sWindowEvent click = FakeWindow::Event(sWindowEvent::EVENT_DOUBLE_CLICK);
        click.button = button;
        app->HandleEvent(click);
    }
    EXPECT_EQ(left.calls, std::vector<int>{0});
    EXPECT_EQ(right.calls, (std::vector<int>{2, 2}));
}

TEST_F(RunLoopTest, ClockCountsFromConstruction)
{
    // now is 50 when the instance and its clock are set up, so moving it to 52.5 reads as 2.5
    // seconds.
    now = 50.0;
    SingletoneBase::DestroyAll();
    app = cWin32Application::GetInstance();
    app->UsePlatform(std::make_unique<FakeWindow>(&record), std::make_unique<FakeClock>(&now));
    now = 52.5;
    EXPECT_DOUBLE_EQ(app->GetTime(), 2.5);
}

TEST_F(RunLoopTest, ForegroundNeedsActiveAndFocus)
{
    ASSERT_TRUE(Create());
    app->SetActive(true);
    EXPECT_TRUE(app->IsForeground());
    // Losing focus alone makes IsForeground false even while the application stays active.
    window->m_bFocus = false;
    EXPECT_FALSE(app->IsForeground());
}

TEST_F(RunLoopTest, CursorAndTitleGoToTheWindow)
{
    ASSERT_TRUE(Create());
    // Distinct pointer values are enough, since the test only compares them.
    auto* cursorA = reinterpret_cast<SDL_Cursor*>(0x10);
    auto* cursorB = reinterpret_cast<SDL_Cursor*>(0x20);
    // SetCursor returns the cursor it replaces: none at first, then cursorA.
    EXPECT_EQ(app->SetCursor(cursorA), nullptr);
    EXPECT_EQ(app->SetCursor(cursorB), cursorA);
    EXPECT_EQ(record.cursor, cursorB);
    app->SetTitleUtf8("Cheat mode");
    EXPECT_EQ(record.title, "Cheat mode");
    // The UTF-16 title reaches the window converted to UTF-8.
    app->SetTitle(u"Caf\u00e9");
    EXPECT_EQ(record.title, "Caf\xC3\xA9");
}

TEST_F(RunLoopTest, ClipboardTextArrivesAsWideText)
{
    ASSERT_TRUE(Create());
    std::u16string text = u"stale";
    // An empty clipboard clears the output instead of leaving the old text in it.
    app->GetClipboardText(text);
    EXPECT_TRUE(text.empty()) << "no text on the clipboard";
    // UTF-8 bytes on the clipboard come back converted to UTF-16.
    window->m_clipboard = "x\xE2\x82\xAC";
    app->GetClipboardText(text);
    EXPECT_EQ(text, u"x\u20ac");
}

TEST_F(RunLoopTest, SecondStartFindsLockAndTellsHolder)
{
    std::mutex lock;
    std::vector<std::string> heard;
    cSingleInstanceLock holder;
    // The holder's listener stores each message under the mutex because it is called on another
    // thread.
    ASSERT_EQ(holder.Acquire("fmbmy_project", scope.Str(), "raise",
                             [&](const std::string& m) {
                                 std::lock_guard<std::mutex> guard(lock);
                                 heard.push_back(m);
                             }),
              cSingleInstanceLock::LOCK_ACQUIRED);
    // Create(true) asks for a single instance, finds the lock held and fails before any window is
    // made.
    EXPECT_FALSE(Create(true));
    EXPECT_TRUE(app->IsOtherInstanceRunning());
    EXPECT_FALSE(record.created) << "no window for a second instance";
    // Up to 500 polls 10 ms apart, about five seconds, for the message to arrive.
    for (int i = 0; i < 500; ++i)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!heard.empty())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10)); // bounded wait for the listener thread
    }
    // Taking the mutex again keeps the final read of heard from racing with the listener.
    std::lock_guard<std::mutex> guard(lock);
    EXPECT_EQ(heard, std::vector<std::string>{"raise"});
}

// The start claims the lock before it reads or writes any file; the window creation then claims nothing more.
TEST_F(RunLoopTest, TheLockIsClaimedOnceBeforeTheWindow)
{
    cStartParams params;
    params.singleInstance = true;
    // The claim alone creates no window, yet a second Acquire in the same scope now finds the lock
    // held.
    ASSERT_TRUE(app->ClaimSingleInstance(params, "fmb"));
    EXPECT_FALSE(record.created) << "the lock alone";
    cSingleInstanceLock second;
    EXPECT_EQ(second.Acquire("fmbmy_project", scope.Str(), "raise", nullptr),
              cSingleInstanceLock::LOCK_HELD_ELSEWHERE);
    // After a successful claim, CreateMainWindow goes on to make the window instead of failing on
    // the lock its own process holds.
    EXPECT_TRUE(app->CreateMainWindow(params, "fmb", "Loading..."));
    EXPECT_TRUE(record.created);
}

TEST_F(RunLoopTest, ASecondClaimAnswersAsTheFirst)
{
    cSingleInstanceLock holder;
    ASSERT_EQ(holder.Acquire("fmbmy_project", scope.Str(), "raise", [](const std::string&) {}),
              cSingleInstanceLock::LOCK_ACQUIRED);
    cStartParams params;
    params.singleInstance = true;
    // While another holder has the lock, a bare claim and a window creation both fail, and no
    // window is made.
    EXPECT_FALSE(app->ClaimSingleInstance(params, "fmb"));
    EXPECT_FALSE(app->CreateMainWindow(params, "fmb", "Loading..."));
    EXPECT_FALSE(record.created);
    EXPECT_TRUE(app->IsOtherInstanceRunning());
}

TEST_F(RunLoopTest, HolderRaisesItsWindowWhenAnotherStartKnocks)
{
    ASSERT_TRUE(Create(true));
    cSingleInstanceLock second;
    // The second Acquire, with no listener, gets LOCK_HELD_ELSEWHERE and passes "raise" on to the
    // holder.
    EXPECT_EQ(second.Acquire("fmbmy_project", scope.Str(), "raise", nullptr),
              cSingleInstanceLock::LOCK_HELD_ELSEWHERE);
    // The raise arrives on the listener thread; the loop handles it as an event, then the game quits.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The game quits once the raise is recorded or after the deadline, so a lost message fails the
    // check instead of hanging the test.
    game.onUpdate = [&](size_t) {
        if (record.raised > 0 || std::chrono::steady_clock::now() > deadline)
            app->Quit();
    };
    app->RunGame(&game);
    EXPECT_EQ(record.raised, 1);
}

} // namespace
