/*
 * Builds the scene on construction: it registers itself, links the renderer to the light list,
 * registers the built-in kinds and hangs the default camera under the root. Each frame, Update
 * runs the re-parenting queue under the lock, then the detached deletions, the tree walk and the
 * renderer; after the lock is released it runs the after-update queue. Both queues are run from a
 * local vector swapped out of the member, so entries queued by callbacks wait for the next frame.
 * m_pRunning and m_pRunningAfter point at the vector in flight, so a destroyed object can be
 * cleared from entries that have already left the member queues. Null neighbour services fall back
 * to file-local silent ones.
 */
#include "engine/scene/cSceneManager.h"

#include "engine/core/resources/cResourceManager.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cGameObject.h"
#include "engine/scene/cSceneTreeResource.h"
#include "engine/scene/batching/cGameTargetObject.h"
#include "engine/scene/cameras/cGameCamera.h"
#include "engine/scene/cameras/cGameCameraEx.h"
#include "engine/scene/cameras/cGameCameraScreen.h"
#include "engine/scene/cameras/cGameClipRect.h"
#include "engine/scene/drawables/cGameClearZ.h"
#include "engine/scene/drawables/cGameGeometry.h"
#include "engine/scene/neighbours/SilentNeighbours.h"
#include "engine/scene/objects/cGameMotionBlur.h"
#include "engine/scene/objects/cGameRenderTarget.h"
#include "engine/scene/objects/cGameSceneLight.h"
#include "engine/scene/objects/cGameSoundControl.h"
#include "engine/scene/objects/cGameSubscene.h"
#include "engine/scene/objects/cGameWater2D.h"
#include "engine/scene/widgets/cGameAnimButton.h"
#include "engine/scene/widgets/cGameButton.h"
#include "engine/scene/widgets/cGameButtonText.h"
#include "engine/scene/widgets/cGameCheckbox.h"
#include "engine/scene/widgets/cGameEditBox.h"
#include "engine/scene/widgets/cGameFlash.h"
#include "engine/scene/widgets/cGameFocusGroup.h"
#include "engine/scene/widgets/cGameMenuItem.h"
#include "engine/scene/widgets/cGameRadio.h"
#include "engine/scene/widgets/cGameSlider.h"
#include "engine/scene/widgets/cGameText.h"

#include <algorithm>

namespace {

// These have static storage, so the pointers handed out when a service is reset to null stay valid
// for the whole program.
cSilentSound g_silentSound;
cSilentQuests g_silentQuests;
cSilentLevel g_silentLevel;

} // namespace

cSceneManager::cSceneManager()
    : m_pRoot(std::make_unique<cGameObject>("root"))
    , m_pSound(&g_silentSound)
    , m_pQuests(&g_silentQuests)
    , m_pLevel(&g_silentLevel)
{
    // Set before the rest of the constructor, so calls that check it (SetModal, QueueReparent,
    // QueueAfterUpdate) are accepted while the default camera is being built.
    m_bAlive.store(true);
    Install(this);
    // m_lights is declared before m_renderer, so it is destroyed after the renderer and this
    // pointer never outlives the list.
    m_renderer.SetSceneLights(&m_lights);
    RegisterBuiltinKinds();
    RegisterSceneTreeResourceKind();
    // Objects hold resources: the tree goes before the resource manager, even one this constructor created.
    DestroyBefore(cResourceManager::GetInstance(), this);
    CreateDefaultCamera();
}

void cSceneManager::CreateDefaultCamera()
{
    auto* camera = new cGameCamera("camera", m_pRoot.get());
    m_pDefaultCamera = camera;
    // Points into the camera object; OnObjectDestroyed nulls it, and GetScreenCamera then falls
    // back on m_screenCamera.
    m_pScreenCamera = &camera->GetCamera();
    // The ray under the mouse through this camera is the one PublishScreenPickRay gives the whole walk before it
    // starts; objects that aim the pick ray themselves (tests, tools) keep theirs.
    camera->SetPublishesPickRay(false);
}

