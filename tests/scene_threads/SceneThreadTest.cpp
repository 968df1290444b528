#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// The scene side with the one thing the loading thread hands over: forms to attach at the next update.
class cAttachingScene : public cFakeScene
{
public:
    void Queue(cGameObject* form)
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        m_queued.push_back(form);
    }
    // One frame of the main thread: attach, walk, refresh, free the detached deletions, all under the lock.
    void Frame(cGameObject& root)
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        for (cGameObject* form : m_queued)
            form->SetParent(&root, false);
        m_queued.clear();
        root.Update(0.016f);
        root.UpdateHierarchy(false, false);
        m_detached.DeleteParentless();
    }
    size_t DetachedCount()
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        return m_detached.GetCount();
    }

private:
    std::vector<cGameObject*> m_queued;
};

} // namespace

// The loading thread builds forms away from the scene (names interned, properties set), marks parts of them for
// deletion and drops scratch objects, while the main thread runs frames; everything meets under the scene lock.
TEST(SceneThreads, FormsBuiltOnTheLoadingThreadArriveWithoutTheirMarkedParts)
{
    constexpr int kForms = 300;
    cAttachingScene scene;
    cGameObject root("root");
    std::atomic<bool> done{false};

    std::thread loader([&] {
        for (int i = 0; i < kForms; ++i)
        {
            auto* form = new cGameObject("form" + std::to_string(i));
            form->SetProperty("caption", "Form " + std::to_string(i));
            new cGameObject("kept", form);
            (new cGameObject("dropped", form))->RequestDelete();
            (new cGameObject("scratch"))->RequestDelete();
            scene.Queue(form);
        }
        done = true;
    });
    while (!done)
        scene.Frame(root);
    loader.join();
    scene.Frame(root);
    scene.Frame(root);

    ASSERT_EQ(root.GetChildren().Size(), static_cast<size_t>(kForms));
    for (const cGameObject* form : root.GetChildren())
    {
        ASSERT_EQ(form->GetChildren().Size(), 1u) << form->GetName();
        EXPECT_EQ(form->GetChildren()[0]->GetName(), "kept");
    }
    EXPECT_EQ(root.FindChild("form7")->GetPropertyString("caption"), "Form 7");
    EXPECT_EQ(scene.DetachedCount(), 0u);
}
