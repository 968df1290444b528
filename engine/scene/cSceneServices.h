#pragma once

#include <mutex>
#include <string>

struct cRay;

class cGameObject;

// What a scene object needs of the scene that holds it: the scene lock, the modal stack, the click-consumed mark
// of the input walk, and the clean-up of the scene's own records when an object goes. The scene manager implements
// it and installs itself while it exists; without one installed, objects work as a plain tree (no lock, no modal
// stack, no detached deletions). Installed and removed on the main thread before and after any other thread runs.
class cSceneServices
{
public:
    virtual ~cSceneServices() = default;

    // The recursive lock that serialises tree changes between the main thread and the loading thread. The walks
    // run under it (except rendering); the name registry's lock may be taken inside it, never the reverse.
    virtual std::recursive_mutex& GetLock() = 0;

    // Puts the object on top of the modal stack (on) or takes it off.
    virtual void SetModal(cGameObject* object, bool on) = 0;
    // The top of the modal stack, null when the stack is empty.
    virtual cGameObject* GetModalTop() const = 0;
    // Set once a click has been consumed in this frame's input walk: the walk ends.
    virtual bool IsClickConsumed() const = 0;
    // An object that acted on a click marks it consumed; the walk stops there for this frame.
    virtual void SetClickConsumed(bool consumed) = 0;
    // The world-space ray under the mouse, as the camera objects last published it.
    virtual const cRay& GetPickRay() const = 0;
    // Camera objects publish their ray here as the input walk reaches them; the walk puts the previous ray back
    // when it leaves the camera's parent.
    virtual void SetPickRay(const cRay& ray) = 0;

    // A parentless object asked to be deleted: the scene frees it in its next update (nobody else would). Called
    // under the scene lock. The scene ignores its own root, which it does not own through the tree.
    virtual void DeleteDetached(cGameObject* object) = 0;
    // The object is being destroyed: every record of it goes (the modal stack, queued re-parenting that names it
    // as the object or the new parent, a pending detached deletion). Called under the scene lock.
    virtual void OnObjectDestroyed(cGameObject* object) = 0;

    // A new object of the named kind under the parent (null allowed), or null when the kind is unknown. Without a
    // scene no kind is known.
    virtual cGameObject* CreateObject(const std::string& /*kind*/, const std::string& /*name*/,
                                      cGameObject* /*parent*/)
    {
        return nullptr;
    }
    // Whether shader effects are available: scene nodes may ask to be built only with or only without them.
    virtual bool AreShaderEffectsAvailable() const { return false; }
    // Whether the render collection leaves out objects whose world box lies outside their camera's view.
    virtual bool IsCullingOn() const { return false; }

    static void Install(cSceneServices* services);
    static void Uninstall(cSceneServices* services);
    static cSceneServices* Get();
};
