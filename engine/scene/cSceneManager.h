#pragma once

#include "engine/core/cFunctor.h"
#include "engine/core/geometry/cRay.h"
#include "engine/core/cSingleton.h"
#include "engine/graphics/device/cCamera.h"
#include "engine/scene/cDetachedDeletions.h"
#include "engine/scene/cObjectKindRegistry.h"
#include "engine/scene/cRenderItem.h"
#include "engine/scene/cSceneServices.h"
#include "engine/scene/render/cSceneLightList.h"
#include "engine/scene/render/cSceneRenderer.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct cCompiledSceneNode;
class cLevelService;
class cQuestService;
class cSoundService;

// The scene: the root under which every live object hangs, the registry of object kinds, the modal stack that
// restricts input, the queue of deferred re-parenting, the pick ray the cameras publish, and the lock that
// serialises tree changes between the main thread and the loading thread. It is the cSceneServices of every
// object while it exists, and it holds the services of the neighbour subsystems (sound, quests, level) that the
// scene, the forms and the game reach through it.
//
// Threads: the main thread runs Update and Render and changes the attached tree. The loading thread builds forms
// detached and hands them over with QueueReparent, which (like Update, RemoveQueuedFor and object deletion
// requests) takes the scene lock. Render, the modal stack and the pick ray take no lock: main thread only. The
// name registry's lock is taken inside the scene lock, never the reverse.
//
// Ownership: the manager owns the root and so the whole tree; a queued object belongs to the code that queued it
// until the update attaches it (an object still queued when the manager goes is destroyed with it).
class cSceneManager : public cSingleton<cSceneManager>, public cSceneServices
{
    friend class cSingleton<cSceneManager>;

public:
    // --- building objects
    cObjectKindRegistry& GetKinds() { return m_kinds; }
    // A node's object under the parent: kind and name from the node, then built from it with its subtree. Null
    // for an unknown kind (nothing is built). Without a node: a plain object named "empty".
    cGameObject* CreateObjectFromNode(const cCompiledSceneNode* node, cGameObject* parent);
    // The same with the caller's name; null without a node.
    cGameObject* CreateNamedObjectFromNode(const cCompiledSceneNode* node, const std::string& name,
                                           cGameObject* parent);

    // --- the frame
    // Under the lock: the queued re-parenting of the previous frame (entries queued meanwhile wait for the next
    // update), the detached deletions, the update walk of the tree, then the hierarchy refresh.
    void Update(float dt);
    // Applies the screen camera, then runs one frame of the scene renderer over the root: collected, sorted,
    // drawn. No lock: main thread only.
    void Render();
    // Collects, sorts and draws a subtree into the caller's list (kinds that draw into a target of their own).
    void RenderSubtree(cGameObject& root, cRenderList& list, const cCamera* camera);
    cSceneRenderer& GetRenderer() { return m_renderer; }
    // The lights of the "scene_light" objects; the renderer clears their marks each frame and switches the marked
    // ones on after the collection.
    cSceneLightList& GetSceneLights() { return m_lights; }
    // The screen camera's ray under the mouse point (window pixels) becomes the pick ray; camera objects replace
    // it for the objects below them as the input walk reaches them.
    void PublishScreenPickRay(float mouseX, float mouseY);
    // The input walk of the frame, after the input manager's update, under the lock: clears the click mark, then
    // walks the tree from the root, blocked while the modal stack holds an object.
    void ProcessInput();
    // Brings the object's world transform, colour and in-tree bytes up to date at once.
    void UpdateHierarchy(cGameObject* object);

    // --- deferred re-parenting
    // Any thread, under the lock: at the next update the object moves under the parent (null detaches it), then
    // the callback (if any) is called with the object. Ignored once the manager is going.
    void QueueReparent(cGameObject* object, cGameObject* parent, const cFunctorRef& callback = cFunctorRef());
    // Drops every queued entry that names the object, as the object or as the new parent; their callbacks are
    // released unrun.
    void RemoveQueuedFor(cGameObject* object);
    size_t GetQueuedCount();
    // Main thread: the callback is called with the object at the end of the next update, after the scene lock is
    // released, for work that must not hold it (joining a thread that may be waiting for the lock). The entry
    // goes with the object when the object is destroyed first.
    void QueueAfterUpdate(cGameObject* object, const cFunctorRef& callback);

