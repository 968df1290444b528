#include "engine/app/shell/cWin32Application.h"
#include "engine/forms/boxes/MessageBoxes.h"
#include "engine/forms/loading/cLogoForm.h"
#include "tests/app/FakePlatform.h"
#include "tests/forms/LoadingTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr float kStep = 0.25f;

class LoadingScreenTest : public FormTest
{
protected:
    cTestLoadingScreen* MakeScreen(int stages)
    {
        auto* screen = new cTestLoadingScreen(&manager->GetRoot(), stages);
        screen->pDestroyed = &destroyed;
        return screen;
    }
    void Frame(float dt = kStep) { manager->Update(dt); }
    // Runs the loading thread's steps here, up to the first that ends the thread.
    static int RunThreadSteps(cLoadingScreen& screen, int most)
    {
        int steps = 0;
        while (steps < most && screen.RunStage())
            ++steps;
        return steps;
    }

    bool destroyed = false;
};

TEST_F(LoadingScreenTest, TheThreadMakesTheBoxesFirstThenOneStagePerStepUntilDone)
{
    cTestLoadingScreen* screen = MakeScreen(3);
    EXPECT_TRUE(screen->RunStage());
    EXPECT_TRUE(screen->AreBoxesCreated());
    EXPECT_EQ(screen->stagesRun, 0);
    Frame();
    EXPECT_NE(GetOkMessageBox(), nullptr) << "the boxes reach the scene through the re-parent queue";
    EXPECT_TRUE(screen->RunStage());
    EXPECT_TRUE(screen->RunStage());
    EXPECT_FLOAT_EQ(screen->GetStageProgress(), 2.0f / 3.0f);
    EXPECT_FALSE(screen->RunStage()) << "the last stage with no logo on screen ends the thread";
    EXPECT_TRUE(screen->IsDone());
    EXPECT_FALSE(screen->RunStage());
    EXPECT_EQ(screen->stagesRun, 3) << "no stage runs once done";
}

// The bar moves at one second of animation per second and never ahead of the reported work; the screen hides
// only once the bar is at its end, fires "on_complete" once it has closed, and calls OnLoaded once.
TEST_F(LoadingScreenTest, TheBarFollowsTheWorkAtRealTimeSpeedAndHidesAtItsEnd)
{
    cTestLoadingScreen* screen = MakeScreen(1);
    screen->AddSplashLogos(false, {});
    Frame(); // the queued show; no appear animation, so it works at once
    ASSERT_EQ(screen->GetState(), cGameForm::STATE_WORKING);
    EXPECT_FLOAT_EQ(screen->GetProgressLength(), 2.0f);

    struct cRow
    {
        float progress; // reported before the frame
        float shown;    // after the frame
        uint32_t state;
    };
    const cRow rows[] = {
        {0.2f, 0.25f, cGameForm::STATE_WORKING}, {0.2f, 0.4f, cGameForm::STATE_WORKING}, // held at 0.2 x 2 s
        {0.2f, 0.4f, cGameForm::STATE_WORKING},  {1.0f, 0.65f, cGameForm::STATE_WORKING}, // the jump to 1.0
        {1.0f, 0.9f, cGameForm::STATE_WORKING},
    };
    for (const cRow& row : rows)
    {
        screen->ReportProgress(row.progress);
        Frame();
        EXPECT_FLOAT_EQ(screen->GetShownProgress(), row.shown) << row.progress;
        EXPECT_FLOAT_EQ(screen->drawable.m_time, row.shown) << "the animation is posed at the shown progress";
        EXPECT_EQ(screen->GetState(), row.state);
    }
    RunThreadSteps(*screen, 10);
    ASSERT_TRUE(screen->IsDone());
    int frames = 0;
    while (screen->GetState() == cGameForm::STATE_WORKING && frames < 20)
    {
        Frame();
        ++frames;
        EXPECT_EQ(screen->loadedCalls, 1);
    }
    EXPECT_EQ(frames, 5) << "from 0.9 s to 2 s at a quarter second per frame";
    EXPECT_EQ(screen->GetState(), cGameForm::STATE_DISAPPEAR);
    EXPECT_EQ(screen->completeCalls, 0) << "nothing comes while the screen still fades";
    Frame(); // no disappear animation: closed at once
    EXPECT_EQ(screen->completeCalls, 1);
    Frame(); // deleted at the next walk
    EXPECT_TRUE(destroyed);
}

