#include "engine/forms/boxes/MessageBoxes.h"
#include "tests/forms/LoadingTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>
#include <string>
#include <thread>

namespace {

// The real loading thread: each stage builds a form detached from the scene and queues it under the root, while
// the main thread runs frames and the splash logos; the forms arrive in order, the bar fills, and the screen
// closes, deletes itself and its logos and joins its thread.
TEST(LoadingThread, FormsBuiltOnTheLoadingThreadReachTheSceneThroughTheQueue)
{
    SingletoneBase::DestroyAll();
    cSceneManager* manager = GetSceneManager();
    cRecordingSound sound;
    manager->SetSound(&sound);
    constexpr int kStages = 5;
    auto* screen = new cTestLoadingScreen(&manager->GetRoot(), kStages);
    bool destroyed = false;
    screen->pDestroyed = &destroyed;
    screen->SetPause([] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
    screen->work = [manager](int stage) {
        auto* form = new cGameForm("built_" + std::to_string(stage));
        form->SetProperty("stage", std::to_string(stage));
        manager->QueueReparent(form, &manager->GetRoot());
    };
    // Logos without scenes: each hides as soon as it works, while the thread reads their on-screen flags.
    screen->AddSplashLogos(false, {{"first", "none"}, {"second", "none"}});
    screen->Resume();

    int loadedCalls = 0;
    int completeCalls = 0;
    for (int frame = 0; frame < 5000 && !destroyed; ++frame)
    {
        loadedCalls = screen->loadedCalls;
        completeCalls = screen->completeCalls;
        manager->Update(0.05f);
    }
    ASSERT_TRUE(destroyed) << "the screen closed and deleted itself";
    EXPECT_EQ(loadedCalls, 1);
    EXPECT_EQ(completeCalls, 1);
    EXPECT_NE(GetOkMessageBox(), nullptr) << "the thread's first step made the boxes";
    std::vector<cGameObject*> built;
    manager->GetRoot().FindNumberedChildren("built_", built);
    ASSERT_EQ(built.size(), size_t(kStages));
    for (int i = 0; i < kStages; ++i)
        EXPECT_EQ(built[i]->GetPropertyString("stage"), std::to_string(i + 1));
    EXPECT_EQ(manager->GetRoot().FindChild("first"), nullptr);
    EXPECT_EQ(manager->GetRoot().FindChild("second"), nullptr);
    SingletoneBase::DestroyAll();
}

} // namespace
