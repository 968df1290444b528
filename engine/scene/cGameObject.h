#pragma once

#include "engine/core/cFunctor.h"
#include "engine/core/properties/cPropertyMap.h"
#include "engine/core/geometry/cRay.h"
#include "engine/scene/cObjectChildList.h"
#include "engine/scene/cRenderItem.h"
#include "engine/scene/cSceneNode.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class cCamera;
class cDrawable;
class cMotionPlayer;
class cSceneServices;
struct cCompiledSceneNode;

// The node of the scene tree: every screen, form, button, decoration, building and effect is an object or a tree
// of them. An object has a name (not unique), owned children in order, a transform node with its colour, an
// optional drawable (owned by the kind that sets it), named properties, named event handlers, visibility and
// input flags, a sort value and a deletion request. Object kinds derive from it and override the virtual
// operations; see engine/scene/README.md for the walks, the ownership and the threads.
class cGameObject : public cPropertyOwner
{
public:
    // The flag word, shared with the kinds.
    enum eFlags : uint32_t
    {
        // Collected for rendering even without a drawable (the object's own Render draws it).
        FLAG_ALWAYS_COLLECT = 1u << 0,
        // Neither drawn nor collected, and the subtree is not collected either.
        FLAG_NO_DRAW = 1u << 1,
        // Drawn with fixed-function lighting on ("light_rec").
        FLAG_LIGHT_REC = 1u << 2,
        // The geometry may not be merged into a batch; set by default.
        FLAG_NO_BATCHING = 1u << 3,
        // Opaque when the world alpha is exactly 1 ("opaque").
        FLAG_OPAQUE = 1u << 4,
        // A layer of the renderer: the render items of the subtree carry the object's serial (set and cleared by
        // cSceneRenderer::SetLayer).
        FLAG_LAYER = 1u << 5,
    };

    // The fixed name ids of the built-in properties and the object's own events.
    enum eBuiltinId : int32_t
    {
        ID_SORT = 0,
        ID_VISIBLE = 1,
        ID_OPAQUE = 2,
        ID_LIGHT_REC = 3,
        ID_COLLISION = 4,
        ID_ON_DELETE = 10,
        ID_ON_INPUT = 11,
    };

    // Objects at or below this world alpha are not rendered, nor is their subtree (outside debug mode).
    static constexpr float kInvisibleAlpha = 0.0001f;

    // A parent makes the object that parent's last child at once.
    explicit cGameObject(std::string name, cGameObject* parent = nullptr);
    cGameObject(const cGameObject&) = delete;
    cGameObject& operator=(const cGameObject&) = delete;
    // Fires "on_delete", leaves the parent, drops the scene's records of the object, then destroys the children,
    // the last one first.
    ~cGameObject() override;

    // --- identity
    virtual const char* GetTypeName() const;
    const std::string& GetName() const { return m_name; }
    // A number no other object of this run has; debug colours are derived from it.
    uint32_t GetSerial() const { return m_serial; }
    void SetName(std::string name) { m_name = std::move(name); }
    // 0 normal; 2 also draws the local box; any other value makes the object collected without a drawable and
    // exempt from the transparency cut.
    int32_t GetDebugMode() const { return m_debugMode; }
    void SetDebugMode(int32_t mode) { m_debugMode = mode; }

    // --- tree
    cGameObject* GetParent() const { return m_pParent; }
    const cObjectChildList& GetChildren() const { return m_children; }
    // Moves the object under `parent` (null detaches it) as its last child. With keepWorld the object keeps its
    // world placement (its local matrix is rebased on the new parent). Setting the current parent does nothing;
    // a parent inside the object's own subtree is refused with a log line.
    void SetParent(cGameObject* parent, bool keepWorld);
    void MoveWithinParent(bool toFirst);
    // The first direct child of exactly that name (byte for byte).
    cGameObject* FindChild(std::string_view name) const;
    // Depth first, pre-order, below the object (the object itself is not compared).
    cGameObject* FindDescendant(std::string_view name) const;
    // "a/b/c": each step names a direct child of the previous one; only the first child of a name is tried. A
    // path ending in "/" names the child before it.
    cGameObject* FindByPath(std::string_view path) const;
    // FindChild of every name in order, null results included.
    void FindChildren(std::initializer_list<std::string_view> names, std::vector<cGameObject*>& out) const;
    // The children named prefix + first, prefix + (first + 1), ... up to the first missing number.
    void FindNumberedChildren(std::string_view prefix, std::vector<cGameObject*>& out, int firstNumber = 1) const;
    // The first child whose property of that name reads back as exactly `value`.
    cGameObject* FindChildByProperty(std::string_view name, const std::string& value) const;