// Whatever "on_complete" shows must not lie under the fading bar and texts: it comes only once the disappear
// animation has run to its end and the screen has closed.
TEST_F(LoadingScreenTest, TheNextScreenComesOnlyOnceTheScreenHasFadedOut)
{
    cTestLoadingScreen* screen = MakeScreen(1);
    screen->drawable.known.insert("disappear");
    screen->AddSplashLogos(false, {});
    Frame();
    RunThreadSteps(*screen, 10);
    for (int frame = 0; frame < 20 && screen->GetState() == cGameForm::STATE_WORKING; ++frame)
        Frame();
    ASSERT_EQ(screen->GetState(), cGameForm::STATE_DISAPPEAR);
    for (int frame = 0; frame < 4; ++frame)
        Frame();
    EXPECT_EQ(screen->GetState(), cGameForm::STATE_DISAPPEAR) << "the fade holds while its animation plays";
    EXPECT_EQ(screen->completeCalls, 0);
    screen->drawable.Finish();
    Frame();
    EXPECT_FALSE(screen->IsVisible());
    EXPECT_EQ(screen->completeCalls, 1);
}

// Loading ended behind the logos: the screen never draws (its bar and texts stay hidden, it neither appears nor
// disappears) and closes at the next update, firing "on_complete" then.
TEST_F(LoadingScreenTest, LoadingDoneBeforeTheScreenShowsKeepsItOutOfSightAndClosesIt)
{
    cTestLoadingScreen* screen = MakeScreen(1);
    RunThreadSteps(*screen, 10);
    ASSERT_TRUE(screen->IsDone());
    screen->Show();
    EXPECT_EQ(screen->GetState(), cGameForm::STATE_HIDDEN);
    EXPECT_FALSE(screen->bar->IsVisible()) << "nothing of the screen is drawn";
    EXPECT_EQ(screen->completeCalls, 0);
    EXPECT_FLOAT_EQ(screen->GetShownProgress(), 2.0f);
    EXPECT_FLOAT_EQ(screen->drawable.m_time, 2.0f);
    Frame();
    EXPECT_EQ(screen->loadedCalls, 1) << "the first update sees done";
    EXPECT_EQ(screen->completeCalls, 1);
    EXPECT_FALSE(screen->IsVisible());
    Frame();
    EXPECT_TRUE(destroyed);
}

TEST_F(LoadingScreenTest, WithoutAProgressAnimationTheScreenHidesOnceWorkingAndDone)
{
    cTestLoadingScreen* screen = MakeScreen(1);
    screen->drawable.known.clear();
    screen->AddSplashLogos(false, {});
    Frame();
    EXPECT_FLOAT_EQ(screen->GetProgressLength(), 0.0f);
    Frame();
    EXPECT_EQ(screen->GetState(), cGameForm::STATE_WORKING) << "not done yet";
    RunThreadSteps(*screen, 10);
    Frame();
    EXPECT_EQ(screen->GetState(), cGameForm::STATE_DISAPPEAR);
    EXPECT_FLOAT_EQ(screen->GetShownProgress(), 0.0f);
}

// An object whose update walk calls the test back.
class cWalkProbe : public cGameObject
{
public:
    cWalkProbe(cGameObject* parent, std::function<void()> onUpdate)
        : cGameObject("probe", parent), m_onUpdate(std::move(onUpdate))
    {
    }
    void Update(float dt) override
    {
        m_onUpdate();
        cGameObject::Update(dt);
    }

private:
    std::function<void()> m_onUpdate;
};

// Hidden from outside before loading is done: the screen closes inside the scene's update, which holds the scene
// lock, while a stage of the thread waits for that lock. The thread must be joined only after the update.
TEST_F(LoadingScreenTest, HidingTheScreenWhileAStageWaitsForTheSceneLockEndsTheThread)
{
    cTestLoadingScreen* screen = MakeScreen(1000);
    std::atomic<bool> inStage{false};
    std::atomic<bool> closedInWalk{false};
    screen->work = [&](int) {
        inStage = true;
        while (!closedInWalk)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        manager->GetQueuedCount(); // takes the scene lock
    };
    // After the screen in the walk: it sees the screen closed in the same update.
    new cWalkProbe(&manager->GetRoot(), [&] {
        if (!destroyed && screen->GetState() == cGameForm::STATE_CLOSED)
            closedInWalk = true;
    });
    screen->AddSplashLogos(false, {});
    Frame();
    screen->Resume();
    while (!inStage)
        std::this_thread::yield();

    std::atomic<bool> finished{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 3000 && !finished; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (finished)
            return;
        std::fprintf(stderr, "the main thread and the loading thread wait for each other\n");
        std::_Exit(1);
    });
    screen->Hide();
    for (int frame = 0; frame < 10 && !destroyed; ++frame)
        Frame();
    finished = true;
    watchdog.join();
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(closedInWalk);
}