    // --- fields
    cGameObject& GetRoot() { return *m_pRoot; }
    // The "camera" object named "camera" under the root; camera objects give the parts of the tree below them
    // their view. Forms hang below it.
    cGameObject* GetDefaultCamera() const { return m_pDefaultCamera; }
    // The view every frame starts from: the default camera's cCamera (a camera of the scene's own while the
    // default camera is gone). Start-up makes it the orthographic camera over the logical screen
    // (MakeDefaultGameCamera); until then it is the identity view and projection.
    cCamera& GetScreenCamera() { return m_pScreenCamera ? *m_pScreenCamera : m_screenCamera; }
    const std::vector<cGameObject*>& GetModalStack() const { return m_modal; }
    // Models created while set load their textures at once; start-up clears it once its own kinds are registered.
    bool GetLoadTexturesAtOnce() const { return m_bLoadTexturesAtOnce; }
    void SetLoadTexturesAtOnce(bool atOnce) { m_bLoadTexturesAtOnce = atOnce; }
    // While set, every button shows its bounds.
    bool GetDebugBounds() const { return m_bDebugBounds; }
    void SetDebugBounds(bool on) { m_bDebugBounds = on; }
    // Frustum culling of the render collection; off until turned on.
    void SetCulling(bool on) { m_bCulling = on; }

    // --- neighbour subsystems; null installs the silent stand-in again
    cSoundService& GetSound() const { return *m_pSound; }
    void SetSound(cSoundService* sound);
    cQuestService& GetQuests() const { return *m_pQuests; }
    void SetQuests(cQuestService* quests);
    cLevelService& GetLevel() const { return *m_pLevel; }
    void SetLevel(cLevelService* level);

    // --- cSceneServices
    std::recursive_mutex& GetLock() override { return m_lock; }
    // Removes the object's first occurrence, then (on) pushes it on top. No lock: main thread only.
    void SetModal(cGameObject* object, bool on) override;
    cGameObject* GetModalTop() const override { return m_modal.empty() ? nullptr : m_modal.back(); }
    bool IsClickConsumed() const override { return m_bClickConsumed; }
    void SetClickConsumed(bool consumed) override { m_bClickConsumed = consumed; }
    const cRay& GetPickRay() const override { return m_pickRay; }
    void SetPickRay(const cRay& ray) override { m_pickRay = ray; }
    void DeleteDetached(cGameObject* object) override;
    void OnObjectDestroyed(cGameObject* object) override;
    cGameObject* CreateObject(const std::string& kind, const std::string& name, cGameObject* parent) override;
    // The effects switch of the graphics layer is off in this build: never.
    bool AreShaderEffectsAvailable() const override { return false; }
    bool IsCullingOn() const override { return m_bCulling; }

private:
    struct cReparentEntry
    {
        cGameObject* object = nullptr;
        cGameObject* parent = nullptr;
        cFunctorRef callback;
        // Its new parent was destroyed before it ran.
        bool bCancelled = false;
    };
    using tQueue = std::vector<cReparentEntry>;

    cSceneManager();
    ~cSceneManager() override;

    void RegisterBuiltinKinds();
    void CreateDefaultCamera();
    // Clears the object out of the entries being run (they left the queue, so RemoveQueuedFor cannot see them).
    void ForgetInRunningEntries(const cGameObject* object);
    void UpdateUnderLock(float dt);
    void RunAfterUpdate();

    std::recursive_mutex m_lock;
    cObjectKindRegistry m_kinds;
    tQueue m_queue;
    // The entries Update or the destructor is running, or null.
    tQueue* m_pRunning = nullptr;
    // Run after the lock (the parent fields stay empty); main thread only.
    tQueue m_afterUpdate;
    tQueue* m_pRunningAfter = nullptr;
    std::unique_ptr<cGameObject> m_pRoot;
    cGameObject* m_pDefaultCamera = nullptr;
    // The default camera's cCamera while it lives.
    cCamera* m_pScreenCamera = nullptr;
    cCamera m_screenCamera;
    cRay m_pickRay;
    std::vector<cGameObject*> m_modal;
    cDetachedDeletions m_detached;
    cSceneLightList m_lights;
    cSceneRenderer m_renderer;
    bool m_bClickConsumed = false;
    bool m_bLoadTexturesAtOnce = true;
    bool m_bDebugBounds = false;
    bool m_bCulling = false;
    // Cleared first thing in the destructor: late SetModal and QueueReparent calls are ignored.
    std::atomic<bool> m_bAlive{false};
    cSoundService* m_pSound;
    cQuestService* m_pQuests;
    cLevelService* m_pLevel;
};

// The scene manager, created on first use.
inline cSceneManager* GetSceneManager()
{
    return cSceneManager::GetInstance();
}