    // --- state
    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool visible);
    bool IsVisibleInTree() const { return m_bVisibleInTree; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool enabled);
    bool IsEnabledInTree() const { return m_bEnabledInTree; }
    uint32_t GetFlags() const { return m_flags; }
    bool HasFlag(uint32_t flag) const { return (m_flags & flag) != 0; }
    void SetFlag(uint32_t flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }
    // The opaque flag, and the opaque mark of every material of the drawable's mesh.
    void SetOpaque(bool opaque);
    int32_t GetSort() const { return m_sort; }
    // The world z the draw order reads; a NaN counts as the farthest (+infinity), so the order stays a strict weak
    // order whatever the matrices hold.
    float GetRenderDepth() const;
    void SetSort(int32_t sort) { m_sort = sort; }
    void SetSortRecursive(int32_t sort);
    // Asks the scene to put the object on top of the modal stack, or to take it off.
    void SetModal(bool on);
    // Marks the object for deletion; its parent destroys it in the next update walk that reaches it (a parentless
    // object is handed to the scene, which frees it in its next update). The only safe way to delete an object
    // from a handler that runs inside a walk.
    void RequestDelete();
    bool IsDeleteRequested() const { return m_bDeleteRequested; }

    // --- node, colour and drawable
    cSceneNode& GetNode() { return m_node; }
    const cSceneNode& GetNode() const { return m_node; }
    // World alpha: the fourth component of the world colour.
    float GetWorldAlpha() const { return m_node.GetWorldColor().a; }
    cDrawable* GetDrawable() const { return m_pDrawable; }
    // The kind keeps owning the drawable; the object only uses it. Attaches it to this object.
    void SetDrawable(cDrawable* drawable);

    // --- events
    // Stores the handler under the interned name, sharing it and releasing the one it replaces.
    void SetEventHandler(std::string_view event, const cFunctorRef& handler);
    // The handler entry of an event, created empty when new. Kinds look their entries up once and fire them
    // through FireEntry; the reference stays valid for the object's life.
    cFunctorRef& GetEventEntry(std::string_view event);
    // Whether a handler is bound to the event.
    bool HasEventHandler(std::string_view event) const;
    // Invokes the handler bound to the event with the object; an unbound event does nothing.
    void FireEvent(std::string_view event);
    void FireEventId(int32_t id);
    void FireEntry(const cFunctorRef& entry) { InvokeFunctor(entry, reinterpret_cast<uintptr_t>(this)); }

    // --- properties
    cPropertyMap& GetProperties() { return m_properties; }
    void SetProperty(std::string_view name, const std::string& text) { m_properties.SetPropertyByName(name, text); }
    std::string GetPropertyString(std::string_view name) { return m_properties.GetPropertyString(name); }
    // "sort", "visible", "opaque" and "light_rec"; other ids go to the drawable. A "sort" that is no number is
    // refused and the order kept.
    Set SetBuiltinProperty(int32_t id, const std::string& text) override;
    bool GetBuiltinProperty(int32_t id, std::string& text) override;

    // --- virtual operations of the kinds
    // Called after the object was built from a scene.
    virtual void OnLoaded() {}
    // Called first for every object the input walk reaches.
    virtual void PrepareInput() {}
    // Fires "on_input" and returns false; true keeps the object's children from handling input.
    virtual bool OnInput();
    virtual void OnEnabledChanged() {}
    // Keeps the model name and hands it to the drawable (if any).
    virtual void SetModel(const std::string& name);
    // The model last set, "" for none.
    const std::string& GetModelName() const { return m_modelName; }
    // The keyframe motion reference ("file.motion", lower case) last set, "" for none.
    const std::string& GetMotionName() const { return m_motionName; }
    // A new motion player for the reference replaces the object's player.
    void SetMotion(const std::string& reference);
    cMotionPlayer* GetMotionPlayer() const { return m_pMotion.get(); }
    // The player (and with recursive every descendant's) takes the node's local matrix as its base pose.
    void CaptureMotionBase(bool recursive);
    // Loads the node's collision model by name; a model with data gives the node its local box.
    void SetCollisionModel(const std::string& reference);
    // Called at the end of every SetParent that changes the parent.
    virtual void OnParentChanged() {}

    // --- building from a compiled scene
    // Model, animation speeds, transform and colour, motion, properties (through the property map, so built-in
    // properties and binders take effect), then the child nodes whose shader requirement fits, each created by its
    // kind through the scene and built in turn (a node of an unknown kind is logged and skipped with its subtree),
    // then OnLoaded.
    void LoadFromNode(const cCompiledSceneNode& node);

    // --- walks
    // Updates the drawable, then the visible children in order, destroying the children marked for deletion on the
    // way; a change of the child list ends the walk for this frame.
    virtual void Update(float dt);
    // Brings world matrices, colours and the in-tree bytes of the subtree up to date; a recomputed node forces its
    // whole subtree, and a child whose in-tree bytes follow a change of this object's is visited too. Other children
    // are visited only when they or a node below them changed (cSceneNode::IsSubtreeStale): an untouched subtree is
    // already up to date.
    void UpdateHierarchy(bool forceTransform, bool forceColor);
    // The input walk: the object, then its visible and enabled children in order, until a click is consumed or the
    // child list changes. While blocked, only the top of the modal stack takes input again. The pick ray a camera
    // child publishes holds for the rest of this object's children; the walk restores the previous one after them.
    void DispatchInput(bool blocked);
    // The scene's pick ray in the object's local space: origin and end point taken through the inverse world
    // matrix, the direction not normalised (hit distances stay in the ray's own units). Empty without a scene.
    cRay GetLocalPickRay();
    // The local pick ray hits the node's collision model, or else a visible and enabled child is picked (depth
    // first, list order).
    bool IsPicked();
    // Appends the object and its visible subtree to the frame's render list. Camera kinds replace `camera`: the
    // caller's reference, so the camera holds for their later siblings; a parent hands its children a copy, so it
    // never reaches past the parent's subtree.
    virtual void CollectRenderItems(cRenderList& list, const cCamera*& camera);
    // Draws the object alone: its drawable, then in debug mode 2 the outline of its local box.
    virtual void Render();
    // Draws the visible subtree at once, outside the sorted render list.
    virtual void DrawTree();
    // One-time preparation of every drawable of the subtree, visible or not.
    virtual void PrepareTree();

    // --- model animations over the subtree: the object first, then its children in order ("visible" operations
    // follow only children whose own visible byte is set). Maxima start from the object's own value.
    std::string GetAnimationName() const;
    bool IsAnimationPlaying(const std::string& name) const;
    bool IsAnyAnimationPlaying() const;
    float GetAnimationLength() const;
    float GetAnimationLengthByName(const std::string& name) const;
    float GetAnimationTime() const;
    float GetAnimationTimeByName(const std::string& name) const;
    // Time by name over length by name; 0 when nothing of that name has a length.
    float GetAnimationProgress(const std::string& name) const;
    void PlayAnimation(const std::string& name);
    void PlayAnimationLoop(const std::string& name, bool loop);
    void SetAnimationSpeed(const std::string& name, float speed);
    void ResumeAnimation();
    void StopAnimation();
    void ResumeAnimationByName(const std::string& name);
    void StopAnimationByName(const std::string& name);
    void SetAnimationTimeNormalized(float fraction);
    void SetAnimationTimeNormalizedByName(const std::string& name, float fraction);

    // --- keyframe motions over the subtree, by the same rules (cGameObjectMotion.cpp)
    bool IsMotionPlaying() const;
    bool IsMotionPlayingByName(const std::string& name) const;
    float GetMotionLength() const;
    float GetMotionLengthByName(const std::string& name) const;
    // Counted from the range's end when it plays backwards.
    float GetMotionTime() const;
    float GetMotionTimeByName(const std::string& name) const;
    float GetMotionProgress(const std::string& name) const;
    void PlayMotion(const std::string& name);
    void StopMotion();
    void ResumeMotion();
    void StopMotionByName(const std::string& name);
    void ResumeMotionByName(const std::string& name);
    void SetMotionTimeByName(const std::string& name, float seconds);
    void SetMotionProgressByName(const std::string& name, float fraction);
    void SetMotionDuration(const std::string& name, float seconds);

    // Appends the object's render item with its order keys (sort value, world depth) read now.
    void AddRenderItem(cRenderList& list, const cCamera* camera, uint32_t flags);