TEST_F(LoadingScreenTest, AScreenDestroyedBeforeItsQueuedShowTakesTheEntryAlong)
{
    cTestLoadingScreen* screen = MakeScreen(1);
    screen->AddSplashLogos(false, {});
    EXPECT_EQ(manager->GetQueuedCount(), 1u);
    delete screen;
    EXPECT_EQ(manager->GetQueuedCount(), 0u);
    Frame();
}

// Three logos, first to third in list order: the third shows first, each shows the one before it as it starts to
// disappear, and the first shows the loading screen. Logos without a scene hide as soon as they work.
TEST_F(LoadingScreenTest, LogosAppearFromTheLastPairToTheFirstThenTheScreen)
{
    cTestLoadingScreen* screen = MakeScreen(1);
    screen->AddSplashLogos(false, {{"first", "t1"}, {"second", "t2"}, {"third", "t3"}});
    const std::vector<cLogoForm*>& logos = screen->GetLogos();
    ASSERT_EQ(logos.size(), 3u);
    EXPECT_EQ(logos[0]->GetNextForm(), screen);
    EXPECT_EQ(logos[1]->GetNextForm(), logos[0]);
    EXPECT_EQ(logos[2]->GetNextForm(), logos[1]);
    EXPECT_EQ(screen->GetPropertyString("logo_end"), "false");
    EXPECT_EQ(logos[2]->GetState(), cGameForm::STATE_APPEAR);
    EXPECT_TRUE(logos[2]->IsOnScreen());

    std::vector<std::string> order;
    std::vector<const cGameForm*> seen;
    const std::vector<std::pair<const cGameForm*, std::string>> forms = {
        {logos[2], "third"}, {logos[1], "second"}, {logos[0], "first"}, {screen, "screen"}};
    for (int frame = 0; frame < 20; ++frame)
    {
        for (const auto& [form, name] : forms)
        {
            if (form->IsVisible() && std::find(seen.begin(), seen.end(), form) == seen.end())
            {
                seen.push_back(form);
                order.push_back(name);
            }
        }
        Frame();
    }
    EXPECT_EQ(order, (std::vector<std::string>{"third", "second", "first", "screen"}));
    EXPECT_EQ(screen->GetPropertyString("logo_end"), "true");
    for (const cLogoForm* logo : logos)
        EXPECT_FALSE(logo->IsOnScreen());
    EXPECT_EQ(screen->GetState(), cGameForm::STATE_WORKING);
}

TEST_F(LoadingScreenTest, TheThreadWaitsForTheLastLogoAfterItsLastStage)
{
    cTestLoadingScreen* screen = MakeScreen(1);
    screen->AddSplashLogos(false, {{"only", "t"}});
    EXPECT_TRUE(screen->RunStage()); // boxes
    EXPECT_TRUE(screen->RunStage()); // the one stage, the logo still shows
    EXPECT_TRUE(screen->IsDone());
    EXPECT_TRUE(screen->RunStage());
    EXPECT_EQ(screen->stagesRun, 1);
    Frame(); // the logo works, has nothing to show, and disappears: the screen, done, stays out of sight
    EXPECT_TRUE(screen->GetLogos()[0]->IsOnScreen());
    EXPECT_TRUE(screen->RunStage());
    EXPECT_EQ(screen->GetState(), cGameForm::STATE_HIDDEN);
    EXPECT_EQ(screen->completeCalls, 0);
}