cSceneManager::~cSceneManager()
{
    // Cleared first, so objects destroyed during teardown cannot add queue entries or modal
    // changes.
    m_bAlive.store(false);
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        // Queued objects were never attached: nobody else frees them. Last entry first; an object destroyed on
        // the way is cleared from the entries left.
        tQueue queued;
        // Swapped out so that RemoveQueuedFor, reached from destructors, finds m_queue empty;
        // m_pRunning lets it clear entries in this local vector instead.
        queued.swap(m_queue);
        m_pRunning = &queued;
        while (!queued.empty())
        {
            cGameObject* object = queued.back().object;
            queued.pop_back();
            // Cleared before the delete: any entry left that names this object as its parent is
            // cancelled rather than left pointing at freed memory.
            ForgetInRunningEntries(object);
            delete object;
        }
        m_pRunning = nullptr;
        // Runs under the lock, as it does in UpdateUnderLock.
        m_detached.DeleteParentless();
    }
    // The camera pointers point into the tree, so they are cleared before the root goes; nothing
    // then reaches a freed camera while the tree is torn down.
    m_modal.clear();
    m_pScreenCamera = nullptr;
    m_pDefaultCamera = nullptr;
    m_pRoot.reset();
    Uninstall(this);
}

void cSceneManager::RegisterBuiltinKinds()
{
    m_kinds.Register("object", cObjectKindRegistry::CreatorOf<cGameObject>);
    m_kinds.Register("geometry", cObjectKindRegistry::CreatorOf<cGameGeometry>);
    m_kinds.Register("camera", cObjectKindRegistry::CreatorOf<cGameCamera>);
    m_kinds.Register("camera_ex", cObjectKindRegistry::CreatorOf<cGameCameraEx>);
    m_kinds.Register("camera_screen", cObjectKindRegistry::CreatorOf<cGameCameraScreen>);
    m_kinds.Register("button", cObjectKindRegistry::CreatorOf<cGameButton>);
    m_kinds.Register("anim_button", cObjectKindRegistry::CreatorOf<cGameAnimButton>);
    m_kinds.Register("text", cObjectKindRegistry::CreatorOf<cGameText>);
    m_kinds.Register("flash", cObjectKindRegistry::CreatorOf<cGameFlash>);
    m_kinds.Register("slider", cObjectKindRegistry::CreatorOf<cGameSlider>);
    m_kinds.Register("checkbox", cObjectKindRegistry::CreatorOf<cGameCheckbox>);
    m_kinds.Register("render_target", cObjectKindRegistry::CreatorOf<cGameRenderTarget>);
    m_kinds.Register("editbox", cObjectKindRegistry::CreatorOf<cGameEditBox>);
    m_kinds.Register("button_text", cObjectKindRegistry::CreatorOf<cGameButtonText>);
    m_kinds.Register("menu_item", cObjectKindRegistry::CreatorOf<cGameMenuItem>);
    m_kinds.Register("clip_rect", cObjectKindRegistry::CreatorOf<cGameClipRect>);
    m_kinds.Register("sound_control", cObjectKindRegistry::CreatorOf<cGameSoundControl>);
    m_kinds.Register("target_object", cObjectKindRegistry::CreatorOf<cGameTargetObject>);
    m_kinds.Register("clear_z", cObjectKindRegistry::CreatorOf<cGameClearZ>);
    // The post-effect kinds need shader effects.
    if (AreShaderEffectsAvailable())
    {
        m_kinds.Register("posteffect", cObjectKindRegistry::CreatorOf<cGamePostEffect>);
        m_kinds.Register("motionblur", cObjectKindRegistry::CreatorOf<cGameMotionBlur>);
    }
    m_kinds.Register("radio", cObjectKindRegistry::CreatorOf<cGameRadio>);
    m_kinds.Register("scene_light", cObjectKindRegistry::CreatorOf<cGameSceneLight>);
    m_kinds.Register("water2d", cObjectKindRegistry::CreatorOf<cGameWater2D>);
    m_kinds.Register("focus_group", cObjectKindRegistry::CreatorOf<cGameFocusGroup>);
    m_kinds.Register("subscene", cObjectKindRegistry::CreatorOf<cGameSubscene>);
}