protected:
    // The standard collection with the kind's answer to "has something to draw" in place of the drawable test.
    void CollectRenderItemsAs(cRenderList& list, const cCamera*& camera, bool hasSomethingToDraw);
    // Builds the node's children (those the shader-effects switch lets in) under this object, each with its subtree;
    // a child of an unknown kind gets two error lines and the others are still built.
    void LoadChildren(const cCompiledSceneNode& node);

private:
    void DispatchInputToChildren(bool blocked, cSceneServices* services);
    // The parent change itself; false when nothing changed.
    bool ChangeParent(cGameObject* parent, bool keepWorld);
    bool IsInSubtreeOf(const cGameObject* ancestor) const;

    // What every walk reads comes first, so that a walk touches few cache lines per object.
    cGameObject* m_pParent = nullptr;
    cObjectChildList m_children;
    cDrawable* m_pDrawable = nullptr;
    std::unique_ptr<cMotionPlayer> m_pMotion;
    uint32_t m_flags = FLAG_NO_BATCHING;
    int32_t m_sort = 0;
    int32_t m_debugMode = 0;
    bool m_bVisible = true;
    bool m_bVisibleInTree = false;
    bool m_bEnabled = true;
    bool m_bEnabledInTree = false;
    // Written and read under the scene lock.
    bool m_bDeleteRequested = false;
    cSceneNode m_node;
    std::string m_name;
    std::string m_modelName;
    std::string m_motionName;
    std::map<int32_t, cFunctorRef> m_eventHandlers;
    cPropertyMap m_properties;
    uint32_t m_serial;
};