// The logos' fades and the screen's: "on_complete" waits for the last logo to close whichever way the screen
// goes, passed over (loading ended behind the logo) or shown (the bar fills while the logo fades out).
TEST_F(LoadingScreenTest, TheNextScreenComesOnlyOnceTheLastLogoHasClosed)
{
    // Each logo's states play through a drawable of its picture until the test ends them; they outlive the logos.
    cAnimationSet fades[2];
    for (const bool doneBehindTheLogo : {true, false})
    {
        SCOPED_TRACE(doneBehindTheLogo ? "done behind the logo" : "done while the screen shows");
        cAnimationSet& fade = fades[doneBehindTheLogo ? 0 : 1];
        fade.known = {"working", "disappear"};
        destroyed = false;
        cTestLoadingScreen* screen = MakeScreen(1);
        screen->AddSplashLogos(false, {{"only", "t"}});
        cLogoForm* logo = screen->GetLogos()[0];
        (new cGameObject("picture", logo))->SetDrawable(&fade);
        Frame(); // the logo works
        ASSERT_EQ(logo->GetState(), cGameForm::STATE_WORKING);
        if (doneBehindTheLogo)
            RunThreadSteps(*screen, 10);
        logo->Hide(); // its fade-out starts and shows the screen
        RunThreadSteps(*screen, 10);
        ASSERT_TRUE(screen->IsDone());
        // Long enough for the bar to fill: two seconds at a quarter second per frame.
        for (int frame = 0; frame < 12; ++frame)
        {
            Frame();
            // Asserted: a screen that went on would take the logo with it.
            ASSERT_EQ(screen->completeCalls, 0) << "frame " << frame;
            ASSERT_LT(screen->GetState(), cGameForm::STATE_DISAPPEAR) << "the screen waits for the logo";
            ASSERT_TRUE(logo->IsOnScreen());
        }
        EXPECT_EQ(screen->GetState(), doneBehindTheLogo ? cGameForm::STATE_HIDDEN : cGameForm::STATE_WORKING);
        fade.Finish();
        for (int frame = 0; frame < 4 && screen->completeCalls == 0; ++frame)
            Frame();
        EXPECT_FALSE(logo->IsOnScreen());
        EXPECT_EQ(screen->completeCalls, 1);
        for (int frame = 0; frame < 4 && !destroyed; ++frame)
            Frame();
        EXPECT_TRUE(destroyed);
        Frame(); // the logo goes at the walk after the screen's
        EXPECT_TRUE(manager->GetRoot().FindChild("only") == nullptr);
    }
}

// The window's close button, on an application with a scripted window.
class LoadingCloseTest : public LoadingScreenTest
{
protected:
    void SetUp() override
    {
        LoadingScreenTest::SetUp();
        application = cWin32Application::GetInstance();
        application->UsePlatform(std::make_unique<FakeWindow>(&window), std::make_unique<FakeClock>(&now));
    }
    void Close()
    {
        sWindowEvent close;
        close.kind = sWindowEvent::EVENT_CLOSE_REQUEST;
        application->HandleEvent(close);
    }

    FakeWindow::Record window;
    double now = 0.0;
    cWin32Application* application = nullptr;
};

// While loading: the thread stops, the screen goes at once and the program quits, without the remaining stages.
TEST_F(LoadingCloseTest, ClosingTheWindowWhileLoadingStopsTheThreadAndQuits)
{
    cTestLoadingScreen* screen = MakeScreen(1000);
    std::atomic<int> stages{0};
    screen->work = [&](int) {
        ++stages;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    std::atomic<bool> threadEnded{false};
    screen->pThreadEnded = &threadEnded;
    screen->AddSplashLogos(false, {{"logo", "none"}});
    cLogoForm* logo = screen->GetLogos().front();
    screen->Resume();
    while (stages.load() == 0)
        std::this_thread::yield();
    Close();
    // The close returns only once the loading thread has left its loop: the count read now is the last one.
    EXPECT_TRUE(threadEnded.load()) << "the close joined the loading thread";
    const int stagesAtClose = stages.load();
    EXPECT_LT(stagesAtClose, 1000);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(logo->GetNextForm(), nullptr) << "the logo no longer names the destroyed screen";
    EXPECT_TRUE(application->IsQuitRequested());
    EXPECT_FALSE(window.destroyed) << "the screen's handler decided, not the default";
    EXPECT_EQ(manager->GetRoot().FindChild("loading"), nullptr);
    Frame();
    Close();
    EXPECT_TRUE(window.destroyed) << "the handler is gone with the screen";
    EXPECT_EQ(stages.load(), stagesAtClose) << "no stage ran after the close";
}

TEST_F(LoadingCloseTest, OnceLoadedTheCloseButtonIsNoLongerTheScreens)
{
    cTestLoadingScreen* screen = MakeScreen(1);
    screen->AddSplashLogos(false, {});
    Frame(); // shown; the bar starts empty
    RunThreadSteps(*screen, 10);
    Frame(); // done seen; the bar moves on
    ASSERT_EQ(screen->loadedCalls, 1);
    ASSERT_EQ(screen->GetState(), cGameForm::STATE_WORKING);
    Close();
    EXPECT_FALSE(destroyed);
    EXPECT_TRUE(window.destroyed);
}

} // namespace