// --- building objects

cGameObject* cSceneManager::CreateObject(const std::string& kind, const std::string& name, cGameObject* parent)
{
    return m_kinds.Create(m_kinds.FindKind(kind), name, parent);
}

cGameObject* cSceneManager::CreateObjectFromNode(const cCompiledSceneNode* node, cGameObject* parent)
{
    // A missing node still yields an object, so the caller always has something to attach; the
    // named variant returns null instead.
    if (!node)
        return new cGameObject("empty", parent);
    // The node stores its name as an index into its scene's string table.
    return CreateNamedObjectFromNode(node, node->pScene->GetString(node->name), parent);
}

cGameObject* cSceneManager::CreateNamedObjectFromNode(const cCompiledSceneNode* node, const std::string& name,
                                                      cGameObject* parent)
{
    if (!node)
        return nullptr;
    cGameObject* object = CreateObject(node->pScene->GetString(node->kind), name, parent);
    // Loading happens only when the kind was known; an unknown kind returns null and nothing is
    // loaded.
    if (object)
        object->LoadFromNode(*node);
    return object;
}

// --- the frame

void cSceneManager::Update(float dt)
{
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        UpdateUnderLock(dt);
    }
    // Outside the lock scope on purpose: after-update callbacks may wait for threads that
    // themselves need the lock.
    RunAfterUpdate();
}

void cSceneManager::UpdateUnderLock(float dt)
{
    if (!m_queue.empty())
    {
        // Entries queued by the callbacks below go into the now-empty m_queue and run next frame,
        // not in this loop.
        tQueue running;
        running.swap(m_queue);
        m_pRunning = &running;
        for (size_t i = 0; i < running.size(); ++i)
        {
            // Copies: a callback may destroy objects, which clears them in the entries still to run.
            if (running[i].bCancelled)
                continue;
            cGameObject* object = running[i].object;
            const cFunctorRef callback = running[i].callback;
            // Object and callback are both null once the object was destroyed by an earlier
            // callback, so the entry does nothing.
            if (object)
                object->SetParent(running[i].parent, false);
            if (callback)
                InvokeFunctor(callback, reinterpret_cast<uintptr_t>(object));
        }
        m_pRunning = nullptr;
    }
    // Runs after the queue, so objects re-parented this frame are judged by their new parent.
    m_detached.DeleteParentless();
    m_pRoot->Update(dt);
    // Refreshed after the update walk, so moves made during Update show in world matrices before
    // the renderer runs.
    m_pRoot->UpdateHierarchy(false, false);
    m_renderer.Update(dt);
}

void cSceneManager::RunAfterUpdate()
{
    tQueue running;
    running.swap(m_afterUpdate);
    // Lets RemoveQueuedFor reset entries of objects destroyed by earlier callbacks in this loop.
    m_pRunningAfter = &running;
    for (size_t i = 0; i < running.size(); ++i)
    {
        // Copies: a callback may destroy objects, which clears them in the entries still to run.
        cGameObject* object = running[i].object;
        const cFunctorRef callback = running[i].callback;
        // A reset entry has a null object, so it is skipped.
        if (object && callback)
            InvokeFunctor(callback, reinterpret_cast<uintptr_t>(object));
    }
    m_pRunningAfter = nullptr;
}

void cSceneManager::Render()
{
    // When the default camera is gone, this applies the manager's own m_screenCamera.
    GetScreenCamera().Apply();
    m_renderer.RenderFrame(*m_pRoot);
}

void cSceneManager::RenderSubtree(cGameObject& root, cRenderList& list, const cCamera* camera)
{
    m_renderer.RenderScene(root, list, camera);
}

void cSceneManager::PublishScreenPickRay(float mouseX, float mouseY)
{
    m_pickRay = GetScreenCamera().Unproject(mouseX, mouseY, cMatrix());
}

void cSceneManager::ProcessInput()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Cleared before the walk, so a click consumed last frame does not block this one.
    m_bClickConsumed = false;
    // True while any object is modal; the walk uses it to block input.
    m_pRoot->DispatchInput(GetModalTop() != nullptr);
}

