#include "engine/core/SingletoneBase.h"
#include "engine/core/xml/cXmlDocument.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cGameObject.h"
#include "engine/scene/cSceneCompiler.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/objects/cGameSceneLight.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

struct cAttachCounter
{
    void OnAttached(cGameObject* form)
    {
        if (form && form->GetParent())
            ++attached;
    }
    std::atomic<int> attached{0};
};

} // namespace

// The loading thread builds forms from a compiled scene away from the tree and queues them under the root with a
// completion callback, while the main thread runs frames; the queue is the only place where the two meet.
TEST(SceneManagerThreads, FormsQueuedByTheLoadingThreadAreAttachedByTheFrames)
{
    constexpr int kForms = 200;
    SingletoneBase::DestroyAll();
    cSceneManager* manager = GetSceneManager();
    cXmlDocument document;
    ASSERT_TRUE(document.ParseText(R"(<form><object name="frame" caption="Form"><object name="ok"/></object></form>)"));
    const auto scene = cCompiledScene::FromTables(cSceneCompiler::Compile(document.root, "form"), "form");
    ASSERT_NE(scene, nullptr);
    cAttachCounter counter;
    const cFunctorRef callback(
        new cMemberFunctor<cAttachCounter, void, cGameObject*>(&counter, &cAttachCounter::OnAttached));
    std::atomic<bool> done{false};

    std::thread loader([&] {
        for (int i = 0; i < kForms; ++i)
        {
            cGameObject* form =
                manager->CreateNamedObjectFromNode(&scene->GetRoot(), "form" + std::to_string(i), nullptr);
            form->SetProperty("caption", std::to_string(i));
            manager->QueueReparent(form, &manager->GetRoot(), callback);
        }
        done = true;
    });
    while (!done)
        manager->Update(0.016f);
    loader.join();
    manager->Update(0.016f);

    EXPECT_EQ(counter.attached.load(), kForms);
    EXPECT_EQ(manager->GetQueuedCount(), 0u);
    // The default camera and the forms.
    ASSERT_EQ(manager->GetRoot().GetChildren().Size(), size_t(kForms) + 1);
    cGameObject* last = manager->GetRoot().FindChild("form" + std::to_string(kForms - 1));
    ASSERT_NE(last, nullptr);
    EXPECT_NE(last->FindByPath("frame/ok"), nullptr);
    EXPECT_EQ(last->GetPropertyString("caption"), std::to_string(kForms - 1));
    SingletoneBase::DestroyAll();
}

// Light objects built by the loading thread join the scene's light list while the main thread's frames clear and
// apply it.
TEST(SceneManagerThreads, SceneLightsBuiltByTheLoadingThreadJoinTheListWhileFramesWalkIt)
{
    constexpr int kLights = 100;
    SingletoneBase::DestroyAll();
    cSceneManager* manager = GetSceneManager();
    cSceneLightList& lights = manager->GetSceneLights();
    std::atomic<bool> done{false};
    std::thread loader([&] {
        for (int i = 0; i < kLights; ++i)
            manager->QueueReparent(new cGameSceneLight("lamp" + std::to_string(i)), &manager->GetRoot(), cFunctorRef());
        done = true;
    });
    while (!done)
    {
        lights.ClearMarks();
        lights.Apply();
        manager->Update(0.016f);
    }
    loader.join();
    manager->Update(0.016f);
    EXPECT_EQ(lights.GetCount(), size_t(kLights));
    EXPECT_NE(manager->GetRoot().FindChild("lamp" + std::to_string(kLights - 1)), nullptr);
    SingletoneBase::DestroyAll();
}