void cSceneManager::UpdateHierarchy(cGameObject* object)
{
    if (object)
        object->UpdateHierarchy(true, true);
}

// --- deferred re-parenting

void cSceneManager::QueueReparent(cGameObject* object, cGameObject* parent, const cFunctorRef& callback)
{
    // Checked without the lock; once the destructor clears the flag, nothing new enters the queue.
    if (!m_bAlive.load())
        return;
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_queue.push_back({object, parent, callback});
}

void cSceneManager::RemoveQueuedFor(cGameObject* object)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Pending entries that name the object as parent are removed outright; entries already running
    // are only cancelled, in ForgetInRunningEntries.
    std::erase_if(m_queue, [object](const cReparentEntry& entry) {
        return entry.object == object || entry.parent == object;
    });
    ForgetInRunningEntries(object);
    std::erase_if(m_afterUpdate, [object](const cReparentEntry& entry) { return entry.object == object; });
    if (m_pRunningAfter)
        for (cReparentEntry& entry : *m_pRunningAfter)
            if (entry.object == object)
                entry = cReparentEntry{};
}

void cSceneManager::QueueAfterUpdate(cGameObject* object, const cFunctorRef& callback)
{
    // No lock: this queue is main-thread only.
    if (m_bAlive.load())
        m_afterUpdate.push_back({object, nullptr, callback});
}

size_t cSceneManager::GetQueuedCount()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_queue.size();
}

void cSceneManager::ForgetInRunningEntries(const cGameObject* object)
{
    if (!m_pRunning || !object)
        return;
    for (cReparentEntry& entry : *m_pRunning)
    {
        if (entry.object == object)
        {
            // The entry stays in the vector so the index loop in UpdateUnderLock is unaffected; a
            // null object skips SetParent and the callback.
            entry.object = nullptr;
            entry.callback = cFunctorRef();
        }
        if (entry.parent == object)
        {
            // Never attached to a destroyed parent: the object stays detached, with the code that made it.
            entry.parent = nullptr;
            // Without the cancel mark, the null parent would make the loop detach the object
            // instead of leaving it where it is.
            entry.bCancelled = true;
            entry.callback = cFunctorRef();
        }
    }
}

// --- cSceneServices

void cSceneManager::SetModal(cGameObject* object, bool on)
{
    if (!m_bAlive.load())
        return;
    // Every push follows this erase, so an object appears at most once. With stack [A, B],
    // SetModal(A, true) gives [B, A] and SetModal(A, false) gives [B].
    const auto it = std::find(m_modal.begin(), m_modal.end(), object);
    if (it != m_modal.end())
        m_modal.erase(it);
    if (on)
        m_modal.push_back(object);
}

void cSceneManager::DeleteDetached(cGameObject* object)
{
    // The root is owned by m_pRoot and never handed to the detached deletions.
    if (object != m_pRoot.get())
        m_detached.Add(object);
}

void cSceneManager::OnObjectDestroyed(cGameObject* object)
{
    // Unlike SetModal, this has no alive check, so it still cleans up while the destructor tears
    // the tree down.
    const auto it = std::find(m_modal.begin(), m_modal.end(), object);
    if (it != m_modal.end())
        m_modal.erase(it);
    m_renderer.ForgetLayer(*object);
    RemoveQueuedFor(object);
    m_detached.Forget(object);
    if (object == m_pDefaultCamera)
    {
        // Its camera part is already gone: the scene falls back on a camera of its own.
        m_pScreenCamera = nullptr;
        m_pDefaultCamera = nullptr;
    }
}

// --- neighbour subsystems

void cSceneManager::SetSound(cSoundService* sound)
{
    // Null installs the silent service again, so GetSound can always dereference.
    m_pSound = sound ? sound : &g_silentSound;
}

void cSceneManager::SetQuests(cQuestService* quests)
{
    m_pQuests = quests ? quests : &g_silentQuests;
}

void cSceneManager::SetLevel(cLevelService* level)
{
    m_pLevel = level ? level : &g_silentLevel;
}
